#include <gtest/gtest.h>

#include <future>

#include <QFuture>
#include <QLabel>
#include <QLibraryInfo>
#include <QPromise>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <qcoro/qcorofuture.h>

#include "core/providers/storage_providers.h"
#include "core/routes/navigator.h"
#include "core/routes/snack_bar_host.h"
#include "core/services/deep_link_handler.h"
#include "core/services/fcm_service.h"
#include "core/services/in_memory_secure_store.h"
#include "core/services/local_notifications_service.h"
#include "core/services/serial_file_writer.h"
#include "features/auth/data/auth_local.h"
#include "generated/l10n/app_localizations.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/global_config/presentation/maintenance_mode_wrapper.h"
#include "features/global_config/presentation/network_connectivity_wrapper.h"
#include "features/localization/presentation/localization_notifier.h"
#include "features/profile/presentation/downloads_notifier.h"
#include "main/norvelanta.h"
#include "support/held_secure_store.h"
#include "support/hostile_json.h"
#include "support/run_task.h"
#include "support/wait_until.h"

namespace {

class NorvelantaTest : public ::testing::Test {
protected:
    QString preferencesPath() const { return dir.filePath(QStringLiteral("preferences.json")); }

    // Starts the root on the test's stores and waits until it runs.
    void start(QString downloadsFolder = {}) {
        QSignalSpy started(&root, &Norvelanta::started);
        EntryOptions options{preferencesPath(), secureStore};
        options.downloadsFolder = std::move(downloadsFolder);
        root.start(std::move(options));
        if (!root.isRunning()) {
            ASSERT_TRUE(started.wait(30000));
        }
        root.resize(640, 480);
        root.show();
    }

    // A previous run signed in: its session is in the test's stores.
    void signInOnAnEarlierRun() {
        std::shared_ptr<PreferencesStore> preferences = PreferencesStore::open(preferencesPath());
        AuthLocalImpl local(preferences, secureStore, std::make_shared<SessionTokenCopy>());
        User user;
        user.id = 7;
        user.email = QStringLiteral("a@b.c");
        user.name = QStringLiteral("Mona");
        norvelanta::test::runTask(local.saveSession(AuthData{QStringLiteral("tok"), user}));
    }

    // The texts of the snack bar showing now.
    QStringList snackBarTexts() const {
        QStringList texts;
        QWidget *message = root.snackBarHost() ? root.snackBarHost()->currentQueuedMessage() : nullptr;
        if (message == nullptr) return texts;
        if (auto *label = qobject_cast<QLabel *>(message)) texts.append(label->text());
        for (const QLabel *label : message->findChildren<QLabel *>())
            texts.append(label->text());
        return texts;
    }

    QTemporaryDir dir;
    std::shared_ptr<InMemorySecureStore> secureStore = std::make_shared<InMemorySecureStore>();
    Norvelanta root;
};

TEST_F(NorvelantaTest, StartsOnTheSplashInsideBothWrappers) {
    start();
    state::Container &c = *root.container();
    EXPECT_EQ(c.read(preferencesStoreProvider)->path(), preferencesPath());
    EXPECT_EQ(c.read(secureStoreProvider), secureStore);
    EXPECT_TRUE(c.read(localNotificationsServiceProvider)->initialized());
    EXPECT_TRUE(c.read(fcmServiceProvider)->initialized());
    EXPECT_TRUE(c.read(deepLinkHandlerProvider)->initialized());

    Navigator *navigator = root.navigator();
    ASSERT_NE(navigator, nullptr);
    EXPECT_EQ(navigator->currentName(), "/splash");
    EXPECT_STREQ(navigator->currentPage()->metaObject()->className(), "SplashScreen");
    // Maintenance outside, connectivity inside, the navigator within.
    auto *connectivity = qobject_cast<NetworkConnectivityWrapper *>(navigator->parentWidget());
    ASSERT_NE(connectivity, nullptr);
    auto *maintenance = qobject_cast<MaintenanceModeWrapper *>(connectivity->parentWidget());
    ASSERT_NE(maintenance, nullptr);
    EXPECT_EQ(maintenance->parentWidget(), &root);
    EXPECT_EQ(root.windowTitle(), "Norvelanta");
}

// A download cut by a kill left its temporary file: it goes at start, also
// when the downloads are never opened; the stored files stay.
TEST_F(NorvelantaTest, PartFilesOfAnEarlierRunGoAtStart) {
    const QString downloads = dir.filePath(QStringLiteral("downloads"));
    const QString part = downloads + QStringLiteral("/course-1/.3_a.0123456789ab.part");
    const QString stored = downloads + QStringLiteral("/course-1/3_a");
    ASSERT_TRUE(QDir().mkpath(downloads + QStringLiteral("/course-1")));
    for (const QString &path : {part, stored}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("left by a killed run");
        // Written out first: the buffered bytes would otherwise reach the
        // disk on close and set the modification time to now.
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    start(downloads);
    EXPECT_TRUE(norvelanta::test::waitUntil([&] { return !QFileInfo::exists(part); }));
    EXPECT_TRUE(QFileInfo::exists(stored));
    EXPECT_FALSE(root.container()->exists(downloadsNotifierProvider));
}

// The downloads lists live in the preferences: when those are set aside,
// the files the lists named could never be shown or deleted again, so they
// go; with preferences that read, every stored file stays. A folder an
// earlier run set aside and did not finish removing goes either way.
TEST_F(NorvelantaTest, DownloadsGoWithTheListsOfDamagedPreferences) {
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged preferences" : "readable preferences");
        QTemporaryDir data;
        ASSERT_TRUE(data.isValid());
        const QString downloads = data.filePath(QStringLiteral("downloads"));
        const QString stored = downloads + QStringLiteral("/course-1/3_a");
        const QString leftover = downloads + QStringLiteral(".forgotten-1f/course-2/4_b");
        for (const QString &path : {stored, leftover}) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("stored");
        }
        QFile::remove(preferencesPath());
        QFile preferences(preferencesPath());
        ASSERT_TRUE(preferences.open(QIODevice::WriteOnly));
        preferences.write(damaged ? "{\"downloaded_courses_7\": " : "{}");
        preferences.close();

        Norvelanta run;
        QSignalSpy started(&run, &Norvelanta::started);
        EntryOptions options{preferencesPath(), secureStore};
        options.downloadsFolder = downloads;
        run.start(std::move(options));
        if (!run.isRunning()) {
            ASSERT_TRUE(started.wait(30000));
        }
        // Nothing is left beside the downloads folder.
        const QStringList kept = damaged ? QStringList() : QStringList{QStringLiteral("downloads")};
        EXPECT_TRUE(norvelanta::test::waitUntil([&] {
            return QDir(data.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden) == kept;
        }));
        EXPECT_FALSE(QFileInfo::exists(leftover));
        EXPECT_EQ(QFileInfo::exists(stored), !damaged);
    }
}

TEST_F(NorvelantaTest, ThePreferenceStoreWritesThroughTheContainersWriter) {
    start();
    state::Container &c = *root.container();
    const std::shared_ptr<SerialFileWriter> writer = c.read(serialFileWriterProvider);
    // The writer's thread is held: a write through it waits, memory does not.
    std::promise<void> open;
    (void)writer->submit([opened = open.get_future().share()] {
        opened.wait();
        return FileWriteResult::success();
    });
    auto saving = c.read(preferencesStoreProvider)->setBool(QStringLiteral("held"), true);
    EXPECT_EQ(c.read(preferencesStoreProvider)->getBool(QStringLiteral("held")), true);
    EXPECT_FALSE(PreferencesStore::open(preferencesPath())->containsKey(QStringLiteral("held")));
    open.set_value();
    EXPECT_TRUE(norvelanta::test::runTask(std::move(saving)));
    EXPECT_EQ(PreferencesStore::open(preferencesPath())->getBool(QStringLiteral("held")), true);
}

TEST_F(NorvelantaTest, RestoresTheStoredSessionBeforeTheFirstPage) {
    signInOnAnEarlierRun();
    start();
    const SessionState session = root.container()->read(sessionNotifierProvider);
    ASSERT_TRUE(session.authData.has_value());
    EXPECT_EQ(session.authData->token, "tok");
    EXPECT_EQ(session.authData->user.id, 7);
    EXPECT_TRUE(snackBarTexts().isEmpty());
}

// A locked keyring holds its answer until its password is typed: the window
// must not stay blank meanwhile.
TEST_F(NorvelantaTest, ASecureStoreThatDoesNotAnswerHoldsTheStartOnlyForItsBound) {
    signInOnAnEarlierRun();
    auto held = std::make_shared<norvelanta::test::HeldSecureStore>(secureStore);
    auto clock = std::make_shared<state::FakeClock>();
    QSignalSpy started(&root, &Norvelanta::started);
    root.start(EntryOptions{preferencesPath(), held, {}, clock});
    ASSERT_TRUE(norvelanta::test::waitUntil([&] { return held->waitingReads() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(root.isRunning());

    clock->advance(AuthLocalImpl::kTokenReadBound);
    ASSERT_TRUE(norvelanta::test::waitUntil([&] { return root.isRunning(); }));
    EXPECT_EQ(root.navigator()->currentName(), "/splash");
    EXPECT_FALSE(root.container()->read(sessionNotifierProvider).authData.has_value());
    // The learner is told why, and that the session comes back.
    EXPECT_EQ(snackBarTexts(), QStringList{AppLocalizations::of(QStringLiteral("en")).errorsKeyringSilentAtStart()});

    held->release();
    ASSERT_TRUE(norvelanta::test::waitUntil(
        [&] { return root.container()->read(sessionNotifierProvider).authData.has_value(); }));
    EXPECT_EQ(root.container()->read(sessionNotifierProvider).authData->token, "tok");
}

// A damaged preference file nested far too deep opens as defaults, and the
// app starts as on a first run.
TEST_F(NorvelantaTest, ADeeplyNestedPreferenceFileStartsWithTheDefaults) {
    {
        QFile file(preferencesPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(R"({"locale":"ar","onboarding_seen":)" +
                                             norvelanta::test::deepArray(20000) + "}"));
    }
    start();
    ASSERT_TRUE(root.isRunning());
    EXPECT_EQ(root.container()->read(localizationNotifierProvider), QStringLiteral("en"));
    EXPECT_EQ(root.navigator()->currentName(), "/splash");
    EXPECT_TRUE(QFile::exists(preferencesPath() + QStringLiteral(".corrupt")));
}

TEST_F(NorvelantaTest, TheLanguageSetsLocaleAndDirectionAndKeepsThePages) {
    start();
    Navigator *navigator = root.navigator();
    (void)navigator->push(QStringLiteral("/about_us"));
    QWidget *page = navigator->currentPage();
    EXPECT_EQ(page->layoutDirection(), Qt::LeftToRight);

    norvelanta::test::runTask(root.container()->notifier(localizationNotifierProvider).toAr());
    EXPECT_EQ(root.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(page->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(root.locale().language(), QLocale::Arabic);
    // Code without a screen (dates, sharing) follows too.
    EXPECT_EQ(&AppLocalizations::current(), &AppLocalizations::of(QStringLiteral("ar")));
    // So does a row built before it has a parent.
    EXPECT_EQ(QWidget().locale().language(), QLocale::Arabic);
    EXPECT_EQ(navigator->pageCount(), 2);
    EXPECT_EQ(navigator->currentPage(), page);
    // Qt's own texts (the file dialog's) follow where Qt's translations are installed.
    const QString lookIn = QStringLiteral("Look in:");
    if (QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ar.qm"))) {
        EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), lookIn);
    }
    // The window names the page shown, in the language now shown.
    QCoreApplication::processEvents();
    EXPECT_EQ(root.windowTitle(),
              AppLocalizations::of(QStringLiteral("ar")).profileScreenSectionAboutUsLabel() + QStringLiteral(" – نورفيلانتا"));

    norvelanta::test::runTask(root.container()->notifier(localizationNotifierProvider).toEn());
    QCoreApplication::processEvents();
    EXPECT_EQ(root.windowTitle(), QStringLiteral("About Us – Norvelanta"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), lookIn);
    EXPECT_EQ(root.layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(root.locale().language(), QLocale::English);
    EXPECT_EQ(&AppLocalizations::current(), &AppLocalizations::of(QStringLiteral("en")));
    EXPECT_EQ(QWidget().locale().language(), QLocale::English);
}

TEST_F(NorvelantaTest, SnackBarsShowAboveEveryPageAtTheBottom) {
    start();
    Navigator *navigator = root.navigator();
    SnackBarHost *host = SnackBarHost::of(navigator->currentPage());
    ASSERT_EQ(host, root.snackBarHost());
    EXPECT_FALSE(host->isVisible());

    auto *content = new QLabel(QStringLiteral("dialog"));
    (void)navigator->pushOverlay(content);
    auto *message = new QLabel(QStringLiteral("Saved"));
    message->setFixedHeight(40);
    host->showMessage(message);
    ASSERT_TRUE(host->isVisible());
    EXPECT_EQ(host->geometry().bottom(), root.height() - 16 - 1);
    EXPECT_EQ(host->height(), 40);
    // Topmost where the message is, above the overlay page.
    const QPoint inMessage = host->geometry().center();
    EXPECT_EQ(root.childAt(inMessage), message);
    // Elsewhere the window is not covered by the host.
    EXPECT_NE(root.childAt(QPoint(root.width() / 2, 10)), host);

    host->removeMessage(message);
    EXPECT_FALSE(host->isVisible());
}

// A secure store whose reads answer only once `answer` is finished, so the
// entry sequence waits.
class SlowStore final : public SecureStore {
public:
    SlowStore(std::shared_ptr<bool> answered, QFuture<void> answer)
        : m_answered(std::move(answered)), m_answer(std::move(answer)) {}
    QCoro::Task<std::optional<QString>> read(QString) override {
        auto answered = m_answered;
        QFuture<void> answer = m_answer;
        co_await answer;
        *answered = true;
        co_return std::nullopt;
    }
    QCoro::Task<void> write(QString, QString) override { co_return; }
    QCoro::Task<void> remove(QString) override { co_return; }

private:
    std::shared_ptr<bool> m_answered;
    QFuture<void> m_answer;
};

// A session stored at `path` by an earlier run, so that loading it at
// start-up reads the secure store.
void storeSession(const QString &path) {
    AuthLocalImpl local(PreferencesStore::open(path), std::make_shared<InMemorySecureStore>(),
                        std::make_shared<SessionTokenCopy>());
    norvelanta::test::runTask(local.saveSession(AuthData{QStringLiteral("tok"), User{}}));
}

TEST(NorvelantaLifetime, ARootGoneBeforeStartUpEndsIsNotTouched) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.json"));
    storeSession(path);
    auto answered = std::make_shared<bool>(false);
    QPromise<void> answer;
    answer.start();
    auto *root = new Norvelanta();
    root->start(EntryOptions{path, std::make_shared<SlowStore>(answered, answer.future())});
    EXPECT_FALSE(root->isRunning());
    delete root;
    // The sequence resumes after the root is gone and ends quietly.
    answer.finish();
    QTRY_VERIFY_WITH_TIMEOUT(*answered, 30000);
}

// A secure store that fails with an error of its own kind, as a platform
// library might, which no step of the start-up expects.
class FailingStore final : public SecureStore {
public:
    struct Fault {};
    QCoro::Task<std::optional<QString>> read(QString) override {
        throw Fault{};
        co_return std::nullopt;
    }
    QCoro::Task<void> write(QString, QString) override { co_return; }
    QCoro::Task<void> remove(QString) override { co_return; }
};

TEST(NorvelantaStartUp, AFailedStepShowsTheFailureScreenInsteadOfTheApp) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.json"));
    storeSession(path);
    Norvelanta root;
    QSignalSpy failed(&root, &Norvelanta::startFailed);
    QSignalSpy started(&root, &Norvelanta::started);
    root.start(EntryOptions{path, std::make_shared<FailingStore>()});
    root.resize(640, 480);
    root.show();
    if (failed.isEmpty()) {
        ASSERT_TRUE(failed.wait(30000));
    }
    EXPECT_EQ(started.count(), 0);
    EXPECT_FALSE(root.isRunning());
    EXPECT_EQ(root.navigator(), nullptr);
    // Both languages: which one was chosen is not known yet.
    const QList<QLabel *> labels = root.findChildren<QLabel *>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_TRUE(labels.first()->isVisible());
    EXPECT_EQ(labels.first()->text(), QStringLiteral("Norvelanta could not start.\nتعذّر تشغيل التطبيق."));
    EXPECT_EQ(labels.first()->geometry().center(), root.rect().center());
}

} // namespace
