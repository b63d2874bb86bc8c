/*
 * Shows the payment success and under-review screens through a real Navigator that holds only
 * three real routes plus two label pages, with course details served by a fixture server. Tests
 * reach a screen with show(), which goes to the route and finishes its transition at once. They
 * then check layout (the order of the Fawry and wallet cards, text inside the card's inset, title
 * contrast), clipboard copying with its snack bar, and the English and Arabic texts. They also
 * check what "Back to course" leaves on the stack, both after a plain go and after
 * goToPaymentResult has kept or dropped the pages the order came from. The fixture's member order
 * matters: the server and temporary dir feed the container, which the navigator reads.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include "core/providers/api_providers.h"
#include "core/providers/storage_providers.h"
#include "core/routes/navigator.h"
#include "core/routes/route_table.h"
#include "core/routes/snack_bar_host.h"
#include "core/services/in_memory_secure_store.h"
#include "core/design_system/app_theme.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/snack_bar_content.h"
#include "features/checkout/presentation/back_to_course.h"
#include "features/checkout/presentation/payment_success_screen.h"
#include "features/checkout/presentation/payment_under_review_screen.h"
#include "features/courses/presentation/details/course_details_notifier.h"
#include "features/courses/presentation/details/course_details_screen.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock.h"
#include "state/container.h"
#include "support/contrast.h"
#include "support/course_test_support.h"
#include "support/fixture_server.h"
#include "support/navigation_test_support.h"
#include "support/text_recorder.h"
#include "support/wait_until.h"

using course_test::json;
using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::waitUntil;

namespace {

// The result screens in a window with the app's own router over a real
// navigator, the main tabs a label.
class PaymentResultScreensTest : public ::testing::Test {
protected:
    // English is loaded before any screen is built, because several checks compare texts with
    // English literals; tests that switch language load English again at their end.
    PaymentResultScreensTest()
    {
        AppLocalizations::load(QStringLiteral("en"));
        // "/main" and "/checkout" are plain label pages, so "Back to course" has a main page to
        // land on and checkout can be pushed, without building the real screens; only the three
        // named routes are taken from appRoutes.
        std::vector<AppRoute> routes{labelRoute(QStringLiteral("/main")), labelRoute(QStringLiteral("/checkout"))};
        for (const AppRoute &route : appRoutes()) {
            if (route.name == QStringLiteral("/course_details") || route.name == QStringLiteral("/payment_success") ||
                route.name == QStringLiteral("/payment_under_review"))
                routes.push_back(route);
        }
        // The navigator is a child of window with no layout, so it is sized by hand here and again
        // wherever a test resizes the window.
        window.resize(420, 900);
        navigator = new Navigator(container, std::move(routes), QStringLiteral("/main"), &window);
        navigator->resize(window.size());
        // The snack bar host is given the fixture's fake clock; the copy check reads its
        // currentQueuedMessage.
        host = new SnackBarHost(&window, clock);
        window.show();
    }
    // The navigator and its pages go first, while the container they read is still alive;
    // flushDeletes and processEvents then run any deferred deletions before the members are
    // destroyed.
    ~PaymentResultScreensTest() override
    {
        delete navigator;
        flushDeletes();
        QCoreApplication::processEvents();
    }

    // go replaces the stack, so the shown screen is the only page (the back-to-course test asserts
    // a count of one). qobject_cast yields null if the route built another type, which is why
    // callers assert on the result.
    template <class Screen, class Args> Screen *show(const char *route, const Args &args)
    {
        navigator->go(QString::fromLatin1(route), args);
        navigator->finishTransitions();
        return qobject_cast<Screen *>(navigator->currentPage());
    }
    // Counts only requests for intro-c's details; tests wait on this count to prove the details
    // were fetched again, not reused.
    std::size_t detailsRequests() const
    {
        std::size_t n = 0;
        for (const auto &request : server.requests())
            n += request.path == "/api/v1/courses/show/intro-c" ? 1 : 0;
        return n;
    }
    // Cards are ordered by their top edge in the screen's coordinates and absent cards are
    // skipped. For example, fawryCard at y 200 and walletCard at y 340 give {fawryCard,
    // walletCard}, and a screen with neither gives an empty list.
    static std::vector<QString> cardsInOrder(QWidget *screen)
    {
        std::vector<std::pair<int, QString>> cards;
        for (const char *name : {"fawryCard", "walletCard"})
            if (QWidget *card = screen->findChild<QWidget *>(QString::fromLatin1(name)))
                cards.emplace_back(card->mapTo(screen, QPoint()).y(), card->objectName());
        std::sort(cards.begin(), cards.end());
        std::vector<QString> names;
        for (const auto &card : cards)
            names.push_back(card.second);
        return names;
    }

    // Declared first so it exists before the container reads its baseUrl, and is destroyed last.
    Server server;
    // The preferences file lives in this directory, so it must be constructed before the container
    // opens it.
    QTemporaryDir dir;
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    state::Container container{{
        baseUrlProvider.overrideWithValue(QString::fromStdString(server.baseUrl())),
        preferencesStoreProvider.overrideWithValue(
            std::shared_ptr<PreferencesStore>(PreferencesStore::open(dir.filePath("p.json")))),
        secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
    }};
    QWidget window;
    Navigator *navigator = nullptr;
    SnackBarHost *host = nullptr;
};

TEST_F(PaymentResultScreensTest, UnderReviewShowsTheCardsTheOrderBroughtInOrder)
{
    // Neither wallet nor Fawry data is given, so the screen shows no card and no copy button.
    PaymentUnderReviewArgs manual{QStringLiteral("Your receipt is under review."), QStringLiteral("intro-c"), {}, {}};
    auto *plain = show<PaymentUnderReviewScreen>("/payment_under_review", manual);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->findChild<QLabel *>(QStringLiteral("message"))->text(), manual.message);
    EXPECT_TRUE(cardsInOrder(plain).empty());
    EXPECT_EQ(plain->copyCodeButton(), nullptr);
    // Its title reads on the page: the text reaches 4.5:1 on its ground.
    auto *title = plain->findChild<QLabel *>(QStringLiteral("title"));
    ASSERT_NE(title, nullptr);
    ASSERT_FALSE(title->text().isEmpty());
    // The grab covers only the title's rectangle, mapped into screen coordinates, so textContrast
    // measures that text against its own ground.
    QImage ink = plain->grab(QRect(title->mapTo(plain, QPoint()), title->size())).toImage();
    EXPECT_GE(norvelanta::test::textContrast(ink), 4.5);

    PaymentUnderReviewArgs wallet = manual;
    wallet.wallet = Wallet{12, QStringLiteral("qr")};
    EXPECT_EQ(cardsInOrder(show<PaymentUnderReviewScreen>("/payment_under_review", wallet)),
              std::vector<QString>{QStringLiteral("walletCard")});

    PaymentUnderReviewArgs both = wallet;
    // Fawry is added after the wallet, yet fawryCard is expected on top: the screen fixes the
    // order, not the order the args were filled.
    both.fawry = Fawry{QStringLiteral("9817 2231 004"), QStringLiteral("in two days")};
    auto *screen = show<PaymentUnderReviewScreen>("/payment_under_review", both);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(cardsInOrder(screen), (std::vector<QString>{QStringLiteral("fawryCard"), QStringLiteral("walletCard")}));
    EXPECT_EQ(screen->findChild<QLabel *>(QStringLiteral("fawryExpiry"))->text(), QStringLiteral("in two days"));

    // The clipboard is preset to something else, so the check below can only pass if the click
    // wrote the code.
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    QTest::mouseClick(screen->copyCodeButton(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("9817 2231 004"));
    auto *bar = qobject_cast<SnackBarContent *>(host->currentQueuedMessage());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), QStringLiteral("Fawry code copied to clipboard"));

    // Arabic: the cards' texts follow, right to left.
    AppLocalizations::load(QStringLiteral("ar"));
    screen->setLocale(QLocale(QLocale::Arabic, QLocale::Egypt));
    EXPECT_EQ(screen->backToCourseButton()->text(),
              AppLocalizations::of(QLocale(QLocale::Arabic)).paymentUnderReviewScreenBackToCourseButtonLabel());
    EXPECT_NE(screen->backToCourseButton()->text(), QStringLiteral("Back to course"));
    ASSERT_NE(screen->appBar(), nullptr);
    EXPECT_EQ(screen->appBar()->findChild<QLabel *>()->text(), QStringLiteral("حالة الدفع"));
    // The result screen stands alone, so its app bar shows no back arrow.
    EXPECT_FALSE(screen->appBar()->backShown());
}

// The success title is no large text (20 px semibold): drawn in the
// success tone, it reaches 4.5:1 on its ground, in both languages.
TEST_F(PaymentResultScreensTest, TheSuccessTitleReadsOnThePage)
{
    // Each pass replaces the screen through show, so every language is checked on a freshly built
    // page.
    for (const char *language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        AppLocalizations::load(QString::fromLatin1(language));
        auto *screen = show<PaymentSuccessScreen>(
            "/payment_success", PaymentSuccessArgs{QStringLiteral("Intro to C"), QStringLiteral("intro-c")});
        ASSERT_NE(screen, nullptr);
        auto *title = screen->findChild<QLabel *>(QStringLiteral("title"));
        ASSERT_NE(title, nullptr);
        ASSERT_FALSE(title->text().isEmpty());
        const QImage ink = screen->grab(QRect(title->mapTo(screen, QPoint()), title->size())).toImage();
        EXPECT_GE(norvelanta::test::textContrast(ink), 4.5);
    }
    // The loaded language is global, so English is restored for the tests that follow.
    AppLocalizations::load(QStringLiteral("en"));
}

TEST_F(PaymentResultScreensTest, BackToCourseLeavesTheMainTabsAndTheCourseLoadedAfresh)
{
    // All three endpoints the details screen calls are answered, so its loads end rather than
    // wait.
    server.reply("GET", "/api/v1/courses/show/intro-c",
                 Reply::json(json{{"data", course_test::courseJson("intro-c", "Intro to C")}}.dump()));
    server.reply("GET", "/api/v1/courses/sections/intro-c", Reply::json(R"({"data":[]})"));
    server.reply("GET", "/api/v1/courses/reviews/intro-c", Reply::json(course_test::pageJson(json::array()).dump()));
    // The details are loaded and kept, as they are when the order started
    // from them.
    state::Subscription kept = container.listen(courseDetailsNotifierProvider(QStringLiteral("intro-c")),
                                                [](const CourseDetailsState *, const CourseDetailsState &) {});
    ASSERT_TRUE(waitUntil([&] { return detailsRequests() == 1; }));

    // Pass 0 leaves from the success screen and pass 1 from the under-review screen; both are
    // expected to end the same way.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        QAbstractButton *back = nullptr;
        if (run == 0) {
            auto *screen = show<PaymentSuccessScreen>(
                "/payment_success", PaymentSuccessArgs{QStringLiteral("Intro to C"), QStringLiteral("intro-c")});
            ASSERT_NE(screen, nullptr);
            EXPECT_EQ(screen->findChild<QLabel *>(QStringLiteral("instruction"))->text(),
                      QStringLiteral("The payment for \"Intro to C\" was successful"));
            back = screen->backToCourseButton();
        } else {
            auto *screen = show<PaymentUnderReviewScreen>(
                "/payment_under_review", PaymentUnderReviewArgs{QStringLiteral("m"), QStringLiteral("intro-c"), {}, {}});
            ASSERT_NE(screen, nullptr);
            back = screen->backToCourseButton();
        }
        ASSERT_EQ(navigator->pageCount(), 1);
        QTest::mouseClick(back, Qt::LeftButton);
        navigator->finishTransitions();
        // "Back to course" builds the stack anew: main at the bottom, details on top.
        ASSERT_EQ(navigator->pageCount(), 2);
        EXPECT_EQ(navigator->pageAt(0)->objectName(), QStringLiteral("/main"));
        EXPECT_EQ(navigator->currentName(), QStringLiteral("/course_details"));
        auto *details = qobject_cast<CourseDetailsScreen *>(navigator->currentPage());
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(details->slug(), QStringLiteral("intro-c"));
        ASSERT_TRUE(waitUntil([&] { return detailsRequests() == std::size_t(2 + run); }));
    }
}

// Reached from the course's details, a result screen stands alone (nothing
// to go back to, no back arrow, Esc does nothing) with the main screen and
// the details kept under it: "Back to course" shows those same pages again,
// built once, the details loaded afresh; an order of another course keeps
// nothing.
TEST_F(PaymentResultScreensTest, BackToCourseShowsThePagesTheOrderWasMadeFromWithoutBuildingThem)
{
    server.reply("GET", "/api/v1/courses/show/intro-c",
                 Reply::json(json{{"data", course_test::courseJson("intro-c", "Intro to C")}}.dump()));
    server.reply("GET", "/api/v1/courses/sections/intro-c", Reply::json(R"({"data":[]})"));
    server.reply("GET", "/api/v1/courses/reviews/intro-c", Reply::json(course_test::pageJson(json::array()).dump()));

    (void)navigator->push(QStringLiteral("/course_details"), QStringLiteral("intro-c"));
    navigator->finishTransitions();
    ASSERT_TRUE(waitUntil([&] { return detailsRequests() == 1; }));
    QPointer<QWidget> main = navigator->pageAt(0);
    QPointer<QWidget> details = navigator->pageAt(1);
    (void)navigator->push(QStringLiteral("/checkout"));
    navigator->finishTransitions();
    QPointer<QWidget> checkout = navigator->currentPage();

    // The slug matches the details page under checkout, so main and details are kept under the
    // result screen and only checkout is dropped.
    goToPaymentResult(container, QStringLiteral("/payment_success"),
                      PaymentSuccessArgs{QStringLiteral("Intro to C"), QStringLiteral("intro-c")},
                      QStringLiteral("intro-c"));
    navigator->finishTransitions();
    // Dropped pages are deleted later, so flushDeletes runs first and checkout.isNull can be
    // checked.
    flushDeletes();
    auto *screen = qobject_cast<PaymentSuccessScreen *>(navigator->currentPage());
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(checkout.isNull());
    EXPECT_FALSE(navigator->canPop());
    EXPECT_FALSE(navigator->hasPageBelow(screen));
    EXPECT_FALSE(navigator->goBack());
    EXPECT_EQ(navigator->currentPage(), screen);
    EXPECT_FALSE(details->isVisible());

    // The same main and details objects come back, not new ones, and the details are still fetched
    // again (count 2).
    QTest::mouseClick(screen->backToCourseButton(), Qt::LeftButton);
    ASSERT_EQ(navigator->pageCount(), 2);
    EXPECT_EQ(navigator->pageAt(0), main.data());
    EXPECT_EQ(navigator->currentPage(), details.data());
    EXPECT_TRUE(details->isVisible());
    EXPECT_TRUE(waitUntil([&] { return detailsRequests() == 2; }));

    // An order of another course, over these pages: nothing is kept.
    (void)navigator->push(QStringLiteral("/checkout"));
    navigator->finishTransitions();
    // The slug "other" matches no kept page, so only the result screen remains and both earlier
    // pages are destroyed.
    goToPaymentResult(container, QStringLiteral("/payment_success"),
                      PaymentSuccessArgs{QStringLiteral("Other"), QStringLiteral("other")}, QStringLiteral("other"));
    navigator->finishTransitions();
    flushDeletes();
    EXPECT_EQ(navigator->pageCount(), 1);
    EXPECT_TRUE(main.isNull());
    EXPECT_TRUE(details.isNull());
}

// The reference code's instructions stay inside their card in the window's
// default size, every line in either language: in Arabic the end of a full
// line is not cut at the card's left.
TEST_F(PaymentResultScreensTest, TheCodesInstructionsStayInsideTheirCard)
{
    // The app theme is applied so fonts and margins match the real app, and the window takes a
    // desktop size before the card is measured.
    AppTheme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    window.resize(1280, 720);
    navigator->resize(window.size());
    PaymentUnderReviewArgs args{QStringLiteral("m"), QStringLiteral("intro-c"), {}, {}};
    // A long Fawry code and expiry fill the card as a real order would.
    args.fawry = Fawry{QStringLiteral("90007001004"), QStringLiteral("2026-12-17 17:20:00")};
    for (const char *code : {"en", "ar"}) {
        SCOPED_TRACE(code);
        const bool arabic = QLatin1String(code) == QLatin1String("ar");
        AppLocalizations::load(QString::fromLatin1(code));
        auto *screen = show<PaymentUnderReviewScreen>("/payment_under_review", args);
        ASSERT_NE(screen, nullptr);
        screen->setLocale(QLocale(QString::fromLatin1(code)));
        screen->setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        // Processes the relayout that the locale and direction changes cause before anything is
        // measured.
        QCoreApplication::processEvents();
        auto *card = screen->findChild<QWidget *>(QStringLiteral("fawryCard"));
        ASSERT_NE(card, nullptr);
        const QString instructions =
            AppLocalizations::of(QLocale(QString::fromLatin1(code))).paymentUnderReviewFawryInstructionLabel();
        QLabel *label = nullptr;
        // The instructions label has no name here, so it is found by its localized text.
        for (QLabel *candidate : card->findChildren<QLabel *>())
            if (candidate->text() == instructions) label = candidate;
        ASSERT_NE(label, nullptr);
        // The label must lie within the card less a 16 px inset on each side.
        const QRect inner = card->rect().marginsRemoved(QMargins(16, 16, 16, 16));
        const QRect box(label->mapTo(card, QPoint()), label->size());
        EXPECT_TRUE(inner.contains(box)) << box.x() << "," << box.width();
        // TextRecorder captures each text run the label paints; a run may lie at most half a pixel
        // outside the label's width, which catches an Arabic line cut at the left.
        TextRecorder recorder(label->size());
        label->render(&recorder);
        int words = 0;
        for (const TextRecorder::Run &run : recorder.runs()) {
            if (run.text.trimmed().isEmpty()) continue;
            ++words;
            EXPECT_GE(run.left, -0.5) << run.text.toStdString();
            EXPECT_LE(run.right, label->width() + 0.5) << run.text.toStdString();
        }
        // At least one run must be seen, or the loop above would pass on an empty label.
        EXPECT_GT(words, 0);
    }
    AppLocalizations::load(QStringLiteral("en"));
}

} // namespace
