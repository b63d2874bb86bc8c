#pragma once

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

class ImageCache;

// Server HTML shown read-only. Nothing in it runs and nothing is read from
// disk: links open only when they are http or https (in the system browser),
// images come only over https through the shared image cache (which sends no
// token), and every other resource (style sheets, file: and relative paths,
// data: URLs, plain http) is left out. The view grows to the height of its
// text for the width it is given.
class HtmlView final : public QTextBrowser {
    Q_OBJECT

public:
    explicit HtmlView(ImageCache *cache, const QString &data = {}, QWidget *parent = nullptr);

    void setData(const QString &data);
    QString data() const { return m_data; }

    // What may be fetched as an image.
    static bool fetchableImage(const QUrl &url);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QVariant loadResource(int type, const QUrl &name) override;

signals:
    // An image arrived and the text was laid out again with it.
    void imageLoaded(const QUrl &url);

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyDirection();
    void openLink(const QUrl &url);

    QPointer<ImageCache> m_cache;
    QString m_data;
    QHash<QUrl, QImage> m_images;
    QHash<QUrl, bool> m_requested;
};
