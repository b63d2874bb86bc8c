#include "core/widgets/html_view.h"

#include <cmath>
#include <memory>

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextOption>

#include "core/design_system/app_theme.h"
#include "core/services/url_launcher_service.h"
#include "core/utils/logger.h"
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

    connect(this, &QTextBrowser::anchorClicked, this, &HtmlView::openLink);
    applyDirection();
    setData(data);
}

namespace {

// The launcher decides what may open (web pages only) and logs the rest.
QCoro::Task<> launchLink(QString url) {
    try {
        // A named task: GCC 12 destroys temporaries of a co_await expression twice.
        QCoro::Task<void> launch = UrlLauncherService::launch(std::move(url));
        co_await std::move(launch);
    } catch (const std::exception &failure) {
        Logger::e(QStringLiteral("Link not opened: ") + QString::fromUtf8(failure.what()));
    }
}

} // namespace

bool HtmlView::fetchableImage(const QUrl &url) {
    return url.isValid() && !url.host().isEmpty() && url.scheme().toLower() == QLatin1String("https");
}

void HtmlView::setData(const QString &data) {
    m_data = data;
    m_images.clear();
    m_requested.clear();
    setHtml(data);
    updateGeometry();
}

void HtmlView::openLink(const QUrl &url) {
    // QTextBrowser would navigate to the link itself; it must never do that.
    (void)launchLink(url.toString(QUrl::FullyEncoded));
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
            updateGeometry();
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
    // The copy asks this view for its resources, never the disk.
    std::unique_ptr<QTextDocument> doc(document()->clone(const_cast<HtmlView *>(this)));
    doc->setTextWidth(qMax(0, width - contentsMargins().left() - contentsMargins().right()));
    const int height = int(std::ceil(doc->size().height()));
    return height + contentsMargins().top() + contentsMargins().bottom();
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
        setHtml(m_data);
        updateGeometry();
    }
    QTextBrowser::changeEvent(event);
}

void HtmlView::resizeEvent(QResizeEvent *event) {
    QTextBrowser::resizeEvent(event);
    updateGeometry();
}
