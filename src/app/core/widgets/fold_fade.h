#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;

// The sign that a page goes on below the fold: a band at the bottom of a
// scroll area's view that fades the content into the page's background,
// shown while more of it lies below and gone once the end is in view. It
// takes no clicks and follows the view's size and the scrolling.
class FoldFade final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 32;

    // Taken over by `area`; one per scroll area.
    static FoldFade *attach(QAbstractScrollArea *area);
    // Null for an area without one.
    static FoldFade *of(const QAbstractScrollArea *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    explicit FoldFade(QAbstractScrollArea *area);
    void follow();

    QPointer<QAbstractScrollArea> m_area;
    // The view whose size the band follows, watched apart from the area.
    QPointer<QWidget> m_viewport;
};
