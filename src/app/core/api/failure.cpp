/*
 * Builds the fixed failures of the HTTP client, each with its own code and a text from the
 * localization catalogue. texts() reads the loaded language on every call, so the message follows
 * the language loaded at the time the failure is made.
 */
#include "core/api/failure.h"

#include "generated/l10n/app_localizations.h"

namespace {

// The interface's language; before any is loaded (nothing is shown yet),
// the texts of the failure table, which are Arabic.
const AppLocalizations &texts()
{
    try {
        return AppLocalizations::current();
    } catch (const LocalizationsNotLoadedError &) {
        // The Arabic catalogue is asked for by name, so it serves even before any language has
        // been loaded.
        return AppLocalizations::of(QStringLiteral("ar"));
    }
}

} // namespace

namespace Failures {
Failure connectTimeout() { return {-1, texts().errorsConnectTimeout()}; }
Failure cancelled() { return {-2, texts().errorsCancelled()}; }
Failure receiveTimeout() { return {-3, texts().errorsReceiveTimeout()}; }
Failure sendTimeout() { return {-4, texts().errorsSendTimeout()}; }
Failure noInternetConnection() { return {-6, texts().errorsNoInternetConnection()}; }
Failure unknown() { return {-7, texts().errorsUnknown()}; }
Failure answerTooLarge() { return {-7, texts().errorsAnswerTooLarge()}; }
// Its own code keeps it apart in what() and in comparisons, while it shows the same text as the
// unknown failure.
Failure badCertificate() { return {-8, texts().errorsUnknown()}; }
Failure noKeyringAnswered() { return {-9, texts().errorsNoKeyringAnswered()}; }
} // namespace Failures

QString failureText(FailureText which)
{
    switch (which) {
    case FailureText::SomethingWentWrong: return texts().errorsSomethingWentWrong();
    case FailureText::SomethingWentWrongTryAgain: return texts().errorsSomethingWentWrongTryAgain();
    }
    // Reached only for a value outside the enum, which gets the general text.
    return texts().errorsSomethingWentWrong();
}
