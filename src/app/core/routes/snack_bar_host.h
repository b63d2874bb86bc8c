#pragma once

#include <QWidget>

class QVBoxLayout;

// The window's layer for snack bars, above every page, dialog and overlay.
// It covers only the strip its messages take at the bottom of its parent, so
// the rest of the window stays clickable.
class SnackBarHost : public QWidget {
    Q_OBJECT

public:
    explicit SnackBarHost(QWidget *parent);

    // The host of the window `widget` is in, or nullptr.
    static SnackBarHost *of(const QWidget *widget);

    // Shows `message` (ownership passes) below those already shown. It stays
    // until removed or destroyed.
    void showMessage(QWidget *message);
    void removeMessage(QWidget *message);
    QList<QWidget *> messages() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void place();

    QVBoxLayout *m_layout;
};
