#include "host/engine_host_window.h"

#include "host/window_placement.h"

#include <utility>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

#include "app/core/utils/worker_pool.h"

namespace host {

namespace {

// The app's logo, read by Qt's own PNG reader on a worker: left to find the
// format itself, the reader would first load every image plugin to ask each
// whether it reads PNG, and the window would wait for the reading.
QFuture<QImage> readAppIcon() {
    return startOnWorker([] {
        QImageReader reader(QStringLiteral(":/host/norvelanta.png"), "png");
        reader.setAutoDetectImageFormat(false);
        // In the pixel format of the window's pixmaps, so that making the
        // icon's pixmap converts nothing.
        return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    });
}

} // namespace

EngineHostWindow::EngineHostWindow(EngineProject project, QWidget *parent)
    : QWidget(parent), m_project(std::move(project)), m_image(m_project.imagePath), m_icon(readAppIcon()) {
    setWindowTitle(QStringLiteral("Norvelanta"));
    // The size is the client area's; the origin is the frame's, as move()
    // places it.
    resize(kSize);
    move(kOrigin);
    restorePlacement();
    followNormalPlacement();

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
    if (m_openMaximized)
        showMaximized();
    else
        show();
    // The keys come to the window from its first frame, also where no
    // window manager hands it the focus (a kiosk, a bare display).
    activateWindow();
}

void EngineHostWindow::restorePlacement() {
    if (m_project.windowPlacementPath.isEmpty()) return;
    const std::optional<WindowPlacement> kept = WindowPlacement::load(m_project.windowPlacementPath);
    if (!kept) return;
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    const WindowPlacement fitted = kept->fittedInto(screens, kMinimumRestoredSize);
    resize(fitted.size);
    move(fitted.origin);
    m_openMaximized = fitted.maximized;
}

void EngineHostWindow::followNormalPlacement() {
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
    m_normalOrigin = pos();
    m_normalSize = size();
}

void EngineHostWindow::moveEvent(QMoveEvent *event) {
    QWidget::moveEvent(event);
    followNormalPlacement();
}

void EngineHostWindow::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    followNormalPlacement();
}

void EngineHostWindow::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    if (!event->isAccepted() || m_project.windowPlacementPath.isEmpty() || m_root.isNull()) return;
    // Full screen is a video's, not the window's: the state under it counts.
    const WindowPlacement placement{m_normalOrigin, m_normalSize, windowState().testFlag(Qt::WindowMaximized)};
    (void)placement.save(m_project.windowPlacementPath);
}

} // namespace host
