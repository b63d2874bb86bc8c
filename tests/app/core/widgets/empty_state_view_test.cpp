/*
 * Checks that an empty-state view, set as the whole body of a screen frame under an app bar, sits
 * centred in the room below the bar and that its texts follow the language. EsvScreen builds that
 * screen and reports the room below the bar. The first test walks both scrolling modes, English
 * and Arabic, and four window sizes, measuring the shown view, its picture and its title with
 * shownBlock in frame coordinates against body(). The second test changes only the frame's locale
 * and compares the view's texts with AppLocalizations::of for that locale.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "core/widgets/app_app_bar.h"
#include "core/widgets/empty_state_view.h"
#include "core/widgets/screen_frame.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"
#include "support/shown_block.h"
#include "support/widgets_test_support.h"

namespace {

using norvelanta::test::shownBlock;

// An empty view as the whole body of a screen with an app bar, as the
// screens that show one build it.
struct EsvScreen {
    // The view is given getters on AppLocalizations rather than fixed strings, which lets it fetch
    // its texts again for another locale, as the second test needs.
    EsvScreen(state::Container &container, ScreenFrame::Scrolling scrolling) {
        frame.setAppBar(new AppAppBar(container, new QLabel(QStringLiteral("Title")), false));
        view = new EmptyStateView(QStringLiteral("assets/icons/empty_wishlist.svg"),
                                  &AppLocalizations::wishlistScreenEmptyViewTitle,
                                  &AppLocalizations::wishlistScreenEmptyViewDescription);
        frame.setBody(view, {}, scrolling);
    }
    // The room under the app bar.
    QRect body() const {
        // The room runs from the app bar's bottom to the frame's bottom at full width: a 1280x720
        // frame with a bar 56 high gives (0, 56, 1280, 664).
        return QRect(0, frame.appBar()->height(), frame.width(), frame.height() - frame.appBar()->height());
    }

    ScreenFrame frame;
    EmptyStateView *view;
};

class EmptyStateViewTest : public WidgetsTest {
protected:
    // The first test loads Arabic into the shared texts; reloading English keeps Arabic from
    // leaking into later tests.
    void TearDown() override { AppLocalizations::load(QStringLiteral("en")); }
    state::Container container;
};

TEST_F(EmptyStateViewTest, SitsInTheMiddleOfTheBodyAtAnySizeInBothLanguages) {
    struct Language {
        const char *code;
        QLocale locale;
        Qt::LayoutDirection direction;
    };
    const std::vector<Language> languages = {{"en", QLocale(QLocale::English), Qt::LeftToRight},
                                             {"ar", QLocale(QLocale::Arabic), Qt::RightToLeft}};
    for (const ScreenFrame::Scrolling scrolling : {ScreenFrame::Scrolling::Vertical, ScreenFrame::Scrolling::None}) {
        for (const Language &language : languages) {
            AppLocalizations::load(QString::fromLatin1(language.code));
            EsvScreen screen(container, scrolling);
            screen.frame.setLocale(language.locale);
            screen.frame.setLayoutDirection(language.direction);
            screen.frame.show();
            for (const QSize size : {QSize(1280, 720), QSize(900, 600), QSize(1920, 1000), QSize(390, 500)}) {
                SCOPED_TRACE(::testing::Message() << language.code << " " << size.width() << "x" << size.height()
                                                  << (scrolling == ScreenFrame::Scrolling::None ? " fixed" : " scrolling"));
                screen.frame.resize(size);
                // Posted layout requests are flushed first so that the geometry read below belongs
                // to the new size.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                QCoreApplication::processEvents();
                const QRect block = shownBlock(screen.view, &screen.frame);
                ASSERT_FALSE(block.isEmpty());
                EXPECT_TRUE(screen.body().contains(block));
                // A 2-pixel margin allows for integer rounding when the leftover room is split on
                // either side.
                EXPECT_NEAR(block.center().x(), screen.body().center().x(), 2);
                EXPECT_NEAR(block.center().y(), screen.body().center().y(), 2);
                // The texts are centred under the picture, not at the start.
                const QRect picture = shownBlock(screen.view->picture(), &screen.frame);
                const QRect title = shownBlock(screen.view->titleLabel(), &screen.frame);
                EXPECT_NEAR(title.center().x(), picture.center().x(), 2);
                EXPECT_LT(picture.bottom(), title.top());
                if (screen.frame.scrollArea() != nullptr) {
                    // A maximum of 0 means nothing overflows, so the view is centred in the
                    // visible room rather than in a longer scrolled page.
                    EXPECT_EQ(screen.frame.scrollArea()->verticalScrollBar()->maximum(), 0);
                }
            }
        }
    }
}

TEST_F(EmptyStateViewTest, TheTextsFollowTheLanguage) {
    EsvScreen screen(container, ScreenFrame::Scrolling::None);
    const AppLocalizations &arabic = AppLocalizations::of(QStringLiteral("ar"));
    const AppLocalizations &english = AppLocalizations::of(QStringLiteral("en"));
    // If both languages shared a title, the loop below could pass without the locale changing
    // anything.
    ASSERT_NE(arabic.wishlistScreenEmptyViewTitle(), english.wishlistScreenEmptyViewTitle());
    for (const QLocale &locale : {QLocale(QLocale::Arabic), QLocale(QLocale::English), QLocale(QLocale::Arabic, QLocale::Egypt)}) {
        SCOPED_TRACE(locale.name().toStdString());
        screen.frame.setLocale(locale);
        const AppLocalizations &texts = AppLocalizations::of(locale);
        EXPECT_EQ(screen.view->titleText(), texts.wishlistScreenEmptyViewTitle());
        EXPECT_EQ(screen.view->descriptionLabel()->text(), texts.wishlistScreenEmptyViewDescription());
    }
}

} // namespace
