/*
 * Draws a few small pictures and a one-page PDF in memory with QPainter, then serves them from one
 * HTTPS fixture server that is started lazily and held in a function-local static. started()
 * creates the server on its first call, adds the server's certificate to Qt's default TLS
 * configuration and registers a GET reply for each body; later calls return the same server.
 * Because sampleImageUrl goes through started(), the first URL request is what starts the server.
 * stopSampleImages destroys it, and the next URL request starts and registers a fresh one.
 */
#include "sample_images.h"

#include <memory>

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSslCertificate>
#include <QSslConfiguration>

#include "core/widgets/image_cache.h"
#include "state/clock.h"
#include "support/fixture_server.h"

namespace gallery {

namespace {

// The static unique_ptr is created on first call and shared by started() and stopSampleImages(),
// which lets the server be torn down and built again within one run.
std::unique_ptr<norvelanta::fixture::Server> &server() {
    static std::unique_ptr<norvelanta::fixture::Server> instance;
    return instance;
}

// A soft two-tone portrait: a head and shoulders on a gradient.
QImage avatar(QColor from, QColor to, QColor figure) {
    // The gradient fill covers the whole 96x96 image, so no uninitialised pixels show. The
    // shoulder rectangle runs from y 60 to 120, past the bottom edge at 96, so only its rounded
    // top is visible.
    QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 96, 96);
    background.setColorAt(0, from);
    background.setColorAt(1, to);
    painter.fillRect(image.rect(), background);
    painter.setPen(Qt::NoPen);
    painter.setBrush(figure);
    painter.drawEllipse(QRectF(30, 18, 36, 36));
    QPainterPath shoulders;
    shoulders.addRoundedRect(QRectF(14, 60, 68, 60), 30, 30);
    painter.drawPath(shoulders);
    return image;
}

QImage banner() {
    // The translucent circles (alpha 40) are centred near the edges with large radii, e.g. 150
    // around (520, 40), so the painter clips them into corner arcs.
    QImage image(640, 240, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 640, 240);
    background.setColorAt(0, QColor(0x75, 0x4F, 0xFE));
    background.setColorAt(1, QColor(0xB3, 0x9C, 0xFF));
    painter.fillRect(image.rect(), background);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 40));
    painter.drawEllipse(QPointF(520, 40), 150, 150);
    painter.drawEllipse(QPointF(90, 230), 110, 110);
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawRoundedRect(QRectF(250, 70, 140, 100), 14, 14);
    // The triangle's tip at y 120 is midway between 98 and 142, so it is centred vertically in the
    // card, which spans y 70 to 170.
    painter.setBrush(QColor(0x75, 0x4F, 0xFE));
    QPainterPath play;
    play.moveTo(305, 98);
    play.lineTo(305, 142);
    play.lineTo(342, 120);
    play.closeSubpath();
    painter.drawPath(play);
    return image;
}

// The encoded bytes are returned whole as a std::string, so any zero bytes inside the PNG data
// stay in the body.
std::string png(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// A one-page document for the attachment preview.
std::string lectureNotesPdf() {
    // The painter and writer live in an inner block because ending the painter is what finishes
    // the PDF in the buffer; the buffer is read only after that block closes.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        QFont font = painter.font();
        font.setPointSize(28);
        painter.setFont(font);
        // Sizes are in the writer's device units. The title fills the top quarter of the page, and
        // the outline below it sits 600 units in from each side and runs for half the page height.
        painter.drawText(QRect(0, 0, writer.width(), writer.height() / 4), Qt::AlignCenter,
                         QStringLiteral("Data Structures 101"));
        font.setPointSize(14);
        painter.setFont(font);
        painter.drawText(QRect(600, writer.height() / 4, writer.width() - 1200, writer.height() / 2),
                         Qt::AlignLeft | Qt::TextWordWrap,
                         QStringLiteral("Course outline\n\n1. Arrays and linked lists\n2. Stacks and queues\n"
                                        "3. Trees\n4. Graphs"));
    }
    return buffer.data().toStdString();
}

// Registers the image's PNG bytes as the reply to a GET on path.
void serve(norvelanta::fixture::Server &target, const std::string &path, const QImage &image) {
    norvelanta::fixture::Reply reply;
    reply.body = png(image);
    reply.contentType = "image/png";
    target.reply("GET", path, reply);
}

norvelanta::fixture::Server &started() {
    auto &instance = server();
    if (instance) return *instance;
    // Over TLS, like real image hosts; the app's default TLS settings are
    // told to trust this server's own certificate.
    instance = std::make_unique<norvelanta::fixture::Server>(norvelanta::fixture::Scheme::Https);
    // This changes the process-wide default, so it must happen before any picture is requested for
    // those connections to accept the server's certificate.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(QSslCertificate::fromData(QByteArray::fromStdString(instance->certificatePem())));
    QSslConfiguration::setDefaultConfiguration(tls);
    serve(*instance, "/avatar_1.png",
          avatar(QColor(0xFF, 0xC9, 0xA8), QColor(0xFF, 0x9F, 0x7A), QColor(255, 255, 255, 230)));
    serve(*instance, "/avatar_2.png",
          avatar(QColor(0xA8, 0xE6, 0xCF), QColor(0x4F, 0xB8, 0x9A), QColor(255, 255, 255, 230)));
    serve(*instance, "/avatar_3.png",
          avatar(QColor(0xC7, 0xB8, 0xFF), QColor(0x75, 0x4F, 0xFE), QColor(255, 255, 255, 230)));
    serve(*instance, "/banner.png", banner());
    norvelanta::fixture::Reply notes;
    notes.body = lectureNotesPdf();
    notes.contentType = "application/pdf";
    instance->reply("GET", "/lecture_notes.pdf", notes);
    // A one-colour picture, as the backend's category pictures are.
    norvelanta::fixture::Reply category;
    // The picture is sent as plain SVG text rather than a rendered image.
    category.body = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\">"
                    "<path fill=\"#000\" d=\"M4 4h7v7H4zM13 4h7v7h-7zM4 13h7v7H4zM13 13h7v7h-7z\"/></svg>";
    category.contentType = "image/svg+xml";
    instance->reply("GET", "/category.svg", category);
    return *instance;
}

} // namespace

// The name is appended after a slash without checking, so a name with no registered reply still
// produces a URL.
QString sampleImageUrl(const QString &name) {
    return QString::fromStdString(started().url("/" + name.toStdString()));
}

// After this, the next sampleImageUrl call starts a new server.
void stopSampleImages() {
    server().reset();
}

// The factory ignores its Ref, so each container that reads the provider builds its own cache.
state::Override picturesOnRealTime() {
    return imageCacheProvider.overrideWith(
        [](state::Ref) { return std::make_shared<ImageCache>(std::make_shared<state::RealClock>()); });
}

} // namespace gallery
