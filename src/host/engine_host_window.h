#pragma once

#include <memory>

#include <QFuture>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "host/app_image.h"
#include "host/engine_project.h"

namespace host {

// The one top-level window: 1280 by 720 logical pixels at (10, 10) (Qt
// scales both for the screen; Wayland places it itself), titled
// "Norvelanta". With a placement file in its project it opens where it was
// when it last closed (size, place, maximised), moved inside the screens
// there are now, and keeps its placement there when it closes. It starts the application image of its project and embeds
// the image's root widget, which fills it and holds the keyboard focus. It
// stays hidden until that root exists and is laid out, then shows once.
class EngineHostWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize kSize{1280, 720};
    static constexpr QPoint kOrigin{10, 10};
    // The least a restored window keeps, where the screen has room.
    static constexpr QSize kMinimumRestoredSize{400, 300};

    explicit EngineHostWindow(EngineProject project, QWidget *parent = nullptr);

    // Loads the image, makes its root widget with the project's arguments
    // and shows the window around it. False, the window still hidden, with
    // errorString() saying why.
    bool open();

    // The image's root widget once open() succeeded (the window owns it).
    QWidget *root() const { return m_root; }
    QString errorString() const { return m_error; }

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void embed(std::unique_ptr<QWidget> root);
    void restorePlacement();
    // The place and size, while the window is neither maximised, full
    // screen nor minimised.
    void followNormalPlacement();

    EngineProject m_project;
    AppImage m_image;
    // The icon, read on a worker while the image loads; set before the
    // window shows.
    QFuture<QImage> m_icon;
    QPointer<QWidget> m_root;
    QString m_error;
    QPoint m_normalOrigin;
    QSize m_normalSize;
    bool m_openMaximized = false;
};

} // namespace host
