#include "core/widgets/html_view.h"

#include <cmath>
#include <memory>

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <QThread>
#include <QTimer>

#include "core/design_system/app_fonts.h"
#include "core/design_system/app_theme.h"
#include "core/utils/on_worker.h"
#include "core/utils/release_freed_memory.h"
#include "core/widgets/image_cache.h"

namespace {

// Every resource is asked of the view that shows the text; without one (while
// it is parsed on a worker) nothing at all is loaded, least of all a file.
class ServerDocument final : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl &name) override {
        if (auto *view = qobject_cast<HtmlView *>(parent())) return view->loadResource(type, name);
        return QVariant(QByteArray());
    }
};

bool hasArabicLetters(const QString &text) {
    for (const QChar c : text)
        if (c.script() == QChar::Script_Arabic) return true;
    return false;
}

// A list item's bullet or number is placed by the metrics of the item's
// own font, and an Arabic line is far taller than Work Sans' (its letters
// come from the fallback family): the bullet would sit above the words.
// The item's font there starts with the family its letters come from.
void placeArabicListMarks(QTextDocument *document) {
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.textList() == nullptr || !hasArabicLetters(block.text())) continue;
        QTextCharFormat format = block.charFormat();
        QFont font = format.font();
        QStringList families = font.families();
        const QString arabic = AppFonts::arabic();
        families.removeAll(arabic);
        families.prepend(arabic);
        font.setFamilies(families);
        format.setFont(font, QTextCharFormat::FontPropertiesAll);
        QTextCursor(block).setBlockCharFormat(format);
    }
}

QTextDocument *parse(const QString &html, const QFont &font, const QTextOption &option) {
    auto *document = new ServerDocument;
    document->setUndoRedoEnabled(false);
    document->setDocumentMargin(0);
    document->setDefaultFont(font);
    document->setDefaultTextOption(option);
    document->setHtml(html);
    placeArabicListMarks(document);
    return document;
}

// Holds back the document layout's own timers while the view lays it out in
// slices. Qt 6.4's QTextDocumentLayout (private to QtGui) lays a long
// document out lazily: after each change it lays out a first part, then one
// step on each tick of a 10 ms timer, every step twice the last up to
// 200,000 characters (a stop of a second or more for the window), and it
// reports its size from a second, 0 ms timer. Nothing public sets that step
// or turns the lazy layout off, so the view takes the layout's timer events
// while it asks for blocks itself (QAbstractTextDocumentLayout's
// blockBoundingRect lays out down to the block asked for) and lets them
// through again once the last block is laid out.
class LayoutTimerHold final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::Timer; }
};

// Characters laid out per step, and the time and the steps a turn of the
// event loop may spend.
constexpr int kSliceStep = 4000;
constexpr int kSliceSteps = 25;
constexpr qint64 kSliceBudgetMs = 20;
// The first turns after a layout starts take 1, 2, 4, ... steps: the height
// they give may still change the view's width (a scroll area around it
// shows its scroll bar), which starts the layout again, and the few turns
// that takes should not have laid out much.
int stepsOfTurn(int turn) {
    return turn < 5 ? qMin(kSliceSteps, 1 << turn) : kSliceSteps;
}

int pageWidth(const QTextDocument *document) {
    return qRound(document->pageSize().width());
}

} // namespace

HtmlView::HtmlView(ImageCache *cache, const QString &data, QWidget *parent)
    : QTextBrowser(parent), m_cache(cache), m_timerHold(new LayoutTimerHold(this)), m_slices(new QTimer(this)) {
    m_slices->setInterval(0);
    connect(m_slices, &QTimer::timeout, this, &HtmlView::layOutSlice);
    setFrameShape(QFrame::NoFrame);
    setReadOnly(true);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    // A text to read: a click gives it the focus (to copy from it), Tab
    // passes it by, since no focus mark would show on it.
    setFocusPolicy(Qt::ClickFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view is as tall as its text: a scroll bar would only narrow the
    // text while a long one is still being measured.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("HtmlView { background: transparent; }"));
    // Nothing relative or local may be resolved against the working folder.
    setSearchPaths({});

    const AppColor &colors = AppTheme::colors();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, colors.black());
    palette.setColor(QPalette::Link, colors.primary());
    palette.setColor(QPalette::LinkVisited, colors.primary());
    setPalette(palette);
    // The editor gives its document the widget's font on every font change.
    setFont(AppTextStyle::workSans14pxRegular().font());

    // A link is shown as one, but a tap on it does nothing: setOpenLinks(false)
    // keeps the browser from following it, and nothing else listens.
    setData(data);
}

HtmlView::~HtmlView() = default;

QString HtmlView::displayable(const QString &data) {
    // Qt's parser takes <link> for an element with content that is never
    // shown, so one not closed at once hides everything after it. What it
    // links to is never loaded anyway.
    static const QRegularExpression link(QStringLiteral("<\\s*/?\\s*link\\b[^>]*>"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString text = data;
    text.remove(link);
    return text;
}

bool HtmlView::fetchableImage(const QUrl &url) {
    return url.isValid() && !url.host().isEmpty() && url.scheme().toLower() == QLatin1String("https");
}

void HtmlView::setData(const QString &data) {
    m_data = data;
    m_images.clear();
    m_requested.clear();
    showData();
}

void HtmlView::showData() {
    const quint64 generation = ++m_generation;
    QTextOption option;
    option.setWrapMode(wordWrapMode());
    option.setTextDirection(layoutDirection());
    option.setAlignment(layoutDirection() == Qt::RightToLeft ? Qt::AlignRight | Qt::AlignAbsolute
                                                             : Qt::AlignLeft | Qt::AlignAbsolute);
    if (m_data.size() <= kInlineLength) {
        m_parsing = false;
        install(parse(displayable(m_data), font(), option));
        return;
    }

    // Cleaning and parsing a long text takes seconds: it is done on a worker, and the view
    // stays empty until it is ready. The document has no parent and, once
    // parsed, no thread, so the view can take it over.
    m_parsing = true;
    install(parse(QString(), font(), option));
    (void)parseOnWorker(generation, option);
}

QCoro::Task<> HtmlView::parseOnWorker(quint64 generation, QTextOption option) {
    const QPointer<HtmlView> self(this);
    QCoro::Task<std::unique_ptr<QTextDocument>> parsing = onWorker([data = m_data, font = font(), option] {
        std::unique_ptr<QTextDocument> document(parse(displayable(data), font, option));
        document->moveToThread(nullptr);
        // The parser's own copies and trees of the text are gone by now.
        releaseFreedMemory();
        return document;
    });
    std::unique_ptr<QTextDocument> document = co_await std::move(parsing);
    // Only the latest text counts; an older one is dropped here.
    if (!self || generation != m_generation) co_return;
    document->moveToThread(thread());
    m_parsing = false;
    install(document.release());
}

void HtmlView::install(QTextDocument *document) {
    forgetHeights();
    QPointer<QTextDocument> previous = this->document();
    document->setParent(this);
    // The editor lays a new document out as far down as the view is tall,
    // all at once; the view is about to take the new text's height instead.
    const QRect area = viewport()->geometry();
    const bool tall = area.height() > 1;
    if (tall) viewport()->setGeometry(QRect(area.topLeft(), QSize(area.width(), 1)));
    setDocument(document);
    ++m_measuredLayouts;
    if (tall) viewport()->setGeometry(area);
    if (previous && previous != document && previous->parent() == this) delete previous;
    connect(document->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &HtmlView::onLayoutProgress);
    startSlices();
    viewport()->update();
}

void HtmlView::startSlices() {
    QTextDocument *document = this->document();
    m_slicePosition = 0;
    m_sliceTurn = 0;
    if (document->characterCount() <= kInlineLength || laidOutCompletely()) return;
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    if (m_heldLayout != layout) {
        if (m_heldLayout) m_heldLayout->removeEventFilter(m_timerHold);
        m_heldLayout = layout;
        layout->installEventFilter(m_timerHold);
    }
    m_slices->start();
}

void HtmlView::layOutSlice() {
    QTextDocument *document = this->document();
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    QElapsedTimer spent;
    spent.start();
    const int steps = stepsOfTurn(m_sliceTurn++);
    for (int step = 0; step < steps && !laidOutCompletely() && spent.elapsed() < kSliceBudgetMs; ++step) {
        m_slicePosition = qMin(m_slicePosition + kSliceStep, document->characterCount() - 1);
        // Asking a block's place lays the document out down to it.
        layout->blockBoundingRect(document->findBlock(m_slicePosition));
    }
    if (!laidOutCompletely()) {
        updateGeometry();
        return;
    }
    m_slices->stop();
    // The layout's own timers may run again: it reports its final size.
    if (m_heldLayout) m_heldLayout->removeEventFilter(m_timerHold);
    m_heldLayout = nullptr;
    onLayoutProgress();
}

void HtmlView::layOutAt(int width) const {
    ++m_measuredLayouts;
    // A full relayout: the document lays out a first slice now, and the view
    // lays out the rest of a long text in slices between events.
    document()->setPageSize(QSizeF(width, -1));
    const_cast<HtmlView *>(this)->startSlices();
}

bool HtmlView::laidOutCompletely() const {
    const QTextLayout *last = document()->lastBlock().layout();
    return last && last->lineCount() > 0;
}

int HtmlView::estimatedHeight() const {
    const QTextDocument *document = this->document();
    auto laidOut = [document](int number) {
        const QTextLayout *layout = document->findBlockByNumber(number).layout();
        return layout && layout->lineCount() > 0;
    };
    // The document lays out from the top: find the last block it reached.
    int low = 0;
    int high = document->blockCount() - 1;
    if (!laidOut(low)) return 0;
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (laidOut(middle))
            low = middle;
        else
            high = middle - 1;
    }
    const QTextBlock reached = document->findBlockByNumber(low);
    const qreal bottom = document->documentLayout()->blockBoundingRect(reached).bottom();
    const qreal done = qMax(1, reached.position() + reached.length());
    return int(std::ceil(bottom * qMax(done, qreal(document->characterCount())) / done));
}

int HtmlView::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const int textWidth = qMax(0, width - margins.left() - margins.right());
    return textHeight(textWidth, true) + margins.top() + margins.bottom();
}

int HtmlView::textHeight(int textWidth, bool measure) const {
    if (const auto known = m_heights.constFind(textWidth); known != m_heights.constEnd()) return *known;
    QTextDocument *document = this->document();
    if (m_parsing) return 0;
    const bool shortText = document->characterCount() <= kInlineLength;
    if (measure && shortText && pageWidth(document) != textWidth) {
        // A short text is measured on the spot, on the view's own document;
        // the view lays it out at its own width again only when it differs.
        layOutAt(textWidth);
    }
    if (pageWidth(document) == textWidth) {
        if ((measure && shortText) || laidOutCompletely()) {
            const int height = int(std::ceil(document->documentLayout()->documentSize().height()));
            m_heights.insert(textWidth, height);
            return height;
        }
        return estimatedHeight();
    }
    // A long text at a width it is not laid out at: lines shorten as the
    // width grows. It is laid out only once the view has that width.
    const int from = pageWidth(document);
    const int height = estimatedHeight();
    if (from <= 0) return height;
    return int(std::ceil(qreal(height) * from / qMax(1, textWidth)));
}

void HtmlView::onLayoutProgress() {
    if (m_parsing) return;
    if (laidOutCompletely()) {
        const int width = pageWidth(document());
        m_heights.insert(width, int(std::ceil(document()->documentLayout()->documentSize().height())));
        updateGeometry();
        if (width == viewport()->width()) emit settled();
        return;
    }
    updateGeometry();
}

bool HtmlView::isSettled() const {
    return !m_parsing && pageWidth(document()) == viewport()->width() && laidOutCompletely();
}

void HtmlView::forgetHeights() {
    m_heights.clear();
    updateGeometry();
}

QVariant HtmlView::loadResource(int type, const QUrl &name) {
    // Always answer with a value: an empty answer makes the document try
    // data: URLs and local files on its own.
    if (type != QTextDocument::ImageResource) return QVariant(QByteArray());
    if (const auto found = m_images.constFind(name); found != m_images.constEnd()) return *found;
    if (fetchableImage(name) && m_cache && !m_requested.value(name)) {
        m_requested.insert(name, true);
        m_cache->fetch(name, this, [this, name](const QByteArray &bytes) {
            QImage image;
            if (bytes.isEmpty() || !image.loadFromData(bytes)) return;
            m_images.insert(name, image);
            document()->addResource(QTextDocument::ImageResource, name, image);
            // The image's size changes the layout of everything after it:
            // all of it is laid out again, in slices.
            forgetHeights();
            layOutAt(viewport()->width());
            viewport()->update();
            emit imageLoaded(name);
        });
    }
    // Until it comes (or for good, when it may not be fetched): nothing shows.
    QImage blank(1, 1, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    return blank;
}

QSize HtmlView::sizeHint() const {
    // Only a hint: the layout asks heightForWidth for the width it gives,
    // so nothing is laid out here.
    const int width = this->width() > 0 ? this->width() : 360;
    const QMargins margins = contentsMargins();
    const int textWidth = qMax(0, width - margins.left() - margins.right());
    return QSize(width, textHeight(textWidth, false) + margins.top() + margins.bottom());
}

QSize HtmlView::minimumSizeHint() const {
    return QSize(0, 0);
}

void HtmlView::changeEvent(QEvent *event) {
    QTextBrowser::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) showData();
}

void HtmlView::resizeEvent(QResizeEvent *event) {
    // The editor lays the whole document out again on any change of width,
    // and then as far down as the view is tall, which for this view is all
    // of it at once. Here a width the document has is kept, and a new one
    // is laid out in slices.
    const int width = viewport()->width();
    if (pageWidth(document()) != width) layOutAt(width);
    QResizeEvent sameWidth(event->size(), QSize(event->size().width(), event->oldSize().height()));
    QTextBrowser::resizeEvent(&sameWidth);
    updateGeometry();
}

void HtmlView::paintEvent(QPaintEvent *event) {
    // A height asked for another width left the text laid out at that one.
    const int width = viewport()->width();
    if (pageWidth(document()) != width) layOutAt(width);
    QTextBrowser::paintEvent(event);
}
