#pragma once

#include <optional>
#include <vector>

#include <QImage>
#include <QPointer>
#include <QWidget>

class ImageCache;

enum class AppImageType { asset, network };
QString toString(AppImageType type);

// A raster image from the app's assets or the network (through ImageCache).
// It draws nothing until the image is here and nothing if it never comes or
// cannot be read: callers put their own placeholder behind it.
//
// A network picture is decoded by the cache on a worker, at the size the
// widget shows it (its fixed size, else the size it is laid out at; asked
// again when that changes much), and shared with every widget that shows it
// in a box of the same size.
//
// It keeps smooth copies of the image at the last few sizes it was drawn at
// and draws from those. While it is told that its size moves every frame (a
// turning carousel), it draws the nearest copy scaled without smoothing
// rather than smoothing the whole image again for each frame.
class AppImage : public QWidget {
    Q_OBJECT

public:
    static AppImage *asset(const QString &path, Qt::AspectRatioMode fit, std::optional<int> width = std::nullopt,
                           std::optional<int> height = std::nullopt, QWidget *parent = nullptr);
    static AppImage *network(ImageCache &cache, const QString &url, Qt::AspectRatioMode fit, std::optional<int> width = std::nullopt,
                             std::optional<int> height = std::nullopt, QWidget *parent = nullptr);

    // A network image needs the cache (imageCacheProvider); an asset none.
    AppImage(const QString &path, AppImageType type, Qt::AspectRatioMode fit, std::optional<int> width,
             std::optional<int> height, ImageCache *cache = nullptr, QWidget *parent = nullptr);

    QString path() const { return m_path; }
    AppImageType type() const { return m_type; }
    bool hasImage() const { return !m_image.isNull(); }
    const QImage &image() const { return m_image; }
    // Where the image is drawn (contained or covering, centred); empty
    // without an image.
    QRect shownRect() const;

    QSize sizeHint() const override;

    // While true, sizes not kept are drawn fast; set back, it draws again.
    void setMoving(bool moving);
    bool moving() const { return m_moving; }

    // Rounds the corners of what it shows (the widget's own rect, clipped):
    // baked into the kept copies, so a size that changes every frame costs
    // no mask or clip path.
    void setCornerRadius(qreal radius);
    qreal cornerRadius() const { return m_cornerRadius; }

signals:
    void imageChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The box, in device pixels, the picture is shown in: the fixed sides,
    // else the laid-out ones once `laidOut`; a side not known is empty.
    QSize shownBox(bool laidOut) const;
    void requestImage(bool laidOut);

    QString m_path;
    AppImageType m_type;
    Qt::AspectRatioMode m_fit;
    std::optional<int> m_width;
    std::optional<int> m_height;
    QPointer<ImageCache> m_cache;
    QImage m_image;
    // The file's own size, which the widget's natural size follows.
    QSize m_natural;
    QSize m_requested;
    int m_generation = 0;
    struct Scaled {
        QSize size;
        QImage image;
    };
    // A copy of the picture as drawn at `pixels`: scaled smooth, and with
    // rounded corners the widget's whole rect, clipped.
    QImage smoothCopy(QSize pixels, qreal ratio) const;

    std::vector<Scaled> m_scaled;
    bool m_moving = false;
    qreal m_cornerRadius = 0;
};
