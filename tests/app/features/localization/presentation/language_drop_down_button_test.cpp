/*
 * Checks the language picker: each test builds a Fixture that opens a preferences file in a
 * temporary folder, optionally seeds its "locale" key, and gives the button a state container
 * whose preferences store is overridden with that file. The button lists "en" then "ar", names
 * both in the shown language, and on a pick writes the code through the localization notifier
 * before calling its callback. The later tests paint the button in both layout directions, into a
 * text recorder and into plain images, to prove only its label and arrow are drawn.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>
#include <vector>

#include "support/run_task.h"
#include "support/text_ink.h"
#include "support/text_recorder.h"
#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/providers/storage_providers.h"
#include "core/widgets/app_icon.h"
#include "features/localization/presentation/language_drop_down_button.h"
#include "features/localization/presentation/localization_notifier.h"
#include "state/state.h"

namespace {

struct Fixture {
    // Members are destroyed in reverse order, so root, and the button it parents, goes before the
    // container the button was given, and the container before the store and the folder.
    explicit Fixture(std::optional<QString> stored = std::nullopt) {
        store = PreferencesStore::open(dir.filePath(QStringLiteral("preferences.json")));
        if (stored) {
            // The seed is written before the container exists, so the notifier finds it when it is
            // first read; runTask drives the write to its end.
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

    // The button holds exactly two items, so index 0 is the English entry and index 1 the Arabic
    // one.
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

// With nothing stored the choice is "en", and both names are written in English.
TEST(LanguageDropDownButton, ShowsTheCurrentLanguageLabelledInIt) {
    Fixture english;
    EXPECT_EQ(english.button->count(), 2);
    EXPECT_EQ(english.button->itemData(0).toString(), QStringLiteral("en"));
    EXPECT_EQ(english.button->itemData(1).toString(), QStringLiteral("ar"));
    EXPECT_EQ(english.button->currentData().toString(), QStringLiteral("en"));
    EXPECT_EQ(english.labels(), (QStringList{QStringLiteral("English"), QStringLiteral("Arabic")}));
    EXPECT_TRUE(english.button->isEnabled());

    // With "ar" stored, both entries are named in Arabic, not only the current one.
    Fixture arabic(QStringLiteral("ar"));
    EXPECT_EQ(arabic.button->selectedLanguage(), QStringLiteral("ar"));
    EXPECT_EQ(arabic.button->currentData().toString(), QStringLiteral("ar"));
    EXPECT_EQ(arabic.labels(), (QStringList{QStringLiteral("الإنجليزية"), QStringLiteral("العربية")}));
}

TEST(LanguageDropDownButton, PickingArabicSetsTheLanguageThenCallsOnChangedOnce) {
    Fixture f;
    // The Down key moves the selection from index 0 to index 1, which counts as a user pick of
    // "ar".
    QTest::keyClick(f.button, Qt::Key_Down);

    EXPECT_EQ(f.changes, 1);
    // "ar" here, not "en", shows the notifier held the new code before onChanged was called.
    EXPECT_EQ(f.stateAtChange, QStringLiteral("ar"));
    EXPECT_EQ(f.button->selectedLanguage(), QStringLiteral("ar"));
    EXPECT_EQ(f.store->getString(QStringLiteral("locale")), QStringLiteral("ar"));

    // The root widget follows the language; the labels follow the root.
    f.root.setLocale(QLocale(QLocale::Arabic));
    // Only the root's locale changes, yet the labels switch to Arabic and the selection stays on
    // "ar".
    EXPECT_EQ(f.labels(), (QStringList{QStringLiteral("الإنجليزية"), QStringLiteral("العربية")}));
    EXPECT_EQ(f.button->currentData().toString(), QStringLiteral("ar"));
}

TEST(LanguageDropDownButton, PickingTheLanguageShownStoresItAgain) {
    Fixture f;
    ASSERT_FALSE(f.store->containsKey(QStringLiteral("locale")));
    // Emitting activated directly picks the entry already shown, which a key press could not do
    // without changing the index; since the store had no key before, a stored "en" proves an
    // unchanged pick is still written.
    emit f.button->activated(0);  // the user picks "English" while it is shown

    EXPECT_EQ(f.changes, 1);
    EXPECT_EQ(f.container->read(localizationNotifierProvider), QStringLiteral("en"));
    EXPECT_EQ(f.store->getString(QStringLiteral("locale")), QStringLiteral("en"));
}

// Drawn as the app draws it, in both directions: the label in Work Sans 14 px
// at the start, the 10 px arrow at the end, and nothing else: no native box,
// bevel or arrow of the platform's style.
TEST(LanguageDropDownButton, IsItsLabelAndA10PixelArrowAndNothingElse) {
    // The theme is applied to the running application so the button's fonts are those the app
    // uses.
    AppTheme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    for (const char *code : {"en", "ar"}) {
        SCOPED_TRACE(code);
        const bool arabic = QString::fromLatin1(code) == QStringLiteral("ar");
        Fixture f(QString::fromLatin1(code));
        // The direction is set on the root, which the button inherits from it as its parent.
        f.root.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        LanguageDropDownButton *button = f.button;
        // Sizing to the hint, showing and processing events lets the layout place the label and
        // arrow before their geometries are read.
        button->resize(button->sizeHint());
        f.root.show();
        QCoreApplication::processEvents();

        AppIcon *arrow = button->arrow();
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->path(), QStringLiteral("assets/icons/arrow_down.svg"));
        EXPECT_EQ(arrow->boxSize(), QSizeF(10, 10));
        const QRect label = button->labelRect();
        // The arrow sits at the trailing end: left of the label when right to left, right of it
        // when left to right.
        if (arabic)
            EXPECT_LT(arrow->geometry().right(), label.left());
        else
            EXPECT_GT(arrow->geometry().left(), label.right());

        // The recorder keeps each painted text run; a single run means nothing but the current
        // name is written.
        TextRecorder recorder(button->size());
        button->render(&recorder);
        const TextRecorder::Run *shown = recorder.find(button->currentText());
        ASSERT_NE(shown, nullptr);
        const QFont expected = AppTextStyle::workSans14pxRegular().font();
        EXPECT_EQ(shown->font.pixelSize(), 14);
        EXPECT_EQ(shown->font.families().value(0), expected.families().value(0));
        EXPECT_EQ(recorder.runs().size(), 1u);
        // Starts at the reading side.
        if (arabic)
            EXPECT_GE(shown->right, label.right() - 2);
        else
            EXPECT_LE(shown->left, label.left() + 2);
        // The menu's entries in the same style.
        EXPECT_EQ(button->view()->font().pixelSize(), 14);
        EXPECT_EQ(button->view()->font().families().value(0), expected.families().value(0));

        // Not a pixel outside the label and the arrow.
        QImage image(button->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        button->render(&image);
        const QRect arrowBox = arrow->geometry();
        int stray = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!label.contains(x, y) && !arrowBox.contains(x, y) && image.pixel(x, y) != qRgb(255, 255, 255))
                    ++stray;
        EXPECT_EQ(stray, 0);
    }
}

// The Arabic name of the language, painted by the button itself, keeps the
// letters below the line: the button is as tall as the line they need.
TEST(LanguageDropDownButton, PaintsTheArabicNameWhole) {
    Fixture arabic(QStringLiteral("ar"));
    // The application-wide direction is set so the text is laid out right to left, then put back
    // at the end so later tests in the same process run left to right.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    arabic.root.setLayoutDirection(Qt::RightToLeft);
    arabic.button->resize(arabic.button->sizeHint());
    text_ink::expectInkWhole(*arabic.button, arabic.button->currentText());
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}
