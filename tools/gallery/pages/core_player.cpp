// The video overlay and its settings sheet, over a painted stand-in for a
// frame (the gallery has no GL display to play video on).

#include <QLinearGradient>
#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "core/player/custom_video_controls.h"
#include "core/player/video_error_view.h"
#include "core/player/settings_sheet.h"
#include "core/player/settings_sheet_parts.h"
#include "core/routes/navigator.h"
#include "core/routes/overlay_page.h"
#include "gallery.h"

namespace {

using namespace std::chrono_literals;

// A paused video at 01:23 of 04:56.
class GalleryPlayback final : public PlaybackControl {
public:
    // Every value is fixed, so each player page shows the same moment: a position of 83 s out of a
    // length of 296 s, paused.
    std::chrono::milliseconds position() const override { return 1min + 23s; }
    std::chrono::milliseconds length() const override { return 4min + 56s; }
    bool playing() const override { return false; }
    void play() override {}
    void pause() override {}
    // Seek and rate requests report success without changing anything, because position() is a
    // constant. Controls that await these calls get true back and carry on.
    QCoro::Task<bool> seek(std::chrono::milliseconds) override { return accepted(); }
    QCoro::Task<bool> setRate(double) override { return accepted(); }

private:
    // Returns a task that finishes with true without doing any work. Both seek and setRate share
    // it.
    static QCoro::Task<bool> accepted() { co_return true; }
};

// Fills its whole rect with a diagonal gradient from a blue at the top-left to an orange at the
// bottom-right, so the controls have a picture under them.
class FrameStandIn final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        QLinearGradient sky(0, 0, width(), height());
        sky.setColorAt(0, QColor(0x2c, 0x5d, 0x8f));
        sky.setColorAt(1, QColor(0xe0, 0x9a, 0x4f));
        painter.fillRect(rect(), sky);
    }
};

// The player's black page: the video area at the top, 16:9.
class PlayerPage final : public QWidget {
public:
    // Sets a black window colour, then creates the frame, then creates the controls with the frame
    // as their parent so they sit over it. The quality list offers two entries, and 720p is passed
    // as the current label.
    PlayerPage(state::Container &container, PlaybackControl *player) {
        setAutoFillBackground(true);
        QPalette black = palette();
        black.setColor(QPalette::Window, Qt::black);
        setPalette(black);
        frame = new FrameStandIn(this);
        CustomVideoControlsOptions options;
        options.qualities = QualityList{{QStringLiteral("360p"), QStringLiteral("https://example.com/360.mp4")},
                                        {QStringLiteral("720p"), QStringLiteral("https://example.com/720.mp4")}};
        options.qualityLabel = QStringLiteral("720p");
        controls = new CustomVideoControls(container, player, options, frame);
    }

    QWidget *frame;
    CustomVideoControls *controls;

protected:
    void resizeEvent(QResizeEvent *) override {
        // The frame's height follows its width at 16:9. For example, a 390 px wide page gives
        // 390*9/16 = 219 px after integer division. The controls are then given exactly the
        // frame's rect.
        frame->setGeometry(0, 0, width(), width() * 9 / 16);
        controls->setGeometry(frame->rect());
    }
};

class PlayerHost final : public QWidget {
public:
    // Hosts the player page in a Navigator that has a single /player route. The sheet that
    // openSheet looks for must then be the navigator's current page, above the player page.
    explicit PlayerHost(state::Container &container) {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        std::vector<AppRoute> routes{{QStringLiteral("/player"), QStringLiteral("/player"),
                                      [this](state::Container &c, const RouteRequest &) -> QWidget * {
                                          // Keeps the created page so openSheet and the builders
                                          // below can reach its controls. Those builders
                                          // dereference page right after construction, so they
                                          // rely on the navigator building its initial route
                                          // inside its constructor.
                                          page = new PlayerPage(c, &m_player);
                                          return page;
                                      }}};
        navigator = new Navigator(container, std::move(routes), QStringLiteral("/player"), this);
        layout->addWidget(navigator);
        setMinimumHeight(gallery::kPhonePageHeight);
    }
    // The navigator is deleted here because m_player is a member and is destroyed before QWidget's
    // destructor deletes the child widgets. Deleting it first removes the page and controls that
    // hold &m_player while m_player still exists.
    ~PlayerHost() override { delete navigator; }

    // The task that openSettings returns is discarded. Finishing the transitions makes the overlay
    // the current page straight away. The result is null if the current page is not an
    // OverlayPage, or if its content is not a SettingsSheet.
    SettingsSheet *openSheet() {
        (void)page->controls->openSettings();
        navigator->finishTransitions();
        auto *overlay = qobject_cast<OverlayPage *>(navigator->currentPage());
        return overlay ? qobject_cast<SettingsSheet *>(overlay->content()) : nullptr;
    }

    Navigator *navigator = nullptr;
    PlayerPage *page = nullptr;

private:
    GalleryPlayback m_player;
};

QWidget *controls(state::Container &c, const QString &) {
    auto *host = new PlayerHost(c);
    (void)host->page->controls->setPlaybackSpeed(1.5);
    return host;
}

QWidget *sheetOn(state::Container &c, std::optional<SettingsSheet::Panel> panel) {
    auto *host = new PlayerHost(c);
    // A panel is shown only when the sheet was found and a panel was asked for. With nullopt the
    // sheet stays as it opened.
    if (SettingsSheet *sheet = host->openSheet(); sheet && panel) sheet->showPanel(*panel);
    return host;
}

// A course cover with large letters, dimmed as the viewer dims it, under
// the failure of a lesson that cannot play without the media module.
class LetteredCover final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Draws the word at a third of the widget's height, for example 120 px on the 360 px page
    // below. It then lays black at alpha 115 of 255, about 45%, over everything, text included.
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x1f, 0x3a, 0x93));
        QFont big = font();
        big.setPixelSize(height() / 3);
        big.setBold(true);
        painter.setFont(big);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("CALCULUS"));
        painter.fillRect(rect(), QColor(0, 0, 0, 115));
    }
};

// The cover and the error view share grid cell (0, 0), so the error view, added later, lies on top
// of the cover. The height is fixed at 360 px.
QWidget *moduleMissingOverCover(state::Container &, const QString &) {
    auto *host = new QWidget;
    auto *layers = new QGridLayout(host);
    layers->setContentsMargins(0, 0, 0, 0);
    layers->addWidget(new LetteredCover, 0, 0);
    auto *error = new VideoErrorView;
    // The callback given to the failure view is empty, so triggering it does nothing on this page.
    error->showFailure(LessonSourceOutcome::moduleMissing, [] {});
    layers->addWidget(error, 0, 0);
    host->setFixedHeight(360);
    return host;
}

// Each Registrar pairs a page name with its builder. Registrations made without a shape argument
// use the gallery's default shape.
const gallery::Registrar controlsPage{{QStringLiteral("player_1_controls"), &controls}};
const gallery::Registrar homePage{{QStringLiteral("player_2_settings_sheet"),
                                   [](state::Container &c, const QString &) { return sheetOn(c, std::nullopt); }}};
const gallery::Registrar qualityPage{
    {QStringLiteral("player_3_quality_panel"),
     [](state::Container &c, const QString &) { return sheetOn(c, SettingsSheet::Panel::Quality); }}};
const gallery::Registrar speedPage{{QStringLiteral("player_4_speed_panel"), [](state::Container &c, const QString &) {
                                        return sheetOn(c, SettingsSheet::Panel::Speed);
                                    }}};

const gallery::Registrar moduleMissingPage{{QStringLiteral("player_5_module_missing"), &moduleMissingOverCover}};

} // namespace
