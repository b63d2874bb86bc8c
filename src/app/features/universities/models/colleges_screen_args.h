#pragma once

#include <QString>

// Argument of "/colleges".
struct CollegesScreenArgs {
    qint64 universityId = 0;
    QString universityName;
};
