/*
 * Shows a network image clipped to a circle over a grey disc. setUrl clears the old image, bumps a
 * generation counter and asks the cache for a copy that covers the circle in device pixels. The
 * callback keeps the result only if its generation is still current, and paintEvent scales it to
 * cover the circle and clips it.
 */
#include "core/widgets/circle_avatar.h"

#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include "core/design_system/app_theme.h"
#include "core/widgets/image_cache.h"

CircleAvatar::CircleAvatar(ImageCache *cache, int radius, QWidget *parent)
    : QWidget(parent), m_cache(cache), m_radius(radius) {
    setFixedSize(2 * radius, 2 * radius);
}

void CircleAvatar::setUrl(const QString &url) {
    if (url == m_url) return;
    m_url = url;
    m_image = QImage();
    const int generation = ++m_generation;
    update();
    // The generation was already bumped here, so a late answer for an earlier url is still
    // dropped.
    if (url.isEmpty() || m_cache.isNull()) return;
    // Decoded on a worker at the circle's size, covering it.
    const int side = qRound(2 * m_radius * devicePixelRatioF());
    m_cache->fetchImage(QUrl(url), QSize(side, side), Qt::KeepAspectRatioByExpanding, this,
                        [this, generation](const DecodedImage &decoded) {
                            if (generation != m_generation || decoded.image.isNull()) return;
                            m_image = decoded.image;
                            update();
                        });
}

void CircleAvatar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle(0, 0, 2 * m_radius, 2 * m_radius);
    QPainterPath clip;
    clip.addEllipse(circle);
    painter.fillPath(clip, AppTheme::colors().gray200());
    if (m_image.isNull()) return;
    // Covers the circle, centred, as a photo avatar does.
    const QSizeF source = m_image.size();
    // The larger scale covers both sides: a 200x100 image in a 40-wide circle scales by 0.4 to
    // 80x40, and the sides are clipped.
    const qreal scale = qMax(circle.width() / source.width(), circle.height() / source.height());
    const QSizeF drawn = source * scale;
    const QRectF target(circle.center().x() - drawn.width() / 2, circle.center().y() - drawn.height() / 2,
                        drawn.width(), drawn.height());
    painter.setClipPath(clip);
    painter.drawImage(target, m_image);
}
