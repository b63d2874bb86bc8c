#pragma once

#include <QPointer>
#include <QWidget>

class QWebEngineView;

// Where a web view shows inside the app's window without changing that
// window. The view draws through GL; a GL widget added to the raster main
// window would make Qt re-create the whole window with a GL surface (a new
// native window, a frame or two of nothing, the keyboard focus lost), and the
// video, put into the raster window by the render thread, needs it raster.
// So the view lives in a top-level of its own, made with a GL surface from the
// start, whose native window is a child of the app's window in this widget's
// place.
//
// The app's window keeps the keyboard: while the focus is here (by Tab or a
// click into the page), its keys go on to the page, and Tab past the page's
// end goes on to the app's next control (Shift+Tab to the one before).
class EmbeddedBrowser final : public QWidget {
    Q_OBJECT

public:
    // Makes the view in its window: made anywhere else, the view would mark
    // the widgets it lay in as holding GL, and the app's window would be
    // re-created as they join it.
    explicit EmbeddedBrowser(QWidget *parent = nullptr);
    // The view and its window go before the container that holds them.
    ~EmbeddedBrowser() override;

    QWebEngineView *view() const;
    // The top-level the view lies in.
    QWidget *browserWindow() const { return m_window; }

    // Gives the focus back to the app's control after (or before) this one;
    // false when there is none.
    bool leave(bool forward);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void enter(Qt::FocusReason reason);
    QWidget *pageInput() const;
    void placeWindow();

    QPointer<QWebEngineView> m_view;
    QPointer<QWidget> m_window;
    QWidget *m_container = nullptr;
};
