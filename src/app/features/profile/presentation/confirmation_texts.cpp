#include "features/profile/presentation/confirmation_texts.h"

#include "generated/l10n/app_localizations.h"

ConfirmationDialog::Texts logoutConfirmationTexts() {
    return ConfirmationDialog::Texts{
        &AppLocalizations::logoutConfirmationDialogTitle,
        &AppLocalizations::logoutConfirmationDialogMessage,
        &AppLocalizations::logoutConfirmationDialogCancelButtonLabel,
        &AppLocalizations::logoutConfirmationDialogLogoutButtonLabel,
    };
}

ConfirmationDialog::Texts deleteCourseConfirmationTexts(const QString &courseName) {
    return ConfirmationDialog::Texts{
        &AppLocalizations::deleteCourseConfirmationDialogTitle,
        [courseName](const AppLocalizations &l) { return l.deleteCourseConfirmationDialogMessage(courseName); },
        &AppLocalizations::deleteCourseConfirmationDialogCancelButtonLabel,
        &AppLocalizations::deleteCourseConfirmationDialogDeleteButtonLabel,
    };
}

ConfirmationDialog::Texts deleteLessonConfirmationTexts(const QString &lessonTitle) {
    return ConfirmationDialog::Texts{
        &AppLocalizations::deleteLessonConfirmationDialogTitle,
        [lessonTitle](const AppLocalizations &l) { return l.deleteLessonConfirmationDialogMessage(lessonTitle); },
        &AppLocalizations::deleteLessonConfirmationDialogCancelButtonLabel,
        &AppLocalizations::deleteLessonConfirmationDialogDeleteButtonLabel,
    };
}
