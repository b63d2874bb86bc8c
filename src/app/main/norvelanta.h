#pragma once

#include <memory>

#include <QCoroTask>
#include <QLocale>
#include <QPointer>
#include <QWidget>

#include "main/entry_sequence.h"
#include "state/subscription.h"

class Navigator;
class SnackBarHost;
class QLabel;
class QTranslator;

// The application's root widget, made once per run and embedded by the host.
// It owns the run's state container (destroyed with it). start() runs the
// entry sequence; until it is done the root is blank. Then it builds the
// routed app: the navigator inside the connectivity wrapper inside the
// maintenance wrapper, the snack-bar layer above them, the locale and the
// layout direction of the current language (right to left for "ar"), and
// starts the push-message service and the deep-link handler without waiting.
// It feeds the application's state and its quit to ApplicationStateSource.
class Norvelanta : public QWidget {
    Q_OBJECT

public:
    explicit Norvelanta(QWidget *parent = nullptr);
    ~Norvelanta() override;

    // Once; later calls do nothing.
    void start(EntryOptions options = {});

    bool isRunning() const { return m_container != nullptr; }
    state::Container *container() const { return m_container.get(); }
    Navigator *navigator() const { return m_navigator; }
    SnackBarHost *snackBarHost() const { return m_snackBars; }

    // The arguments of a later start, from the host: links go to the link
    // stream. Before the app runs there is nothing to tell.
    Q_INVOKABLE void receiveArguments(const QStringList &arguments);

signals:
    // The routed app is built and shows its first page.
    void started();
    // A start-up step failed; the failure text is shown instead of the app.
    void startFailed();

private:
    static QCoro::Task<> launch(QPointer<Norvelanta> root, EntryOptions options);
    void run(std::unique_ptr<state::Container> container);
    void showFailure(const QString &error);
    void apply(const QString &languageCode);
    void applyQtTexts(const QLocale &locale);
    void feedApplicationState(state::Container &container);

    bool m_starting = false;
    std::unique_ptr<state::Container> m_container;
    state::Subscription m_language;
    QWidget *m_content = nullptr;
    Navigator *m_navigator = nullptr;
    SnackBarHost *m_snackBars = nullptr;
    QLabel *m_failure = nullptr;
    // Qt's own texts (the file dialog's) in the interface's language.
    std::unique_ptr<QTranslator> m_qtTexts;
};
