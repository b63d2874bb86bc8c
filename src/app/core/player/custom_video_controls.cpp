#include "core/player/custom_video_controls.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QProxyStyle>
#include <QSlider>
#include <QStyleHints>
#include <QStyleOptionSlider>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/modules/media_module.h"
#include "core/modules/over_video_picture.h"
#include "core/player/overlay_icon_button.h"
#include "core/player/playback_speed.h"
#include "core/player/settings_chip.h"
#include "core/player/settings_sheet.h"
#include "core/routes/navigator.h"
#include "core/widgets/accessibility.h"
#include "core/widgets/app_text.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock_provider.h"

namespace {

using std::chrono::milliseconds;

// The layer under the controls: the video dimmed to half. Shown, the video's
// frames carry its picture themselves (the dim and the controls as they
// last painted), so that a frame repaints none of it.
class ControlsDimLayer final : public QWidget {
public:
    explicit ControlsDimLayer(QWidget *parent) : QWidget(parent) {
        setProperty(kComposedOverVideo, true);
        setProperty(kComposedFillOverVideo, kDim);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), kDim); }

private:
    static constexpr QColor kDim{0, 0, 0, 128};
};

// A press on the bar puts the handle there at once, as a drag would.
class SeekBarStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override {
        if (hint == SH_Slider_AbsoluteSetButtons) return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QLabel *timeLabel(QWidget *parent) {
    QLabel *label = appText(AppTextStyle::workSans12pxRegular(), parent,
                            {.colour = AppTheme::colors().white(), .wordWrap = false});
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A slider that tells the value under a point as a press there sets it.
// Over a video, the frames carry its picture, which it draws itself.
class SeekBar final : public QSlider, public OverVideoPicture {
public:
    using QSlider::QSlider;

    void drawPicture(QPainter &painter) const override {
        // As its paint event paints, with the painter a paint event has.
        painter.setPen(palette().color(foregroundRole()));
        painter.setBackground(palette().brush(backgroundRole()));
        painter.setFont(font());
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
        if (tickPosition() != NoTicks) option.subControls |= QStyle::SC_SliderTickmarks;
        style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
    }

    int valueAt(int x) const {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
        const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
        // From the handle's centre, over the groove less the handle.
        const int at = x - (handle.center().x() - handle.left()) - groove.x();
        return QStyle::sliderValueFromPosition(minimum(), maximum(), at, groove.width() - handle.width(),
                                               option.upsideDown);
    }

protected:
    // The position comes with every frame and moves the handle by a pixel
    // now and then: only then is the bar painted again. Most frames leave
    // it where it was, which its place along the track tells without asking
    // the style for the handle.
    void sliderChange(SliderChange change) override {
        if (change == SliderValueChange) {
            const int along = handleAlong();
            if (along == m_paintedAlong) return;
            m_paintedAlong = along;
            const QRect handle = handleRect();
            if (handle == m_paintedHandle) return;
            // Carried by the frames: drawn again for the next, not painted
            // by the window, from where the handle was to where it is (the
            // track between them changes colour), and a little beyond for
            // the edges' shading.
            const QRect moved = (handle | m_paintedHandle).adjusted(-2, -2, 2, 2);
            m_paintedHandle = handle;
            const QRect changed = orientation() == Qt::Horizontal ? QRect(moved.left(), 0, moved.width(), height())
                                                                  : QRect(0, moved.top(), width(), moved.height());
            if (tellPictureChanged(changed)) return;
        } else {
            m_trackSpan = -1;
            m_paintedHandle = handleRect();
            m_paintedAlong = handleAlong();
        }
        QSlider::sliderChange(change);
    }
    void resizeEvent(QResizeEvent *event) override {
        m_trackSpan = -1;
        m_paintedHandle = handleRect();
        m_paintedAlong = handleAlong();
        QSlider::resizeEvent(event);
    }
    void changeEvent(QEvent *event) override {
        // The track may be another: the next move asks the style again.
        if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange ||
            event->type() == QEvent::LayoutDirectionChange) {
            m_trackSpan = -1;
            m_paintedAlong = kUnknownPlace;
        }
        QSlider::changeEvent(event);
    }

private:
    static constexpr int kUnknownPlace = INT_MIN;

    QRect handleRect() const {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    }
    // The handle's place along the track, as the style places it: the same
    // share of the track between its places at either end.
    int handleAlong() const {
        if (m_trackSpan < 0) {
            QStyleOptionSlider option;
            initStyleOption(&option);
            option.sliderPosition = minimum();
            const QRect first = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
            option.sliderPosition = maximum();
            const QRect last = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
            m_trackSpan = std::abs(last.x() - first.x());
            m_upsideDown = option.upsideDown;
        }
        return QStyle::sliderPositionFromValue(minimum(), maximum(), sliderPosition(), m_trackSpan, m_upsideDown);
    }

    QRect m_paintedHandle;
    int m_paintedAlong = kUnknownPlace;
    mutable int m_trackSpan = -1;
    mutable bool m_upsideDown = false;
};

bool isOverlayControl(const QObject *object) {
    return qobject_cast<const QAbstractButton *>(object) != nullptr || qobject_cast<const QSlider *>(object) != nullptr;
}

} // namespace

CustomVideoControls::CustomVideoControls(state::Container &container, PlaybackControl *player,
                                         CustomVideoControlsOptions options, QWidget *parent)
    : QWidget(parent), m_container(container), m_clock(container.read(state::clockProvider)), m_player(player),
      m_options(std::move(options)), m_fullScreen(m_options.fullScreen) {
    // The rate the player plays at, also one it kept across a reopen.
    if (m_player) m_speed = m_player->rate();
    // The pointer moving over the video shows the controls.
    setMouseTracking(true);
    // Only the layer paints: hidden, it leaves the video bare.
    setProperty(kSeeThroughOverVideo, true);
    buildOverlay();
    m_volumeSubscription = container.listen(
        playerVolumeProvider, [this](const PlayerVolume *, const PlayerVolume &volume) { applyVolume(volume); }, true);
    if (m_player) {
        connect(m_player, &PlaybackControl::rateChanged, this, [this](double rate) {
            m_speed = rate;
            m_chip->setSpeed(rate);
        });
        connect(m_player, &PlaybackControl::positionChanged, this, &CustomVideoControls::videoChanged);
        connect(m_player, &PlaybackControl::lengthChanged, this, &CustomVideoControls::videoChanged);
        connect(m_player, &PlaybackControl::playingChanged, this, &CustomVideoControls::videoChanged);
    }
    videoChanged();
    startHideTimer();
}

void CustomVideoControls::buildOverlay() {
    const AppColor &colors = AppTheme::colors();
    m_overlay = new ControlsDimLayer(this);
    // A timeline runs left to right in both languages, like the double tap.
    m_overlay->setLayoutDirection(Qt::LeftToRight);
    m_opacity = new QGraphicsOpacityEffect(m_overlay);
    m_opacity->setOpacity(1.0);
    m_overlay->setGraphicsEffect(m_opacity);
    m_overlay->setMouseTracking(true);
    m_fade = new QPropertyAnimation(m_opacity, "opacity", this);
    m_fade->setDuration(kFadeMs);
    // The effect draws the layer apart and then onto the video, at every
    // frame of it: only while fading in or out. Shown, the layer paints
    // straight onto the video; hidden, the effect at nought paints nothing.
    connect(m_fade, &QPropertyAnimation::finished, this, &CustomVideoControls::settleOpacity);
    settleOpacity();

    m_chip = new SettingsChip(m_overlay);
    m_chip->setObjectName(QStringLiteral("settingsChip"));
    m_chip->setQualityLabel(m_options.qualityLabel);
    m_chip->setSpeed(m_speed);
    connect(m_chip, &QAbstractButton::clicked, this, [this] { (void)openSettings(); });

    m_rewind = new OverlayIconButton(
        QStringLiteral("assets/icons/replay_10.svg"), 40, colors.white(),
        [](const AppLocalizations &texts) { return texts.a11yRewindLabel(); }, m_overlay);
    m_playPause = new OverlayIconButton(
        QStringLiteral("assets/icons/play.svg"), 40, colors.white(),
        [this](const AppLocalizations &texts) {
            return m_player && m_player->playing() ? texts.a11yPauseLabel() : texts.a11yPlayLabel();
        },
        m_overlay);
    m_playPause->setObjectName(QStringLiteral("playPauseButton"));
    m_forward = new OverlayIconButton(
        QStringLiteral("assets/icons/forward_10.svg"), 40, colors.white(),
        [](const AppLocalizations &texts) { return texts.a11yForwardLabel(); }, m_overlay);
    connect(m_rewind, &QAbstractButton::clicked, this, [this] { seekRelative(-kJump); });
    connect(m_playPause, &QAbstractButton::clicked, this, &CustomVideoControls::togglePlayPause);
    connect(m_forward, &QAbstractButton::clicked, this, [this] { seekRelative(kJump); });

    m_positionLabel = timeLabel(m_overlay);
    m_lengthLabel = timeLabel(m_overlay);
    m_slider = new SeekBar(Qt::Horizontal, m_overlay);
    m_slider->setObjectName(QStringLiteral("seekBar"));
    // Read as the position of the time labels beside it, not a number.
    Accessibility::setValueText(m_slider, QString());
    auto *style = new SeekBarStyle;
    style->setParent(m_slider);
    m_slider->setStyle(style);
    m_slider->setSingleStep(5000);
    m_slider->setPageStep(10000);
    // After every move of the handle, by the pointer or the keys.
    // After every move of the handle, by the pointer or the keys. A press
    // reports its move twice: one seek for it.
    connect(m_slider, &QAbstractSlider::actionTriggered, this, [this] {
        const int target = m_slider->sliderPosition();
        if (target != m_barTarget && m_player) (void)m_player->seek(milliseconds(target));
        m_barTarget = target;
        startHideTimer();
    });
    connect(m_slider, &QAbstractSlider::sliderReleased, this, [this] { m_barTarget = -1; });
    m_fullScreenButton = new OverlayIconButton(
        m_fullScreen ? QStringLiteral("assets/icons/full_screen_exit.svg") : QStringLiteral("assets/icons/zoom_rounded.svg"),
        24, colors.white(),
        [this](const AppLocalizations &texts) {
            return m_fullScreen ? texts.a11yExitFullScreenLabel() : texts.a11yFullScreenLabel();
        },
        m_overlay);
    m_fullScreenButton->setObjectName(QStringLiteral("fullScreenButton"));
    connect(m_fullScreenButton, &QAbstractButton::clicked, this, &CustomVideoControls::toggleFullscreen);

    m_volumeButton = new OverlayIconButton(
        QStringLiteral("assets/icons/volume_up.svg"), 24, colors.white(),
        [this](const AppLocalizations &texts) {
            return m_volume.muted ? texts.videoPlayerScreenUnmuteButtonLabel() : texts.videoPlayerScreenMuteButtonLabel();
        },
        m_overlay);
    m_volumeButton->setObjectName(QStringLiteral("volumeButton"));
    connect(m_volumeButton, &QAbstractButton::clicked, this, [this] {
        m_container.notifier(playerVolumeProvider).toggleMute();
        startHideTimer();
    });
    m_volumeSlider = new QSlider(Qt::Horizontal, m_overlay);
    m_volumeSlider->setObjectName(QStringLiteral("volumeSlider"));
    m_volumeSlider->setRange(0, 100);
    m_volumeSlider->setSingleStep(PlayerVolumeNotifier::kStep);
    m_volumeSlider->setPageStep(PlayerVolumeNotifier::kStep * 4);
    m_volumeSlider->setFixedWidth(72);
    auto *volumeStyle = new SeekBarStyle;
    volumeStyle->setParent(m_volumeSlider);
    m_volumeSlider->setStyle(volumeStyle);
    connect(m_volumeSlider, &QAbstractSlider::actionTriggered, this, [this] {
        m_container.notifier(playerVolumeProvider).setLevel(m_volumeSlider->sliderPosition());
        startHideTimer();
    });

    // Above the bar where the pointer is, over everything else.
    m_hoverTime = timeLabel(m_overlay);
    m_hoverTime->setObjectName(QStringLiteral("hoverTime"));
    m_hoverTime->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hoverTime->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 180); border-radius: 4px; padding: 2px 6px;"));
    m_hoverTime->hide();
    m_slider->setMouseTracking(true);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(12, 12, 12, 0);
    top->addStretch(1);
    top->addWidget(m_chip);

    auto *centre = new QHBoxLayout;
    centre->setSpacing(32);
    centre->addStretch(1);
    centre->addWidget(m_rewind);
    centre->addWidget(m_playPause);
    centre->addWidget(m_forward);
    centre->addStretch(1);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(16, 0, 16, 16);
    bottom->setSpacing(8);
    bottom->addWidget(m_positionLabel);
    bottom->addWidget(m_slider, 1);
    bottom->addWidget(m_lengthLabel);
    bottom->addWidget(m_volumeButton);
    bottom->addWidget(m_volumeSlider);
    bottom->addWidget(m_fullScreenButton);

    auto *column = new QVBoxLayout(m_overlay);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(top);
    column->addStretch(1);
    column->addLayout(centre);
    column->addStretch(1);
    column->addLayout(bottom);

    // Pointer rests, focus and keys on each control. The keyboard reaches
    // the controls by Tab; a click leaves the focus where it was, so Space
    // and the other player keys keep their meaning after a click on one.
    for (QWidget *control : m_overlay->findChildren<QWidget *>())
        if (isOverlayControl(control)) {
            control->setFocusPolicy(Qt::TabFocus);
            control->installEventFilter(this);
        }
    updateTimeWidth(std::chrono::milliseconds(0));
    retranslate();
}

QString CustomVideoControls::formatDuration(milliseconds duration) {
    const qint64 seconds = std::max<qint64>(0, duration.count() / 1000);
    const qint64 hours = seconds / 3600;
    const QString minutesAndSeconds = QStringLiteral("%1:%2")
                                          .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
                                          .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return hours > 0 ? QString::number(hours) + QLatin1Char(':') + minutesAndSeconds : minutesAndSeconds;
}

void CustomVideoControls::videoChanged() {
    const milliseconds position = m_player ? m_player->position() : milliseconds(0);
    const milliseconds length = m_player ? m_player->length() : milliseconds(0);
    const bool playing = m_player && m_player->playing();
    // The position comes with every frame: what follows from the texts and
    // the state is done again only when they change.
    const QString positionText = formatDuration(position);
    const QString lengthText = formatDuration(length);
    const bool timesChanged = positionText != m_positionLabel->text() || lengthText != m_lengthLabel->text();
    if (lengthText != m_lengthLabel->text()) updateTimeWidth(length);
    m_positionLabel->setText(positionText);
    m_lengthLabel->setText(lengthText);
    m_slider->setMaximum(length.count() > 0 ? int(std::min<qint64>(length.count(), INT_MAX)) : 1);
    // The handle follows the pointer while it is held, not the player.
    if (!m_slider->isSliderDown()) {
        m_slider->setValue(int(std::min<qint64>(position.count(), INT_MAX)));
        m_barTarget = -1;
    }
    if (playing != m_playingShown) {
        m_playingShown = playing;
        m_playPause->setIconPath(playing ? QStringLiteral("assets/icons/pause.svg")
                                         : QStringLiteral("assets/icons/play.svg"));
        m_playPause->refreshToolTip();
    }
    if (timesChanged) retranslateTimes();
}

void CustomVideoControls::retranslateTimes() {
    Accessibility::setValueText(m_slider, AppLocalizations::of(locale()).a11ySeekSliderValue(
                                              m_positionLabel->text(), m_lengthLabel->text()));
}

void CustomVideoControls::updateTimeWidth(milliseconds length) {
    // Every digit as wide as the widest one, in the length's own form.
    const QString form = formatDuration(length);
    const QFontMetrics metrics(m_positionLabel->font());
    int widest = 0;
    for (QChar digit = u'0'; digit <= u'9'; digit = QChar(digit.unicode() + 1)) {
        QString text = form;
        for (QChar &c : text)
            if (c.isDigit()) c = digit;
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    const int width = widest + 2;
    if (m_positionLabel->minimumWidth() == width && m_positionLabel->maximumWidth() == width) return;
    m_positionLabel->setFixedWidth(width);
    m_lengthLabel->setFixedWidth(width);
}

void CustomVideoControls::applyVolume(const PlayerVolume &volume) {
    m_volume = volume;
    if (m_player) {
        m_player->setVolume(volume.level);
        m_player->setMuted(volume.muted);
    }
    if (!m_volumeSlider->isSliderDown()) {
        const QSignalBlocker quiet(m_volumeSlider);
        m_volumeSlider->setValue(volume.muted ? 0 : volume.level);
    }
    m_volumeButton->setIconPath(volume.muted || volume.level == 0 ? QStringLiteral("assets/icons/volume_off.svg")
                                                                 : QStringLiteral("assets/icons/volume_up.svg"));
    retranslate();
}

void CustomVideoControls::retranslate() {
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_volumeButton->refreshToolTip();
    m_volumeSlider->setAccessibleName(texts.videoPlayerScreenVolumeSliderLabel());
    m_slider->setAccessibleName(texts.a11ySeekSliderLabel());
    retranslateTimes();
}

void CustomVideoControls::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) retranslate();
}

void CustomVideoControls::showHoverTime(int x) {
    const int value =
        std::clamp(static_cast<SeekBar *>(m_slider)->valueAt(x), m_slider->minimum(), m_slider->maximum());
    m_hoverTime->setText(formatDuration(milliseconds(m_player && m_player->length().count() > 0 ? value : 0)));
    m_hoverTime->adjustSize();
    const QPoint at = m_slider->mapTo(m_overlay, QPoint(x, 0));
    const int left = std::clamp(at.x() - m_hoverTime->width() / 2, 0, std::max(0, m_overlay->width() - m_hoverTime->width()));
    m_hoverTime->move(left, std::max(0, at.y() - m_hoverTime->height() - 4));
    m_hoverTime->show();
    m_hoverTime->raise();
}

bool CustomVideoControls::eventFilter(QObject *watched, QEvent *event) {
    auto *control = qobject_cast<QWidget *>(watched);
    if (control == nullptr || !m_overlay->isAncestorOf(control)) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        m_hovered = control;
        reveal();
        break;
    case QEvent::Leave:
        if (m_hovered == control) m_hovered.clear();
        if (control == m_slider) m_hoverTime->hide();
        startHideTimer();
        break;
    case QEvent::MouseMove:
        if (control == m_slider) showHoverTime(static_cast<QMouseEvent *>(event)->position().toPoint().x());
        break;
    case QEvent::FocusIn:
    case QEvent::KeyPress:
        // No control works unseen: the keyboard reaching one shows them all.
        reveal();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CustomVideoControls::startHideTimer() {
    m_hideTimer = m_clock->start(kHideDelay, false, [this] {
        // The pointer resting on a control keeps them.
        if (m_hovered) {
            startHideTimer();
            return;
        }
        if (m_player && m_player->playing()) setShown(false);
    });
}

void CustomVideoControls::setShown(bool shown) {
    if (shown == m_shown) return;
    m_shown = shown;
    // Hidden controls take no clicks: a tap anywhere shows them again.
    m_overlay->setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    m_fade->stop();
    m_overlay->setUpdatesEnabled(true);
    m_opacity->setEnabled(true);
    m_fade->setStartValue(m_opacity->opacity());
    m_fade->setEndValue(shown ? 1.0 : 0.0);
    m_fade->start();
}

void CustomVideoControls::settleOpacity() {
    m_opacity->setEnabled(m_opacity->opacity() < 1.0);
    // Faded out, the bar and the times moving with the video would repaint
    // the video under them for nothing at every frame.
    m_overlay->setUpdatesEnabled(m_opacity->opacity() > 0.0);
}

void CustomVideoControls::toggleControls() {
    setShown(!m_shown);
    if (m_shown) startHideTimer();
}

void CustomVideoControls::togglePlayPause() {
    if (!m_player) return;
    if (m_player->playing()) {
        m_player->pause();
        setShown(true);
        m_hideTimer.cancel();
    } else {
        m_player->play();
        startHideTimer();
    }
}

void CustomVideoControls::seekRelative(milliseconds offset) {
    if (!m_player) return;
    const milliseconds length = m_player->length();
    const milliseconds target = std::clamp(m_player->position() + offset, milliseconds(0), length);
    (void)m_player->seek(target);
    startHideTimer();
}

bool CustomVideoControls::handleKey(int key) {
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_K:
        togglePlayPause();
        break;
    case Qt::Key_Left:
        seekRelative(-kJump);
        break;
    case Qt::Key_Right:
        seekRelative(kJump);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        m_container.notifier(playerVolumeProvider).step(key == Qt::Key_Up ? 1 : -1);
        startHideTimer();
        break;
    case Qt::Key_M:
        m_container.notifier(playerVolumeProvider).toggleMute();
        startHideTimer();
        break;
    case Qt::Key_F:
        toggleFullscreen();
        break;
    case Qt::Key_Escape:
        if (!m_fullScreen) {
            reveal();
            return false;
        }
        toggleFullscreen();
        break;
    default:
        reveal();
        return false;
    }
    // Pausing keeps them up without a count; the rest counted afresh.
    setShown(true);
    return true;
}

void CustomVideoControls::reveal() {
    setShown(true);
    startHideTimer();
}

void CustomVideoControls::setFullScreen(bool fullScreen) {
    m_fullScreen = fullScreen;
    m_fullScreenButton->setIconPath(m_fullScreen ? QStringLiteral("assets/icons/full_screen_exit.svg")
                                                 : QStringLiteral("assets/icons/zoom_rounded.svg"));
    m_fullScreenButton->refreshToolTip();
}

void CustomVideoControls::toggleFullscreen() {
    setFullScreen(!m_fullScreen);
    // Orientation and system UI requests mean nothing on the desktop.
    if (m_options.onFullscreenChanged) m_options.onFullscreenChanged(m_fullScreen);
    startHideTimer();
}

QCoro::Task<void> CustomVideoControls::openSettings() {
    m_hideTimer.cancel();
    Navigator *navigator = Navigator::of(this);
    if (navigator == nullptr) co_return;
    const QPointer<CustomVideoControls> self(this);
    auto *sheet = new SettingsSheet(AppTheme::colors(), m_options.qualities, m_options.qualityLabel,
                                    m_options.onQualityChanged, m_speed, kPlaybackSpeeds, [self](double rate) {
                                        if (self) (void)self->setPlaybackSpeed(rate);
                                    });
    OverlayOptions options;
    options.placement = OverlayOptions::Placement::Bottom;
    co_await navigator->pushOverlay(sheet, options);
    if (self) self->startHideTimer();
}

QCoro::Task<void> CustomVideoControls::setPlaybackSpeed(double rate) {
    if (!m_player) co_return;
    const QPointer<CustomVideoControls> self(this);
    QCoro::Task<bool> change = m_player->setRate(rate);
    const bool taken = co_await change;
    // A rate the player refused is not shown as set.
    if (!self || !taken) co_return;
    self->m_speed = rate;
    self->m_chip->setSpeed(rate);
}

void CustomVideoControls::resizeEvent(QResizeEvent *event) {
    m_overlay->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void CustomVideoControls::mousePressEvent(QMouseEvent *event) {
    // Taken, so that the release comes here too.
    event->accept();
}

void CustomVideoControls::mouseDoubleClickEvent(QMouseEvent *event) {
    // Taps are counted on release; the second press needs nothing more.
    event->accept();
}

void CustomVideoControls::mouseMoveEvent(QMouseEvent *event) {
    event->accept();
    reveal();
}

void CustomVideoControls::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tapped();
}

void CustomVideoControls::tapped() {
    if (m_tapTimer.active()) {
        m_tapTimer.cancel();
        // A double click is full screen on a desktop; the jumps are keys.
        toggleFullscreen();
        return;
    }
    const milliseconds interval(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    if (!m_shown) {
        // Hidden: shown at once; a second click in time still goes full screen.
        reveal();
        m_tapTimer = m_clock->start(interval, false, [] {});
        return;
    }
    // Shown: hidden only once no second click came in time.
    m_tapTimer = m_clock->start(interval, false, [this] { toggleControls(); });
}
