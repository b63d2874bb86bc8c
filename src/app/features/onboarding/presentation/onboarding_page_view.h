#pragma once

#include <QList>
#include <QPoint>
#include <QWidget>

class QVariantAnimation;

// Pages side by side, one filling the view, moved by animateToPage or by
// dragging with the mouse. In right to left the next page lies to the left.
class OnboardingPageView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPageChangeMs = 300;

    explicit OnboardingPageView(QWidget *parent = nullptr);

    // Takes ownership.
    void addPage(QWidget *page);
    int count() const { return int(m_pages.size()); }
    QWidget *page(int index) const { return m_pages.value(index); }

    // The page shown or being moved to.
    int currentPage() const { return m_target; }
    // Where the view is, in pages (fractional while moving).
    double offset() const { return m_offset; }

    void animateToPage(int index);
    void jumpToPage(int index);

signals:
    void currentPageChanged(int index);
    void offsetChanged(double offset);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setOffset(double offset);
    void setTarget(int index);
    void place();
    // Pages moved forward by a drag of `dx` pixels.
    double dragPages(int dx) const;

    QList<QWidget *> m_pages;
    double m_offset = 0;
    int m_target = 0;
    QVariantAnimation *m_animation;
    bool m_dragging = false;
    QPoint m_pressAt;
    double m_pressOffset = 0;
};
