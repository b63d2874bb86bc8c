/*
 * Overlays a child widget with a pre-rendered, faint text mark and moves it to random places. A
 * repeating clock timer calls tick, which picks a new random spot and starts a 16 ms glide timer.
 * stepGlide eases the mark from its start point to the target along a cubic curve until
 * glideDuration has passed. The first non-empty resize places the mark at once, with no glide.
 * Positions are the text's top-left; moveMark shifts the mark widget out by its shadow margin so
 * the text itself lands there.
 */
#include "core/widgets/floating_watermark.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QResizeEvent>

#include "core/design_system/app_theme.h"
#include "core/widgets/text_line.h"
#include "core/widgets/box_blur.h"
#include "state/clock_provider.h"

namespace {

// The shadow's blur and offset are in device-independent pixels, and the opacity applies to the
// whole mark as painted.
constexpr qreal shadowBlur = 3;
constexpr QPointF shadowOffset(1, 1);
constexpr qreal markOpacity = 0.25;

// The line itself: white text over a soft black shadow, drawn once per text.
class WatermarkMark final : public QWidget {
public:
    explicit WatermarkMark(QWidget *parent) : QWidget(parent) {
        // The mark takes no mouse input and no focus, so the child beneath keeps all input.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    // Room around the text for its shadow; the text starts this far in.
    static int textMargin() { return int(std::ceil(shadowBlur * 2 + 1)); }

    void setText(const QString &text) {
        TextStyle style = AppTextStyle::workSans14pxRegular();
        // The base style at weight 600, with any underline removed.
        style.weight = 600;
        m_font = style.font();
        m_font.setUnderline(false);
        const QFontMetricsF metrics(m_font);
        const int margin = textMargin();
        // The line the text's fonts take: an Arabic name reaches lower.
        m_line = measureTextLine(m_font, text);
        // The mark is exactly the text's advance and line height plus the margin on every side,
        // which leaves room for the blurred shadow. With a blur of 3 that margin is ceil(3 * 2 +
        // 1) = 7 px.
        const QSize size(int(std::ceil(metrics.horizontalAdvance(text))) + 2 * margin, m_line.pixelHeight() + 2 * margin);
        // The text is rendered once per setText; painting only draws the stored image.
        m_image = render(text, size, margin);
        resize(size);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setOpacity(markOpacity);
        painter.drawImage(QPointF(0, 0), m_image);
    }

private:
    QImage render(const QString &text, const QSize &size, int margin) const {
        const qreal ratio = devicePixelRatioF();
        // The image is sized in device pixels, and the painter is scaled by the ratio so drawing
        // stays in logical units.
        const QSize pixels(int(size.width() * ratio), int(size.height() * ratio));
        auto drawText = [&](QImage &image, const QColor &color, QPointF offset) {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.scale(ratio, ratio);
            painter.setFont(m_font);
            painter.setPen(color);
            // The baseline sits one ascent below the top margin.
            painter.drawText(QPointF(margin, margin + m_line.ascent) + offset, text);
        };
        // The shadow first, blurred, then the text over it.
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        drawText(image, Qt::black, shadowOffset);
        // The blur radius is in device pixels: half the shadow blur scaled by the ratio, and at
        // least 1. At ratio 2 it is round(3) = 3.
        boxBlur(image, std::max(1, int(std::round(shadowBlur * ratio / 2))));
        drawText(image, Qt::white, QPointF(0, 0));
        // Marking the image with the ratio makes drawImage place it at its logical size.
        image.setDevicePixelRatio(ratio);
        return image;
    }

    QFont m_font;
    TextLineBox m_line;
    QImage m_image;
};

} // namespace

FloatingWatermark::FloatingWatermark(state::Container &container, const QString &text, QWidget *child,
                                     std::chrono::milliseconds interval, QWidget *parent)
    : QWidget(parent), m_clock(container.read(state::clockProvider)), m_child(child), m_mark(new WatermarkMark(this)),
      m_random(std::random_device{}()), m_curve(QEasingCurve::BezierSpline) {
    // The ease-in-out cubic: fast in the middle, gentle at both ends.
    m_curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    // The child is reparented so it sits inside the watermark and is resized with it.
    if (m_child) m_child->setParent(this);
    setText(text);
    // The mark is raised so it is drawn above the child.
    m_mark->raise();
    // The handle is a member: the timer dies with the widget.
    m_tickTimer = m_clock->start(interval, true, [this] { tick(); });
}

void FloatingWatermark::setText(const QString &text) {
    m_text = text;
    static_cast<WatermarkMark *>(m_mark)->setText(text);
}

QSize FloatingWatermark::sizeHint() const {
    return m_child ? m_child->sizeHint() : QSize(320, 180);
}

void FloatingWatermark::resizeEvent(QResizeEvent *event) {
    // The child fills the whole widget, and the mark is raised again so it stays on top.
    if (m_child) m_child->setGeometry(rect());
    m_mark->raise();
    // A new size alone never moves the line; only the first one places it.
    if (!m_placed && !event->size().isEmpty()) choosePosition(false);
    QWidget::resizeEvent(event);
}

void FloatingWatermark::tick() {
    // Clearing the flag first means a tick on an empty widget leaves the mark unplaced, so the
    // next non-empty resize places it.
    m_placed = false;
    if (!size().isEmpty()) choosePosition(true);
}

void FloatingWatermark::choosePosition(bool glide) {
    // Room is the widget size minus the estimated text box, never below zero. A 10-character text
    // in a 300 by 200 widget may start anywhere from x 0 to 220 and y 0 to 170.
    const qreal horizontalRoom = std::max<qreal>(0, width() - characterWidth * m_text.size());
    const qreal verticalRoom = std::max<qreal>(0, height() - lineHeight);
    const qreal left = m_unit(m_random) * horizontalRoom;
    const qreal top = m_unit(m_random) * verticalRoom;
    m_target = QPointF(left, top);
    m_placed = true;
    if (!glide) {
        // Any glide under way is stopped so it cannot pull the mark away after the jump.
        m_glideTimer.cancel();
        moveMark(m_target);
        return;
    }
    // The glide starts from where the mark stands now, even part way through an earlier glide.
    m_glideFrom = m_current;
    m_glideStart = m_clock->now();
    m_glideTimer = m_clock->start(std::chrono::milliseconds(16), true, [this] { stepGlide(); });
}

void FloatingWatermark::stepGlide() {
    const qreal elapsed = qreal(m_glideStart.msecsTo(m_clock->now()));
    // Example: 500 ms into the 2000 ms glide, t is 0.25. The eased value there is below 0.25, so
    // the mark has covered less than a quarter of the way.
    const qreal t = std::clamp(elapsed / qreal(glideDuration.count()), 0.0, 1.0);
    if (t >= 1.0) {
        // Exactly where it was headed: from + (to - from) * 1 can miss by a rounding.
        moveMark(m_target);
        m_glideTimer.cancel();
        return;
    }
    moveMark(m_glideFrom + (m_target - m_glideFrom) * m_curve.valueForProgress(t));
}

void FloatingWatermark::moveMark(const QPointF &topLeft) {
    m_current = topLeft;
    const int margin = WatermarkMark::textMargin();
    // The position is rounded to whole pixels and pulled back by the margin, so the text, not the
    // image edge, sits at it.
    m_mark->move(int(std::round(topLeft.x())) - margin, int(std::round(topLeft.y())) - margin);
}
