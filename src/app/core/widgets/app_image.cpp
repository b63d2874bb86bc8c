/*
 * Loads a raster picture once for an asset, or asks the cache for a network one sized to the box
 * it is shown in, and paints it contained or covering, centred, from a short list of smooth
 * copies. Each network request carries a generation number, so only the newest answer lands.
 * Resizes, and the end of a move, ask again only when the needed size drifts by more than a
 * quarter. A new picture or a new corner radius clears the kept copies; paintEvent refills them
 * one size at a time and keeps at most three.
 */
#include "core/widgets/app_image.h"

#include <algorithm>
#include <cstdlib>

#include <QPainter>
#include <QResizeEvent>
#include <QPainterPath>
#include <QUrl>

#include "core/widgets/app_icon.h"
#include "core/widgets/image_cache.h"

QString toString(AppImageType type) {
    return type == AppImageType::asset ? QStringLiteral("_AppImageType.asset") : QStringLiteral("_AppImageType.network");
}

AppImage *AppImage::asset(const QString &path, Qt::AspectRatioMode fit, std::optional<int> width,
                          std::optional<int> height, QWidget *parent) {
    return new AppImage(path, AppImageType::asset, fit, width, height, nullptr, parent);
}

AppImage *AppImage::network(ImageCache &cache, const QString &url, Qt::AspectRatioMode fit, std::optional<int> width,
                            std::optional<int> height, QWidget *parent) {
    return new AppImage(url, AppImageType::network, fit, width, height, &cache, parent);
}

AppImage::AppImage(const QString &path, AppImageType type, Qt::AspectRatioMode fit, std::optional<int> width,
                   std::optional<int> height, ImageCache *cache, QWidget *parent)
    : QWidget(parent), m_path(path), m_type(type), m_fit(fit), m_width(width), m_height(height) {
    setAttribute(Qt::WA_TranslucentBackground);
    // The fixed sides are set before any request, so shownBox already has them for the first one.
    if (m_width) setFixedWidth(*m_width);
    if (m_height) setFixedHeight(*m_height);
    if (m_type == AppImageType::asset) {
        // Assets are read here, synchronously; m_natural stays invalid, so sizing and placement
        // use the image's own size.
        m_image = readAssetImage(m_path);
        return;
    }
    m_cache = cache;
    if (!cache) {
        // Without a cache a network widget signals once and stays empty.
        emit imageChanged();
        return;
    }
    // Before layout, unfixed sides go out as 0 and the cache bounds them.
    requestImage(false);
}

QSize AppImage::shownBox(bool laidOut) const {
    // With a fixed width of 100, no fixed height and a ratio of 2, this gives 200x0 before layout,
    // and 200x120 once laid out 60 high.
    const qreal ratio = devicePixelRatioF();
    // A side neither fixed nor laid out yet is left to the cache's bound.
    const int shownWidth = m_width ? *m_width : laidOut ? width() : 0;
    const int shownHeight = m_height ? *m_height : laidOut ? height() : 0;
    return QSize(qRound(shownWidth * ratio), qRound(shownHeight * ratio));
}

void AppImage::requestImage(bool laidOut) {
    if (m_type != AppImageType::network || !m_cache) return;
    const QSize box = shownBox(laidOut);
    // resizeEvent compares against this box until a picture arrives.
    m_requested = box;
    // The callback captures this number, so an answer for an older box is dropped even when it
    // arrives last.
    const int generation = ++m_generation;
    m_cache->fetchImage(QUrl(m_path), box, m_fit, this, [this, generation](const DecodedImage &decoded) {
        // A later size's picture is on its way.
        if (generation != m_generation) return;
        const bool first = m_image.isNull();
        if (!decoded.image.isNull()) {
            m_image = decoded.image;
            m_natural = decoded.natural;
            // Copies made from the old picture must not be drawn again.
            m_scaled.clear();
            // Geometry is refreshed only for the first picture, when sizeHint stops being 0x0.
            if (first) updateGeometry();
            update();
        }
        // Emitted even for a null decode, so listeners learn that the load ended.
        emit imageChanged();
    });
}

void AppImage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // While moving, the check waits; setMoving replays it at rest.
    if (m_type != AppImageType::network || m_moving || size().isEmpty()) return;
    // The picture this box needs against the one held (or, before any came,
    // the box asked for); only a change that shows asks again: a picture a
    // little off is scaled smooth once when drawn.
    const QSize box = shownBox(true);
    QSize needed = box;
    QSize held = m_requested;
    if (!m_image.isNull() && m_natural.isValid()) {
        const QSize scaled = m_natural.scaled(box, m_fit);
        // A box that would scale the file up needs only its own size. With a natural 800x600 in a
        // 400x400 box, keeping aspect gives 400x300, which is smaller, so 400x300 is needed.
        needed = scaled.width() >= m_natural.width() || scaled.height() >= m_natural.height() ? m_natural : scaled;
        held = m_image.size();
    }
    // Holding 400 wide, a need of 501 asks again (101*4 > 400) and 500 does not (100*4 = 400).
    const auto far = [](int now, int had) { return had <= 0 || std::abs(now - had) * 4 > had; };
    if (far(needed.width(), held.width()) || far(needed.height(), held.height())) requestImage(true);
}

QSize AppImage::sizeHint() const {
    // Fixed sides override the natural size; without a picture the free sides are 0.
    const QSize natural = m_image.isNull() ? QSize(0, 0) : m_natural.isValid() ? m_natural : m_image.size();
    return QSize(m_width.value_or(natural.width()), m_height.value_or(natural.height()));
}

void AppImage::setMoving(bool moving) {
    if (moving == m_moving) return;
    m_moving = moving;
    if (moving) return;
    // This repaint replaces the fast nearest-copy frame with a smooth one.
    update();
    // Come to rest at a size far from the one asked for.
    if (m_type == AppImageType::network && !size().isEmpty()) {
        // A resize to the same size reruns the drift check that was skipped while moving.
        QResizeEvent rest(size(), size());
        resizeEvent(&rest);
    }
}

QRect AppImage::shownRect() const {
    if (m_image.isNull()) return {};
    // Contain or cover, centred.
    const QSize scaled = (m_natural.isValid() ? m_natural : m_image.size()).scaled(size(), m_fit);
    return QRect(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
}

void AppImage::setCornerRadius(qreal radius) {
    if (radius == m_cornerRadius) return;
    m_cornerRadius = radius;
    // The radius is baked into the copies, so they must be made again.
    m_scaled.clear();
    update();
}

QImage AppImage::smoothCopy(QSize pixels, qreal ratio) const {
    if (m_cornerRadius <= 0) {
        QImage smooth = m_image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        smooth.setDevicePixelRatio(ratio);
        return smooth;
    }
    // Rounded, the copy is the whole widget: transparent outside the rounded rect, with the
    // picture at shownRect inside it.
    QImage rounded(pixels, QImage::Format_ARGB32_Premultiplied);
    rounded.fill(Qt::transparent);
    rounded.setDevicePixelRatio(ratio);
    const QRect target = shownRect();
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath corners;
    corners.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    painter.setClipPath(corners);
    // The copy carries the ratio, so the picture must be scaled to device pixels while drawImage
    // places it in logical ones.
    const QSize shownPixels = (QSizeF(target.size()) * ratio).toSize();
    QImage smooth = m_image.scaled(shownPixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    smooth.setDevicePixelRatio(ratio);
    painter.drawImage(target.topLeft(), smooth);
    return rounded;
}

void AppImage::paintEvent(QPaintEvent *) {
    if (m_image.isNull()) return;
    // Contain or cover, centred; cover is clipped to the widget. Rounded, the
    // kept copies are of the whole widget.
    const bool rounded = m_cornerRadius > 0;
    // Covering, shownRect can spill past the widget; the clip below trims it.
    const QRect target = rounded ? rect() : shownRect();
    const QSize scaled = target.size();
    // A zero-sized widget or picture has nothing to draw.
    if (scaled.isEmpty() || shownRect().isEmpty()) return;
    QPainter painter(this);
    painter.setClipRect(rect());
    // Kept at the screen's own pixels.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(scaled) * ratio).toSize();
    // Copies are matched by exact device-pixel size.
    const auto kept = std::find_if(m_scaled.begin(), m_scaled.end(), [&](const Scaled &s) { return s.size == pixels; });
    if (kept != m_scaled.end()) {
        painter.drawImage(target.topLeft(), kept->image);
        return;
    }
    if (m_moving && !m_scaled.empty()) {
        // Only widths are compared, and the copy is stretched into the target without smoothing,
        // so a frame costs no fresh smooth scale.
        const auto nearest = std::min_element(m_scaled.begin(), m_scaled.end(), [&](const Scaled &a, const Scaled &b) {
            return std::abs(a.size.width() - pixels.width()) < std::abs(b.size.width() - pixels.width());
        });
        painter.drawImage(target, nearest->image);
        return;
    }
    // Two or three sizes: a carousel's middle page and its neighbours.
    constexpr std::size_t kKeptSizes = 3;
    // The oldest copy goes first.
    if (m_scaled.size() >= kKeptSizes) m_scaled.erase(m_scaled.begin());
    m_scaled.push_back(Scaled{pixels, smoothCopy(pixels, ratio)});
    painter.drawImage(target.topLeft(), m_scaled.back().image);
}
