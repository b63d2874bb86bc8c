/*
 * Tests CustomVideoControls, the layer of buttons, seek bar, volume slider and settings chip drawn
 * over a video and driven here by a FakePlayback. The fixture builds the controls as the first
 * page of a Navigator, so that the settings sheet opens as an overlay page above them. A fake
 * clock, shared by the container and a ClockAnimationDriver, runs both the hide count and the
 * animations, so tests advance time explicitly instead of waiting. Preferences are kept in a JSON
 * file in a temporary folder, and volume tests reopen that file to see what a later run would
 * read. The cases cover time formatting, seeking, accessible names, hiding and fading, paints over
 * the video, taps, keys, volume, full screen and the speed and quality sheet, including Arabic.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <tuple>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSlider>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

#include "core/player/custom_video_controls.h"
#include "core/modules/over_video_picture.h"
#include "core/player/player_volume.h"
#include "core/providers/storage_providers.h"
#include "core/services/preferences_service.h"
#include "core/player/overlay_icon_button.h"
#include "core/player/settings_chip.h"
#include "core/player/settings_sheet.h"
#include "core/player/settings_sheet_parts.h"
#include "core/routes/navigator.h"
#include "core/routes/overlay_page.h"
#include "core/widgets/app_icon.h"
#include "fake_playback.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock_animation_driver.h"
#include "state/clock_provider.h"
#include "state/container.h"
#include "support/paint_count.h"
#include "support/wait_until.h"
#include "support/widgets_test_support.h"

namespace {

using namespace std::chrono_literals;
using norvelanta::test::PaintCount;
using norvelanta::test::waitUntil;
using std::chrono::milliseconds;

// A task that completes at once; it is returned from the quality callback, which must return a
// task.
QCoro::Task<void> finished() {
    co_return;
}

// The area the controls fill, 400 by 225; taps at x 10 and 390 fall near its left and right edges.
constexpr QSize kArea(400, 225);

// Options with a quality list, which may be absent or empty, and the label the chip shows.
CustomVideoControlsOptions withQualities(std::optional<QualityList> qualities, const QString &label) {
    CustomVideoControlsOptions options;
    options.qualities = std::move(qualities);
    options.qualityLabel = label;
    return options;
}

class CustomVideoControlsTest : public WidgetsTest {
protected:
    // The quality "auto" reads the interface's language, as the app has it.
    void SetUp() override {
        WidgetsTest::SetUp();
        AppLocalizations::load(QStringLiteral("en"));
    }

    // The controls on the first page of a navigator, so that the sheet has
    // somewhere to open.
    void build(CustomVideoControlsOptions options = {}) {
        // One route, "/", whose builder creates the controls inside a new page and stores them in
        // `controls`; `options` is captured by value because the builder runs after build's
        // arguments are gone.
        std::vector<AppRoute> routes{{QStringLiteral("/"), QStringLiteral("/"),
                                      [this, options](state::Container &c, const RouteRequest &) -> QWidget * {
                                          auto *page = new QWidget;
                                          controls = new CustomVideoControls(c, &player, options, page);
                                          controls->setGeometry(QRect(QPoint(0, 0), kArea));
                                          return page;
                                      }}};
        // Assigning a new navigator destroys the previous one and its page, so tests that call
        // build in a loop get new controls each time.
        navigator = std::make_unique<Navigator>(container, std::move(routes), QStringLiteral("/"));
        // The window is as wide as the controls but taller, at 600.
        navigator->resize(kArea.width(), 600);
        navigator->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(navigator.get()));
    }

    milliseconds doubleClickInterval() const {
        // The platform's double-click interval in milliseconds; a single tap takes effect only
        // once this much time has passed on the fake clock.
        return milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    }

    // A tap where a pointer would land, through the window.
    void tap(QPoint at) {
        // Sent to the window at the point mapped into navigator coordinates, so the click reaches
        // whatever widget lies there, as a real pointer's would.
        QTest::mouseClick(navigator->windowHandle(), Qt::LeftButton, {}, controls->mapTo(navigator.get(), at));
    }

    void clickAndFinish(QWidget *widget) {
        QTest::mouseClick(widget, Qt::LeftButton);
        // Ends any page transition at once, so the page count and the current page are final when
        // the test checks them.
        navigator->finishTransitions();
    }

    SettingsSheet *openSheet() {
        // Returns null if the page on top is not an OverlayPage or its content is not a
        // SettingsSheet.
        clickAndFinish(controls->settingsChip());
        auto *page = qobject_cast<OverlayPage *>(navigator->currentPage());
        return page != nullptr ? qobject_cast<SettingsSheet *>(page->content()) : nullptr;
    }

    // Runs a cross-fade of the sheet to its end (animations move a frame of
    // 16 ms at a time).
    void finishCrossFade() {
        // Called before advancing the clock so that the cross-fade just started is driven by the
        // fake clock.
        state::ClockAnimationDriver::takeInStartedAnimations();
        clock->advance(milliseconds(SettingsSheet::kCrossFadeMs + 16));
    }

    static SettingRow *row(SettingsSheet *sheet, const char *name) {
        // Looks only in the panel shown now, so rows of a panel still fading out are not found.
        return sheet->currentPanel()->findChild<SettingRow *>(QString::fromLatin1(name));
    }

    // Whether some pixel of `label`'s text, drawn over the sheet's card, is
    // `colour`.
    static bool drawnIn(SettingsSheet *sheet, QLabel *label, const QColor &colour) {
        // Grabs the card as drawn and scans the label's rectangle within it, mapped into the
        // card's coordinates.
        const QImage picture = sheet->card()->grab().toImage();
        const QRect area(label->mapTo(sheet->card(), QPoint(0, 0)), label->size());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                // A tolerance below 16 on each channel allows for antialiased edges: with white, a
                // pixel of (250, 250, 250) matches and (200, 200, 200) does not.
                if (std::abs(pixel.red() - colour.red()) < 16 && std::abs(pixel.green() - colour.green()) < 16 &&
                    std::abs(pixel.blue() - colour.blue()) < 16)
                    return true;
            }
        return false;
    }

    // Only the panel shown now, so choices of a leaving panel are not counted.
    static QList<SelectableRow *> choices(SettingsSheet *sheet) {
        return sheet->currentPanel()->findChildren<SelectableRow *>();
    }

    static SelectableRow *choice(SettingsSheet *sheet, const QString &label) {
        for (SelectableRow *row : choices(sheet))
            if (row->label() == label) return row;
        return nullptr;
    }

    // One clock for the whole fixture: the container's clock provider and the animation driver
    // both use it.
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    QTemporaryDir dir;
    // Declared after `dir`, so the folder exists when the path is built; the tests reopen this
    // path to read what was saved.
    QString prefsPath = dir.filePath(QStringLiteral("prefs.json"));
    std::shared_ptr<PreferencesStore> prefs = PreferencesStore::open(prefsPath);
    state::Container container{{state::clockProvider.overrideWithValue(std::static_pointer_cast<state::Clock>(clock)),
                                preferencesStoreProvider.overrideWithValue(prefs)}};
    // Runs the widgets' animations on the fake clock instead of real time.
    state::ClockAnimationDriver animations{clock};
    FakePlayback player;
    std::unique_ptr<Navigator> navigator;
    CustomVideoControls *controls = nullptr;
};

// Under an hour the text is minutes and seconds, each with two digits; from an hour on it is
// H:MM:SS, e.g. 12 h 34 min 56 s gives "12:34:56", and 65.9 s gives "01:05".
TEST(CustomVideoControlsFormatTest, DurationsReadAsMinutesAndSecondsOrWithHours) {
    const struct {
        milliseconds duration;
        const char *text;
    } cases[] = {
        {0ms, "00:00"},         {4min + 5s, "04:05"}, {65s + 900ms, "01:05"}, // whole seconds only
        {59min + 59s, "59:59"}, {1h, "1:00:00"},      {1h + 2min + 3s, "1:02:03"}, {12h + 34min + 56s, "12:34:56"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CustomVideoControls::formatDuration(c.duration), QLatin1String(c.text)) << c.text;
}

TEST_F(CustomVideoControlsTest, JumpsTenSecondsWithinTheVideo) {
    build();
    const struct {
        const char *what;
        milliseconds position;
        milliseconds length;
        bool forward;
        milliseconds target;
    } cases[] = {
        {"back from 00:04", 4s, 60s, false, 0s},
        {"back from 00:30", 30s, 60s, false, 20s},
        {"forward from 00:30", 30s, 60s, true, 40s},
        {"forward within 10 s of the end", 55s + 500ms, 60s, true, 60s},
        {"forward while the length is unknown", 5s, 0s, true, 0s},
    };
    for (const auto &c : cases) {
        player.setLength(c.length);
        player.setPosition(c.position);
        // Cleared before each click, so the size check counts only this click's seek.
        player.seeks.clear();
        QTest::mouseClick(c.forward ? controls->forwardButton() : controls->rewindButton(), Qt::LeftButton);
        ASSERT_EQ(player.seeks.size(), 1u) << c.what;
        EXPECT_EQ(player.seeks.front(), c.target) << c.what;
    }
}

TEST_F(CustomVideoControlsTest, TheBarShowsTheTimesAndSeeksWhereItIsPressed) {
    build();
    player.setLength(1h + 2min + 3s);
    player.setPosition(4min + 5s);
    EXPECT_EQ(controls->positionLabel()->text(), "04:05");
    EXPECT_EQ(controls->lengthLabel()->text(), "1:02:03");
    // The bar's range is the length in milliseconds: 1 h 2 min 3 s gives a maximum of 3,723,000.
    EXPECT_EQ(controls->seekSlider()->maximum(), int(milliseconds(1h + 2min + 3s).count()));
    EXPECT_EQ(controls->seekSlider()->value(), int(milliseconds(4min + 5s).count()));

    QSlider *slider = controls->seekSlider();
    // A click at three quarters of the width should seek near 0.75 of 3,723,000 ms, about
    // 2,792,000; the tolerance of 0.05 leaves room for the slider's margins.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() * 3 / 4, slider->height() / 2));
    ASSERT_EQ(player.seeks.size(), 1u);
    const double fraction = double(player.seeks.front().count()) / double(milliseconds(1h + 2min + 3s).count());
    EXPECT_NEAR(fraction, 0.75, 0.05);

    // Without a length the bar still has a range.
    player.setLength(0ms);
    // A length of 0 still gives the slider a maximum of 1, never an empty range.
    EXPECT_EQ(slider->maximum(), 1);
}

// Assistive technology reads each control by what a press does now, in the
// controls' language, and the bar's value as the times beside it; moving
// the bar's value seeks as its keys do.
TEST_F(CustomVideoControlsTest, TheControlsAreReadByWhatTheyDoInTheirLanguage) {
    // The app's loaded language is Arabic here, yet the names below are English: they follow the
    // controls' own locale, which only changes at setLocale further down.
    AppLocalizations::load(QStringLiteral("ar"));
    build();
    const auto name = [](QWidget *widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    };
    auto *volume = controls->findChild<OverlayIconButton *>(QStringLiteral("volumeButton"));
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(name(controls->rewindButton()), "Back 10 seconds");
    EXPECT_EQ(name(controls->forwardButton()), "Forward 10 seconds");
    EXPECT_EQ(name(controls->playPauseButton()), "Play");
    EXPECT_EQ(controls->playPauseButton()->toolTip(), "Play");
    EXPECT_EQ(name(controls->fullScreenButton()), "Full screen");
    EXPECT_EQ(name(volume), "Mute");
    player.setPlaying(true);
    EXPECT_EQ(name(controls->playPauseButton()), "Pause");
    // A name describes what the next press does, so after entering full screen the button is read
    // as leaving it.
    QTest::mouseClick(controls->fullScreenButton(), Qt::LeftButton);
    EXPECT_EQ(name(controls->fullScreenButton()), "Exit full screen");

    player.setLength(1h + 2min + 3s);
    player.setPosition(4min + 5s);
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(controls->seekSlider());
    EXPECT_EQ(bar->role(), QAccessible::Slider);
    EXPECT_EQ(bar->text(QAccessible::Name), "Playback position");
    // The bar's value reads as the two times beside it, position then length.
    EXPECT_EQ(bar->text(QAccessible::Value), "04:05 of 1:02:03");
    ASSERT_NE(bar->valueInterface(), nullptr);
    player.seeks.clear();
    // Setting the value through the accessibility interface seeks exactly there: 30 min is
    // 1,800,000 ms.
    bar->valueInterface()->setCurrentValue(int(milliseconds(30min).count()));
    ASSERT_EQ(player.seeks.size(), 1u);
    EXPECT_EQ(player.seeks.front(), 30min);

    const AppLocalizations &arabic = AppLocalizations::of(QStringLiteral("ar"));
    controls->setLocale(QLocale(QStringLiteral("ar")));
    EXPECT_EQ(name(controls->playPauseButton()), arabic.a11yPauseLabel());
    EXPECT_EQ(name(controls->fullScreenButton()), arabic.a11yExitFullScreenLabel());
    EXPECT_EQ(name(controls->forwardButton()), arabic.a11yForwardLabel());
    EXPECT_EQ(bar->text(QAccessible::Name), arabic.a11ySeekSliderLabel());
    EXPECT_EQ(bar->text(QAccessible::Value), arabic.a11ySeekSliderValue("04:05", "1:02:03"));
}

TEST_F(CustomVideoControlsTest, HidesThreeSecondsAfterStartWhilePlayingAndFades) {
    player.setPlaying(true);
    build();
    // The count is 3000 ms from the start while playing: at 2999 ms they are still shown, and the
    // next millisecond hides them.
    clock->advance(2999ms);
    EXPECT_TRUE(controls->shown());
    clock->advance(1ms);
    EXPECT_FALSE(controls->shown());
    // The hidden layer lets pointer events through to what lies under it.
    EXPECT_TRUE(controls->overlay()->testAttribute(Qt::WA_TransparentForMouseEvents));

    state::ClockAnimationDriver::takeInStartedAnimations();
    // Halfway through the fade the opacity lies strictly between 0 and 1.
    clock->advance(milliseconds(CustomVideoControls::kFadeMs / 2));
    EXPECT_GT(controls->overlayOpacity()->opacity(), 0.0);
    EXPECT_LT(controls->overlayOpacity()->opacity(), 1.0);
    clock->advance(milliseconds(CustomVideoControls::kFadeMs));
    EXPECT_DOUBLE_EQ(controls->overlayOpacity()->opacity(), 0.0);
}

// Shown at rest, the layer paints straight over the video, not through the
// fade's effect, which would draw it apart at every frame of the video; the
// effect works for the fade itself and keeps the hidden layer unseen.
TEST_F(CustomVideoControlsTest, OnlyAFadeDrawsTheLayerThroughItsEffect) {
    player.setPlaying(true);
    build();
    EXPECT_TRUE(controls->shown());
    // Shown at rest, the opacity effect is disabled.
    EXPECT_FALSE(controls->overlayOpacity()->isEnabled());

    clock->advance(CustomVideoControls::kHideDelay);
    EXPECT_FALSE(controls->shown());
    state::ClockAnimationDriver::takeInStartedAnimations();
    clock->advance(milliseconds(CustomVideoControls::kFadeMs / 2));
    EXPECT_TRUE(controls->overlayOpacity()->isEnabled());
    clock->advance(milliseconds(CustomVideoControls::kFadeMs));
    // At the end of the fade out the effect stays enabled at opacity 0, which is what keeps the
    // hidden layer unseen.
    EXPECT_TRUE(controls->overlayOpacity()->isEnabled());
    EXPECT_DOUBLE_EQ(controls->overlayOpacity()->opacity(), 0.0);

    controls->reveal();
    state::ClockAnimationDriver::takeInStartedAnimations();
    clock->advance(milliseconds(CustomVideoControls::kFadeMs / 2));
    EXPECT_TRUE(controls->overlayOpacity()->isEnabled());
    EXPECT_GT(controls->overlayOpacity()->opacity(), 0.0);
    clock->advance(milliseconds(CustomVideoControls::kFadeMs));
    EXPECT_DOUBLE_EQ(controls->overlayOpacity()->opacity(), 1.0);
    // Once fully shown again, the effect is switched off.
    EXPECT_FALSE(controls->overlayOpacity()->isEnabled());
}

// The position comes with every frame of the video: the bar paints only
// when its handle moves, and nothing of the faded-out layer paints at all,
// until it shows again.
TEST_F(CustomVideoControlsTest, TheBarPaintsWhenItsHandleMovesAndNothingPaintsFadedOut) {
    // A ten-minute video, 600,000 ms, at 100 s.
    player.setLength(600000ms);
    player.setPosition(100000ms);
    player.setPlaying(true);
    build();
    QCoreApplication::processEvents();
    PaintCount bar;
    controls->seekSlider()->installEventFilter(&bar);
    PaintCount times;
    controls->positionLabel()->installEventFilter(&times);
    // What lies under the layer, the video in the player.
    PaintCount under;
    controls->installEventFilter(&under);
    // A frame at 25 a second moves the handle of a bar of this width by a
    // pixel every few seconds of a ten-minute video.
    for (int frame = 1; frame <= 10; ++frame) {
        // Ten frames of 40 ms advance the position by 0.4 s, which must not move the handle; the
        // jump to 160 s below moves it by a tenth of the range.
        player.setPosition(100000ms + frame * 40ms);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(bar.paints, 0);
    player.setPosition(160000ms);
    QCoreApplication::processEvents();
    EXPECT_GE(bar.paints, 1);

    clock->advance(CustomVideoControls::kHideDelay);
    state::ClockAnimationDriver::takeInStartedAnimations();
    // Twice the fade time, so the fade out has surely finished.
    clock->advance(milliseconds(CustomVideoControls::kFadeMs * 2));
    ASSERT_DOUBLE_EQ(controls->overlayOpacity()->opacity(), 0.0);
    QCoreApplication::processEvents();
    // The counters are reset after processing events, so paints left over from the fade are not
    // counted.
    bar.paints = 0;
    times.paints = 0;
    under.paints = 0;
    for (int second = 1; second <= 5; ++second) {
        // Five jumps of 60 s end at 160 + 300 = 460 s: the label's text is kept up to date,
        // "07:40", even though it is not painted.
        player.setPosition(160000ms + second * 60000ms);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(bar.paints, 0);
    EXPECT_EQ(times.paints, 0);
    EXPECT_EQ(under.paints, 0);
    // The text is checked while hidden, so the label shows the current time as soon as the layer
    // appears again.
    EXPECT_EQ(controls->positionLabel()->text(), QStringLiteral("07:40"));

    controls->reveal();
    state::ClockAnimationDriver::takeInStartedAnimations();
    clock->advance(milliseconds(CustomVideoControls::kFadeMs * 2));
    QCoreApplication::processEvents();
    EXPECT_GE(bar.paints, 1);
    // Revealing the layer must repaint both the bar and the time.
    EXPECT_GE(times.paints, 1);
}

// Frame after frame of a short lesson the handle moves a pixel every frame
// or two: what the window shows of the bar is the bar as a whole paint of
// it draws it, every frame.
TEST_F(CustomVideoControlsTest, TheBarInTheWindowFollowsThePositionFrameByFrame) {
    player.setLength(30000ms);
    player.setPosition(0ms);
    player.setPlaying(true);
    build();
    QCoreApplication::processEvents();
    QSlider *bar = controls->seekSlider();
    // The bar's rectangle in the navigator window's coordinates, used for both captures below.
    const QRect barInWindow(bar->mapTo(navigator.get(), QPoint(0, 0)), bar->size());
    PaintCount paints;
    bar->installEventFilter(&paints);
    int windowPaints = 0;
    // 300 frames of 40 ms cover 12 s of the 30 s video.
    for (int frame = 1; frame <= 300; ++frame) {
        const int before = paints.paints;
        player.setPosition(frame * 40ms);
        QCoreApplication::processEvents();
        windowPaints += paints.paints - before;
        // grabWindow reads what the window itself shows, while navigator->grab paints the widgets
        // afresh; the two must match at every frame, so the window never shows a bar behind the
        // position.
        const QImage shown = navigator->screen()
                                 ->grabWindow(navigator->winId(), barInWindow.x(), barInWindow.y(),
                                              barInWindow.width(), barInWindow.height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        const QImage whole = navigator->grab(barInWindow).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_TRUE(shown == whole) << "the bar in the window lags the position at frame " << frame;
    }
    // It painted as the handle moved, not on every frame.
    EXPECT_GT(windowPaints, 10);
    EXPECT_LT(windowPaints, 300);
}

// Over a video the frames carry the bar's picture, which it draws itself:
// as the handle moves it tells where its picture changed, and all that
// changed lies there, in either direction of the layout. It asks for no
// repaint meanwhile.
TEST_F(CustomVideoControlsTest, TheBarCarriedByTheFramesTellsWhereItsPictureChanged) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "left to right" : "right to left");
        player.setLength(30000ms);
        player.setPosition(0ms);
        player.setPlaying(true);
        build();
        navigator->setLayoutDirection(direction);
        QCoreApplication::processEvents();
        QSlider *bar = controls->seekSlider();
        // The seek bar also implements OverVideoPicture, so it can draw its own picture into the
        // video frames.
        auto *picture = dynamic_cast<OverVideoPicture *>(bar);
        ASSERT_NE(picture, nullptr);
        auto draw = [&] {
            QImage image(bar->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            picture->drawPicture(painter);
            return image;
        };
        QRegion told;
        // While a callback is set, the bar reports each rectangle where its picture changed; here
        // every rectangle is collected and accepted by returning true.
        picture->setCarried([&](const QRect &area) {
            told += area;
            return true;
        });
        PaintCount paints;
        bar->installEventFilter(&paints);
        QImage before = draw();
        int changes = 0;
        for (int frame = 1; frame <= 300; ++frame) {
            told = QRegion();
            player.setPosition(frame * 40ms);
            QCoreApplication::processEvents();
            const QImage after = draw();
            // Every pixel that differs from the previous drawing must lie in the region reported
            // for this frame.
            for (int y = 0; y < after.height(); ++y)
                for (int x = 0; x < after.width(); ++x) {
                    if (after.pixel(x, y) == before.pixel(x, y)) continue;
                    ASSERT_TRUE(told.contains(QPoint(x, y)))
                        << "frame " << frame << ": (" << x << ", " << y << ") changed outside what was told";
                }
            // Counts the frames in which something was reported; more than 20 are expected over
            // the 300 frames.
            if (!told.isEmpty()) ++changes;
            before = after;
        }
        EXPECT_GT(changes, 20);
        // While its picture is carried by the frames, the bar receives no paint event at all.
        EXPECT_EQ(paints.paints, 0);
        // The callback is cleared before the navigator, and with it the bar, is destroyed; the
        // next direction builds everything again.
        picture->setCarried({});
        navigator.reset();
    }
}

// The pointer crossing the buttons over a playing video repaints none of
// them: they look the same under it, and each repaint over the video costs
// as much as a frame.
TEST_F(CustomVideoControlsTest, ThePointerComingAndGoingRepaintsNoButton) {
    player.setPlaying(true);
    build();
    QCoreApplication::processEvents();
    OverlayIconButton *button = controls->playPauseButton();
    PaintCount paints;
    button->installEventFilter(&paints);
    // The icon is a child of the button, so its paints are counted as well.
    button->icon()->installEventFilter(&paints);
    const QPoint centre = button->mapTo(navigator.get(), button->rect().center());
    // One button's width to the right of the centre, which is off the button.
    const QPoint beside = centre + QPoint(button->width(), 0);
    for (int crossing = 0; crossing < 3; ++crossing) {
        QTest::mouseMove(navigator->windowHandle(), centre);
        QCoreApplication::processEvents();
        EXPECT_TRUE(button->underMouse());
        QTest::mouseMove(navigator->windowHandle(), beside);
        QCoreApplication::processEvents();
        EXPECT_FALSE(button->underMouse());
    }
    EXPECT_EQ(paints.paints, 0);
}

TEST_F(CustomVideoControlsTest, APausedVideoKeepsItsControlsAndPlayHidesThemThreeSecondsLater) {
    build();
    // While paused, the controls stay even after 10 s.
    clock->advance(10s);
    EXPECT_TRUE(controls->shown());

    QTest::mouseClick(controls->playPauseButton(), Qt::LeftButton);
    EXPECT_EQ(player.plays, 1);
    // Pressing play switches the icon to pause and starts the 3 s count.
    EXPECT_EQ(controls->playPauseButton()->icon()->path(), "assets/icons/pause.svg");
    clock->advance(2999ms);
    EXPECT_TRUE(controls->shown());
    clock->advance(1ms);
    EXPECT_FALSE(controls->shown());

    // Pausing shows them and stops the count.
    QTest::mouseMove(navigator->windowHandle(), controls->mapTo(navigator.get(), QPoint(10, 10)));
    ASSERT_TRUE(controls->shown());
    QTest::mouseClick(controls->playPauseButton(), Qt::LeftButton);
    EXPECT_EQ(player.pauses, 1);
    EXPECT_EQ(controls->playPauseButton()->icon()->path(), "assets/icons/play.svg");
    player.setPlaying(true); // playing again by other means: still no count running
    clock->advance(10s);
    EXPECT_TRUE(controls->shown());
}

TEST_F(CustomVideoControlsTest, EveryControlStartsTheCountAfresh) {
    player.setLength(60s);
    player.setPosition(30s);
    const struct {
        const char *what;
        std::function<void()> use;
    } uses[] = {
        {"back", [this] { QTest::mouseClick(controls->rewindButton(), Qt::LeftButton); }},
        {"forward", [this] { QTest::mouseClick(controls->forwardButton(), Qt::LeftButton); }},
        {"full screen", [this] { QTest::mouseClick(controls->fullScreenButton(), Qt::LeftButton); }},
        {"seek bar",
         [this] {
             QSlider *slider = controls->seekSlider();
             QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, slider->height() / 2));
         }},
        {"double tap",
         [this] {
             // Two taps with no time between them on the fake clock form a double tap.
             tap(QPoint(330, 60));
             tap(QPoint(330, 60));
         }},
    };
    for (const auto &use : uses) {
        player.setPlaying(true);
        build();
        clock->advance(2s);
        use.use();
        clock->advance(2s);
        EXPECT_TRUE(controls->shown()) << use.what;
        clock->advance(1s);
        EXPECT_FALSE(controls->shown()) << use.what;
    }
}

TEST_F(CustomVideoControlsTest, ASingleTapWaitsForASecondOneThenTogglesTheControls) {
    player.setPlaying(true);
    build();
    // A single tap waits a double-click interval for a second tap: one millisecond before the
    // interval nothing has changed, and at the interval the controls toggle to hidden.
    tap(QPoint(50, 50));
    clock->advance(doubleClickInterval() - 1ms);
    EXPECT_TRUE(controls->shown());
    clock->advance(1ms);
    EXPECT_FALSE(controls->shown());
    // A single tap never seeks.
    EXPECT_TRUE(player.seeks.empty());

    // With the pointer resting where it was, a click on the hidden controls
    // shows them at once, without waiting for a second one.
    tap(QPoint(50, 50));
    EXPECT_TRUE(controls->shown());
    clock->advance(doubleClickInterval());
    EXPECT_TRUE(controls->shown());
    EXPECT_EQ(player.pauses, 0);
    // ...with a new count.
    clock->advance(3s);
    EXPECT_FALSE(controls->shown());
    // A second click in time is still full screen.
    tap(QPoint(50, 50));
    tap(QPoint(50, 50));
    EXPECT_TRUE(controls->fullScreen());
    EXPECT_TRUE(controls->shown());
}

TEST_F(CustomVideoControlsTest, ThePointerShowsTheControlsAndRestingOnOneKeepsThem) {
    player.setPlaying(true);
    build();
    QWindow *window = navigator->windowHandle();
    const auto pointAt = [&](QWidget *widget, QPoint at) { return widget->mapTo(navigator.get(), at); };
    // After 3 s of playing the controls are hidden.
    clock->advance(3s);
    ASSERT_FALSE(controls->shown());

    // Moving over the video shows them, with a new count.
    QTest::mouseMove(window, pointAt(controls, QPoint(60, 60)));
    EXPECT_TRUE(controls->shown());
    clock->advance(2999ms);
    EXPECT_TRUE(controls->shown());
    clock->advance(1ms);
    EXPECT_FALSE(controls->shown());

    // Resting on a control keeps them however long.
    QTest::mouseMove(window, pointAt(controls, QPoint(61, 60)));
    QTest::mouseMove(window, pointAt(controls->forwardButton(), controls->forwardButton()->rect().center()));
    ASSERT_TRUE(controls->shown());
    clock->advance(20s);
    EXPECT_TRUE(controls->shown());
    // Off it, they go 3 seconds later.
    QTest::mouseMove(window, pointAt(controls, QPoint(60, 60)));
    clock->advance(2999ms);
    EXPECT_TRUE(controls->shown());
    clock->advance(1ms);
    EXPECT_FALSE(controls->shown());
}

TEST_F(CustomVideoControlsTest, TheSeekBarShowsTheTimeUnderThePointerWhereAClickSeeks) {
    player.setLength(100s);
    player.setPosition(10s);
    build();
    QSlider *slider = controls->seekSlider();
    QWindow *window = navigator->windowHandle();
    for (const double share : {0.25, 0.75}) {
        SCOPED_TRACE(share);
        // The bar is checked at a quarter and at three quarters of its width.
        const QPoint at(int(slider->width() * share), slider->height() / 2);
        QTest::mouseMove(window, slider->mapTo(navigator.get(), at));
        ASSERT_TRUE(controls->hoverTimeLabel()->isVisible());
        const QString shown = controls->hoverTimeLabel()->text();
        player.seeks.clear();
        QTest::mouseClick(slider, Qt::LeftButton, {}, at);
        ASSERT_FALSE(player.seeks.empty());
        // The time shown under the pointer is the time a click at that point seeks to, formatted
        // the same way.
        EXPECT_EQ(shown, CustomVideoControls::formatDuration(player.seeks.back()));
        // Over the bar, where the pointer is.
        const QRect label(controls->hoverTimeLabel()->mapTo(navigator.get(), QPoint(0, 0)),
                          controls->hoverTimeLabel()->size());
        EXPECT_LE(label.bottom(), slider->mapTo(navigator.get(), QPoint(0, 0)).y());
        // The label sits above the bar, with its centre within 1 px of the pointer's x.
        EXPECT_NEAR(label.center().x(), slider->mapTo(navigator.get(), at).x(), 1);
    }
    // Off the bar it goes.
    QTest::mouseMove(window, controls->mapTo(navigator.get(), QPoint(60, 60)));
    EXPECT_FALSE(controls->hoverTimeLabel()->isVisible());
}

TEST_F(CustomVideoControlsTest, TheBarsEndsStayPutAsTheTimeTextChanges) {
    // A 10-minute length gives times like "08:48", while a 2-hour one gives times like "1:48:48";
    // as the position text changes width, the bar must not move.
    for (const milliseconds length : {milliseconds(10min), milliseconds(2h)}) {
        SCOPED_TRACE(length.count());
        player.setLength(length);
        player.setPosition(0ms);
        build();
        QCoreApplication::processEvents();
        const QRect bar = controls->seekSlider()->geometry();
        for (const milliseconds position :
             {milliseconds(1min + 11s), milliseconds(8min + 48s), milliseconds(59min + 59s), milliseconds(1h + 11min),
              milliseconds(1h + 48min + 48s)}) {
            // Positions beyond the length are skipped, so the 10-minute video uses only the first
            // two.
            if (position > length) continue;
            player.setPosition(position);
            QCoreApplication::processEvents();
            EXPECT_EQ(controls->seekSlider()->geometry(), bar) << controls->positionLabel()->text().toStdString();
        }
    }
}

TEST_F(CustomVideoControlsTest, FocusOnAControlOfTheHiddenOverlayShowsIt) {
    player.setPlaying(true);
    build();
    navigator->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(navigator.get()));
    for (QWidget *control : std::initializer_list<QWidget *>{controls->playPauseButton(), controls->seekSlider(),
                                                             controls->volumeSlider(), controls->settingsChip()}) {
        // Focus goes back to the controls and 3 s pass, so the layer is hidden before each control
        // takes focus through Tab.
        controls->setFocus();
        clock->advance(3s);
        ASSERT_FALSE(controls->shown());
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus());
        EXPECT_TRUE(controls->shown()) << control->metaObject()->className();
    }
}

// A click on a control does not take the keyboard focus from the screen,
// so Space after it still plays or pauses; Tab still reaches the control.
TEST_F(CustomVideoControlsTest, AClickOnAControlLeavesTheFocusWhereItWas) {
    build();
    navigator->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(navigator.get()));
    for (QWidget *control : std::initializer_list<QWidget *>{
             controls->fullScreenButton(), controls->playPauseButton(), controls->volumeButton(),
             controls->seekSlider(), controls->volumeSlider()}) {
        controls->setFocus();
        ASSERT_TRUE(controls->hasFocus());
        controls->reveal();
        // Clicked 2 px from the left edge; on the volume slider this sets a low level, which is
        // saved.
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(2, control->height() / 2));
        EXPECT_TRUE(controls->hasFocus()) << control->metaObject()->className();
        control->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(control->hasFocus()) << control->metaObject()->className();
    }
    // The clicks on the volume stored it: the test ends once it is stored,
    // not with the writes under way.
    const PlayerVolume clicked = container.read(playerVolumeProvider);
    EXPECT_TRUE(waitUntil([&] {
        // The file is reopened on every poll, so the check reads what was written to disk and not
        // what is held in memory.
        const PreferencesServiceImpl service{std::shared_ptr<PreferencesStore>(PreferencesStore::open(prefsPath))};
        return service.videoVolume() == clicked.level && service.videoMuted() == clicked.muted;
    }));
}

TEST_F(CustomVideoControlsTest, ADoubleClickTogglesFullScreenAndNeverSeeksOrToggles) {
    player.setLength(60s);
    player.setPosition(30s);
    std::vector<bool> reported;
    CustomVideoControlsOptions options;
    options.onFullscreenChanged = [&](bool on) { reported.push_back(on); };
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        // x = 10 and x = 390 lie at the two edges of the 400-wide area, in both layout directions:
        // a double tap there only toggles full screen and never seeks.
        for (const int x : {10, 390}) {
            build(options);
            navigator->setLayoutDirection(direction);
            reported.clear();
            tap(QPoint(x, 60));
            tap(QPoint(x, 60));
            EXPECT_EQ(reported, std::vector<bool>{true}) << x;
            EXPECT_TRUE(controls->fullScreen());
            tap(QPoint(x, 60));
            tap(QPoint(x, 60));
            EXPECT_EQ(reported, (std::vector<bool>{true, false})) << x;
            // After the interval the controls are still shown: the second tap of a pair does not
            // also count as a single tap that toggles them.
            clock->advance(doubleClickInterval());
            EXPECT_TRUE(controls->shown()) << x;
            EXPECT_TRUE(player.seeks.empty()) << x;
        }
    }

    // Two taps further apart than the interval are two single taps.
    build(options);
    reported.clear();
    // Taps a full interval apart are two single taps: the first toggles the controls hidden and
    // the second shows them again, and full screen is never reported.
    tap(QPoint(330, 60));
    clock->advance(doubleClickInterval());
    tap(QPoint(330, 60));
    clock->advance(doubleClickInterval());
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(controls->shown());
}

TEST_F(CustomVideoControlsTest, ThePlayersKeysDoWhatTheirControlsDoAndShowThem) {
    std::vector<bool> reported;
    CustomVideoControlsOptions options;
    options.onFullscreenChanged = [&](bool on) { reported.push_back(on); };
    // The jumps from 30 s in a 60 s video land at 20 s and 40 s.
    const struct {
        const char *what;
        int key;
        bool playingBefore;
        bool fullScreenBefore;
        bool handled;
        bool playingAfter;
        std::optional<milliseconds> seek;
        bool fullScreenAfter;
    } cases[] = {
        {"Space plays", Qt::Key_Space, false, false, true, true, std::nullopt, false},
        {"Space pauses", Qt::Key_Space, true, false, true, false, std::nullopt, false},
        {"K pauses", Qt::Key_K, true, false, true, false, std::nullopt, false},
        {"K plays", Qt::Key_K, false, false, true, true, std::nullopt, false},
        {"Left jumps back", Qt::Key_Left, true, false, true, true, 20s, false},
        {"Right jumps forward", Qt::Key_Right, true, false, true, true, 40s, false},
        {"F enters full screen", Qt::Key_F, true, false, true, true, std::nullopt, true},
        {"F leaves full screen", Qt::Key_F, true, true, true, true, std::nullopt, false},
        {"Esc leaves full screen", Qt::Key_Escape, true, true, true, true, std::nullopt, false},
        {"Esc outside full screen is not the player's", Qt::Key_Escape, true, false, false, true, std::nullopt, false},
        {"another key only shows the controls", Qt::Key_A, true, false, false, true, std::nullopt, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        player.setLength(60s);
        player.setPosition(30s);
        player.setPlaying(c.playingBefore);
        build(options);
        // Full screen is entered before the hide count, so the key starts from the state the case
        // names.
        if (c.fullScreenBefore) controls->toggleFullscreen();
        player.seeks.clear();
        reported.clear();
        // Hidden first (playing, after the count), so the key has to show them.
        player.setPlaying(true);
        clock->advance(3s);
        player.setPlaying(c.playingBefore);
        ASSERT_FALSE(controls->shown());

        // handleKey returns whether the player took the key; Escape outside full screen and an
        // unbound key are not taken, but every key shows the controls.
        EXPECT_EQ(controls->handleKey(c.key), c.handled);
        EXPECT_EQ(player.playing(), c.playingAfter);
        // The last seek, or none, is compared with the expected jump.
        EXPECT_EQ(player.seeks.empty() ? std::nullopt : std::optional(player.seeks.back()), c.seek);
        EXPECT_EQ(controls->fullScreen(), c.fullScreenAfter);
        if (c.fullScreenBefore != c.fullScreenAfter) {
            EXPECT_EQ(reported, std::vector<bool>{c.fullScreenAfter});
        }
        EXPECT_TRUE(controls->shown());
    }
}

TEST_F(CustomVideoControlsTest, UpDownAndMChangeTheVolumeWhichIsKeptForTheNextRun) {
    // The level moves in steps of 5: 100 to 95 on the first Down, and Up stops at 100.
    build();
    // The stored level (none yet: full) reaches the player at once.
    EXPECT_EQ(player.volume, 100);
    EXPECT_FALSE(player.muted);
    // While muted, the slider reads 0 but the level is kept, so M unmutes at 100 or at 95.
    const struct {
        const char *what;
        int key;
        int level;
        bool muted;
        int slider;
        const char *icon;
    } steps[] = {
        {"Down lowers by a step", Qt::Key_Down, 95, false, 95, "assets/icons/volume_up.svg"},
        {"and again", Qt::Key_Down, 90, false, 90, "assets/icons/volume_up.svg"},
        {"Up raises", Qt::Key_Up, 95, false, 95, "assets/icons/volume_up.svg"},
        {"never above full", Qt::Key_Up, 100, false, 100, "assets/icons/volume_up.svg"},
        {"", Qt::Key_Up, 100, false, 100, "assets/icons/volume_up.svg"},
        {"M mutes", Qt::Key_M, 100, true, 0, "assets/icons/volume_off.svg"},
        {"M unmutes at the level", Qt::Key_M, 100, false, 100, "assets/icons/volume_up.svg"},
        {"Down", Qt::Key_Down, 95, false, 95, "assets/icons/volume_up.svg"},
        {"M mutes again", Qt::Key_M, 95, true, 0, "assets/icons/volume_off.svg"},
        {"a step up while muted ends the mute", Qt::Key_Up, 100, false, 100, "assets/icons/volume_up.svg"},
        {"Down", Qt::Key_Down, 95, false, 95, "assets/icons/volume_up.svg"},
        {"M", Qt::Key_M, 95, true, 0, "assets/icons/volume_off.svg"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_TRUE(controls->handleKey(step.key));
        EXPECT_EQ(player.volume, step.level);
        EXPECT_EQ(player.muted, step.muted);
        EXPECT_EQ(controls->volumeSlider()->value(), step.slider);
        EXPECT_EQ(controls->volumeButton()->icon()->path(), step.icon);
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(controls->volumeButton())->text(QAccessible::Name),
              QStringLiteral("Unmute"));
    // The button and the slider: the slider's level also ends the mute.
    QTest::mouseClick(controls->volumeButton(), Qt::LeftButton);
    EXPECT_FALSE(player.muted);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(controls->volumeButton())->text(QAccessible::Name),
              QStringLiteral("Mute"));
    QSlider *volume = controls->volumeSlider();
    // Clicked through the window 2 px from the slider's left end, which sets a level below 20 and
    // also ends the mute.
    QTest::mouseClick(volume->window()->windowHandle(), Qt::LeftButton, {},
                      volume->mapTo(volume->window(), QPoint(2, volume->height() / 2)));
    EXPECT_LT(player.volume, 20);
    const int lowered = player.volume;
    // Mutes at the lowered level, so both the level and the mute are stored.
    controls->handleKey(Qt::Key_M);

    // New controls (the next lesson) start at it, and so does the next run.
    build();
    EXPECT_EQ(controls->volumeSlider()->value(), 0);
    // -1 is set so that the next build has to send the stored level to the player again.
    player.volume = -1;
    build();
    EXPECT_EQ(player.volume, lowered);
    EXPECT_TRUE(player.muted);
    ASSERT_TRUE(waitUntil([&] {
        const PreferencesServiceImpl service{std::shared_ptr<PreferencesStore>(PreferencesStore::open(prefsPath))};
        return service.videoVolume() == lowered && service.videoMuted();
    }));
    // A new container over the reopened file reads the volume as the next run of the app would.
    state::Container nextRun{{preferencesStoreProvider.overrideWithValue(
        std::shared_ptr<PreferencesStore>(PreferencesStore::open(prefsPath)))}};
    EXPECT_EQ(nextRun.read(playerVolumeProvider), (PlayerVolume{lowered, true}));
    controls->setLocale(QLocale(QLocale::Arabic));
    EXPECT_EQ(controls->volumeSlider()->accessibleName(),
              AppLocalizations::of(QLocale(QLocale::Arabic)).videoPlayerScreenVolumeSliderLabel());
}

// The level stops at its ends: however many presses past silence, the
// next Up gives sound at once, and past full the next Down lowers it.
TEST_F(CustomVideoControlsTest, TheVolumeStopsAtSilenceAndAtFull) {
    build();
    const struct {
        const char *what;
        int held;
        int then;
        int level;
        int levelAfter;
    } ends[] = {
        {"25 presses of Down, then Up", Qt::Key_Down, Qt::Key_Up, 0, PlayerVolumeNotifier::kStep},
        {"25 presses of Up, then Down", Qt::Key_Up, Qt::Key_Down, 100, 100 - PlayerVolumeNotifier::kStep},
    };
    for (const auto &end : ends) {
        SCOPED_TRACE(end.what);
        for (int press = 0; press < 25; ++press)
            controls->handleKey(end.held);
        EXPECT_EQ(player.volume, end.level);
        EXPECT_EQ(controls->volumeSlider()->value(), end.level);
        controls->handleKey(end.then);
        EXPECT_EQ(player.volume, end.levelAfter);
        EXPECT_FALSE(player.muted);
        // The provider holds the same level and mute as the player.
        EXPECT_EQ(container.read(playerVolumeProvider), (PlayerVolume{end.levelAfter, false}));
    }
    // Kept as it stands, for the next run.
    EXPECT_TRUE(waitUntil([&] {
        const PreferencesServiceImpl service{std::shared_ptr<PreferencesStore>(PreferencesStore::open(prefsPath))};
        // The second case leaves the level at 100 - kStep, and that is what must be stored.
        return service.videoVolume() == 100 - PlayerVolumeNotifier::kStep && !service.videoMuted();
    }));
}

TEST_F(CustomVideoControlsTest, TheFullScreenSwitchReportsEachNewValue) {
    std::vector<bool> reported;
    CustomVideoControlsOptions options;
    options.onFullscreenChanged = [&](bool on) { reported.push_back(on); };
    build(options);
    QTest::mouseClick(controls->fullScreenButton(), Qt::LeftButton);
    // Each state has its own icon: exit in full screen, zoom outside it.
    EXPECT_EQ(controls->fullScreenButton()->icon()->path(), "assets/icons/full_screen_exit.svg");
    QTest::mouseClick(controls->fullScreenButton(), Qt::LeftButton);
    EXPECT_EQ(controls->fullScreenButton()->icon()->path(), "assets/icons/zoom_rounded.svg");
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));
}

TEST_F(CustomVideoControlsTest, TheSheetStopsTheCountUntilItCloses) {
    player.setPlaying(true);
    build();
    // The sheet opens 2 s into the count and holds it: 10 s later the controls are still shown.
    clock->advance(2s);
    SettingsSheet *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    clock->advance(10s);
    EXPECT_TRUE(controls->shown());

    // Closing the sheet starts a fresh count: shown at 2999 ms after closing, hidden at 3000 ms.
    clickAndFinish(sheet->currentPanel()->findChild<SheetTitle *>()->closeButton());
    EXPECT_EQ(navigator->pageCount(), 1);
    clock->advance(2999ms);
    EXPECT_TRUE(controls->shown());
    clock->advance(1ms);
    EXPECT_FALSE(controls->shown());
}

TEST_F(CustomVideoControlsTest, TheChipAndTheSpeedRowShowTheRateAndAPickReturnsHome) {
    build();
    SettingsChip *chip = controls->settingsChip();
    // At the normal rate of 1x the chip shows no badge.
    EXPECT_TRUE(chip->badge()->isHidden());
    SettingsSheet *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(row(sheet, "speedRow"), nullptr);
    EXPECT_EQ(row(sheet, "speedRow")->value(), "Normal");
    // No qualities were given, so there is no quality row.
    EXPECT_EQ(row(sheet, "qualityRow"), nullptr);

    clickAndFinish(row(sheet, "speedRow"));
    // Both panels while they cross-fade, then only the new one.
    EXPECT_EQ(sheet->panel(), SettingsSheet::Panel::Speed);
    EXPECT_NE(sheet->leavingPanel(), nullptr);
    finishCrossFade();
    EXPECT_EQ(sheet->leavingPanel(), nullptr);
    QStringList labels;
    for (SelectableRow *choice : choices(sheet))
        labels << choice->label();
    EXPECT_EQ(labels, (QStringList{"0.5x", "0.75x", "Normal (1x)", "1.25x", "1.5x", "2.0x"}));
    ASSERT_NE(choice(sheet, "Normal (1x)"), nullptr);
    EXPECT_TRUE(choice(sheet, "Normal (1x)")->marked());
    EXPECT_EQ(choice(sheet, "Normal (1x)")->labelWidget()->font().weight(), QFont::DemiBold);
    EXPECT_EQ(choice(sheet, "2.0x")->labelWidget()->font().weight(), QFont::Normal);
    // Drawn in those colours on the dark card, not in a button's black.
    EXPECT_TRUE(drawnIn(sheet, choice(sheet, "Normal (1x)")->labelWidget(), AppTheme::primary()));
    EXPECT_TRUE(drawnIn(sheet, choice(sheet, "2.0x")->labelWidget(), Qt::white));
    EXPECT_FALSE(drawnIn(sheet, choice(sheet, "2.0x")->labelWidget(), Qt::black));
    EXPECT_NE(choice(sheet, "Normal (1x)")->check(), nullptr);
    EXPECT_EQ(choice(sheet, "2.0x")->check(), nullptr);

    const struct {
        const char *choice;
        const char *text;
    } speeds[] = {{"2.0x", "2.0x"}, {"0.5x", "0.5x"}, {"0.75x", "0.75x"}, {"1.25x", "1.25x"}, {"1.5x", "1.5x"}};
    // Each pick returns the sheet to Home, so the speed panel is opened again before the next
    // pick.
    for (const auto &speed : speeds) {
        if (sheet->panel() != SettingsSheet::Panel::Speed) {
            clickAndFinish(row(sheet, "speedRow"));
            finishCrossFade();
        }
        clickAndFinish(choice(sheet, QLatin1String(speed.choice)));
        finishCrossFade();
        EXPECT_EQ(sheet->panel(), SettingsSheet::Panel::Home) << speed.choice;
        EXPECT_EQ(qobject_cast<OverlayPage *>(navigator->currentPage())->content(), sheet) << "still open";
        EXPECT_EQ(row(sheet, "speedRow")->value(), QLatin1String(speed.text));
        EXPECT_FALSE(chip->badge()->isHidden()) << speed.choice;
        EXPECT_EQ(chip->badge()->text(), QLatin1String(speed.text));
    }
    // Every pick reached the player, in the order made.
    EXPECT_EQ(player.rates, (std::vector<double>{2.0, 0.5, 0.75, 1.25, 1.5}));

    // Back to normal: no badge, the row reads "Normal".
    clickAndFinish(row(sheet, "speedRow"));
    finishCrossFade();
    clickAndFinish(choice(sheet, QStringLiteral("Normal (1x)")));
    finishCrossFade();
    EXPECT_TRUE(chip->badge()->isHidden());
    EXPECT_EQ(row(sheet, "speedRow")->value(), "Normal");
}

TEST_F(CustomVideoControlsTest, TheChipAndTheSheetShowTheRateThePlayerPlaysAt) {
    // New controls over a player that kept its rate (a quality switch).
    player.reportRate(1.5);
    build();
    SettingsChip *chip = controls->settingsChip();
    EXPECT_DOUBLE_EQ(controls->speed(), 1.5);
    EXPECT_FALSE(chip->badge()->isHidden());
    EXPECT_EQ(chip->badge()->text(), QStringLiteral("1.5x"));
    SettingsSheet *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(row(sheet, "speedRow")->value(), QStringLiteral("1.5x"));
    clickAndFinish(sheet->currentPanel()->findChild<SheetTitle *>()->closeButton());

    // The player goes back to 1.0 by itself (a new file): the badge goes.
    player.reportRate(1.0);
    // A rate the player changes by itself updates the speed and the badge without any pick.
    EXPECT_DOUBLE_EQ(controls->speed(), 1.0);
    EXPECT_TRUE(chip->badge()->isHidden());
    player.reportRate(2.0);
    EXPECT_EQ(chip->badge()->text(), QStringLiteral("2.0x"));
}

TEST_F(CustomVideoControlsTest, ARateThePlayerRefusesIsNotShown) {
    // The player refuses rate changes: the request is still recorded, but the speed stays at 1.0
    // and no badge appears.
    player.acceptsRates = false;
    build();
    SettingsSheet *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    clickAndFinish(row(sheet, "speedRow"));
    finishCrossFade();
    clickAndFinish(choice(sheet, QStringLiteral("2.0x")));
    EXPECT_EQ(player.rates, (std::vector<double>{2.0}));
    EXPECT_DOUBLE_EQ(controls->speed(), 1.0);
    EXPECT_TRUE(controls->settingsChip()->badge()->isHidden());
}

TEST_F(CustomVideoControlsTest, TheQualityRowNeedsMoreThanOneQuality) {
    const struct {
        const char *what;
        std::optional<QualityList> qualities;
        bool row;
    } cases[] = {
        {"none", std::nullopt, false},
        {"an empty list", QualityList{}, false},
        {"one", QualityList{{"720p", "https://example.com/720.mp4"}}, false},
        {"two", QualityList{{"360p", "https://example.com/360.mp4"}, {"720p", "https://example.com/720.mp4"}}, true},
    };
    for (const auto &c : cases) {
        // With no list, an empty list or one quality the sheet has no quality row; two or more add
        // one.
        build(withQualities(c.qualities, QStringLiteral("720p")));
        // The chip shows the label whatever the list.
        EXPECT_EQ(controls->settingsChip()->label()->text(), "720p") << c.what;
        SettingsSheet *sheet = openSheet();
        ASSERT_NE(sheet, nullptr) << c.what;
        EXPECT_EQ(row(sheet, "qualityRow") != nullptr, c.row) << c.what;
        if (c.row) {
            EXPECT_EQ(row(sheet, "qualityRow")->value(), "720p");
        }
    }
}

TEST_F(CustomVideoControlsTest, AQualityPickClosesTheSheetThenAsksTheScreen) {
    struct Call {
        QString label;
        QString url;
        int pagesAtCall;
    };
    std::vector<Call> calls;
    const QualityList qualities{{"360p", "https://example.com/360.mp4"}, {"720p", "https://example.com/720.mp4"}};
    player.setPlaying(true);
    CustomVideoControlsOptions options = withQualities(qualities, QStringLiteral("Auto"));
    // Records the page count when the callback is called; 1 means the sheet had already closed.
    options.onQualityChanged = [&](QString label, QString url) {
        calls.push_back({label, url, navigator->pageCount()});
        return finished();
    };
    build(options);
    SettingsSheet *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    clickAndFinish(row(sheet, "qualityRow"));
    finishCrossFade();
    ASSERT_EQ(choices(sheet).size(), 2);
    EXPECT_EQ(choices(sheet).at(0)->label(), "360p");
    EXPECT_EQ(choices(sheet).at(1)->label(), "720p");
    // "Auto" is none of them: nothing is marked.
    EXPECT_FALSE(choices(sheet).at(0)->marked());
    EXPECT_FALSE(choices(sheet).at(1)->marked());

    clickAndFinish(choice(sheet, QStringLiteral("720p")));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].label, "720p");
    EXPECT_EQ(calls[0].url, "https://example.com/720.mp4");
    EXPECT_EQ(calls[0].pagesAtCall, 1) << "the sheet closes first";
    EXPECT_EQ(navigator->pageCount(), 1);
    // The count runs again once the sheet is gone.
    clock->advance(3s);
    // With the sheet gone, the count runs again and hides the controls 3 s later.
    EXPECT_FALSE(controls->shown());
}

TEST_F(CustomVideoControlsTest, TheSheetSpeaksArabicFromRightToLeftWhileTheBarStaysLeftToRight) {
    build(withQualities(QualityList{{"360p", "https://example.com/360.mp4"}, {"720p", "https://example.com/720.mp4"}},
                        QStringLiteral("360p")));
    navigator->setLocale(QLocale(QLocale::Arabic));
    navigator->setLayoutDirection(Qt::RightToLeft);
    // The overlay stays left to right under a right-to-left navigator, so rewind remains to the
    // left of forward.
    EXPECT_EQ(controls->overlay()->layoutDirection(), Qt::LeftToRight);
    EXPECT_LT(controls->rewindButton()->geometry().x(), controls->forwardButton()->geometry().x());

    SettingsSheet *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    // The sheet follows the navigator's direction, unlike the overlay.
    EXPECT_EQ(sheet->layoutDirection(), Qt::RightToLeft);
    const auto *title = sheet->currentPanel()->findChild<SheetTitle *>();
    EXPECT_EQ(title->title()->text(), QStringLiteral(u"إعدادات الفيديو"));
    EXPECT_EQ(row(sheet, "qualityRow")->name(), QStringLiteral(u"الجودة"));
    EXPECT_EQ(row(sheet, "speedRow")->name(), QStringLiteral(u"سرعة التشغيل"));
    const AppLocalizations &arabic = AppLocalizations::of(QStringLiteral("ar"));
    EXPECT_EQ(row(sheet, "speedRow")->value(), arabic.videoPlayerScreenSpeedNormal());
    // Makes sure the Arabic text differs from the English one, so the check above really shows a
    // translation.
    EXPECT_NE(arabic.videoPlayerScreenSpeedNormal(), QStringLiteral("Normal"));
    clickAndFinish(row(sheet, "speedRow"));
    finishCrossFade();
    EXPECT_NE(choice(sheet, arabic.videoPlayerScreenSpeedNormalOneX()), nullptr);
    EXPECT_EQ(choice(sheet, QStringLiteral("Normal (1x)")), nullptr);
    // The title's close button is at the end of the row: on the left.
    EXPECT_LT(title->closeButton()->x(), title->title()->x());

    // A change of language while the sheet is open rewords the panel shown.
    for (const auto &[locale, normal, normalOneX] :
         {std::tuple{QLocale(QLocale::English), QStringLiteral("Normal"), QStringLiteral("Normal (1x)")},
          std::tuple{QLocale(QLocale::Arabic), arabic.videoPlayerScreenSpeedNormal(),
                     arabic.videoPlayerScreenSpeedNormalOneX()}}) {
        SCOPED_TRACE(locale.name().toStdString());
        navigator->setLocale(locale);
        ASSERT_EQ(sheet->panel(), SettingsSheet::Panel::Speed);
        EXPECT_NE(choice(sheet, normalOneX), nullptr);
        // Returns to Home to check the speed row's value in the new language, then opens the speed
        // panel again, since each pass expects to start on it.
        sheet->showPanel(SettingsSheet::Panel::Home);
        finishCrossFade();
        EXPECT_EQ(row(sheet, "speedRow")->value(), normal);
        clickAndFinish(row(sheet, "speedRow"));
        finishCrossFade();
    }
}

} // namespace
