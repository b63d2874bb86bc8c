#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>
#include <vector>

#include "support/run_task.h"
#include "core/providers/storage_providers.h"
#include "features/localization/presentation/language_drop_down_button.h"
#include "features/localization/presentation/localization_notifier.h"
#include "state/state.h"

namespace {

struct Fixture {
    explicit Fixture(std::optional<QString> stored = std::nullopt) {
        store = PreferencesStore::open(dir.filePath(QStringLiteral("preferences.json")));
        if (stored) {
            EXPECT_TRUE(norvelanta::test::runTask(store->setString(QStringLiteral("locale"), *stored)));
        }
        container = std::make_unique<state::Container>(
            std::vector<state::Override>{preferencesStoreProvider.overrideWithValue(store)});
        button = new LanguageDropDownButton(
            *container,
            [this] {
                ++changes;
                stateAtChange = container->read(localizationNotifierProvider);
            },
            &root);
    }

    QStringList labels() const { return {button->itemText(0), button->itemText(1)}; }

    QTemporaryDir dir;
    std::shared_ptr<PreferencesStore> store;
    std::unique_ptr<state::Container> container;
    QWidget root;
    LanguageDropDownButton *button = nullptr;
    int changes = 0;
    QString stateAtChange;
};

} // namespace

TEST(LanguageDropDownButton, ShowsTheCurrentLanguageLabelledInIt) {
    Fixture english;
    EXPECT_EQ(english.button->count(), 2);
    EXPECT_EQ(english.button->itemData(0).toString(), QStringLiteral("en"));
    EXPECT_EQ(english.button->itemData(1).toString(), QStringLiteral("ar"));
    EXPECT_EQ(english.button->currentData().toString(), QStringLiteral("en"));
    EXPECT_EQ(english.labels(), (QStringList{QStringLiteral("English"), QStringLiteral("Arabic")}));
    EXPECT_TRUE(english.button->isEnabled());

    Fixture arabic(QStringLiteral("ar"));
    EXPECT_EQ(arabic.button->selectedLanguage(), QStringLiteral("ar"));
    EXPECT_EQ(arabic.button->currentData().toString(), QStringLiteral("ar"));
    EXPECT_EQ(arabic.labels(), (QStringList{QStringLiteral("الإنجليزية"), QStringLiteral("العربية")}));
}

TEST(LanguageDropDownButton, PickingArabicSetsTheLanguageThenCallsOnChangedOnce) {
    Fixture f;
    QTest::keyClick(f.button, Qt::Key_Down);

    EXPECT_EQ(f.changes, 1);
    EXPECT_EQ(f.stateAtChange, QStringLiteral("ar"));
    EXPECT_EQ(f.button->selectedLanguage(), QStringLiteral("ar"));
    EXPECT_EQ(f.store->getString(QStringLiteral("locale")), QStringLiteral("ar"));

    // The root widget follows the language; the labels follow the root.
    f.root.setLocale(QLocale(QLocale::Arabic));
    EXPECT_EQ(f.labels(), (QStringList{QStringLiteral("الإنجليزية"), QStringLiteral("العربية")}));
    EXPECT_EQ(f.button->currentData().toString(), QStringLiteral("ar"));
}

TEST(LanguageDropDownButton, PickingTheLanguageShownStoresItAgain) {
    Fixture f;
    ASSERT_FALSE(f.store->containsKey(QStringLiteral("locale")));
    emit f.button->activated(0);  // the user picks "English" while it is shown

    EXPECT_EQ(f.changes, 1);
    EXPECT_EQ(f.container->read(localizationNotifierProvider), QStringLiteral("en"));
    EXPECT_EQ(f.store->getString(QStringLiteral("locale")), QStringLiteral("en"));
}
