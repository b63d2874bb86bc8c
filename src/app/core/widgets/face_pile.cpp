/*
 * Draws a row of overlapping round avatars, each clipped to a circle and ringed with a border, in
 * a fixed-size widget sized from the count, radius and step. The constructor asks the image cache
 * for every URL at the face's pixel size. Each result lands in its avatar's slot by index, then
 * repaints and emits imageLoaded. avatarRect places avatars from the leading edge, and later
 * avatars paint over earlier ones.
 */
#include "core/widgets/face_pile.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include "core/design_system/app_theme.h"
#include "core/widgets/image_cache.h"

FacePile::FacePile(ImageCache *cache, const QStringList &images, qreal radius, qreal step, QColor borderColor,
                   qreal borderWidth, QWidget *parent)
    : QWidget(parent), m_radius(radius), m_step(step), m_borderColor(borderColor), m_borderWidth(borderWidth) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (const QString &url : images)
        m_avatars.append(Avatar{url, {}});
    // The size is fixed from the avatar count before any image arrives, so loading never changes
    // the layout.
    setFixedSize(sizeHint());
    if (!cache) return;
    // Decoded on a worker at a face's size, covering it.
    const int side = int(std::ceil(2 * m_radius * devicePixelRatioF()));
    for (int i = 0; i < m_avatars.size(); ++i) {
        cache->fetchImage(QUrl(m_avatars.at(i).url), QSize(side, side), Qt::KeepAspectRatioByExpanding, this,
                          [this, i](const DecodedImage &decoded) {
                              if (decoded.image.isNull()) return;
                              m_avatars[i].image = decoded.image;
                              update();
                              emit imageLoaded(i);
                          });
    }
}

QSize FacePile::sizeHint() const {
    if (m_avatars.isEmpty()) return {0, 0};
    // Example: four avatars, step 20, radius 16 give 3 * 20 + 32 = 92 wide and 32 high.
    const qreal width = (m_avatars.size() - 1) * m_step + 2 * m_radius;
    return QSize(int(std::ceil(width)), int(std::ceil(2 * m_radius)));
}

QRectF FacePile::avatarRect(int index) const {
    const qreal diameter = 2 * m_radius;
    const qreal start = index * m_step;
    // In right-to-left layouts the same offset is measured from the right edge.
    const qreal left = layoutDirection() == Qt::RightToLeft ? width() - start - diameter : start;
    return QRectF(left, 0, diameter, diameter);
}

void FacePile::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const AppColor &colors = AppTheme::colors();
    for (int i = 0; i < m_avatars.size(); ++i) {
        const QRectF box = avatarRect(i);
        QPainterPath circle;
        circle.addEllipse(box);
        painter.save();
        painter.setClipPath(circle);
        const QImage &image = m_avatars.at(i).image;
        if (image.isNull()) {
            painter.fillRect(box, colors.gray200());
        } else {
            // Cover: fill the circle, crop the overflow evenly.
            const QSizeF scaled = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
            const QRectF target(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2,
                                scaled.width(), scaled.height());
            painter.drawImage(target, image);
        }
        // The clip is dropped before the ring is drawn, so the ring's stroke is not clipped.
        painter.restore();
        if (m_borderWidth > 0) {
            // The ring lies inside the circle so neighbours overlap cleanly.
            painter.setPen(QPen(m_borderColor, m_borderWidth));
            painter.setBrush(Qt::NoBrush);
            // Insetting by half the pen width keeps the whole stroke inside the avatar's box.
            const qreal inset = m_borderWidth / 2;
            painter.drawEllipse(box.adjusted(inset, inset, -inset, -inset));
        }
    }
}
