/*
 * Shows an SVG icon, from the app's resources or from a URL through ImageCache, fitted to a fixed
 * box. It can be tinted with one colour and mirrored in right-to-left. load() feeds the source
 * into a QSvgRenderer. render() turns that into an image for one device pixel ratio and keeps it
 * until the path, the colour or the ratio changes, and paintEvent draws the image centred.
 * pictureChanged is emitted once an asset load with a non-empty path finishes and when a fetch for
 * the current path answers.
 */
#include "core/widgets/app_icon.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include "core/utils/logger.h"
#include "core/widgets/image_cache.h"

QString toString(AppIconSource source) {
    return source == AppIconSource::asset ? QStringLiteral("_AppIconSource.asset")
                                           : QStringLiteral("_AppIconSource.network");
}

QString assetResourcePath(const QString &path) {
    // Relative paths map into the Qt resource system: "assets/icons/x.svg" becomes
    // ":/assets/icons/x.svg", while a path already starting ":/" is kept.
    if (path.startsWith(QLatin1String(":/"))) return path;
    return QStringLiteral(":/") + path;
}

QImage readAssetImage(const QString &path) {
    const QString resource = assetResourcePath(path);
    // The format comes from the lowercased suffix and detection is off, so a file is read only as
    // the format its extension names; ".PNG" is read as "png".
    QImageReader reader(resource, QFileInfo(resource).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

AppIcon *AppIcon::asset(const QString &path, qreal size, std::optional<QColor> color, std::optional<qreal> width,
                        std::optional<qreal> height, QWidget *parent) {
    return new AppIcon(path, AppIconSource::asset, size, color, width, height, parent);
}

AppIcon *AppIcon::network(ImageCache &cache, const QString &url, qreal size, std::optional<QColor> color, std::optional<qreal> width,
                          std::optional<qreal> height, QWidget *parent) {
    return new AppIcon(url, AppIconSource::network, size, color, width, height, parent, &cache);
}

AppIcon::AppIcon(const QString &path, AppIconSource source, qreal size, std::optional<QColor> color,
                 std::optional<qreal> width, std::optional<qreal> height, QWidget *parent, ImageCache *cache)
    : QWidget(parent),
      m_path(path),
      m_source(source),
      m_box(width.value_or(size), height.value_or(size)),
      m_color(color),
      m_renderer(new QSvgRenderer(this)),
      m_cache(cache) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    load();
}

bool AppIcon::loaded() const { return m_renderer->isValid(); }

void AppIcon::setPath(const QString &path) {
    if (path == m_path) return;
    m_path = path;
    load();
}

void AppIcon::setColor(std::optional<QColor> color) {
    if (color == m_color) return;
    m_color = color;
    dropPicture();
    update();
}

void AppIcon::dropPicture() {
    m_picture = QImage();
    m_pictureRatio = 0;
}

void AppIcon::setMirroredInRightToLeft(bool mirrored) {
    m_mirrorInRtl = mirrored;
    update();
}

void AppIcon::load() {
    // Loading empty data clears the renderer, so until new data loads, loaded() is false and
    // render gives a transparent image.
    m_renderer->load(QByteArray());
    dropPicture();
    if (m_path.isEmpty()) {
        update();
        return;
    }
    if (m_source == AppIconSource::asset) {
        QFile file(assetResourcePath(m_path));
        // A missing or unparsable asset is logged and leaves the icon blank.
        if (!file.open(QIODevice::ReadOnly) || !m_renderer->load(file.readAll()))
            Logger::e(QStringLiteral("Icon not found: ") + m_path);
        update();
        emit pictureChanged();
        return;
    }
    // The path is captured so that a reply arriving after setPath, for an earlier path, is
    // ignored.
    const QString requested = m_path;
    // Without a cache, a network icon stays blank but still signals.
    if (!m_cache) {
        update();
        emit pictureChanged();
        return;
    }
    m_cache->fetch(QUrl(m_path), this, [this, requested](const QByteArray &bytes) {
        if (requested != m_path) return;
        // Empty bytes leave the renderer cleared, so the icon stays blank.
        if (!bytes.isEmpty()) m_renderer->load(bytes);
        dropPicture();
        update();
        emit pictureChanged();
    });
}

QSize AppIcon::sizeHint() const { return m_box.toSize(); }

QImage AppIcon::render(qreal devicePixelRatio) const {
    // An SVG is drawn path by path: far dearer than the picture it makes,
    // and icons over a playing video are painted at its rate.
    if (!m_picture.isNull() && qFuzzyCompare(m_pictureRatio, devicePixelRatio)) return m_picture;
    // A 24 by 24 box at ratio 2 gives a 48 by 48 image.
    const QSize pixels = (m_box * devicePixelRatio).toSize();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!m_renderer->isValid() || pixels.isEmpty()) return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Contained and centred, whatever the picture's own aspect.
    QSizeF picture = m_renderer->defaultSize().isEmpty() ? QSizeF(pixels) : QSizeF(m_renderer->defaultSize());
    picture.scale(QSizeF(pixels), Qt::KeepAspectRatio);
    const QRectF target(QPointF((pixels.width() - picture.width()) / 2, (pixels.height() - picture.height()) / 2),
                        picture);
    m_renderer->render(&painter, target);
    if (m_color) {
        // SourceIn keeps the drawn alpha and replaces its colour, so every drawn pixel takes the
        // tint.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), *m_color);
    }
    painter.end();
    // With the ratio set, drawImage draws the image at the box's size in logical pixels.
    image.setDevicePixelRatio(devicePixelRatio);
    m_picture = image;
    m_pictureRatio = devicePixelRatio;
    return image;
}

void AppIcon::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QImage image = render(devicePixelRatioF());
    const QSizeF box = m_box;
    // Centres the box when the widget is larger than it.
    const QPointF origin((width() - box.width()) / 2, (height() - box.height()) / 2);
    // The flip maps x to width() - x. Because the origin is centred, the mirrored image lands in
    // the same place.
    if (m_mirrorInRtl && layoutDirection() == Qt::RightToLeft) {
        painter.translate(width(), 0);
        painter.scale(-1, 1);
    }
    painter.drawImage(origin, image);
}
