#include "core/widgets/html_view.h"

#include <cmath>
#include <memory>

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextOption>

#include "core/design_system/app_theme.h"
#include "core/widgets/image_cache.h"

HtmlView::HtmlView(ImageCache *cache, const QString &data, QWidget *parent) : QTextBrowser(parent), m_cache(cache) {
    setFrameShape(QFrame::NoFrame);
    setReadOnly(true);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
    document()->setDefaultFont(AppTextStyle::workSans14pxRegular().font());
    document()->setDocumentMargin(0);

    // A link is shown as one, but a tap on it does nothing: setOpenLinks(false)
    // keeps the browser from following it, and nothing else listens.
    applyDirection();
    setData(data);
}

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
    setHtml(displayable(m_data));
    forgetHeights();
}

void HtmlView::forgetHeights() {
    m_measure.reset();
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
            // The image's size changes the layout of everything after it.
            document()->markContentsDirty(0, document()->characterCount());
            forgetHeights();
            viewport()->update();
            emit imageLoaded(name);
        });
    }
    // Until it comes (or for good, when it may not be fetched): nothing shows.
    QImage blank(1, 1, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    return blank;
}

int HtmlView::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const int textWidth = qMax(0, width - margins.left() - margins.right());
    auto known = m_heights.constFind(textWidth);
    if (known == m_heights.constEnd()) {
        // The copy asks this view for its resources, never the disk. The
        // view's own document is left alone: it is laid out at the width the
        // view has, and a layout may ask for others first.
        if (!m_measure) m_measure.reset(document()->clone(const_cast<HtmlView *>(this)));
        m_measure->setTextWidth(textWidth);
        ++m_measuredLayouts;
        known = m_heights.insert(textWidth, int(std::ceil(m_measure->size().height())));
    }
    return *known + margins.top() + margins.bottom();
}

QSize HtmlView::sizeHint() const {
    const int width = this->width() > 0 ? this->width() : 360;
    return QSize(width, heightForWidth(width));
}

QSize HtmlView::minimumSizeHint() const {
    return QSize(0, 0);
}

void HtmlView::applyDirection() {
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(layoutDirection());
    option.setAlignment(layoutDirection() == Qt::RightToLeft ? Qt::AlignRight | Qt::AlignAbsolute
                                                             : Qt::AlignLeft | Qt::AlignAbsolute);
    document()->setDefaultTextOption(option);
}

void HtmlView::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LayoutDirectionChange) {
        applyDirection();
        showData();
    }
    QTextBrowser::changeEvent(event);
}

void HtmlView::resizeEvent(QResizeEvent *event) {
    QTextBrowser::resizeEvent(event);
    updateGeometry();
}
