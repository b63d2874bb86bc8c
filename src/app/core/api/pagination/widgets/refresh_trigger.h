#pragma once

#include <functional>

#include <QCoroTask>
#include <QObject>
#include <QPointer>

class QAbstractScrollArea;
class QAction;
class QWidget;

// The refresh a desktop list offers in place of a pull gesture: F5 anywhere
// inside `host`, or elsewhere on the page on top that shows it when nothing
// there took the key (the focus left on the page itself after the page over
// it closed), `action()` wherever a screen puts it, or a wheel turn up while
// `area` is already at its top. While the refresh runs, a spinning ring shows
// over the top of `area` and further triggers are ignored.
class RefreshTrigger final : public QObject {
    Q_OBJECT

public:
    using Refresh = std::function<QCoro::Task<>()>;

    // `area` lies inside `host`; the trigger is `host`'s child.
    RefreshTrigger(QWidget *host, QAbstractScrollArea *area, Refresh refresh);

    QAction *action() const { return m_action; }
    bool running() const { return m_running; }
    QWidget *indicator() const { return m_indicator; }
    void start();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> run();
    // Whether `host` is what the window shows: visible, and on the page on
    // top when it lies in a navigator.
    bool shown() const;
    void placeIndicator();

    QWidget *m_host;
    QAbstractScrollArea *m_area;
    Refresh m_refresh;
    QAction *m_action;
    QWidget *m_indicator;
    bool m_running = false;
    QPointer<QWidget> m_window;
};
