#pragma once

#include <memory>

#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QTextBrowser>
#include <QTextOption>
#include <QUrl>

class ImageCache;
class QAbstractTextDocumentLayout;
class QTextDocument;
class QTimer;

// Server HTML shown read-only. Nothing in it runs and nothing is read from
// disk: a tap on a link does nothing (the view never navigates either),
// images come only over https through the shared image cache (which sends no
// token), and every other resource (style sheets, file: and relative paths,
// data: URLs, plain http) is left out. The view grows to the height of its
// text for the width it is given.
//
// The view's one document is the only layout: heights come from it and are
// kept per width, so a width is laid out once per content. A long text never
// holds the window: it is parsed on a worker thread and laid out in slices
// between events, its height estimated from the part laid out until the
// layout is complete.
class HtmlView final : public QTextBrowser {
    Q_OBJECT

public:
    explicit HtmlView(ImageCache *cache, const QString &data = {}, QWidget *parent = nullptr);
    ~HtmlView() override;

    void setData(const QString &data);
    QString data() const { return m_data; }

    // What may be fetched as an image.
    static bool fetchableImage(const QUrl &url);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QVariant loadResource(int type, const QUrl &name) override;

    // How many times the document was laid out at a width since the view
    // was made.
    int measuredLayouts() const { return m_measuredLayouts; }

    // False while a long text is still being parsed or laid out.
    bool isSettled() const;

    // `data` as the text document is given it: the tags Qt would take for
    // the start of an invisible block holding the rest (`<link>`) removed.
    static QString displayable(const QString &data);

    // Texts up to this many characters are parsed at once and may be
    // measured at any width on the spot; longer ones go to a worker and are
    // only laid out in slices, at the width the view has.
    static constexpr qsizetype kInlineLength = 64 * 1024;

signals:
    // An image arrived and the text was laid out again with it.
    void imageLoaded(const QUrl &url);
    // The text is parsed and laid out completely at the view's width.
    void settled();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showData();
    // A long text is parsed on a worker, then installed if still the latest.
    QCoro::Task<> parseOnWorker(quint64 generation, QTextOption option);
    void install(QTextDocument *document);
    // Starts laying the document out at `width` (in slices).
    void layOutAt(int width) const;
    // A long text is laid out a little each turn of the event loop.
    void startSlices();
    void layOutSlice();
    bool laidOutCompletely() const;
    // The height of the text at `textWidth`; `measure` lets a short text be
    // laid out at that width on the spot.
    int textHeight(int textWidth, bool measure) const;
    // The height of the text at the width it is being laid out at, taken
    // from the part laid out so far.
    int estimatedHeight() const;
    void onLayoutProgress();
    // The text changed: every measured height is stale.
    void forgetHeights();

    QPointer<ImageCache> m_cache;
    QString m_data;
    QHash<QUrl, QImage> m_images;
    QHash<QUrl, bool> m_requested;
    QObject *m_timerHold;
    QTimer *m_slices;
    QPointer<QAbstractTextDocumentLayout> m_heldLayout;
    int m_slicePosition = 0;
    int m_sliceTurn = 0;
    quint64 m_generation = 0;
    bool m_parsing = false;
    mutable QHash<int, int> m_heights; // exact, by text width
    mutable int m_measuredLayouts = 0;
};
