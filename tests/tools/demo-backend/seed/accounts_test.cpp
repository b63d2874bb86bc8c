/*
 * Runs the app's own auth repository against the demo backend's seeded accounts on a loopback
 * fixture server. The tests cover sign-in, platform codes, OTP-based password reset, registration,
 * password length, localized errors, token lifetime, profile update and account deletion.
 * DemoAccountsTest registers every route in SetUp and owns a Harness built on the server's base
 * URL, which gives access to the repository, session, stored credentials and dependency container.
 * Refusals are compared as Failure values taken from the ErrorHandler that runTask lets through.
 * drop turns a value-returning task into a void one for failureOf, and codeIn pulls the four-digit
 * code out of server messages.
 */
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QFile>
#include <QRegularExpression>
#include <qcoro/qcoronetworkreply.h>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/api/error_handler.h"
#include "core/api/http_exception.h"
#include "demo_backend.h"
#include "features/localization/presentation/localization_notifier.h"
#include "seed/accounts.h"
#include "support/accounts_test_support.h"
#include "support/fixture_server.h"
#include "support/run_task.h"

using accounts_test::Harness;
using norvelanta::demo::DemoAccounts;
using norvelanta::fixture::Server;
using norvelanta::test::runTask;

namespace {

// The demo backend's routes on a loopback port, driven by the app's own
// data layer.
class DemoAccountsTest : public ::testing::Test {
protected:
    // Routes are registered before any request is sent. server is declared before h, and members
    // initialize in declaration order, so baseUrl() is ready when the harness is built.
    void SetUp() override { norvelanta::demo::registerAllRoutes(server); }

    // Sets the remaining LoginParams fields to std::nullopt and "dev", so tests only vary the
    // email, the password and the optional platform code.
    static LoginParams login(const QString &email, const QString &password,
                             std::optional<QString> code = std::nullopt) {
        return LoginParams{email, password, std::nullopt, QStringLiteral("dev"), std::move(code)};
    }
    // Runs the task and returns the Failure from the ErrorHandler it throws. If the task succeeds,
    // it records a non-fatal failure and returns a default Failure, so the caller's comparison
    // fails too. Exceptions of any other type are not caught and leave the test.
    Failure failureOf(QCoro::Task<void> task) {
        try {
            runTask(std::move(task));
        } catch (const ErrorHandler &error) {
            return error.failure();
        }
        ADD_FAILURE() << "expected a failure";
        return {};
    }
    // Awaits the task and discards its value, turning Task<T> into the Task<void> that failureOf
    // takes.
    template <class T> static QCoro::Task<void> drop(QCoro::Task<T> task) { co_await std::move(task); }
    // Returns the first standalone run of exactly four digits; for example, "Your code is 4821."
    // gives "4821". When there is none, the capture is empty, so a size check catches a message
    // without a code.
    static QString codeIn(const QString &text) {
        const auto match = QRegularExpression(QStringLiteral("\\b(\\d{4})\\b")).match(text);
        return match.captured(1);
    }

    Server server;
    Harness h{server.baseUrl()};
};

TEST_F(DemoAccountsTest, SeededLearnerSignsInWithAFreshTokenAndAServedPhoto) {
    // The email has padding and mixed case, yet the check below expects the seeded account's email
    // back.
    const AuthResponse first =
        runTask(h.repository()->login(login(" Learner@Norvelanta.test ", DemoAccounts::learnerPassword)));
    const AuthResponse second =
        runTask(h.repository()->login(login(DemoAccounts::learnerEmail, DemoAccounts::learnerPassword)));
    EXPECT_EQ(first.data.user.email, QString::fromLatin1(DemoAccounts::learnerEmail));
    // Two logins of the same account must get different tokens, and h.stored() must hold only the
    // later one.
    EXPECT_NE(first.data.token, second.data.token);
    EXPECT_EQ(first.data.user.instructorInfo, std::nullopt);
    EXPECT_TRUE(first.data.user.image.startsWith(QString::fromStdString(server.baseUrl()) + "/storage/"));
    EXPECT_EQ(h.stored(), second.data);

    QNetworkAccessManager client;
    // The photo URL is fetched with a separate manager and awaited through the inline coroutine,
    // since qcoronetworkreply makes QNetworkReply awaitable.
    QNetworkReply *reply = client.get(QNetworkRequest(QUrl(first.data.user.image)));
    runTask([](QNetworkReply *r) -> QCoro::Task<void> { co_await r; }(reply));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    EXPECT_TRUE(reply->readAll().startsWith("<svg"));
    // The reply belongs to the caller; deleteLater hands it to the event loop.
    reply->deleteLater();
}

TEST_F(DemoAccountsTest, WrongCredentialsAndPlatformCodesAreRefusedWithTheServersText) {
    EXPECT_EQ(failureOf(drop(h.repository()->login(login(DemoAccounts::learnerEmail, "wrong-password")))),
              (Failure{401, QStringLiteral("These credentials do not match our records.")}));
    EXPECT_EQ(failureOf(drop(h.repository()->login(login("nobody@norvelanta.test", "whatever1")))).code, 401);
    // A wrong platform code with correct credentials is 422 with its own message, not 401.
    EXPECT_EQ(failureOf(drop(h.repository()->login(
                  login(DemoAccounts::learnerEmail, DemoAccounts::learnerPassword, QStringLiteral("NOPE-0000"))))),
              (Failure{422, QStringLiteral("The platform code is invalid.")}));
    // None of the refused logins may leave stored credentials behind.
    EXPECT_EQ(h.stored(), std::nullopt);

    const AuthResponse withCode =
        runTask(h.repository()->login(login(DemoAccounts::learnerEmail, DemoAccounts::learnerPassword,
                                            QString::fromLatin1(DemoAccounts::mathPlatformCode))));
    // A valid platform code makes the returned user carry instructorInfo with that code.
    ASSERT_TRUE(withCode.data.user.instructorInfo);
    EXPECT_EQ(withCode.data.user.instructorInfo->instructorCode, QString::fromLatin1(DemoAccounts::mathPlatformCode));
}

TEST_F(DemoAccountsTest, ResetIsAcceptedOnceAndOnlyAfterTheLatestCodeWasVerified) {
    auto repository = h.repository();
    const QString email = QStringLiteral("LEARNER@norvelanta.test");
    const ResetPasswordParams reset{"NewPass#2025", "NewPass#2025", email};
    // A reset before any code has been verified is refused with 422.
    EXPECT_EQ(failureOf(repository->resetPassword(reset)).code, 422);

    const QString firstCode = codeIn(runTask(repository->sendOTP({email})).message);
    const QString secondCode = codeIn(runTask(repository->sendOTP({email})).message);
    ASSERT_EQ(secondCode.size(), 4);
    // Two random codes can coincide; only when they differ can the test show that the older code
    // no longer verifies.
    if (firstCode != secondCode) {
        EXPECT_EQ(failureOf(repository->verifyOTP({firstCode, email})),
                  (Failure{422, QStringLiteral("The verification code is invalid.")}));
    }
    // Verifies with a padded lower-case email after the codes were sent to an upper-case one, so
    // addresses are matched loosely.
    runTask(repository->verifyOTP({secondCode, QStringLiteral(" learner@norvelanta.test ")}));
    runTask(repository->resetPassword(reset));
    // Repeating the reset with the same verification is refused, so one verified code allows one
    // reset.
    EXPECT_EQ(failureOf(repository->resetPassword(reset)).code, 422);

    // After the reset, the seeded password gets 401 and the new one signs in.
    EXPECT_EQ(failureOf(drop(repository->login(login(DemoAccounts::learnerEmail, DemoAccounts::learnerPassword)))).code,
              401);
    EXPECT_NO_THROW(runTask(drop(repository->login(login(DemoAccounts::learnerEmail, "NewPass#2025")))));
}

TEST_F(DemoAccountsTest, PasswordsNeedSixCharactersAsTheAppsFormsAsk) {
    struct Row {
        const char *name;
        QString password;
        bool accepted;
    };
    const Row rows[] = {
        {"five letters", QStringLiteral("abcde"), false},
        {"six letters", QStringLiteral("abc123"), true},
        // Ten bytes, but five characters as the form counts them.
        {"five Arabic letters", QStringLiteral("كلمةس"), false},
        {"six Arabic letters", QStringLiteral("كلمةسر"), true},
    };
    const Failure tooShort{422, QStringLiteral("The password must be at least 6 characters.")};
    const QString learner = QString::fromLatin1(DemoAccounts::learnerEmail);
    // Starts a session first, because changePassword needs a signed-in learner.
    h.session().startSession(runTask(h.repository()->login(login(learner, DemoAccounts::learnerPassword))).data);
    QString current = QString::fromLatin1(DemoAccounts::learnerPassword);
    int accounts = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString p = row.password;
        // ++accounts gives each row its own email, omar1 through omar4, so the accepted
        // registrations never collide as already taken.
        const RegisterParams fresh{"Omar", QStringLiteral("omar%1@norvelanta.test").arg(++accounts), p, p, "+20",
                                   "1001234567", std::nullopt, "dev"};
        // Each row first verifies a fresh OTP for the learner, since a reset is only accepted
        // after the latest code was verified.
        runTask(h.repository()->verifyOTP({codeIn(runTask(h.repository()->sendOTP({learner})).message), learner}));
        if (row.accepted) {
            EXPECT_NO_THROW(runTask(drop(h.repository()->registerAccount(fresh))));
            EXPECT_NO_THROW(runTask(h.repository()->resetPassword({p, p, learner})));
            // Changes p to p: the reset just above already made p the current password, so the
            // current-password check passes.
            EXPECT_NO_THROW(runTask(h.repository()->changePassword({p, p, p})));
            // current tracks the learner's real password for the login check and for the next
            // refused change.
            current = p;
        } else {
            EXPECT_EQ(failureOf(drop(h.repository()->registerAccount(fresh))), tooShort);
            EXPECT_EQ(failureOf(h.repository()->resetPassword({p, p, learner})), tooShort);
            // Passing the real current password means the refusal can only come from the new
            // password's length.
            EXPECT_EQ(failureOf(h.repository()->changePassword({current, p, p})), tooShort);
        }
        // Whatever was refused left the learner's password as it was.
        EXPECT_NO_THROW(runTask(drop(h.repository()->login(login(learner, current)))));
    }
}

TEST_F(DemoAccountsTest, AnswersInTheLanguageTheAppAsksFor) {
    struct Row {
        const char *language;
        QString wrongPassword;
        QString invalidRegistration;
        QString codeSent; // the start of the message, the code follows
        QString signedOut;
    };
    const Row rows[] = {
        {"en", QStringLiteral("These credentials do not match our records."),
         QStringLiteral("The name field is required.\nThe password must be at least 6 characters."),
         QStringLiteral("A verification code has been sent. Your code is "), QStringLiteral("Unauthenticated.")},
        {"ar", QStringLiteral("بيانات الدخول هذه لا تطابق سجلاتنا."),
         QStringLiteral("حقل الاسم مطلوب.\nيجب ألا تقل كلمة المرور عن 6 أحرف."),
         QStringLiteral("تم إرسال رمز التحقق. رمزك هو "), QStringLiteral("غير مصرح لك. سجّل الدخول أولاً.")},
    };
    const QString learner = QString::fromLatin1(DemoAccounts::learnerEmail);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.language);
        // The language is switched through the app's LocalizationNotifier, not by the test setting
        // any header, so the server's text follows whatever the app's requests carry.
        LocalizationNotifier &language = h.container.notifier(localizationNotifierProvider);
        runTask(std::string_view(row.language) == "ar" ? language.toAr() : language.toEn());
        EXPECT_EQ(failureOf(drop(h.repository()->login(login(learner, "wrong-password")))),
                  (Failure{401, row.wrongPassword}));
        // A blank name and a five-character password give both field messages, joined by a
        // newline.
        EXPECT_EQ(failureOf(drop(h.repository()->registerAccount(
                      {" ", "omar@norvelanta.test", "12345", "12345", "+20", "1001234567", std::nullopt, "dev"}))),
                  (Failure{422, row.invalidRegistration}));
        const QString sent = runTask(h.repository()->sendOTP({learner})).message;
        EXPECT_TRUE(sent.startsWith(row.codeSent)) << sent.toStdString();
        // The four characters right after the fixed prefix must be the code codeIn finds, so in
        // both languages the prefix ends immediately before the code.
        EXPECT_EQ(sent.mid(row.codeSent.size(), 4), codeIn(sent));
        // No session was started in this test, so changePassword is refused as signed out.
        EXPECT_EQ(failureOf(h.repository()->changePassword({"a", "b", "b"})), (Failure{401, row.signedOut}));
    }
}

TEST_F(DemoAccountsTest, ProfileCallsNeedALiveToken) {
    // Signed out: no bearer at all.
    EXPECT_EQ(failureOf(h.repository()->changePassword({"a", "b", "b"})).code, 401);

    const AuthResponse response =
        runTask(h.repository()->login(login(DemoAccounts::learnerEmail, DemoAccounts::learnerPassword)));
    h.session().startSession(response.data);
    // With a session, a wrong current password is 422, not 401.
    EXPECT_EQ(failureOf(h.repository()->changePassword({"wrong", "Another#1", "Another#1"})),
              (Failure{422, QStringLiteral("The current password is incorrect.")}));
    // logout must reset the session state to its default, which is checked before the old token is
    // reused.
    runTask(h.session().logout());
    ASSERT_EQ(h.current(), SessionState{});

    // The ended token is refused from then on.
    h.session().startSession(response.data);
    EXPECT_EQ(failureOf(h.repository()->changePassword({DemoAccounts::learnerPassword, "Another#1", "Another#1"})).code,
              401);
}

TEST_F(DemoAccountsTest, RegistrationRefusesInvalidFieldsAsListsPerField) {
    // The name is blank and the email is the seeded learner's, so both fields fail.
    const RegisterParams taken{"  ", DemoAccounts::learnerEmail, "Secret#12", "Secret#12", "+20", "100", std::nullopt,
                               "dev"};
    try {
        runTask(h.repository()->registerAccount(taken));
        FAIL() << "expected a 422";
    } catch (const ErrorHandler &error) {
        EXPECT_EQ(error.failure(),
                  (Failure{422, QStringLiteral("The name field is required.\nThe email has already been taken.")}));
    }
    const RegisterParams fresh{"Omar", "omar@norvelanta.test", "Secret#12", "Secret#12", "+20", "100", std::nullopt,
                               "dev"};
    // A successful registration's message contains the OTP; verifying that code is all the new
    // account needs before it can sign in.
    const QString code = codeIn(runTask(h.repository()->registerAccount(fresh)).message);
    runTask(h.repository()->verifyOTP({code, fresh.email}));
    EXPECT_EQ(runTask(h.repository()->login(login(fresh.email, fresh.password))).data.user.name,
              QStringLiteral("Omar"));
}

TEST_F(DemoAccountsTest, ProfileUpdateServesTheNewPhotoAndDeletionEndsTheAccount) {
    const AuthResponse response =
        runTask(h.repository()->login(login(DemoAccounts::learnerEmail, DemoAccounts::learnerPassword)));
    h.session().startSession(response.data);

    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("me.png"));
    // The standard PNG signature plus filler, 8 + 13 = 21 bytes, which the served photo must echo
    // back byte for byte.
    const QByteArray png("\x89PNG\r\n\x1a\nrest-of-image", 21);
    {
        QFile file(photo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(png);
    }
    // Sends the multipart form through the app's consumer instead of the repository, so the raw
    // HttpResponse and HttpException are visible to the test.
    const auto update = [&](MultipartForm form) {
        return runTask(h.container.read(consumerProvider)->put(QStringLiteral("/api/v1/profile/update"), form));
    };
    try {
        update(MultipartForm().addField(QStringLiteral("name"), QStringLiteral("  ")));
        FAIL() << "expected a 422";
    } catch (const HttpException &error) {
        ASSERT_TRUE(error.response());
        EXPECT_EQ(error.response()->statusCode, 422);
        // Unlike the joined Failure message, the raw 422 body maps each field name to a list of
        // messages.
        EXPECT_EQ(error.response()->data.dump(), R"({"message":{"name":["The name field is required."]}})");
    }
    const HttpResponse updated = update(MultipartForm()
                                            .addField(QStringLiteral("name"), QStringLiteral("Salma H."))
                                            .addFile(QStringLiteral("image"), photo));
    const User user = User::fromJson(updated.data.at("data"));
    EXPECT_EQ(user.name, QStringLiteral("Salma H."));
    // A changed image URL shows that the new photo is served from a fresh path.
    EXPECT_NE(user.image, response.data.user.image);

    QNetworkAccessManager client;
    QNetworkReply *reply = client.get(QNetworkRequest(QUrl(user.image)));
    runTask([](QNetworkReply *r) -> QCoro::Task<void> { co_await r; }(reply));
    // The served photo keeps the uploaded type and exact bytes.
    EXPECT_EQ(reply->header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("image/png"));
    EXPECT_EQ(reply->readAll(), png);
    reply->deleteLater();

    // Wraps deleteAccount in an inline coroutine, like drop, to give failureOf a Task<void>.
    EXPECT_EQ(failureOf([](auto task) -> QCoro::Task<void> {
                  co_await std::move(task);
              }(h.repository()->deleteAccount({QStringLiteral("wrong")}))),
              (Failure{422, QStringLiteral("The password is incorrect.")}));
    EXPECT_EQ(runTask(h.repository()->deleteAccount({DemoAccounts::learnerPassword})).message,
              QStringLiteral("Your account has been deleted."));
    // After deletion, the session's token gets 401 and the account can no longer sign in.
    EXPECT_EQ(failureOf(h.repository()->changePassword({DemoAccounts::learnerPassword, "Another#1", "Another#1"})).code,
              401);
    EXPECT_EQ(
        failureOf(drop(h.repository()->login(login(DemoAccounts::learnerEmail, DemoAccounts::learnerPassword)))).code,
        401);
}

} // namespace
