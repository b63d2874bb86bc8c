/*
 * ViewingLessonRow wraps a card in a TapArea and pads it by kOutline on every side, so the current
 * row's outline draws around the card. A row that is not tappable greys its texts and icons,
 * except those inside an OwnClickArea. OwnClickArea accepts every press, release and double click,
 * so those events do not reach the row's tap handling.
 */
#include "features/courses/presentation/viewing/viewing_lesson_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/widgets/app_icon.h"

ViewingLessonRow::ViewingLessonRow(QWidget *card, std::function<void()> onTap, std::optional<qint64> lectureId,
                                   QWidget *parent)
    : TapArea(std::move(onTap), parent), m_card(card), m_lectureId(lectureId) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kOutline, kOutline, kOutline, kOutline);
    layout->addWidget(card);
    // Decided once, at construction, from what TapArea reports.
    if (!tappable()) showUnavailable();
}

void ViewingLessonRow::showUnavailable() {
    // The row's own texts and icons; the parts that take their own clicks
    // (the download button) keep their look.
    // The theme's disabled text colour.
    const QColor disabled = AppTheme::colors().gray650();
    const auto ownPart = [this](const QWidget *widget) {
        // The walk stops at the card, so widgets above it never count as an own part.
        for (const QWidget *w = widget; w && w != m_card; w = w->parentWidget())
            if (qobject_cast<const OwnClickArea *>(w)) return true;
        return false;
    };
    for (QLabel *label : m_card->findChildren<QLabel *>()) {
        if (ownPart(label)) continue;
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, disabled);
        label->setPalette(palette);
    }
    for (AppIcon *icon : m_card->findChildren<AppIcon *>())
        if (!ownPart(icon)) icon->setColor(disabled);
}

void ViewingLessonRow::setCurrent(bool current) {
    // Skips the repaint when nothing changed.
    if (current == m_current) return;
    m_current = current;
    update();
}

QColor ViewingLessonRow::outlineColor() const {
    if (!m_current) return {};
    QColor colour = AppTheme::primary();
    colour.setAlphaF(0.5f);
    return colour;
}

void ViewingLessonRow::paintEvent(QPaintEvent *) {
    if (!m_current) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(outlineColor(), kOutline));
    painter.setBrush(Qt::NoBrush);
    // A pen strokes centred on its path. Insetting by half its width keeps the stroke inside the
    // widget: a width of 2 gives an inset of 1 px.
    const qreal half = kOutline / 2.0;
    painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), 12, 12);
}

OwnClickArea::OwnClickArea(QWidget *child, QWidget *parent) : QWidget(parent) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
}

void OwnClickArea::mousePressEvent(QMouseEvent *event) {
    // Accepted here, the event does not propagate to the row, so clicking the download button does
    // not fire the row's tap.
    event->accept();
}

void OwnClickArea::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
}

void OwnClickArea::mouseDoubleClickEvent(QMouseEvent *event) {
    event->accept();
}
