/*
 * Builds the texts of the profile's three confirmation dialogs as getters on AppLocalizations, so
 * the dialog can read each text again in whatever language is current. The two delete dialogs
 * capture the course or lesson name by value. Each time the message is read, the name is passed
 * through isolated() into the localized sentence.
 */
#include "features/profile/presentation/confirmation_texts.h"

#include "generated/l10n/app_localizations.h"

namespace {

// A title from the server inside a sentence of the other direction keeps its
// own order and does not reorder the sentence around it.
QString isolated(const QString &text) {
    return QChar(0x2068) + text + QChar(0x2069);
}

} // namespace

ConfirmationDialog::Texts logoutConfirmationTexts() {
    return ConfirmationDialog::Texts{
        &AppLocalizations::logoutConfirmationDialogTitle,
        &AppLocalizations::logoutConfirmationDialogMessage,
        &AppLocalizations::logoutConfirmationDialogCancelButtonLabel,
        &AppLocalizations::logoutConfirmationDialogLogoutButtonLabel,
    };
}

// The name is captured by value, so these Texts stay usable after the caller's string is gone, and
// the message is rebuilt on every read.
ConfirmationDialog::Texts deleteCourseConfirmationTexts(const QString &courseName) {
    return ConfirmationDialog::Texts{
        &AppLocalizations::deleteCourseConfirmationDialogTitle,
        [courseName](const AppLocalizations &l) { return l.deleteCourseConfirmationDialogMessage(isolated(courseName)); },
        &AppLocalizations::deleteCourseConfirmationDialogCancelButtonLabel,
        &AppLocalizations::deleteCourseConfirmationDialogDeleteButtonLabel,
    };
}

ConfirmationDialog::Texts deleteLessonConfirmationTexts(const QString &lessonTitle) {
    return ConfirmationDialog::Texts{
        &AppLocalizations::deleteLessonConfirmationDialogTitle,
        [lessonTitle](const AppLocalizations &l) { return l.deleteLessonConfirmationDialogMessage(isolated(lessonTitle)); },
        &AppLocalizations::deleteLessonConfirmationDialogCancelButtonLabel,
        &AppLocalizations::deleteLessonConfirmationDialogDeleteButtonLabel,
    };
}
