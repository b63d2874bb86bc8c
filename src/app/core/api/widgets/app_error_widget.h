#pragma once

#include <exception>
#include <functional>

#include <QPointer>
#include <QWidget>

class AppIcon;
class AppImage;
class AppOutlinedButton;
class QLabel;
class QScrollArea;

// The error view of every failed load: a picture (the no-connection one for
// a connection's failure or an error of no known kind, an error mark for any
// other failure), the error's text and a retry button. It asks for 2.5 times
// its content's height, centring the content in whatever height it gets. In
// a scrolling page it asks for no more than shows of the page below its top
// (and never less than its content), so that the view is not pushed below
// the fold, under a tab bar or a bottom area. Without onRetry the button is
// disabled.
class AppErrorWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal kHeightFactor = 2.5;

    AppErrorWidget(std::exception_ptr error, std::function<void()> onRetry = {}, QWidget *parent = nullptr);

    QString message() const;
    // The no-connection picture; null when the error mark shows instead.
    AppImage *image() const { return m_image; }
    AppIcon *errorPicture() const { return m_otherPicture; }
    AppOutlinedButton *retryButton() const { return m_retry; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int fittedHeight(int content) const;

    QWidget *m_column;
    // The scrolling page it stands in, if any; followed from its first show.
    QPointer<QScrollArea> m_area;
    // Its view, known by a pointer of its own: the view's events go on while
    // the area's destructor runs, when the area is no QScrollArea any more.
    QPointer<QWidget> m_viewport;
    AppImage *m_image = nullptr;
    AppIcon *m_otherPicture = nullptr;
    QLabel *m_message;
    AppOutlinedButton *m_retry;
};
