/*
 * Checks the demo notifications through the app's NotificationsRepository. all() reads pages from
 * 1 until a page reports hasNoMore and returns every item in page order. The first test covers a
 * bad session, the unread count, mark-all-read, and that marking is kept per account. The second
 * checks that titles and bodies follow the language set on the harness.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "demo_backend.h"
#include "demo_sign_in.h"
#include "features/notifications/data/notifications_repository.h"
#include "seed/accounts.h"
#include "support/api_test_support.h"
#include "support/fixture_server.h"
#include "support/run_task.h"

using norvelanta::demo::DemoAccounts;
using norvelanta::fixture::Server;
using norvelanta::test::runTask;

namespace {

// The demo notifications read by the app's own repository and strict readers.
class DemoNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override { norvelanta::demo::registerAllRoutes(server); }
    std::shared_ptr<NotificationsRepository> repo() { return h.container.read(notificationsRepositoryProvider); }
    // Pages are appended in the order read, so items keep the backend's order across pages.
    QList<Notification> all()
    {
        QList<Notification> items;
        for (qint64 page = 1;; ++page) {
            const auto list = runTask(repo()->getNotifications({page}));
            items.append(list.data());
            if (list.hasNoMore()) return items;
        }
    }

    Server server;
    api_test::Harness h{server};
};

TEST_F(DemoNotificationsTest, EachAccountReadsItsOwnNotificationsAndMarksThemRead)
{
    // A made-up token is still sent, and the backend answers 401 on the unread count.
    h.session().signIn(QStringLiteral("not-a-session"));
    EXPECT_EQ(api_test::failureOf(repo()->getUnreadNotificationsCount()).code, 401);

    demo_test::signInAsLearner(h);
    const QList<Notification> items = all();
    // The seeded learner has 45 notifications. Each must be no later than now and no earlier than
    // 731 days before it; at least one has an unknown type and at least one is unread.
    ASSERT_EQ(items.size(), 45);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    bool unknown = false;
    qint64 unread = 0;
    for (const Notification &n : items) {
        unknown = unknown || (n.data && n.data->type == NotificationType::unknown);
        unread += n.isRead ? 0 : 1;
        EXPECT_LE(n.createdAt, now);
        EXPECT_GE(n.createdAt, now.addDays(-731));
    }
    EXPECT_TRUE(unknown);
    EXPECT_GT(unread, 0);
    // The backend's unread count must equal the number of unread items in the full list.
    EXPECT_EQ(runTask(repo()->getUnreadNotificationsCount()), unread);

    // After markAllAsRead, both the count and every listed item show read.
    runTask(repo()->markAllAsRead());
    EXPECT_EQ(runTask(repo()->getUnreadNotificationsCount()), 0);
    for (const Notification &n : all())
        EXPECT_TRUE(n.isRead);

    // Another learner's notifications are untouched.
    LoginParams params{QString::fromLatin1(DemoAccounts::secondLearnerEmail),
                       QString::fromLatin1(DemoAccounts::learnerPassword), std::nullopt, QStringLiteral("dev"),
                       std::nullopt};
    const AuthResponse answer = runTask(h.container.read(authRepositoryProvider)->login(params));
    h.session().signIn(answer.data.token);
    // The second learner's count is expected to equal the first learner's count before marking,
    // which shows that marking one account left the other unread.
    EXPECT_EQ(runTask(repo()->getUnreadNotificationsCount()), unread);
}

// Asked in Arabic, every notification reads in Arabic; in English, in English.
TEST_F(DemoNotificationsTest, NotificationsReadInTheLanguageAsked)
{
    demo_test::signInAsLearner(h);
    for (const char *language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        h.language().set(QString::fromLatin1(language));
        // arabic is true only for "ar"; the checks below expect the opposite script for "en".
        const bool arabic = QLatin1String(language) == QLatin1String("ar");
        const QList<Notification> items = all();
        ASSERT_FALSE(items.isEmpty());
        for (const Notification &n : items) {
            const QString text = n.title + n.body;
            bool hasArabic = false;
            bool hasLatinWord = false;
            // Any Arabic-script character counts as Arabic. Only a lowercase Latin letter counts
            // as a Latin word, so digits and all-capital names don't.
            for (const QChar c : text) {
                hasArabic = hasArabic || c.script() == QChar::Script_Arabic;
                hasLatinWord = hasLatinWord || (c.script() == QChar::Script_Latin && c.isLower());
            }
            // Arabic text must hold Arabic script and no lowercase Latin; English text the
            // reverse.
            EXPECT_EQ(hasArabic, arabic) << text.toStdString();
            EXPECT_EQ(hasLatinWord, !arabic) << text.toStdString();
        }
    }
}

} // namespace
