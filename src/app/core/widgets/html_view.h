#pragma once

#include <memory>

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

class ImageCache;

// Server HTML shown read-only. Nothing in it runs and nothing is read from
// disk: a tap on a link does nothing (the view never navigates either),
// images come only over https through the shared image cache (which sends no
// token), and every other resource (style sheets, file: and relative paths,
// data: URLs, plain http) is left out. The view grows to the height of its
// text for the width it is given; each width is laid out once per content,
// on a copy of the text kept for measuring, so a long text costs one layout
// per width however often the layouts ask.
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

    // How many times a height was laid out since the view was made.
    int measuredLayouts() const { return m_measuredLayouts; }

    // `data` as the text document is given it: the tags Qt would take for
    // the start of an invisible block holding the rest (`<link>`) removed.
    static QString displayable(const QString &data);

signals:
    // An image arrived and the text was laid out again with it.
    void imageLoaded(const QUrl &url);

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyDirection();
    void showData();
    // The text changed: every measured height is stale.
    void forgetHeights();

    QPointer<ImageCache> m_cache;
    QString m_data;
    QHash<QUrl, QImage> m_images;
    QHash<QUrl, bool> m_requested;
    // Made on the first height asked after a change of the text.
    mutable std::unique_ptr<QTextDocument> m_measure;
    mutable QHash<int, int> m_heights;  // by text width
    mutable int m_measuredLayouts = 0;
};
