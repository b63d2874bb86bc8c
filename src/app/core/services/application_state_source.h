#pragma once

#include <memory>

#include <QObject>

#include "state/providers.h"

// The application's lifecycle as the parts without widgets see it. The root
// widget feeds it from QGuiApplication (X11 reports Inactive on every focus
// loss) and from the application's quit; tests drive it by hand.
class ApplicationStateSource final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    Qt::ApplicationState state() const { return m_state; }
    bool quitting() const { return m_quitting; }

    // Tells listeners only of a change.
    void setState(Qt::ApplicationState state);
    // The event loop is about to end: nothing asynchronous finishes after
    // this. Once; later calls do nothing.
    void quit();

signals:
    void stateChanged(Qt::ApplicationState state);
    void aboutToQuit();

private:
    Qt::ApplicationState m_state = Qt::ApplicationActive;
    bool m_quitting = false;
};

// Kept alive: one source for the whole run.
extern const state::Provider<std::shared_ptr<ApplicationStateSource>> applicationStateSourceProvider;
