#include "core/widgets/shadow_underlay.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include "core/widgets/box_blur.h"

ShadowUnderlay::ShadowUnderlay(QWidget *box, BoxShadow shadow, qreal radius)
    : QWidget(nullptr), m_box(box), m_shadow(std::move(shadow)), m_radius(radius) {
    setObjectName(QStringLiteral("shadowUnderlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    box->installEventFilter(this);
    // Goes with its box, from whatever parent it is in then.
    connect(box, &QObject::destroyed, this, &QObject::deleteLater);
    follow();
}

int ShadowUnderlay::reach() const {
    // The blur fades out over about one and a half of its radius.
    const qreal blur = m_shadow.blurRadius + m_shadow.spreadRadius;
    return int(std::ceil(blur * 1.5));
}

bool ShadowUnderlay::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_box) {
        switch (event->type()) {
        case QEvent::ParentChange:
            follow();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            place();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ShadowUnderlay::follow() {
    QWidget *parent = m_box ? m_box->parentWidget() : nullptr;
    if (parentWidget() != parent) {
        setParent(parent);
        if (!parent) return;
    }
    place();
}

void ShadowUnderlay::place() {
    if (!m_box || !parentWidget()) return;
    const int r = reach();
    const QPoint offset = m_shadow.offset.toPoint();
    QRect area = m_box->geometry().adjusted(-r, -r, r, r);
    area |= area.translated(offset);
    if (geometry() != area) setGeometry(area);
    if (m_box->isVisibleTo(parentWidget()) != isVisibleTo(parentWidget())) setVisible(m_box->isVisibleTo(parentWidget()));
    stackUnder(m_box);
}

const QImage &ShadowUnderlay::patch() {
    if (!m_patch.isNull()) return m_patch;
    // A rounded box of one pixel's middle, its corners and edges blurred
    // where the box would be: (2 * (corner + reach) + 1) square.
    const int r = reach();
    const int corner = int(std::ceil(m_radius));
    const int side = 2 * (corner + r) + 1;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(r, r, 2 * corner + 1, 2 * corner + 1), m_radius, m_radius);
        painter.fillPath(shape, m_shadow.color);
    }
    // A Gaussian of deviation half the blur radius, as three box blurs.
    const qreal sigma = (m_shadow.blurRadius + m_shadow.spreadRadius) / 2.0;
    const int box = int(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0));
    boxBlur(image, box);
    m_patch = image;
    return m_patch;
}

void ShadowUnderlay::paintEvent(QPaintEvent *) {
    if (!m_box) return;
    const QImage &source = patch();
    const int r = reach();
    const int edge = int(std::ceil(m_radius)) + r;  // a corner's size in the patch
    // The shadow's rect in this widget: the box's, offset, grown by the reach.
    const QRect shadow =
        QRect(m_box->geometry().translated(m_shadow.offset.toPoint()).topLeft() - geometry().topLeft(),
              m_box->size())
            .adjusted(-r, -r, r, r);
    const int cw = std::min(edge, shadow.width() / 2);
    const int ch = std::min(edge, shadow.height() / 2);
    const int sw = source.width();
    const int sh = source.height();
    QPainter painter(this);
    const auto part = [&](QRect target, QRect from) {
        if (target.width() > 0 && target.height() > 0) painter.drawImage(target, source, from);
    };
    const int midW = shadow.width() - 2 * cw;
    const int midH = shadow.height() - 2 * ch;
    const int x0 = shadow.left(), x1 = shadow.left() + cw, x2 = shadow.right() + 1 - cw;
    const int y0 = shadow.top(), y1 = shadow.top() + ch, y2 = shadow.bottom() + 1 - ch;
    // Corners.
    part(QRect(x0, y0, cw, ch), QRect(0, 0, cw, ch));
    part(QRect(x2, y0, cw, ch), QRect(sw - cw, 0, cw, ch));
    part(QRect(x0, y2, cw, ch), QRect(0, sh - ch, cw, ch));
    part(QRect(x2, y2, cw, ch), QRect(sw - cw, sh - ch, cw, ch));
    // Edges, stretched from the patch's middle line.
    part(QRect(x1, y0, midW, ch), QRect(edge, 0, 1, ch));
    part(QRect(x1, y2, midW, ch), QRect(edge, sh - ch, 1, ch));
    part(QRect(x0, y1, cw, midH), QRect(0, edge, cw, 1));
    part(QRect(x2, y1, cw, midH), QRect(sw - cw, edge, cw, 1));
    // The middle, under the box (seen at its rounded corners only).
    part(QRect(x1, y1, midW, midH), QRect(edge, edge, 1, 1));
}
