#include "host/engine_host_window.h"

#include <utility>

#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QPromise>
#include <QThreadPool>
#include <QVBoxLayout>

namespace host {

namespace {

// The app's logo, read by Qt's own PNG reader on a worker: left to find the
// format itself, the reader would first load every image plugin to ask each
// whether it reads PNG, and the window would wait for the reading.
QFuture<QImage> readAppIcon() {
    auto promise = std::make_shared<QPromise<QImage>>();
    QFuture<QImage> icon = promise->future();
    // Started here, so that a wait for the result never finds it not begun.
    promise->start();
    QThreadPool::globalInstance()->start([promise] {
        QImageReader reader(QStringLiteral(":/host/norvelanta.png"), "png");
        reader.setAutoDetectImageFormat(false);
        // In the pixel format of the window's pixmaps, so that making the
        // icon's pixmap converts nothing.
        promise->addResult(reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied));
        promise->finish();
    });
    return icon;
}

} // namespace

EngineHostWindow::EngineHostWindow(EngineProject project, QWidget *parent)
    : QWidget(parent), m_project(std::move(project)), m_image(m_project.imagePath), m_icon(readAppIcon()) {
    setWindowTitle(QStringLiteral("Norvelanta"));
    // The size is the client area's; the origin is the frame's, as move()
    // places it.
    resize(kSize);
    move(kOrigin);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

bool EngineHostWindow::open() {
    if (m_root != nullptr) return true;
    if (!m_image.load()) {
        m_error = m_image.errorString();
        return false;
    }
    std::unique_ptr<QWidget> root = m_image.createRootWidget(m_project.arguments);
    if (root == nullptr) {
        m_error = m_image.errorString();
        return false;
    }
    embed(std::move(root));
    return true;
}

void EngineHostWindow::embed(std::unique_ptr<QWidget> root) {
    m_root = root.get();
    layout()->addWidget(root.release());
    // Laid out before it is shown, so the first frame already has the root
    // at the window's size.
    layout()->activate();
    m_root->setFocus(Qt::OtherFocusReason);
    QImage icon = m_icon.result();
    setWindowIcon(QIcon(QPixmap::fromImage(std::move(icon))));
    show();
    // The keys come to the window from its first frame, also where no
    // window manager hands it the focus (a kiosk, a bare display).
    activateWindow();
}

} // namespace host
