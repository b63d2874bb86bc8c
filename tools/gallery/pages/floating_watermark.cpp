// The watermark over a video frame, as the course players show it.

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/widgets/floating_watermark.h"
#include "gallery.h"

namespace {

// A still of a lecture with the player's progress bar, under the watermark.
class VideoStill final : public QWidget {
public:
    // The hint of 342 by 192 is about 16:9. The page below fixes the watermark's height to the
    // same 192.
    QSize sizeHint() const override { return {342, 192}; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The gradient runs diagonally from the top-left corner to the bottom-right one across the
        // whole still.
        QLinearGradient background(0, 0, width(), height());
        background.setColorAt(0, QColor(0x2B, 0x1F, 0x5C));
        background.setColorAt(1, QColor(0x12, 0x10, 0x24));
        QPainterPath frame;
        frame.addRoundedRect(rect(), 12, 12);
        painter.fillPath(frame, background);
        // Later drawing is clipped to the rounded frame, so the glow circle centred at 80% across
        // and 20% down is cut at the corners instead of spilling past them.
        painter.setClipPath(frame);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x75, 0x4F, 0xFE, 70));
        painter.drawEllipse(QPointF(width() * 0.8, height() * 0.2), 110, 110);
        painter.setBrush(QColor(255, 255, 255, 230));
        // The play button sits 8px above the true centre, which leaves room for the progress track
        // along the bottom.
        const QPointF centre(width() / 2.0, height() / 2.0 - 8);
        painter.drawEllipse(centre, 26, 26);
        QPainterPath play;
        // The triangle's flat side is 7px left of the centre and its tip is 12px right of it, so
        // it points right in either layout direction.
        play.moveTo(centre + QPointF(-7, -11));
        play.lineTo(centre + QPointF(-7, 11));
        play.lineTo(centre + QPointF(12, 0));
        play.closeSubpath();
        painter.setBrush(AppTheme::primary());
        painter.drawPath(play);
        // The track is inset 16px on each side, 22px up from the bottom and 4px tall. At the
        // hinted width of 342 it is 310px wide, and the played part below is 38% of that, about
        // 117.8px.
        const QRectF track(16, height() - 22, width() - 32, 4);
        painter.setBrush(QColor(255, 255, 255, 90));
        painter.drawRoundedRect(track, 2, 2);
        QRectF done = track;
        done.setWidth(track.width() * 0.38);
        // In right-to-left layout the played part is anchored to the track's right end, so
        // progress grows from the right.
        if (layoutDirection() == Qt::RightToLeft) done.moveRight(track.right());
        painter.setBrush(AppTheme::primary());
        painter.drawRoundedRect(done, 2, 2);
        painter.setBrush(Qt::white);
        // The knob sits at the leading end of the played part: its left edge in right-to-left
        // layout and its right edge otherwise.
        painter.drawEllipse(
            QPointF(layoutDirection() == Qt::RightToLeft ? done.left() : done.right(), track.center().y()), 6, 6);
    }
};

// Builds a padded column holding a FloatingWatermark, which wraps a VideoStill and is given a
// fixed sample address and a ten-second duration.
QWidget *buildFloatingWatermark(state::Container &container, const QString &) {
    auto *page = new QWidget;
    page->setObjectName("scaffold");
    page->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    auto *watermark = new FloatingWatermark(container, QStringLiteral("learner@example.com"), new VideoStill,
                                            std::chrono::seconds(10));
    watermark->setFixedHeight(192);
    column->addWidget(watermark);
    column->addStretch(1);
    return page;
}

const gallery::Registrar registrar{{QStringLiteral("floating_watermark"), &buildFloatingWatermark}};

} // namespace
