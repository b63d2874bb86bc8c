#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "core/modules/media_module.h"
#include "core/modules/over_video_picture.h"
#include "modules/media/mpv_video_engine.h"
#include "modules/media/mpv_video_view.h"
#include "player_test_media.h"
#include "request_outcome.h"
#include "support/paint_count.h"
#include "support/wait_until.h"

namespace {

using namespace std::chrono_literals;
using norvelanta::test::PaintCount;
using norvelanta::test::waitUntil;

// Drawing in software on a busy machine can be slow.
constexpr auto kBound = 20s;

class NoEvents final : public VideoEngineEvents {
public:
    void positionChanged(std::chrono::milliseconds) override {}
    void lengthChanged(std::chrono::milliseconds) override {}
    void playingChanged(bool) override {}
    void bufferingChanged(bool) override {}
    void completedChanged(bool) override {}
    void videoSizeChanged(QSize) override {}
    void rateChanged(double) override {}
};

bool near(QRgb actual, QColor expected, int tolerance = 24) {
    return std::abs(qRed(actual) - expected.red()) <= tolerance &&
           std::abs(qGreen(actual) - expected.green()) <= tolerance &&
           std::abs(qBlue(actual) - expected.blue()) <= tolerance;
}

std::string describe(QRgb pixel) {
    return QColor(pixel).name().toStdString();
}

class MpvVideoViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Red over blue, 16:9.
        ASSERT_TRUE(player_test::makeVideo(
            video,
            QStringLiteral("color=c=red:s=320x90:r=25[top];color=c=blue:s=320x90:r=25[bottom];[top][bottom]vstack"), 2,
            false));
        VideoEngineSettings settings;
        settings.audio = false;
        engine = std::make_unique<MpvVideoEngine>(settings, events);
        ASSERT_TRUE(engine->isValid());
        view = std::make_unique<MpvVideoView>(engine.get(), [this] { ++drawn; });
        view->resize(320, 180);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        ASSERT_TRUE(view->attached());
        auto opened = trackRequest(engine->open(video, std::nullopt));
        ASSERT_TRUE(waitUntil([&] { return opened->done; }, kBound));
        ASSERT_TRUE(opened->value);
    }

    void TearDown() override {
        view.reset();
        engine.reset();
    }

    // The video as it stands in the view: red above blue in the band from
    // `top` to `bottom`, black above and below it.
    bool showsTheVideoBetween(int top, int bottom, QImage &picture) {
        picture = view->grab().toImage();
        const int x = picture.width() / 2;
        const int band = bottom - top;
        bool black = true;
        if (top > 4) black = black && near(picture.pixel(x, top / 2), Qt::black);
        if (picture.height() - bottom > 4)
            black = black && near(picture.pixel(x, (bottom + picture.height()) / 2), Qt::black);
        return black && near(picture.pixel(x, top + band / 4), Qt::red) &&
               near(picture.pixel(x, top + band * 3 / 4), Qt::blue);
    }

    // The frames drawn once they stop coming: the count stays the same over
    // a few quiet spells in a row.
    std::uint64_t settledRenders() {
        std::uint64_t last = engine->renderCounts().rendered;
        for (int quiet = 0, spell = 0; spell < 100; ++spell) {
            QTest::qWait(100);
            const std::uint64_t now = engine->renderCounts().rendered;
            quiet = now == last ? quiet + 1 : 0;
            last = now;
            if (quiet == 3) return last;
        }
        ADD_FAILURE() << "frames kept coming from a paused player";
        return last;
    }

    QTemporaryDir dir;
    QString video = dir.filePath(QStringLiteral("colours.mp4"));
    NoEvents events;
    std::unique_ptr<MpvVideoEngine> engine;
    std::unique_ptr<MpvVideoView> view;
    int drawn = 0;
};

// Every frame is drawn on the render thread; the view paints what it
// finished, each new one once, at the video's rate over the time the video
// played by its own clock (a busy machine may drop some, never most).
TEST_F(MpvVideoViewTest, FramesAreDrawnOffTheUiThreadAndPaintedOnce) {
    const int drawnBefore = drawn;
    const std::chrono::milliseconds start = engine->position();
    engine->play();
    ASSERT_TRUE(waitUntil([&] { return engine->completed(); }, kBound));
    const std::chrono::milliseconds played = engine->position() - start;
    // Most of the 2 s clip, whatever the last position reported.
    ASSERT_GE(played, 1500ms);
    const double due = 25.0 * double(played.count()) / 1000.0;

    const MpvRenderThread::Counts counts = engine->renderCounts();
    EXPECT_EQ(counts.renderedOnUiThread, 0u);
    EXPECT_GE(double(drawn - drawnBefore), due / 2) << drawn - drawnBefore << " frames over " << played.count()
                                                    << " ms played";
    // A 2 s clip at 25 frames a second: 50, and a few drawn again (the
    // first, a new size).
    EXPECT_LE(counts.rendered, 50u + 4u);
    EXPECT_LE(std::uint64_t(drawn), counts.rendered);
}

// Until the render thread has drawn the paused frame at the new size, the
// view shows the one it has, scaled and still contained; then the new one.
TEST_F(MpvVideoViewTest, AResizeShowsTheStandingFrameScaledUntilTheNextComes) {
    QImage picture;
    ASSERT_TRUE(waitUntil([&] { return showsTheVideoBetween(0, 180, picture); }, kBound))
        << describe(picture.pixel(160, 45));
    // Paused, the player draws nothing more by itself: any frame after the
    // resize is the one it asked for.
    const std::uint64_t before = settledRenders();

    view->resize(320, 360);
    EXPECT_TRUE(showsTheVideoBetween(90, 270, picture))
        << describe(picture.pixel(160, 30)) << " " << describe(picture.pixel(160, 135)) << " "
        << describe(picture.pixel(160, 225));

    ASSERT_TRUE(waitUntil([&] { return engine->renderCounts().rendered > before; }, kBound));
    EXPECT_TRUE(waitUntil([&] { return showsTheVideoBetween(90, 270, picture); }, kBound))
        << describe(picture.pixel(160, 30));
}

// On an X display each frame goes straight into the window wherever no
// widget lies over the view; the widgets over it are painted over the frame
// by the window as usual. A layer that paints only its children covers only
// them, and one faded out to nothing covers nothing.
TEST(MpvVideoViewWindowTest, FramesGoIntoTheWindowBesideTheWidgetsOverThem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString video = dir.filePath(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(player_test::makeVideo(video, player_test::testPicture(QSize(320, 180)), 2, false));
    NoEvents events;
    VideoEngineSettings settings;
    settings.audio = false;
    MpvVideoEngine engine(settings, events);
    QWidget window;
    window.resize(320, 180);
    auto *view = new MpvVideoView(&engine, {}, &window);
    view->setGeometry(window.rect());
    auto *label = new QLabel(QStringLiteral("over"), &window);
    label->setAutoFillBackground(true);
    label->setGeometry(0, 0, 80, 40);
    auto *layer = new QWidget(&window);
    layer->setProperty(kSeeThroughOverVideo, true);
    layer->setGeometry(window.rect());
    auto *button = new QWidget(layer);
    button->setGeometry(280, 160, 40, 20);
    auto *faded = new QWidget(&window);
    faded->setGeometry(window.rect());
    auto *fade = new QGraphicsOpacityEffect(faded);
    fade->setOpacity(0.0);
    faded->setGraphicsEffect(fade);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_DOUBLE_EQ(window.devicePixelRatioF(), 1.0);

    auto opened = trackRequest(engine.open(video, std::nullopt));
    ASSERT_TRUE(waitUntil([&] { return opened->done; }, kBound));
    ASSERT_TRUE(opened->value);
    engine.play();
    ASSERT_TRUE(waitUntil([&] { return engine.renderCounts().inWindow >= 5; }, kBound))
        << engine.renderCounts().rendered << " drawn, " << engine.renderCounts().inWindow << " into the window";

    const QRegion covered = QRegion(0, 0, 80, 40) + QRegion(280, 160, 40, 20);
    EXPECT_EQ(view->coveredRegion(), covered);
    const VideoFrames::WindowTarget target = view->windowTarget();
    EXPECT_EQ(target.window, std::uint32_t(window.winId()));
    EXPECT_EQ(target.size, QSize(320, 180));
    QRegion clip;
    for (const QRect &rect : target.clip) clip += rect;
    EXPECT_EQ(clip, QRegion(window.rect()).subtracted(covered));

    // Fading in, the layer covers the view: the frames stay out of the
    // window until it has gone again.
    fade->setOpacity(0.5);
    EXPECT_EQ(view->coveredRegion(), QRegion(window.rect()));
    ASSERT_TRUE(waitUntil([&] { return view->windowTarget().clip.empty(); }, kBound));
    faded->hide();
    label->hide();
    EXPECT_EQ(view->coveredRegion(), QRegion(280, 160, 40, 20));
}

// A widget of one colour that counts its paints.
class Painted final : public QWidget {
public:
    Painted(QColor colour, QWidget *parent) : QWidget(parent), colour(colour) {}
    QColor colour;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override {
        ++paints;
        QPainter(this).fillRect(rect(), colour);
    }
};

// A green video that outlasts the tests' bounds (so the window's own
// painting of a stopped video never stands in for the frames'), and a view
// of it in a window under a half black layer the frames carry.
struct DimmedVideoWindow {
    DimmedVideoWindow() {
        window.resize(320, 180);
        view = new MpvVideoView(&engine, {}, &window);
        view->setGeometry(window.rect());
        layer = new Painted(dim, &window);
        layer->setProperty(kComposedOverVideo, true);
        layer->setProperty(kComposedFillOverVideo, dim);
        layer->setGeometry(window.rect());
    }
    bool madeVideo() const {
        return dir.isValid() &&
               player_test::makeVideo(video, QStringLiteral("color=c=0x00c800:s=320x180:r=25"), 30, false);
    }
    static VideoEngineSettings silent() {
        VideoEngineSettings settings;
        settings.audio = false;
        return settings;
    }

    QTemporaryDir dir;
    const QString video = dir.filePath(QStringLiteral("green.mp4"));
    NoEvents events;
    VideoEngineSettings settings = silent();
    MpvVideoEngine engine{settings, events};
    const QColor dim{0, 0, 0, 128};
    QWidget window;
    MpvVideoView *view = nullptr;
    Painted *layer = nullptr;
};

// The layers the frames carry (a dim with a control on it, a mark above)
// reach the window on every frame, laid over it by the render thread, and
// no frame repaints them or the view; a change of one (a move, a new
// colour) is on the frames after it. Fading, a layer covers the view again.
TEST(MpvVideoViewWindowTest, LayersTheFramesCarryAreLaidOverThemWithoutBeingRepainted) {
    DimmedVideoWindow dimmed;
    ASSERT_TRUE(dimmed.madeVideo());
    const QString &video = dimmed.video;
    MpvVideoEngine &engine = dimmed.engine;
    QWidget &window = dimmed.window;
    MpvVideoView *view = dimmed.view;
    Painted *layer = dimmed.layer;
    auto *button = new Painted(Qt::white, layer);
    button->setGeometry(40, 40, 60, 30);
    auto *mark = new Painted(QColor(255, 0, 255, 100), &window);
    mark->setProperty(kComposedOverVideo, true);
    mark->setGeometry(200, 120, 50, 20);
    PaintCount viewPaints;
    view->installEventFilter(&viewPaints);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_DOUBLE_EQ(window.devicePixelRatioF(), 1.0);

    EXPECT_EQ(view->coveredRegion(), QRegion());
    EXPECT_EQ(view->composedLayers(), (std::vector<QWidget *>{layer, mark}));

    auto opened = trackRequest(engine.open(video, std::nullopt));
    ASSERT_TRUE(waitUntil([&] { return opened->done; }, kBound));
    ASSERT_TRUE(opened->value);
    engine.play();
    // What the display has in the window, not what the widgets would paint.
    QImage shown;
    auto windowShows = [&](const std::vector<std::pair<QPoint, QColor>> &expected) {
        shown = window.screen()->grabWindow(window.winId()).toImage();
        for (const auto &[at, colour] : expected)
            if (!near(shown.pixel(at), colour, 12)) return false;
        return true;
    };
    const QColor dimmedGreen(0, 100, 0);
    // The mark's colour over the dimmed frame.
    const QColor markOver(100, 61, 100);
    const std::vector<std::pair<QPoint, QColor>> first = {
        {QPoint(10, 10), dimmedGreen}, {QPoint(70, 55), Qt::white}, {QPoint(225, 130), markOver},
        {QPoint(300, 170), dimmedGreen}};
    ASSERT_TRUE(waitUntil([&] { return engine.renderCounts().composed >= 5 && windowShows(first); }, kBound))
        << engine.renderCounts().composed << " composed; " << describe(shown.pixel(10, 10)) << " "
        << describe(shown.pixel(70, 55)) << " " << describe(shown.pixel(225, 130));

    // Frames come and go into the window: nothing over the video paints.
    const int layerPaints = layer->paints;
    const int buttonPaints = button->paints;
    const int markPaints = mark->paints;
    const int paintsOfView = viewPaints.paints;
    const std::uint64_t composedBefore = engine.renderCounts().composed;
    ASSERT_TRUE(waitUntil([&] { return engine.renderCounts().composed >= composedBefore + 15; }, kBound));
    EXPECT_EQ(layer->paints, layerPaints);
    EXPECT_EQ(button->paints, buttonPaints);
    EXPECT_EQ(mark->paints, markPaints);
    EXPECT_EQ(viewPaints.paints, paintsOfView);
    EXPECT_TRUE(windowShows(first));

    // It moves, the control turns blue: the frames after have them so.
    mark->move(20, 120);
    button->colour = Qt::blue;
    button->update();
    const std::vector<std::pair<QPoint, QColor>> second = {
        {QPoint(45, 130), markOver}, {QPoint(225, 130), dimmedGreen}, {QPoint(70, 55), Qt::blue}};
    const std::uint64_t composedAfterChange = engine.renderCounts().composed;
    ASSERT_TRUE(waitUntil([&] { return engine.renderCounts().composed >= composedAfterChange + 3; }, kBound));
    EXPECT_TRUE(waitUntil([&] { return windowShows(second); }, kBound))
        << describe(shown.pixel(45, 130)) << " " << describe(shown.pixel(225, 130)) << " "
        << describe(shown.pixel(70, 55));

    // Fading, the layer is painted by the window over each frame again.
    auto *fade = new QGraphicsOpacityEffect(layer);
    fade->setOpacity(0.5);
    layer->setGraphicsEffect(fade);
    EXPECT_EQ(view->coveredRegion(), QRegion(window.rect()));
    EXPECT_EQ(view->composedLayers(), (std::vector<QWidget *>{mark}));
    ASSERT_TRUE(waitUntil([&] { return view->windowTarget().clip.empty(); }, kBound));

    // Gone, it leaves the mark alone over the bare frame, laid where it is.
    layer->hide();
    const QColor markOverGreen(100, 122, 100);
    const std::uint64_t composedAlone = engine.renderCounts().composed;
    ASSERT_TRUE(waitUntil([&] { return engine.renderCounts().composed >= composedAlone + 3; }, kBound));
    EXPECT_TRUE(waitUntil(
        [&] { return windowShows({{QPoint(10, 10), QColor(0, 200, 0)}, {QPoint(45, 130), markOverGreen}}); }, kBound))
        << describe(shown.pixel(10, 10)) << " " << describe(shown.pixel(45, 130));
}


// A bar that fills from the left as it advances, drawing its own picture,
// and tells what of it changed.
class AdvancingBar final : public QWidget, public OverVideoPicture {
public:
    explicit AdvancingBar(QWidget *parent) : QWidget(parent) {}
    int filled = 0;
    int paints = 0;

    void drawPicture(QPainter &painter) const override {
        painter.fillRect(QRect(0, 0, filled, height()), Qt::yellow);
        painter.fillRect(QRect(filled, 0, width() - filled, height()), Qt::white);
    }
    void advanceTo(int to) {
        const QRect changed(std::min(filled, to), 0, std::abs(to - filled), height());
        filled = to;
        if (!tellPictureChanged(changed)) update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        ++paints;
        QPainter painter(this);
        drawPicture(painter);
    }
};

// A part that draws its own picture and changes with every frame is drawn
// again for the frames where it changed: the window paints neither it nor
// the view meanwhile. Once the frames stop, its changes are painted again.
TEST(MpvVideoViewWindowTest, APartDrawingItsOwnPictureIsCarriedAsItChanges) {
    DimmedVideoWindow dimmed;
    ASSERT_TRUE(dimmed.madeVideo());
    const QString &video = dimmed.video;
    MpvVideoEngine &engine = dimmed.engine;
    QWidget &window = dimmed.window;
    MpvVideoView *view = dimmed.view;
    Painted *layer = dimmed.layer;
    auto *bar = new AdvancingBar(layer);
    bar->setGeometry(20, 150, 280, 10);
    PaintCount viewPaints;
    view->installEventFilter(&viewPaints);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_DOUBLE_EQ(window.devicePixelRatioF(), 1.0);

    auto opened = trackRequest(engine.open(video, std::nullopt));
    ASSERT_TRUE(waitUntil([&] { return opened->done; }, kBound));
    ASSERT_TRUE(opened->value);
    engine.play();
    ASSERT_TRUE(waitUntil([&] { return engine.renderCounts().composed >= 5; }, kBound));
    QImage shown;
    // Yellow up to `filled`, white after it, across the whole bar.
    auto windowShowsTheBar = [&] {
        shown = window.screen()->grabWindow(window.winId()).toImage();
        for (int x = 0; x < bar->width(); x += 2) {
            const QColor expected = x < bar->filled ? QColor(Qt::yellow) : QColor(Qt::white);
            if (!near(shown.pixel(bar->x() + x, bar->y() + 5), expected, 12)) return false;
        }
        return true;
    };
    const int barPaints = bar->paints;
    const int paintsOfView = viewPaints.paints;
    for (int step = 1; step <= 20; ++step) {
        bar->advanceTo(step * 12);
        const std::uint64_t composed = engine.renderCounts().composed;
        ASSERT_TRUE(waitUntil([&] { return engine.renderCounts().composed >= composed + 2 && windowShowsTheBar(); },
                              kBound))
            << "step " << step << ": " << describe(shown.pixel(bar->x() + step * 12 - 2, bar->y() + 5));
    }
    EXPECT_EQ(bar->paints, barPaints);
    EXPECT_EQ(viewPaints.paints, paintsOfView);

    // Stopped, the window paints it as it changes.
    engine.pause();
    ASSERT_TRUE(waitUntil([&] { return viewPaints.whole > 0 && bar->paints > barPaints; }, kBound));
    const int paintsStopped = bar->paints;
    bar->advanceTo(60);
    EXPECT_TRUE(waitUntil([&] { return bar->paints > paintsStopped && windowShowsTheBar(); }, kBound))
        << describe(shown.pixel(bar->x() + 100, bar->y() + 5));
}

} // namespace
