#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QImage>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextLayout>
#include <QTextList>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/widgets/html_view.h"
#include "core/widgets/image_cache.h"
#include "support/fixture_server.h"
#include "support/qt_fixture.h"

namespace {

// Stands in for the system browser: records what the view asked to open.
class LinkRecorder final : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};

QByteArray pngBytes(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class HtmlViewTest : public ::testing::Test {
protected:
    void SetUp() override { AppTheme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance())); }
};

TEST_F(HtmlViewTest, ShowsTextWithoutTagsAndRunsNoScript) {
    HtmlView view(nullptr, "<h3>Intro</h3><p>Hello <b>world</b> &amp; more</p>"
                           "<script>document.write('injected')</script><style>p { color: red }</style>");
    const QString text = view.toPlainText();
    EXPECT_TRUE(text.contains("Hello world & more")) << text.toStdString();
    EXPECT_FALSE(text.contains("injected")) << text.toStdString();
    EXPECT_FALSE(text.contains('<')) << text.toStdString();
    EXPECT_TRUE(view.isReadOnly());
}

// An Arabic list item's bullet sits among its letters: its middle between
// the line's baseline and half an em above it, not above the words.
TEST_F(HtmlViewTest, AnArabicBulletSitsOnItsLine) {
    HtmlView view(nullptr, QString());
    view.setLayoutDirection(Qt::RightToLeft);
    view.setData(QStringLiteral("<ul><li>في التالي على</li></ul>"));
    QTextDocument *document = view.document();
    ASSERT_GT(document->characterCount(), 1);
    document->setTextWidth(300);
    QTextBlock item = document->begin();
    while (item.isValid() && item.textList() == nullptr) item = item.next();
    ASSERT_TRUE(item.isValid());
    const QRectF box = document->documentLayout()->blockBoundingRect(item);
    const QTextLine line = item.layout()->lineAt(0);
    const qreal baseline = box.top() + line.y() + line.ascent();
    QImage picture(QSize(300, int(document->size().height()) + 1), QImage::Format_ARGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        document->drawContents(&painter);
    }
    // The bullet is the first ink from the right, before the words' ink.
    int right = -1;
    for (int x = picture.width() - 1; x >= 0 && right < 0; --x)
        for (int y = 0; y < picture.height(); ++y)
            if (qGray(picture.pixel(x, y)) < 160) right = x;
    ASSERT_GE(right, 0);
    int left = right;
    auto inked = [&](int x) {
        for (int y = 0; y < picture.height(); ++y)
            if (qGray(picture.pixel(x, y)) < 250) return true;
        return false;
    };
    while (left > 0 && inked(left - 1)) --left;
    int top = picture.height(), bottom = -1;
    for (int x = left; x <= right; ++x)
        for (int y = 0; y < picture.height(); ++y)
            if (qGray(picture.pixel(x, y)) < 250) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    const qreal middle = (top + bottom + 1) / 2.0;
    const qreal em = view.font().pixelSize();
    EXPECT_LT(middle, baseline);
    EXPECT_GT(middle, baseline - 0.5 * em);
}

// Clicks the middle of the first occurrence of `text` in the view.
void clickText(HtmlView &view, const QString &text) {
    QTextCursor cursor = view.document()->find(text);
    ASSERT_FALSE(cursor.isNull()) << text.toStdString();
    cursor.setPosition(cursor.selectionStart() + text.size() / 2);
    const QPoint point = view.cursorRect(cursor).center() + QPoint(1, 0);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, point);
}

// Links show as links, but a tap on one does nothing: nothing is opened,
// whatever its scheme, and the view never navigates itself.
TEST_F(HtmlViewTest, ATapOnALinkOpensNothingAndNeverNavigates) {
    LinkRecorder recorder;
    const char *schemes[] = {"https", "http", "javascript", "file", "mailto", "ftp"};
    for (const char *scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &recorder, "open");

    struct Case {
        const char *label;
        const char *href;
    } cases[] = {
        {"secure", "https://example.com/a?b=1"}, {"plain", "http://example.com/"},
        {"script", "javascript:alert(1)"},       {"local", "file:///etc/passwd"},
        {"relative", "../notes.html"},           {"transfer", "ftp://example.com/x"},
    };
    QString html;
    for (const auto &c : cases)
        html += QStringLiteral("<p><a href=\"%1\">%2 link here</a></p>").arg(c.href, c.label);
    HtmlView view(nullptr, html);
    view.resize(300, 400);
    view.show();
    QSignalSpy clicked(&view, &QTextBrowser::anchorClicked);
    for (const auto &c : cases) {
        clickText(view, QStringLiteral("%1 link").arg(c.label));
        EXPECT_TRUE(view.source().isEmpty()) << c.label;
        EXPECT_TRUE(view.toPlainText().contains("secure link here")) << c.label; // still the same page
    }
    // The clicks did land on the links.
    EXPECT_EQ(clicked.size(), int(std::size(cases)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.opened.isEmpty());
    for (const char *scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

// Qt's parser would take an unclosed <link> for an invisible element holding
// everything after it.
TEST_F(HtmlViewTest, ALinkTagHidesNothingAfterIt) {
    for (const char *tag : {R"(<link rel="stylesheet" href="https://cdn.example.com/a.css">)", "<LINK rel=icon>",
                            "<link href=x/>", "< link >", "<link href=x></link>"}) {
        SCOPED_TRACE(tag);
        HtmlView view(nullptr, QStringLiteral("<p>before</p>%1<p>after <b>it</b></p>").arg(QLatin1String(tag)));
        const QString text = view.toPlainText();
        EXPECT_TRUE(text.contains(QStringLiteral("before"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("after it"))) << text.toStdString();
    }
    // A word that merely starts like the tag is left alone.
    EXPECT_EQ(HtmlView::displayable(QStringLiteral("<linkage>a</linkage><p>b</p>")),
              QStringLiteral("<linkage>a</linkage><p>b</p>"));
}

QString paragraphs(qsizetype length) {
    QString html;
    for (int i = 0; html.size() < length; ++i)
        html += QStringLiteral("<p>Paragraph %1 of an about text that wraps over several lines at a narrow "
                               "width.</p>")
                    .arg(i);
    return html;
}

// A page as the screens have it: a column in a scroll area, so the view
// takes the height it asks for at the column's width.
struct Page {
    QScrollArea area;
    QVBoxLayout *column;

    Page() {
        area.setFrameShape(QFrame::NoFrame);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setWidgetResizable(true);
        auto *content = new QWidget;
        column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        area.setWidget(content);
    }
    void add(QWidget *view) {
        column->addWidget(view);
        column->addStretch();
    }
    void resize(int width, int height) {
        area.resize(width, height);
        QCoreApplication::processEvents();
    }
};

// Laying out a long text is what costs: the view's one document is the only
// layout, each width is laid out once however often the layouts ask, and the
// view does not lay out again a width its document already has.
TEST_F(HtmlViewTest, EachWidthIsLaidOutOncePerText) {
    HtmlView view(nullptr, paragraphs(30000));
    const int installed = view.measuredLayouts();
    EXPECT_EQ(installed, 1); // the editor's own, at the width it has
    const int narrow = view.heightForWidth(300);
    const int wide = view.heightForWidth(600);
    EXPECT_GT(narrow, wide);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(view.heightForWidth(300), narrow);
        EXPECT_EQ(view.heightForWidth(600), wide);
        EXPECT_EQ(view.sizeHint().height() > 0, true);
    }
    EXPECT_EQ(view.measuredLayouts(), installed + 2);

    // Inside a real layout: shown at the width last measured, nothing is laid
    // out again; each change of width afterwards is one layout, whatever the
    // layouts ask meanwhile, and a change of height is none.
    Page page;
    page.area.resize(600, 800);
    page.area.show();
    QCoreApplication::processEvents();
    page.add(&view);
    for (int i = 0; i < 3; ++i) // shown, then the layout request it posts
        QCoreApplication::processEvents();
    EXPECT_EQ(view.measuredLayouts(), installed + 2) << "a width already measured was laid out again";
    EXPECT_EQ(view.height(), wide);
    for (int width : {300, 600, 300, 600})
        page.resize(width, 800);
    EXPECT_EQ(view.measuredLayouts(), installed + 6);
    page.resize(600, 900);
    EXPECT_EQ(view.measuredLayouts(), installed + 6);
    EXPECT_EQ(view.height(), wide);

    // A new text is measured anew.
    view.setData(QStringLiteral("<p>short</p>"));
    EXPECT_LT(view.heightForWidth(600), wide);
    EXPECT_EQ(view.measuredLayouts(), installed + 7);
    page.column->removeWidget(&view);
    view.setParent(nullptr);
}

// A long text never holds the window: it is parsed on a worker and laid out
// in slices with the event loop turning between them, and asking its height
// meanwhile gives an estimate rather than laying it all out at once. Once it
// has settled, the height is the text's own.
TEST_F(HtmlViewTest, ALongTextIsParsedAndLaidOutWhileTheWindowRuns) {
    const QString html = paragraphs(1024 * 1024);
    Page page;
    auto *view = new HtmlView(nullptr);
    page.add(view);
    page.area.resize(600, 800);
    page.area.show();
    QCoreApplication::processEvents();
    const int before = view->measuredLayouts();

    QSignalSpy settled(view, &HtmlView::settled);
    view->setData(html);
    EXPECT_EQ(view->document()->characterCount(), 1) << "parsed on the spot";
    EXPECT_FALSE(view->isSettled());

    int turns = 0;
    int turnsLayingOut = 0;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++turns;
        if (view->document()->characterCount() <= 1 || view->isSettled()) return;
        ++turnsLayingOut;
        EXPECT_GT(view->heightForWidth(600), 0);
        EXPECT_FALSE(view->isSettled()) << "a height asked laid the whole text out at once";
    });
    ticker.start();
    ASSERT_TRUE(settled.wait(120000));
    ticker.stop();
    // A turn lays out at most 100,000 characters of the million.
    EXPECT_GE(turnsLayingOut, 9) << turns;
    // The empty view while it parsed, then the text: each once, at the view's width.
    EXPECT_EQ(view->measuredLayouts(), before + 2);

    QTextDocument reference;
    reference.setDocumentMargin(0);
    reference.setDefaultFont(view->font());
    reference.setDefaultTextOption(view->document()->defaultTextOption());
    reference.setHtml(html);
    reference.setTextWidth(600);
    EXPECT_NEAR(view->heightForWidth(600), reference.size().height(), 1.0);
    QCoreApplication::processEvents();
    EXPECT_NEAR(view->height(), reference.size().height(), 1.0);
    EXPECT_TRUE(view->toPlainText().startsWith(QStringLiteral("Paragraph 0 of an about text")));
}

// How far the document is laid out from its start: the text of the blocks
// with lines.
qsizetype laidOutCharacters(const QTextDocument *document) {
    qsizetype characters = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        if (!layout || layout->lineCount() == 0) break;
        characters = block.position() + block.length();
    }
    return characters;
}

// Records, at each change of a view's width, how much of its text was laid
// out at the width it leaves.
class WidthChanges final : public QObject {
public:
    explicit WidthChanges(HtmlView *view) : m_view(view) { view->installEventFilter(this); }
    QList<qsizetype> laidOutBefore; // only changes with the text there

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::Resize) return false;
        const auto *resize = static_cast<QResizeEvent *>(event);
        if (resize->size().width() != resize->oldSize().width() && m_view->document()->characterCount() > 1)
            laidOutBefore << laidOutCharacters(m_view->document());
        return false;
    }

private:
    HtmlView *m_view;
};

// The height a long text brings makes a scroll area show its scroll bar,
// which narrows the view and starts its layout again: the turns before lay
// out little of the text at the width it then leaves.
TEST_F(HtmlViewTest, AScrollBarComingWithTheTextCostsLittleLayout) {
    QScrollArea area; // its scroll bar shown as needed
    area.setWidgetResizable(true);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    area.setWidget(content);
    auto *view = new HtmlView(nullptr);
    column->addWidget(view);
    column->addStretch();
    area.resize(600, 800);
    area.show();
    QCoreApplication::processEvents();

    WidthChanges changes(view);
    QSignalSpy settled(view, &HtmlView::settled);
    view->setData(paragraphs(1024 * 1024));
    ASSERT_TRUE(settled.wait(120000));
    ASSERT_TRUE(area.verticalScrollBar()->isVisible());
    ASSERT_EQ(changes.laidOutBefore.size(), 1) << "the width changed once, when the scroll bar came";
    // The text's first turns lay out 1, 2 and 4 steps of 4,000 characters,
    // plus the block a step ends in.
    EXPECT_LE(changes.laidOutBefore.first(), 7 * 4000 + 200);
    EXPECT_TRUE(view->isSettled());
}

// Only the latest text counts: one still being parsed when another is set
// never shows.
TEST_F(HtmlViewTest, ALaterTextReplacesOneStillBeingParsed) {
    HtmlView view(nullptr);
    view.resize(400, 300);
    view.show();
    view.setData(paragraphs(512 * 1024));
    view.setData(QStringLiteral("<p>the latest</p>"));
    EXPECT_EQ(view.toPlainText(), QStringLiteral("the latest"));
    // Let the worker's document arrive and be dropped.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.toPlainText(), QStringLiteral("the latest"));
    // Measured as the short text alone is, and settled on it.
    HtmlView alone(nullptr, QStringLiteral("<p>the latest</p>"));
    EXPECT_EQ(view.heightForWidth(400), alone.heightForWidth(400));
    EXPECT_TRUE(view.isSettled());
}

TEST_F(HtmlViewTest, FetchesOnlyHttpsImagesThroughTheCache) {
    norvelanta::fixture::Server secure(norvelanta::fixture::Scheme::Https);
    norvelanta::fixture::Server plain;
    norvelanta::fixture::Reply png;
    png.body = pngBytes(QSize(40, 30)).toStdString();
    png.contentType = "image/png";
    secure.reply("GET", "/a.png", png);
    plain.reply("GET", "/b.png", png);
    const QSslConfiguration previous = QSslConfiguration::defaultConfiguration();
    QSslConfiguration::setDefaultConfiguration(norvelanta::test::sslConfigurationTrusting(secure));

    QTemporaryDir folder;
    const QString localFile = folder.filePath("local.png");
    QFile file(localFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pngBytes(QSize(50, 50)));
    file.close();

    const QUrl secureUrl(QString::fromStdString(secure.url("/a.png")));
    const QUrl plainUrl(QString::fromStdString(plain.url("/b.png")));
    const QUrl dataUrl("data:image/png;base64," + QString::fromLatin1(pngBytes(QSize(60, 60)).toBase64()));
    const QUrl fileUrl = QUrl::fromLocalFile(localFile);
    const QString html = QStringLiteral("<p><img src=\"%1\"><img src=\"%2\"><img src=\"%3\"><img src=\"%4\">"
                                        "<img src=\"local.png\"></p>")
                             .arg(secureUrl.toString(), plainUrl.toString(), dataUrl.toString(), fileUrl.toString());

    ImageCache cache;
    HtmlView view(&cache);
    view.setSearchPaths({folder.path()}); // even a search path must not reach the disk
    QSignalSpy loaded(&view, &HtmlView::imageLoaded);
    view.setData(html);
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_EQ(loaded.first().first().toUrl(), secureUrl);

    auto imageSize = [&](const QUrl &url) {
        return view.document()->resource(QTextDocument::ImageResource, url).value<QImage>().size();
    };
    EXPECT_EQ(imageSize(secureUrl), QSize(40, 30));
    for (const QUrl &refused : {plainUrl, dataUrl, fileUrl, QUrl("local.png")})
        EXPECT_LE(imageSize(refused).width(), 1) << refused.toString().left(40).toStdString();
    EXPECT_EQ(plain.requestCount(), 0u);
    const auto requests = secure.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].header("Authorization").has_value());
    QSslConfiguration::setDefaultConfiguration(previous);
}

} // namespace

#include "html_view_test.moc"
