#pragma once

#include <optional>

#include <QColor>
#include <QPointer>
#include <QWidget>

#include "core/widgets/image_cache.h"

class QSvgRenderer;

enum class AppIconSource { asset, network };
QString toString(AppIconSource source);

// An SVG picture, contained and centred in a box of width x height (each
// defaults to `size`), tinted with `color` (keeping the picture's alpha) when
// one is given. Asset paths are "assets/..."; network ones are URLs.
class AppIcon : public QWidget {
    Q_OBJECT

public:
    static AppIcon *asset(const QString &path, qreal size, std::optional<QColor> color = std::nullopt,
                          std::optional<qreal> width = std::nullopt, std::optional<qreal> height = std::nullopt,
                          QWidget *parent = nullptr);
    static AppIcon *network(ImageCache &cache, const QString &url, qreal size, std::optional<QColor> color = std::nullopt,
                            std::optional<qreal> width = std::nullopt, std::optional<qreal> height = std::nullopt,
                            QWidget *parent = nullptr);

    // A network icon needs the cache (imageCacheProvider); an asset none.
    AppIcon(const QString &path, AppIconSource source, qreal size, std::optional<QColor> color = std::nullopt,
            std::optional<qreal> width = std::nullopt, std::optional<qreal> height = std::nullopt,
            QWidget *parent = nullptr, ImageCache *cache = nullptr);

    QString path() const { return m_path; }
    AppIconSource source() const { return m_source; }
    std::optional<QColor> color() const { return m_color; }
    QSizeF boxSize() const { return m_box; }
    bool loaded() const;

    void setPath(const QString &path);
    void setColor(std::optional<QColor> color);
    // Draw mirrored left to right when the layout direction is right to left.
    void setMirroredInRightToLeft(bool mirrored);

    // The picture as painted, for tests and for widgets that paint icons.
    // Drawn from the SVG once per pixel ratio, colour and picture; later
    // calls share that image.
    QImage render(qreal devicePixelRatio = 1.0) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void load();
    void dropPicture();

    QString m_path;
    AppIconSource m_source;
    QSizeF m_box;
    std::optional<QColor> m_color;
    bool m_mirrorInRtl = false;
    QSvgRenderer *m_renderer;
    QPointer<ImageCache> m_cache;
    // The last picture drawn and the pixel ratio it was drawn for; its
    // colour and SVG are the current ones (dropped when they change).
    mutable QImage m_picture;
    mutable qreal m_pictureRatio = 0;
};

// Resolves "assets/..." to the resource compiled into the app.
QString assetResourcePath(const QString &path);

// A raster image of the assets ("assets/..."), read in the format its name
// gives: left to find the format itself, the reader first loads every image
// plugin to ask each whether it reads the file, which the first screen would
// wait for. Null when it cannot be read so.
QImage readAssetImage(const QString &path);
