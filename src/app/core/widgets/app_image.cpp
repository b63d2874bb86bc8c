#include "core/widgets/app_image.h"

#include <QPainter>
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
    if (m_width) setFixedWidth(*m_width);
    if (m_height) setFixedHeight(*m_height);
    if (m_type == AppImageType::asset) {
        m_image = readAssetImage(m_path);
        return;
    }
    if (!cache) {
        emit imageChanged();
        return;
    }
    cache->fetch(QUrl(m_path), this, [this](const QByteArray &bytes) {
        QImage decoded;
        if (!bytes.isEmpty() && decoded.loadFromData(bytes)) {
            m_image = decoded;
            updateGeometry();
            update();
        }
        emit imageChanged();
    });
}

QSize AppImage::sizeHint() const {
    const QSize natural = m_image.isNull() ? QSize(0, 0) : m_image.size();
    return QSize(m_width.value_or(natural.width()), m_height.value_or(natural.height()));
}

QRect AppImage::shownRect() const {
    if (m_image.isNull()) return {};
    // Contain or cover, centred.
    const QSize scaled = m_image.size().scaled(size(), m_fit);
    return QRect(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
}

void AppImage::paintEvent(QPaintEvent *) {
    if (m_image.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A covering image is clipped to the widget.
    painter.setClipRect(rect());
    painter.drawImage(shownRect(), m_image);
}
