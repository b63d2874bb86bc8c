#include "host/engine_host_window.h"

#include <utility>

#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QVBoxLayout>

namespace host {

namespace {

// The app's logo, read by Qt's own PNG reader: left to find the format
// itself, the reader would first load every image plugin to ask each whether
// it reads PNG, and the window would wait for that.
QIcon appIcon() {
    QImageReader reader(QStringLiteral(":/host/norvelanta.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImageReader(&reader));
}

} // namespace

EngineHostWindow::EngineHostWindow(EngineProject project, QWidget *parent)
    : QWidget(parent), m_project(std::move(project)), m_image(m_project.imagePath) {
    setWindowTitle(QStringLiteral("Norvelanta"));
    setWindowIcon(appIcon());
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
    show();
}

} // namespace host
