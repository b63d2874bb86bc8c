#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QWidget>

class ImageCache;

// Round avatars overlapping in a row, each one `step` further along than the
// one before and drawn over it. The row starts at the leading edge, so it
// runs from the right in right-to-left layouts. An avatar whose image has not
// come (or never comes) shows a plain grey disc inside its ring.
class FacePile final : public QWidget {
    Q_OBJECT

public:
    // Images are fetched through the shared cache; without one none is.
    FacePile(ImageCache *cache, const QStringList &images, qreal radius, qreal step, QColor borderColor,
             qreal borderWidth, QWidget *parent = nullptr);

    int count() const { return int(m_avatars.size()); }
    bool hasImage(int index) const { return !m_avatars.at(index).image.isNull(); }
    // Where avatar `index` is drawn, in widget coordinates.
    QRectF avatarRect(int index) const;
    // (n - 1) * step + 2 * radius wide, 2 * radius high; empty without images.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void imageLoaded(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Avatar {
        QString url;
        QImage image;
    };
    QList<Avatar> m_avatars;
    qreal m_radius;
    qreal m_step;
    QColor m_borderColor;
    qreal m_borderWidth;
};
