/*
 * Lays pages out in a row around a fractional position, which moves by drag, by timed turns and by
 * auto-play. setPosition is the one place the position changes, and it lays out every page again.
 * Turns run on the injected clock: animateToPage records start, from and to, then nextFrame and
 * step schedule each other until the eased progress reaches 1. A press cancels both timers, and
 * its release settles on a page and restarts auto-play. The height follows the top-level window,
 * whose resizes reach eventFilter.
 */
#include "core/widgets/banner_carousel.h"

#include <algorithm>
#include <cmath>

#include <QEnterEvent>
#include <QFocusEvent>
#include <QEvent>

#include "core/routes/navigator.h"
#include "core/widgets/app_image.h"
#include "core/widgets/drag_gesture.h"

namespace {

// Thirty frames a second: each frame draws the whole row again, and the
// home idles with the row turning a quarter of the time.
constexpr std::chrono::milliseconds kCarouselFrame{33};
// How long a released drag takes to settle on its page.
constexpr std::chrono::milliseconds kCarouselSettle{300};
// The share of a page a drag must cover to turn it.
constexpr qreal kCarouselTurnShare = 0.2;

// A cubic Bézier easing from (0,0) to (1,1) with control points c1 and c2.
QEasingCurve carouselCurve(QPointF c1, QPointF c2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(c1, c2, QPointF(1, 1));
    return curve;
}

} // namespace

BannerCarousel::BannerCarousel(std::shared_ptr<state::Clock> clock, QList<QWidget *> pages, Settings settings,
                               QWidget *parent)
    : QWidget(parent), m_clock(std::move(clock)), m_pages(std::move(pages)), m_settings(settings),
      // Fast out, slow in; and ease out.
      m_moveCurve(carouselCurve(QPointF(0.4, 0.0), QPointF(0.2, 1.0))), m_scaleCurve(carouselCurve(QPointF(0.0, 0.0), QPointF(0.58, 1.0)))
{
    setObjectName(QStringLiteral("bannerCarousel"));
    setFixedHeight(m_settings.height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (QWidget *page : m_pages) {
        page->setParent(this);
        // The keyboard's focus on a banner holds the row.
        page->installEventFilter(this);
    }

    m_gesture = new DragGesture(this);
    // Remembers where the row stood, so the drag is measured from there.
    m_gesture->onPress = [this] {
        m_autoPlay.cancel();
        stopAnimation();
        m_dragStart = m_position;
    };
    m_gesture->onDrag = [this](QPointF moved) {
        const qreal width = pageWidth();
        if (width <= 0 || m_pages.isEmpty())
            return;
        // Dragging left moves forward in left-to-right layouts; right-to-left flips the sign. On a
        // 360-wide row a page is 324 wide, so dragging 162 px left adds half a page. The clamp
        // holds the row between the first and the last page.
        const qreal pages = (isRightToLeft() ? moved.x() : -moved.x()) / width;
        setPosition(std::clamp(m_dragStart + pages, 0.0, qreal(m_pages.size() - 1)));
    };
    m_gesture->onRelease = [this](bool) { settle(); };
}

int BannerCarousel::currentPage() const
{
    // Halves round away from zero: 1.5 gives 2, and 1.49 gives 1.
    return int(std::lround(m_position));
}

qreal BannerCarousel::scaleAt(qreal distance) const
{
    if (!m_settings.enlargeCenterPage)
        return 1;
    // Shrinks by a tenth per page of distance, reaching 0 at ten pages, before the scale curve
    // eases it.
    const qreal value = std::clamp(1 - 0.1 * std::abs(distance), 0.0, 1.0);
    return m_scaleCurve.valueForProgress(value);
}

QSize BannerCarousel::sizeHint() const
{
    return QSize(360, height());
}

int BannerCarousel::heightIn(int windowHeight) const
{
    // With minHeight above height, height is also the floor, so the clamp's bounds never cross. A
    // 600-high window gives 180; a 400-high one gives 120, raised to 150.
    const int least = std::min(m_settings.minHeight, m_settings.height);
    return std::clamp(qRound(windowHeight * m_settings.windowShare), least, m_settings.height);
}

void BannerCarousel::fitHeight()
{
    // On its own it is as tall as it may be.
    const int wanted = m_window ? heightIn(m_window->height()) : m_settings.height;
    if (wanted != height())
        setFixedHeight(wanted);
}

bool BannerCarousel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        fitHeight();
    // Any focus-out clears the hold, and only a focus-in by Tab, Backtab or a shortcut sets it.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // The keyboard's, not the one a window or a page opening gives its
        // first control, nor a click's.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const bool byKeys = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                            reason == Qt::ShortcutFocusReason;
        if (event->type() == QEvent::FocusOut)
            m_keyboardFocused = false;
        else if (byKeys)
            m_keyboardFocused = true;
    }
    return QWidget::eventFilter(watched, event);
}

void BannerCarousel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Auto-play starts on the first show only.
    if (!m_started) {
        m_started = true;
        startAutoPlay();
    }
    // When the carousel is itself a window it watches nothing and keeps its full height. Showing
    // it in another window moves the filter over.
    QWidget *shownIn = window() != this ? window() : nullptr;
    if (shownIn != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = shownIn;
        if (m_window)
            m_window->installEventFilter(this);
    }
    fitHeight();
    layoutPages();
}

void BannerCarousel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPages();
}

void BannerCarousel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        layoutPages();
}

void BannerCarousel::startAutoPlay()
{
    m_autoPlay = m_clock->start(m_settings.interval, true, [this] { tick(); });
}

void BannerCarousel::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
}

void BannerCarousel::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
}

bool BannerCarousel::held() const
{
    return m_hovered || m_keyboardFocused;
}

void BannerCarousel::tick()
{
    // A skipped tick leaves the timer running, so play resumes on a later tick.
    if (m_pages.isEmpty() || !onTop() || held())
        return;
    // After the last page the row goes back to 0: with 3 pages the order is 0, 1, 2, 0, and the
    // way back passes page 1.
    int next = currentPage() + 1;
    if (next >= m_pages.size())
        next = 0;
    animateToPage(next, m_settings.animation);
}

bool BannerCarousel::onTop() const
{
    const Navigator *navigator = Navigator::of(this);
    if (navigator == nullptr)
        return true;
    const QWidget *top = navigator->currentPage();
    return top != nullptr && (top == this || top->isAncestorOf(this));
}

void BannerCarousel::animateToPage(int page, std::chrono::milliseconds duration)
{
    if (m_pages.isEmpty())
        return;
    // A duration of zero or less, or a turn to where the row already stands, jumps there without
    // frames.
    page = std::clamp(page, 0, int(m_pages.size()) - 1);
    m_from = m_position;
    m_to = page;
    m_animationStart = m_clock->now();
    m_animationLength = duration;
    if (duration.count() <= 0 || m_from == m_to) {
        stopAnimation();
        setPosition(m_to);
        return;
    }
    setPagesMoving(true);
    nextFrame();
}

void BannerCarousel::nextFrame()
{
    // The last frame lands on the end of the turn.
    const qint64 left = m_animationLength.count() - m_animationStart.msecsTo(m_clock->now());
    // One frame, but no longer than what is left and at least 1 ms: with 20 ms left it waits 20;
    // when the turn is overdue it waits 1.
    const auto wait = std::chrono::milliseconds(std::clamp<qint64>(left, 1, kCarouselFrame.count()));
    m_frames = m_clock->start(wait, false, [this] { step(); });
}

void BannerCarousel::step()
{
    const qint64 elapsed = m_animationStart.msecsTo(m_clock->now());
    // For a turn from 1 to 2 over 800 ms, at 400 ms t is 0.5 and the position is 1 plus the
    // curve's value at 0.5.
    const qreal t = std::clamp(qreal(elapsed) / qreal(m_animationLength.count()), 0.0, 1.0);
    setPosition(m_from + (m_to - m_from) * m_moveCurve.valueForProgress(t));
    // Snaps exactly to the target so the curve's rounding never leaves the row between pages.
    if (t >= 1) {
        setPosition(m_to);
        stopAnimation();
        return;
    }
    nextFrame();
}

void BannerCarousel::stopAnimation()
{
    m_frames.cancel();
    setPagesMoving(false);
}

void BannerCarousel::setPagesMoving(bool moving)
{
    // Their pictures change size every frame of a turn: drawn fast meanwhile,
    // smooth again at rest.
    for (QWidget *page : m_pages) {
        // The page itself and every AppImage inside it.
        if (auto *picture = qobject_cast<AppImage *>(page))
            picture->setMoving(moving);
        for (AppImage *picture : page->findChildren<AppImage *>())
            picture->setMoving(moving);
    }
}

void BannerCarousel::settle()
{
    // A press stops a turn where it is: even a click without a drag settles
    // the row on a page again.
    if (!m_pages.isEmpty()) {
        // moved is in pages. More than a fifth forward turns up, more than a fifth back turns
        // down, and anything else returns to the nearest page. From 2, a release at 2.3 goes to 3,
        // at 2.15 back to 2, and at 1.7 to 1.
        const qreal moved = m_position - m_dragStart;
        int target = currentPage();
        if (moved > kCarouselTurnShare)
            target = int(std::ceil(m_position));
        else if (moved < -kCarouselTurnShare)
            target = int(std::floor(m_position));
        animateToPage(target, kCarouselSettle);
    }
    startAutoPlay();
}

void BannerCarousel::setPosition(qreal position)
{
    if (m_position == position)
        return;
    m_position = position;
    layoutPages();
}

qreal BannerCarousel::pageWidth() const
{
    return width() * m_settings.viewportFraction;
}

void BannerCarousel::layoutPages()
{
    const qreal page = pageWidth();
    const qreal middle = width() / 2.0;
    for (int i = 0; i < m_pages.size(); ++i) {
        // Each centre sits distance pages from the middle, mirrored in right-to-left: on a
        // 400-wide row at position 0, page 1 centres at 200 + 360 = 560, so only its left side can
        // reach into view.
        const qreal distance = i - m_position;
        const qreal scale = scaleAt(distance);
        const qreal offset = distance * page;
        const qreal centre = isRightToLeft() ? middle - offset : middle + offset;
        const qreal w = page * scale;
        const qreal h = height() * scale;
        const QRect box(qRound(centre - w / 2), qRound((height() - h) / 2), qRound(w), qRound(h));
        m_pages[i]->setGeometry(box);
        // Far off pages are left out of painting and of the pointer.
        m_pages[i]->setVisible(box.right() >= 0 && box.left() <= width());
    }
}
