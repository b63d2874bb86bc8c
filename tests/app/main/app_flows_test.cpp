// The account flows as a user goes through them, on the real screens and
// route table against the demo backend's routes: a normal run prints no Qt
// warning.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "core/design_system/app_theme.h"
#include "core/providers/api_providers.h"
#include "core/providers/storage_providers.h"
#include "core/routes/navigator.h"
#include "core/routes/route_table.h"
#include "core/routes/snack_bar_host.h"
#include "core/routes/window_title.h"
#include "core/services/deep_link_handler.h"
#include "core/services/fcm_service.h"
#include "core/services/in_memory_secure_store.h"
#include "core/services/messaging_platform.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_password_form_field.h"
#include "core/widgets/app_text_form_field.h"
#include "core/widgets/pin_form_field.h"
#include "demo_backend.h"
#include "seed/accounts.h"
#include "seed/videos.h"
#include "features/auth/presentation/create_account_screen.h"
#include "features/auth/presentation/create_account_success_screen.h"
#include "features/auth/presentation/otp_verification_screen.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/auth/presentation/sign_in_screen.h"
#include "features/checkout/presentation/checkout_screen.h"
#include "features/auth/presentation/widgets/phone_input/phone_input.h"
#include "features/courses/models/quiz_args.h"
#include "features/courses/presentation/details/course_details_notifier.h"
#include "features/courses/presentation/details/course_details_screen.h"
#include "features/courses/presentation/viewing/course_viewing_screen.h"
#include "features/courses/presentation/quiz/quiz_screen.h"
#include "features/home/presentation/widgets/home_course_item.h"
#include "features/main/presentation/main_bottom_nav_bar.h"
#include "features/profile/presentation/downloads_screen.h"
#include "features/main/presentation/main_screen.h"
#include "core/widgets/confirmation_dialog.h"
#include "features/profile/presentation/profile_menu_option_item.h"
#include "features/profile/presentation/profile_screen.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock_animation_driver.h"
#include "state/clock_provider.h"
#include "state/container.h"
#include "support/fixture_server.h"
#include "support/focus_walk.h"
#include "support/log_capture.h"
#include "support/navigation_test_support.h"
#include "support/wait_until.h"
#include "support/api_test_support.h"

namespace {

using namespace std::chrono_literals;
using norvelanta::test::waitUntil;

constexpr int kProfileTab = 4;

// The window the root widget builds (navigator and snack-bar host) at the
// desktop's default size, on the demo backend, with time on a fake clock
// that moves a frame at a time so that every fade is painted as on a screen.
class AppFlowsTest : public ::testing::Test {
protected:
    AppFlowsTest() {
        AppTheme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
        AppLocalizations::load(QStringLiteral("en"));
        norvelanta::demo::registerAllRoutes(server);
        container = std::make_unique<state::Container>(std::vector<state::Override>{
            baseUrlProvider.overrideWithValue(QString::fromStdString(server.baseUrl())),
            httpClientSettingsProvider.overrideWithValue(api_test::Harness::patient()),
            preferencesStoreProvider.overrideWithValue(PreferencesStore::open(dir.filePath("prefs.json"))),
            secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
            state::clockProvider.overrideWithValue(std::shared_ptr<state::Clock>(clock)),
            fcmServiceProvider.overrideWith([](state::Ref ref) {
                return std::make_shared<FCMService>(ref.container(), std::make_shared<DesktopMessagingPlatform>(),
                                                    nullptr);
            }),
            deepLinkHandlerProvider.overrideWith([](state::Ref) { return std::make_shared<DeepLinkHandler>(nullptr); }),
        });
    }
    ~AppFlowsTest() override {
        window.reset();
        container.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    void open(const QString &initial, Qt::LayoutDirection direction = Qt::LeftToRight) {
        window = std::make_unique<QWidget>();
        window->setLayoutDirection(direction);
        window->resize(1280, 720);
        navigator = new Navigator(*container, appRoutes(), initial, window.get());
        navigator->resize(window->size());
        new SnackBarHost(window.get(), clock);
        window->show();
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window.get());
        frames();
    }

    // Lets `duration` pass a frame at a time, painting each.
    void frames(std::chrono::milliseconds duration = 600ms) {
        for (std::chrono::milliseconds done{0}; done < duration; done += 16ms) {
            state::ClockAnimationDriver::takeInStartedAnimations();
            clock->advance(16ms);
            QCoreApplication::processEvents();
        }
        flushDeletes();
    }

    // Waits for the answer that takes the app to `route`, then lets it settle.
    bool reach(const QString &route) {
        const bool reached = waitUntil([&] {
            frames(16ms);
            return navigator->currentName() == route;
        }, 30s);
        frames();
        return reached;
    }

    template <class Page> Page *page() const { return qobject_cast<Page *>(navigator->currentPage()); }

    static void type(AppTextFormField *field, const QString &text) {
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), text);
    }
    void click(QWidget *widget) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        frames(50ms);
    }

    MainScreen *mainScreen() const { return page<MainScreen>(); }

    // Registers through the form, confirms the code from the message, and
    // ends on the sign-in screen.
    void registerAccount(const QString &email, const QString &password) {
        auto *signIn = page<SignInScreen>();
        ASSERT_NE(signIn, nullptr);
        click(signIn->createAccountButton());
        ASSERT_TRUE(reach(QStringLiteral("/register")));
        auto *form = page<CreateAccountScreen>();
        ASSERT_NE(form, nullptr);
        type(form->nameField(), QStringLiteral("Flow Tester"));
        type(form->emailField(), email);
        auto *phone = form->phoneInput()->findChild<QLineEdit *>(QStringLiteral("phoneNumberField"));
        ASSERT_NE(phone, nullptr);
        phone->setFocus();
        QTest::keyClicks(phone, QStringLiteral("1001234567"));
        type(form->passwordField(), password);
        type(form->confirmationField(), password);
        click(form->createButton());
        ASSERT_TRUE(reach(QStringLiteral("/otp")));

        auto *otp = page<OtpVerificationScreen>();
        ASSERT_NE(otp, nullptr);
        const QRegularExpressionMatch code = QRegularExpression(QStringLiteral("\\b(\\d{4})\\b")).match(otp->args().message);
        ASSERT_TRUE(code.hasMatch()) << otp->args().message.toStdString();
        otp->pinField()->setFocus();
        QTest::keyClicks(otp->pinField(), code.captured(1));
        click(otp->verifyButton());
        ASSERT_TRUE(reach(QStringLiteral("/account_created_successfully")));
        click(page<CreateAccountSuccessScreen>()->backToLoginButton());
        ASSERT_TRUE(reach(QStringLiteral("/sign_in")));
    }

    void signIn(const QString &email, const QString &password) {
        auto *screen = page<SignInScreen>();
        ASSERT_NE(screen, nullptr);
        type(screen->emailField(), email);
        type(screen->passwordField(), password);
        click(screen->loginButton());
        ASSERT_TRUE(waitUntil([&] {
            frames(16ms);
            return container->read(sessionNotifierProvider).authData.has_value();
        }, 10s));
        frames();
    }

    void logOut() {
        MainScreen *main = mainScreen();
        ASSERT_NE(main, nullptr);
        click(main->bottomBar()->tab(kProfileTab));
        auto *profile = qobject_cast<ProfileScreen *>(main->tabPage(kProfileTab));
        ASSERT_NE(profile, nullptr);
        ProfileMenuOptionItem *logoutRow = profile->menuRows().value(6);
        ASSERT_NE(logoutRow, nullptr);
        click(logoutRow);
        frames();
        auto *dialog = navigator->currentPage()->findChild<ConfirmationDialog *>();
        ASSERT_NE(dialog, nullptr);
        click(dialog->confirmButton());
        ASSERT_TRUE(reach(QStringLiteral("/sign_in")));
        EXPECT_FALSE(container->read(sessionNotifierProvider).authData.has_value());
    }

    // Every warning and error Qt printed, one a line. The app's own log is
    // not Qt's: it reports, for one, that the desktop has no push token.
    QString printed() const {
        QStringList lines;
        for (const LogCapture::Message &m : log.messages())
            if ((m.type == QtWarningMsg || m.type == QtCriticalMsg || m.type == QtFatalMsg) &&
                m.category != QLatin1String("norvelanta"))
                lines << QStringLiteral("[%1] %2").arg(m.category, m.text);
        return lines.join(QLatin1Char('\n'));
    }

    // First, so that it stops after the app's connections are gone.
    norvelanta::fixture::Server server;
    QTemporaryDir dir;
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    state::ClockAnimationDriver animations{clock};
    std::unique_ptr<state::Container> container;
    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;
    LogCapture log;
};

TEST_F(AppFlowsTest, RegistrationSignInThroughTheGuardAndLogoutPrintNoQtWarning) {
    const QString email = QStringLiteral("flow.tester@norvelanta.test");
    const QString password = QStringLiteral("Flow#2024x");
    open(QStringLiteral("/main"));

    // A signed-out tap on Profile asks for sign-in, which leads to the form.
    MainScreen *main = mainScreen();
    ASSERT_NE(main, nullptr);
    click(main->bottomBar()->tab(kProfileTab));
    ASSERT_TRUE(reach(QStringLiteral("/sign_in")));
    ASSERT_NO_FATAL_FAILURE(registerAccount(email, password));
    ASSERT_NO_FATAL_FAILURE(signIn(email, password));
    ASSERT_TRUE(reach(QStringLiteral("/main")));
    ASSERT_NO_FATAL_FAILURE(logOut());

    // The next start: signed out on the main screen, sign-in through the guard.
    navigator->go(QStringLiteral("/main"));
    frames();
    main = mainScreen();
    ASSERT_NE(main, nullptr);
    click(main->bottomBar()->tab(kProfileTab));
    ASSERT_TRUE(reach(QStringLiteral("/sign_in")));
    ASSERT_NO_FATAL_FAILURE(signIn(email, password));
    ASSERT_TRUE(reach(QStringLiteral("/main")));
    EXPECT_EQ(mainScreen()->currentIndex(), kProfileTab);
    ASSERT_NO_FATAL_FAILURE(logOut());

    EXPECT_EQ(printed().toStdString(), "");
}

// "Buy Now" while signed out, then a new account instead of a sign-in: after
// its code and the sign-in the purchase goes on to that course's checkout,
// with the course under it. The window's title names each screen, in the
// interface's language.
TEST_F(AppFlowsTest, RegisteringFromBuyNowEndsAtThatCoursesCheckout) {
    struct Case {
        const char *language;
        Qt::LayoutDirection direction;
        // The course's name is the server's, in the app's language setting.
        QString email, app, checkout, explore, signIn;
    };
    const Case cases[] = {
        {"en", Qt::LeftToRight, QStringLiteral("buyer.en@norvelanta.test"), QStringLiteral("Norvelanta"),
         QStringLiteral("Checkout – Norvelanta"), QStringLiteral("Explore – Norvelanta"),
         QStringLiteral("Login – Norvelanta")},
        {"ar", Qt::RightToLeft, QStringLiteral("buyer.ar@norvelanta.test"), QStringLiteral("نورفيلانتا"),
         QStringLiteral("إتمام الشراء – نورفيلانتا"),
         AppLocalizations::of(QStringLiteral("ar")).mainScreenBottomNavBarExploreLabel() + QStringLiteral(" – نورفيلانتا"),
         QStringLiteral("تسجيل الدخول – نورفيلانتا")},
    };
    const QString password = QStringLiteral("Buyer#2024x");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        // As the root does for the language it loads.
        AppLocalizations::load(QString::fromLatin1(c.language));
        QLocale::setDefault(QLocale(QString::fromLatin1(c.language)));
        open(QStringLiteral("/main"), c.direction);
        new WindowTitle(navigator, window.get());
        EXPECT_EQ(window->windowTitle(), c.explore);
        (void)navigator->push(QStringLiteral("/course_details"), QStringLiteral("calculus-1"));
        ASSERT_TRUE(reach(QStringLiteral("/course_details")));
        auto *details = page<CourseDetailsScreen>();
        ASSERT_NE(details, nullptr);
        QAbstractButton *buy = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            frames(16ms);
            buy = details->findChild<QAbstractButton *>(QStringLiteral("buyNow"));
            return buy != nullptr && buy->isVisible();
        }, 10s));
        const auto shown = container->read(courseDetailsNotifierProvider(QStringLiteral("calculus-1"))).course;
        ASSERT_TRUE(shown.hasValue());
        EXPECT_EQ(window->windowTitle(), shown.value()->name + QStringLiteral(" – ") + c.app);

        click(buy);
        ASSERT_TRUE(reach(QStringLiteral("/sign_in")));
        EXPECT_EQ(window->windowTitle(), c.signIn);
        ASSERT_NO_FATAL_FAILURE(registerAccount(c.email, password));
        ASSERT_NO_FATAL_FAILURE(signIn(c.email, password));
        ASSERT_TRUE(reach(QStringLiteral("/checkout")));
        EXPECT_EQ(window->windowTitle(), c.checkout);
        ASSERT_GE(navigator->pageCount(), 2);
        EXPECT_EQ(navigator->pageAt(navigator->pageCount() - 2), details);
        window.reset();
        (void)container->notifier(sessionNotifierProvider).clearSessionData();
        frames();
    }
    AppLocalizations::load(QStringLiteral("en"));
    QLocale::setDefault(QLocale(QStringLiteral("en")));
    EXPECT_EQ(printed().toStdString(), "");
}

// From the keyboard alone, in both languages: the sign-in form opens with
// the e-mail field taking what is typed, Tab and Shift+Tab go round every
// field and button of the page in reading order (mirrored in Arabic), and
// Esc goes back to the tabs; the home tab and its bar read in order as well.
TEST_F(AppFlowsTest, TheKeyboardAloneWalksTheTabsAndTheSignInFormInReadingOrder) {
    for (const auto &[code, direction] : {std::pair{"en", Qt::LeftToRight}, std::pair{"ar", Qt::RightToLeft}}) {
        SCOPED_TRACE(code);
        AppLocalizations::load(QString::fromLatin1(code));
        open(QStringLiteral("/main"), direction);
        QWidget *main = navigator->currentPage();
        ASSERT_NE(main, nullptr);
        QList<QWidget *> walk = norvelanta::test::tabWalk(true);
        EXPECT_GE(walk.size(), 5);
        for (QWidget *w : walk)
            EXPECT_TRUE(main->isAncestorOf(w)) << w->metaObject()->className();
        // The page's content (its places compared unscrolled), then the tab
        // bar fixed under it: every tab, in reading order along the bar.
        QList<QWidget *> content;
        QList<QWidget *> tabs;
        for (QWidget *w : walk)
            (mainScreen()->bottomBar()->isAncestorOf(w) ? tabs : content) << w;
        EXPECT_GE(content.size(), 5);
        norvelanta::test::unscroll(main);
        EXPECT_EQ(
            norvelanta::test::readingOrderFault(norvelanta::test::fromTopStart(content, main), main).toStdString(),
            "");
        ASSERT_EQ(tabs.size(), 5);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(tabs[i], mainScreen()->bottomBar()->tab(i));
        EXPECT_EQ(norvelanta::test::readingOrderFault(tabs, main).toStdString(), "");

        click(mainScreen()->bottomBar()->tab(kProfileTab));
        ASSERT_TRUE(reach(QStringLiteral("/sign_in")));
        auto *signIn = page<SignInScreen>();
        ASSERT_NE(signIn, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), signIn->emailField()->lineEdit());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a@b.test"));
        EXPECT_EQ(signIn->emailField()->text(), "a@b.test");

        walk = norvelanta::test::tabWalk(true);
        ASSERT_FALSE(walk.isEmpty());
        EXPECT_EQ(walk.last(), signIn->emailField()->lineEdit());
        EXPECT_TRUE(walk.contains(signIn->passwordField()->lineEdit()));
        EXPECT_TRUE(walk.contains(signIn->loginButton()));
        EXPECT_TRUE(walk.contains(signIn->createAccountButton()));
        norvelanta::test::unscroll(signIn);
        EXPECT_EQ(
            norvelanta::test::readingOrderFault(norvelanta::test::fromTopStart(walk, signIn), signIn).toStdString(),
            "");
        // The password's eye is a stop right after it; it shows while the
        // focus is on the empty password or on it.
        QWidget *eye = signIn->passwordField()->eye();
        EXPECT_EQ(walk.value(walk.indexOf(signIn->passwordField()->lineEdit()) + 1), eye);
        // Backwards it is the same ring the other way round, but for the eye
        // of the empty password, which comes from it only.
        QList<QWidget *> back = norvelanta::test::tabWalk(false);
        std::reverse(back.begin(), back.end());
        walk.removeAll(eye);
        EXPECT_EQ(norvelanta::test::fromTopStart(back, signIn), norvelanta::test::fromTopStart(walk, signIn));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_TRUE(reach(QStringLiteral("/main")));
        window.reset();
        frames();
    }
    AppLocalizations::load(QStringLiteral("en"));
    EXPECT_EQ(printed().toStdString(), "");
}

// The learning walk: home, a course's details, its checkout, the viewer
// playing a lesson, a quiz, the downloads, and back each time with Esc, with
// every fade painted: no Qt warning on the way.
TEST_F(AppFlowsTest, TheLearningWalkFromHomeToTheViewerAQuizAndTheDownloadsPrintsNoQtWarning) {
    using norvelanta::demo::DemoAccounts;
    const QString slug = QStringLiteral("data-structures-101");
    // The course's quiz after its fourth lecture.
    constexpr qint64 kQuiz = 104;
    // The catalogue's videos, as the demo backend serves them.
    const QTemporaryDir videos;
    std::string error;
    ASSERT_TRUE(norvelanta::demo::prepareDemoVideos(videos.path().toStdString(), error,
                                                    norvelanta::demo::DemoVideoSizes::Small))
        << error;
    norvelanta::demo::registerVideoRoutes(server, videos.path().toStdString());
    open(QStringLiteral("/main"));
    MainScreen *main = mainScreen();
    ASSERT_NE(main, nullptr);
    click(main->bottomBar()->tab(kProfileTab));
    ASSERT_TRUE(reach(QStringLiteral("/sign_in")));
    ASSERT_NO_FATAL_FAILURE(
        signIn(QString::fromLatin1(DemoAccounts::learnerEmail), QString::fromLatin1(DemoAccounts::learnerPassword)));
    ASSERT_TRUE(reach(QStringLiteral("/main")));
    const auto back = [&](const QString &to) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : navigator->currentPage(),
                        Qt::Key_Escape);
        return reach(to);
    };

    // Home: a course tile opens the course's details.
    click(mainScreen()->bottomBar()->tab(0));
    HomeCourseItem *tile = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        frames(16ms);
        const QList<HomeCourseItem *> tiles = mainScreen()->tabPage(0)->findChildren<HomeCourseItem *>();
        tile = tiles.isEmpty() ? nullptr : tiles.first();
        return tile != nullptr && tile->isVisible();
    }, 10s));
    click(tile);
    ASSERT_TRUE(reach(QStringLiteral("/course_details")));
    auto *details = page<CourseDetailsScreen>();
    ASSERT_NE(details, nullptr);
    const QString shown = details->slug();
    ASSERT_TRUE(waitUntil([&] {
        frames(16ms);
        return container->read(courseDetailsNotifierProvider(shown)).course.hasValue();
    }, 10s));
    frames();

    // Its checkout, and back.
    const std::shared_ptr<const Course> course = container->read(courseDetailsNotifierProvider(shown)).course.value();
    ASSERT_NE(course, nullptr);
    (void)navigator->push(QStringLiteral("/checkout"), course);
    ASSERT_TRUE(reach(QStringLiteral("/checkout")));
    frames();
    ASSERT_TRUE(back(QStringLiteral("/course_details")));
    ASSERT_TRUE(back(QStringLiteral("/main")));

    // The viewer of a course the learner has, playing its first lesson.
    (void)navigator->push(QStringLiteral("/course_viewing"), slug);
    ASSERT_TRUE(reach(QStringLiteral("/course_viewing")));
    auto *viewer = page<CourseViewingScreen>();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        frames(16ms);
        return viewer->ready();
    }, 30s)) << viewer->currentUrl().value_or(QString()).toStdString();
    frames();
    ASSERT_TRUE(back(QStringLiteral("/main")));

    // A quiz, and back.
    (void)navigator->push(QStringLiteral("/quiz"), QuizArgs{kQuiz, 0, std::nullopt});
    ASSERT_TRUE(reach(QStringLiteral("/quiz")));
    frames(1000ms);
    ASSERT_NE(page<QuizScreen>(), nullptr);
    ASSERT_TRUE(back(QStringLiteral("/main")));

    // The downloads from the profile's menu, and back.
    click(mainScreen()->bottomBar()->tab(kProfileTab));
    auto *profile = qobject_cast<ProfileScreen *>(mainScreen()->tabPage(kProfileTab));
    ASSERT_NE(profile, nullptr);
    ProfileMenuOptionItem *downloads = profile->menuRows().value(4);
    ASSERT_NE(downloads, nullptr);
    click(downloads);
    ASSERT_TRUE(reach(QStringLiteral("/downloads")));
    ASSERT_NE(page<DownloadsScreen>(), nullptr);
    frames();
    ASSERT_TRUE(back(QStringLiteral("/main")));

    EXPECT_EQ(printed().toStdString(), "");
}

} // namespace
