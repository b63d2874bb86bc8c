/*
 * Plays a lesson video full page on black. A PlaybackSession owns the player, and the screen
 * stacks the session's video box, a loading layer with a spinner or an error view, and a round
 * back button. Each session state change runs showState, which swaps the spinner and the error
 * view, hides the loading layer once ready and keeps the back button on top. The session is opened
 * at construction with the starting quality. The error view's retry reopens the session, and its
 * delete path may pop the page. The back button is placed by hand from the page's size and reading
 * direction.
 */
#include "features/courses/presentation/player/course_video_player_screen.h"

#include <utility>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPalette>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/modules/media_module.h"
#include "core/design_system/app_theme.h"
#include "core/player/video_error_view.h"
#include "core/player/video_player.h"
#include "core/widgets/aspect_ratio_box.h"
#include "core/routes/app_router.h"
#include "core/routes/navigator.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/spinners.h"
#include "core/widgets/accessibility.h"
#include "features/courses/presentation/widgets/listed_download.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

// The inset is the gap in pixels from the page's top and leading edge. kBackSize is the button's
// square side, and half of it is the corner radius, which makes the button round.
constexpr int kBackInset = 16;
constexpr int kBackSize = 40;

void paintBlack(QWidget *widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::black);
    widget->setPalette(palette);
    // Without auto fill, the palette's window colour would not be painted behind the widget.
    widget->setAutoFillBackground(true);
}

// The quality the page starts with: the first one, except when there is
// none or it is the automatic one.
std::optional<QString> startQuality(const std::optional<CourseVideoPlayerScreen::Qualities> &qualities) {
    // No list, an empty list or "auto" first gives nullopt, which leaves the choice to the
    // session. For example, when the first entry is "720p", playback starts at 720p.
    if (!qualities || qualities->isEmpty() || qualities->constFirst().first == QLatin1String("auto"))
        return std::nullopt;
    return qualities->constFirst().first;
}

} // namespace

CourseVideoPlayerScreen::CourseVideoPlayerScreen(state::Container &container, const QString &url,
                                                 const std::optional<Qualities> &qualities, QWidget *parent)
    : ScreenFrame(parent), m_container(container), m_url(url), m_qualities(qualities) {
    setObjectName(QStringLiteral("courseVideoPlayerScreen"));
    // A black page without a title line.
    Accessibility::setName(this, [](const AppLocalizations &texts) { return texts.a11yVideoPlayerLabel(); });
    Navigator::markFocusedWhole(this);
    // The session is created before the layers because the first layer is its video box.
    m_session = std::make_unique<PlaybackSession>(container, this);
    // This is connected before initController opens the session, so no state change is missed.
    connect(m_session.get(), &PlaybackSession::stateChanged, this, [this] { showState(); });

    auto *body = new QWidget;
    paintBlack(body);
    auto *layers = new QGridLayout(body);
    layers->setContentsMargins(0, 0, 0, 0);
    // The video and the loading layer share cell 0,0, and the widget added later lies above.
    // showState raises the loading layer again when needed.
    layers->addWidget(m_session->video().box(), 0, 0);

    m_loading = new QWidget;
    m_loading->setObjectName(QStringLiteral("videoLoading"));
    paintBlack(m_loading);
    auto *loadingLayout = new QGridLayout(m_loading);
    m_spinner = new RingSpinner(36, AppTheme::primary(), 4, 1000);
    loadingLayout->addWidget(m_spinner, 0, 0, Qt::AlignCenter);
    m_error = new VideoErrorView;
    // The spinner and the error view share one cell, and showState shows one or the other.
    loadingLayout->addWidget(m_error, 0, 0);
    m_error->hide();
    layers->addWidget(m_loading, 0, 0);

    auto *back = new QToolButton(body);
    back->setObjectName(QStringLiteral("videoBackButton"));
    Accessibility::setToolTip(back, [](const AppLocalizations &texts) { return texts.a11yBackButtonLabel(); });
    back->setFixedSize(kBackSize, kBackSize);
    back->setCursor(Qt::PointingHandCursor);
    back->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: %1px;"
                                       " background: rgba(0, 0, 0, 140); }")
                            .arg(kBackSize / 2));
    // The arrow is mirrored so it points back in right-to-left layouts. It takes no mouse events,
    // so the whole button receives the clicks.
    AppIcon *arrow = AppIcon::asset(QStringLiteral("assets/icons/back_outline.svg"), 24, QColor(Qt::white), 24, 24, back);
    arrow->setMirroredInRightToLeft(true);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *backLayout = new QHBoxLayout(back);
    backLayout->setContentsMargins(0, 0, 0, 0);
    backLayout->addWidget(arrow, 0, Qt::AlignCenter);
    // The container is captured by reference and must outlive the button.
    connect(back, &QToolButton::clicked, this, [&container] { container.read(appRouterProvider)->pop(); });
    Navigator::markBackControl(back);
    // It stands over the video: the frames carry it, so it is not painted
    // again with each of them.
    back->setProperty(kComposedOverVideo, true);
    m_back = back;

    setBody(body, ScreenMargins{.side = 0, .top = 0, .bottom = 0}, Scrolling::None);
    // Placed from the page's own size, once its layout has given it one.
    body->installEventFilter(this);
    // This first placement uses the current size; the event filter corrects it once the layout
    // sets the real size.
    placeBackButton();

    // A stored lesson is named by its title; a web address leaves the
    // name to the page it was opened from (the course).
    if (const std::optional<ListedDownload> listed = listedDownloadAt(m_container, m_url))
        setWindowTitle(listed->title);
    (void)initController(m_url);
}

CourseVideoPlayerScreen::~CourseVideoPlayerScreen() {
    // The session is reset in the body, before any other member or the base class is torn down.
    m_session.reset();
}

QCoro::Task<void> CourseVideoPlayerScreen::initController(QString source,
                                                          std::optional<std::chrono::milliseconds> seekTo) {
    // startQuality picks the first listed quality unless it is "auto", and seekTo is passed
    // through unchanged.
    QCoro::Task<LessonSourceOutcome> opening =
        m_session->open(std::move(source), m_qualities, startQuality(m_qualities), seekTo);
    co_await std::move(opening);
}

void CourseVideoPlayerScreen::showState() {
    if (const std::optional<LessonSourceOutcome> failure = m_session->failure()) {
        showFailure(*failure);
    } else {
        m_error->hide();
        m_spinner->show();
    }
    // The loading layer covers the video until it is ready, and raising it keeps it above the
    // video box in the shared cell. The back button is raised last so it stays above either layer.
    m_loading->setVisible(!m_session->ready());
    if (!m_session->ready()) m_loading->raise();
    m_back->raise();
}

void CourseVideoPlayerScreen::showFailure(LessonSourceOutcome outcome) {
    // The retry and delete callbacks may run after the screen is gone. They therefore hold a
    // QPointer and a plain container pointer instead of this.
    const QPointer<CourseVideoPlayerScreen> self(this);
    state::Container *container = &m_container;
    // Once deleted nothing is left to play here: back to where the learner
    // came from, where the lesson is no longer listed.
    auto leave = [self, container](bool deleted) {
        if (self && deleted) container->read(appRouterProvider)->pop();
    };
    m_error->showFailure(
        outcome, [self] { if (self) (void)self->m_session->reopen(); },
        unreadableDownloadDeleter(m_container, outcome, m_session->source(), std::move(leave)));
    m_spinner->hide();
    m_error->show();
}

QCoro::Task<void> CourseVideoPlayerScreen::onQualityChanged(QString label, QString url) {
    // The label and address are forwarded to the session unchanged.
    return m_session->switchQuality(std::move(label), std::move(url));
}

void CourseVideoPlayerScreen::placeBackButton() {
    // At the start of the reading direction: top right in Arabic.
    const QWidget *page = m_back->parentWidget();
    // For example, a page 1280 px wide in right-to-left puts the button at x = 1280 - 16 - 40 =
    // 1224. Left to right it sits at x = 16.
    const int x = page->layoutDirection() == Qt::RightToLeft ? page->width() - kBackInset - kBackSize : kBackInset;
    m_back->move(x, kBackInset);
    // The button is raised again so that siblings stacked later do not cover it.
    m_back->raise();
}

bool CourseVideoPlayerScreen::eventFilter(QObject *watched, QEvent *event) {
    // Only resize and direction changes of the page move the button. Every event is still passed
    // on to ScreenFrame's filter.
    if (watched == m_back->parentWidget() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange))
        placeBackButton();
    return ScreenFrame::eventFilter(watched, event);
}
