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
    void SetUp() override { norvelanta::demo::registerAllRoutes(server); }

    static LoginParams login(const QString &email, const QString &password,
                             std::optional<QString> code = std::nullopt) {
        return LoginParams{email, password, std::nullopt, QStringLiteral("dev"), std::move(code)};
    }
    Failure failureOf(QCoro::Task<void> task) {
        try {
            runTask(std::move(task));
        } catch (const ErrorHandler &error) {
            return error.failure();
        }
        ADD_FAILURE() << "expected a failure";
        return {};
    }
    static QCoro::Task<void> drop(QCoro::Task<AuthResponse> task) { co_await std::move(task); }
    static QString codeIn(const QString &text) {
        const auto match = QRegularExpression(QStringLiteral("\\b(\\d{4})\\b")).match(text);
        return match.captured(1);
    }

    Server server;
    Harness h{server.baseUrl()};
};

TEST_F(DemoAccountsTest, SeededLearnerSignsInWithAFreshTokenAndAServedPhoto) {
    const AuthResponse first =
        runTask(h.repository()->login(login(" Learner@Norvelanta.example ", DemoAccounts::learnerPassword)));
    const AuthResponse second =
        runTask(h.repository()->login(login(DemoAccounts::learnerEmail, DemoAccounts::learnerPassword)));
    EXPECT_EQ(first.data.user.email, QString::fromLatin1(DemoAccounts::learnerEmail));
    EXPECT_NE(first.data.token, second.data.token);
    EXPECT_EQ(first.data.user.instructorInfo, std::nullopt);
    EXPECT_TRUE(first.data.user.image.startsWith(QString::fromStdString(server.baseUrl()) + "/storage/"));
    EXPECT_EQ(h.stored(), second.data);

    QNetworkAccessManager client;
    QNetworkReply *reply = client.get(QNetworkRequest(QUrl(first.data.user.image)));
    runTask([](QNetworkReply *r) -> QCoro::Task<void> { co_await r; }(reply));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    EXPECT_TRUE(reply->readAll().startsWith("<svg"));
    reply->deleteLater();
}

TEST_F(DemoAccountsTest, WrongCredentialsAndPlatformCodesAreRefusedWithTheServersText) {
    EXPECT_EQ(failureOf(drop(h.repository()->login(login(DemoAccounts::learnerEmail, "wrong-password")))),
              (Failure{401, QStringLiteral("These credentials do not match our records.")}));
    EXPECT_EQ(failureOf(drop(h.repository()->login(login("nobody@norvelanta.example", "whatever1")))).code, 401);
    EXPECT_EQ(failureOf(drop(h.repository()->login(
                  login(DemoAccounts::learnerEmail, DemoAccounts::learnerPassword, QStringLiteral("NOPE-0000"))))),
              (Failure{422, QStringLiteral("The platform code is invalid.")}));
    EXPECT_EQ(h.stored(), std::nullopt);

    const AuthResponse withCode =
        runTask(h.repository()->login(login(DemoAccounts::learnerEmail, DemoAccounts::learnerPassword,
                                            QString::fromLatin1(DemoAccounts::mathPlatformCode))));
    ASSERT_TRUE(withCode.data.user.instructorInfo);
    EXPECT_EQ(withCode.data.user.instructorInfo->instructorCode, QString::fromLatin1(DemoAccounts::mathPlatformCode));
}

TEST_F(DemoAccountsTest, ResetIsAcceptedOnceAndOnlyAfterTheLatestCodeWasVerified) {
    auto repository = h.repository();
    const QString email = QStringLiteral("LEARNER@norvelanta.example");
    const ResetPasswordParams reset{"NewPass#2025", "NewPass#2025", email};
    EXPECT_EQ(failureOf(repository->resetPassword(reset)).code, 422);

    const QString firstCode = codeIn(runTask(repository->sendOTP({email})).message);
    const QString secondCode = codeIn(runTask(repository->sendOTP({email})).message);
    ASSERT_EQ(secondCode.size(), 4);
    if (firstCode != secondCode) {
        EXPECT_EQ(failureOf(repository->verifyOTP({firstCode, email})),
                  (Failure{422, QStringLiteral("The verification code is invalid.")}));
    }
    runTask(repository->verifyOTP({secondCode, QStringLiteral(" learner@norvelanta.example ")}));
    runTask(repository->resetPassword(reset));
    EXPECT_EQ(failureOf(repository->resetPassword(reset)).code, 422);

    EXPECT_EQ(failureOf(drop(repository->login(login(DemoAccounts::learnerEmail, DemoAccounts::learnerPassword)))).code,
              401);
    EXPECT_NO_THROW(runTask(drop(repository->login(login(DemoAccounts::learnerEmail, "NewPass#2025")))));
}

TEST_F(DemoAccountsTest, ProfileCallsNeedALiveToken) {
    // Signed out: no bearer at all.
    EXPECT_EQ(failureOf(h.repository()->changePassword({"a", "b", "b"})).code, 401);

    const AuthResponse response =
        runTask(h.repository()->login(login(DemoAccounts::learnerEmail, DemoAccounts::learnerPassword)));
    h.session().startSession(response.data);
    EXPECT_EQ(failureOf(h.repository()->changePassword({"wrong", "Another#1", "Another#1"})),
              (Failure{422, QStringLiteral("The current password is incorrect.")}));
    runTask(h.session().logout());
    ASSERT_EQ(h.current(), SessionState{});

    // The ended token is refused from then on.
    h.session().startSession(response.data);
    EXPECT_EQ(failureOf(h.repository()->changePassword({DemoAccounts::learnerPassword, "Another#1", "Another#1"})).code,
              401);
}

TEST_F(DemoAccountsTest, RegistrationRefusesInvalidFieldsAsListsPerField) {
    const RegisterParams taken{"  ", DemoAccounts::learnerEmail, "Secret#12", "Secret#12", "+20", "100", std::nullopt,
                               "dev"};
    try {
        runTask(h.repository()->registerAccount(taken));
        FAIL() << "expected a 422";
    } catch (const ErrorHandler &error) {
        EXPECT_EQ(error.failure(),
                  (Failure{422, QStringLiteral("The name field is required.\nThe email has already been taken.")}));
    }
    const RegisterParams fresh{"Omar", "omar@norvelanta.example", "Secret#12", "Secret#12", "+20", "100", std::nullopt,
                               "dev"};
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
    const QByteArray png("\x89PNG\r\n\x1a\nrest-of-image", 21);
    {
        QFile file(photo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(png);
    }
    const auto update = [&](MultipartForm form) {
        return runTask(h.container.read(consumerProvider)->put(QStringLiteral("/api/v1/profile/update"), form));
    };
    try {
        update(MultipartForm().addField(QStringLiteral("name"), QStringLiteral("  ")));
        FAIL() << "expected a 422";
    } catch (const HttpException &error) {
        ASSERT_TRUE(error.response());
        EXPECT_EQ(error.response()->statusCode, 422);
        EXPECT_EQ(error.response()->data.dump(), R"({"message":{"name":["The name field is required."]}})");
    }
    const HttpResponse updated = update(MultipartForm()
                                            .addField(QStringLiteral("name"), QStringLiteral("Salma H."))
                                            .addFile(QStringLiteral("image"), photo));
    const User user = User::fromJson(updated.data.at("data"));
    EXPECT_EQ(user.name, QStringLiteral("Salma H."));
    EXPECT_NE(user.image, response.data.user.image);

    QNetworkAccessManager client;
    QNetworkReply *reply = client.get(QNetworkRequest(QUrl(user.image)));
    runTask([](QNetworkReply *r) -> QCoro::Task<void> { co_await r; }(reply));
    EXPECT_EQ(reply->header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("image/png"));
    EXPECT_EQ(reply->readAll(), png);
    reply->deleteLater();

    EXPECT_EQ(failureOf([](auto task) -> QCoro::Task<void> {
                  co_await std::move(task);
              }(h.repository()->deleteAccount({QStringLiteral("wrong")}))),
              (Failure{422, QStringLiteral("The password is incorrect.")}));
    EXPECT_EQ(runTask(h.repository()->deleteAccount({DemoAccounts::learnerPassword})).message,
              QStringLiteral("Your account has been deleted."));
    EXPECT_EQ(failureOf(h.repository()->changePassword({DemoAccounts::learnerPassword, "Another#1", "Another#1"})).code,
              401);
    EXPECT_EQ(
        failureOf(drop(h.repository()->login(login(DemoAccounts::learnerEmail, DemoAccounts::learnerPassword)))).code,
        401);
}

} // namespace
