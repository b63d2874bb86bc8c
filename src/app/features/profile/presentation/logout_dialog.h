#pragma once

#include <functional>

#include <QWidget>

class AppTextButton;
class QLabel;

// The logout confirmation: a white dialog with the question, "Cancel" and
// "Logout". It is an overlay page of the navigator, so a click outside it or
// Esc closes it like "Cancel": nothing happens. "Logout" closes it and then
// runs onLogout.
class LogoutDialog final : public QWidget {
    Q_OBJECT

public:
    explicit LogoutDialog(std::function<void()> onLogout, QWidget *parent = nullptr);

    // Opens the dialog on the navigator that holds `context`; false when
    // there is none.
    static bool open(QWidget *context, std::function<void()> onLogout);

    AppTextButton *cancelButton() const { return m_cancel; }
    AppTextButton *logoutButton() const { return m_logout; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void close(bool logout);
    void retranslate();

    std::function<void()> m_onLogout;
    QLabel *m_title;
    QLabel *m_message;
    AppTextButton *m_cancel;
    AppTextButton *m_logout;
    bool m_closed = false;
};
