/*
 * Checks the localization notifier over real preferences files and over a store that holds its
 * writes. Preferences owns a temporary folder so several containers can reopen one file in turn,
 * which stands for restarting the app, and containerOver puts a store into a fresh container.
 * HeldLocal records each setLocale call when it starts and again only after its Gate emits opened,
 * so a test can look between the notifier's update and the end of the write. Together they check
 * which stored codes are accepted, that an unreadable value or a failed write falls back without
 * stopping start-up, and that watchers hear of a change before it is stored.
 */
#include <gtest/gtest.h>

#include <QCoroSignal>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "core/api/error_handler.h"
#include "core/providers/storage_providers.h"
#include "features/localization/data/localization_local.h"
#include "features/localization/data/localization_repository.h"
#include "features/localization/presentation/localization_notifier.h"
#include "state/state.h"
#include "support/run_task.h"

using norvelanta::test::runTask;

namespace {

struct Preferences {
    QTemporaryDir dir;
    // Every open uses the same file name in the folder, so a later open reads what an earlier
    // container wrote.
    QString path() const { return dir.filePath(QStringLiteral("preferences.json")); }
    std::shared_ptr<PreferencesStore> open() const { return PreferencesStore::open(path()); }
};

state::Container containerOver(std::shared_ptr<PreferencesStore> store) {
    return state::Container({preferencesStoreProvider.overrideWithValue(std::move(store))});
}

// A local store whose write finishes only when the test opens the gate.
class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};

class HeldLocal : public LocalizationLocal {
public:
    // Nothing is ever stored here, so a container over this store starts from the default
    // language.
    std::optional<QString> getLocale() const override { return std::nullopt; }
    QCoro::Task<void> setLocale(QString code) override {
        started.push_back(code);
        // Each pending write awaits the same signal, so one emit of opened releases every write
        // under way.
        co_await qCoro(&gate, &Gate::opened);
        written.push_back(code);
    }
    Gate gate;
    std::vector<QString> started;
    std::vector<QString> written;
};

} // namespace

// Only the app's two codes are taken from the file: the code goes into every
// request's "lang" header.
TEST(LanguageChoice, StartsWithTheStoredLanguageOrEnglish) {
    // Only an exact "en" or "ar" is kept; "EN", "en_US", the empty string, "ar " with its trailing
    // space and text carrying CR LF all give "en", so nothing else reaches the "lang" header.
    struct Case {
        std::optional<QString> stored;
        QString code;
        bool isEn;
    };
    const Case cases[] = {
        {std::nullopt, QStringLiteral("en"), true},
        {QStringLiteral("en"), QStringLiteral("en"), true},
        {QStringLiteral("ar"), QStringLiteral("ar"), false},
        {QStringLiteral("fr"), QStringLiteral("en"), true},
        {QStringLiteral("EN"), QStringLiteral("en"), true},
        {QStringLiteral("en_US"), QStringLiteral("en"), true},
        {QStringLiteral(""), QStringLiteral("en"), true},
        {QStringLiteral("ar "), QStringLiteral("en"), true},
        {QStringLiteral("en\r\nX-Injected: yes"), QStringLiteral("en"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.value_or(QStringLiteral("<nothing>")).toStdString());
        Preferences prefs;
        auto store = prefs.open();
        if (c.stored) {
            ASSERT_TRUE(runTask(store->setString(QStringLiteral("locale"), *c.stored)));
        }
        auto container = containerOver(store);
        // The first read builds the notifier from whatever the store holds at that moment.
        EXPECT_EQ(container.read(localizationNotifierProvider), c.code);
        EXPECT_EQ(container.notifier(localizationNotifierProvider).isEn(), c.isEn);
    }
}

TEST(LanguageChoice, AStoredValueThatIsNotTextGivesEnglish) {
    Preferences prefs;
    auto store = prefs.open();
    // An integer under "locale" makes the stored value a number rather than text.
    ASSERT_TRUE(runTask(store->setInt(QStringLiteral("locale"), 3)));
    auto container = containerOver(store);

    // The repository reports it as the unknown failure...
    try {
        (void)container.read(localizationRepositoryProvider)->getLocale();
        ADD_FAILURE() << "no error";
    } catch (const ErrorHandler &error) {
        EXPECT_EQ(error.failure().code, -7);
    }
    // ...and start-up goes on in English.
    EXPECT_EQ(container.read(localizationNotifierProvider), QStringLiteral("en"));
    EXPECT_TRUE(container.notifier(localizationNotifierProvider).isEn());
}

TEST(LanguageChoice, TheChoiceIsStoredAndRestoredOnTheNextStart) {
    Preferences prefs;
    {
        auto container = containerOver(prefs.open());
        runTask(container.notifier(localizationNotifierProvider).toAr());
        EXPECT_EQ(container.read(localizationNotifierProvider), QStringLiteral("ar"));
    }
    {
        auto store = prefs.open();
        EXPECT_EQ(store->getString(QStringLiteral("locale")), QStringLiteral("ar"));
        auto container = containerOver(store);
        EXPECT_EQ(container.read(localizationNotifierProvider), QStringLiteral("ar"));
        runTask(container.notifier(localizationNotifierProvider).toEn());
    }
    auto container = containerOver(prefs.open());
    EXPECT_EQ(container.read(localizationNotifierProvider), QStringLiteral("en"));
}

TEST(LanguageChoice, WatchersSeeTheNewCodeBeforeItIsStored) {
    auto local = std::make_shared<HeldLocal>();
    // Only the local store is overridden, so every write lands in HeldLocal and waits at its gate.
    state::Container container({localizationLocalProvider.overrideWithValue(local)});
    std::vector<QString> seen;
    auto subscription = container.listen(localizationNotifierProvider,
                                         [&](const QString *, const QString &code) { seen.push_back(code); });

    // The listener already has "ar" while the returned task is not ready and nothing is written:
    // state changes first, storage after.
    auto first = container.notifier(localizationNotifierProvider).setLocale(QStringLiteral("ar"));
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("ar")});
    EXPECT_FALSE(first.isReady());
    EXPECT_TRUE(local->written.empty());

    // A second change while the first write is under way starts its own.
    auto second = container.notifier(localizationNotifierProvider).toEn();
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("ar"), QStringLiteral("en")}));
    EXPECT_EQ(local->started, (std::vector<QString>{QStringLiteral("ar"), QStringLiteral("en")}));

    // One emit releases both writes; they finish in start order, and the last change, "en", is the
    // state that remains.
    emit local->gate.opened();
    runTask(std::move(first));
    runTask(std::move(second));
    EXPECT_EQ(local->written, (std::vector<QString>{QStringLiteral("ar"), QStringLiteral("en")}));
    EXPECT_EQ(container.read(localizationNotifierProvider), QStringLiteral("en"));
}

TEST(LanguageChoice, AFailedWriteKeepsTheLanguageForThisRunOnly) {
    QTemporaryDir dir;
    // A file where the store's folder should be: every write fails.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString path = blocker + QStringLiteral("/preferences.json");

    auto container = containerOver(PreferencesStore::open(path));
    EXPECT_EQ(container.read(localizationNotifierProvider), QStringLiteral("en"));
    try {
        // toAr rethrows the write's failure, code -7, yet the state keeps "ar" for this container,
        // and a new container over the same path reads "en" since nothing was stored.
        runTask(container.notifier(localizationNotifierProvider).toAr());
        ADD_FAILURE() << "the failed write completed as stored";
    } catch (const ErrorHandler &error) {
        EXPECT_EQ(error.failure().code, -7);
    }
    EXPECT_EQ(container.read(localizationNotifierProvider), QStringLiteral("ar"));

    auto next = containerOver(PreferencesStore::open(path));
    EXPECT_EQ(next.read(localizationNotifierProvider), QStringLiteral("en"));
}

#include "localization_notifier_test.moc"
