#pragma once

#include <exception>
#include <functional>

#include <QWidget>

class AppImage;
class AppOutlinedButton;
class QLabel;

// The error view of every failed load: the no-connection picture, the
// error's text and a retry button. It asks for 2.5 times its content's
// height, centring the content in whatever height it gets. Without onRetry
// the button is disabled.
class AppErrorWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal kHeightFactor = 2.5;

    AppErrorWidget(std::exception_ptr error, std::function<void()> onRetry = {}, QWidget *parent = nullptr);

    QString message() const;
    AppImage *image() const { return m_image; }
    AppOutlinedButton *retryButton() const { return m_retry; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    QWidget *m_column;
    AppImage *m_image;
    QLabel *m_message;
    AppOutlinedButton *m_retry;
};
