#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

class ImageCache;

// A network photo as a circle of the given radius; a light disc until the
// photo is here, and for good when it cannot be loaded.
class CircleAvatar final : public QWidget {
    Q_OBJECT

public:
    CircleAvatar(ImageCache *cache, int radius, QWidget *parent = nullptr);

    void setUrl(const QString &url);
    QString url() const { return m_url; }
    bool hasImage() const { return !m_image.isNull(); }

    QSize sizeHint() const override { return {2 * m_radius, 2 * m_radius}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<ImageCache> m_cache;
    int m_radius;
    QString m_url;
    QImage m_image;
    // Tells a late answer for an earlier photo from the current one.
    int m_generation = 0;
};
