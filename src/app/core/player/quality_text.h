#pragma once

#include <QString>

// A quality's label as the learner reads it: the backend's automatic
// quality ("auto") in the interface's language, any other label as it stands.
QString qualityText(const QString &label);
