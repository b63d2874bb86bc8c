#pragma once

#include <QString>

#include "core/widgets/confirmation_dialog.h"

// The profile's confirmations: logging out, deleting a downloaded course or
// lesson.
ConfirmationDialog::Texts logoutConfirmationTexts();
ConfirmationDialog::Texts deleteCourseConfirmationTexts(const QString &courseName);
ConfirmationDialog::Texts deleteLessonConfirmationTexts(const QString &lessonTitle);
