#pragma once

#include <QWidget>

// Two columns of a screen's body, each at most a readable column wide: side
// by side, the first at the reading start, where the width holds both at a
// fair width, so that a short window shows them whole without scrolling;
// else the second under the first, as on a phone. The pair stands centred.
class SideBySideColumns final : public QWidget {
    Q_OBJECT

public:
    // Between the columns, across or down.
    static constexpr int kGap = 20;
    // The narrowest a column gets side by side.
    static constexpr int kNarrowest = 360;
    static constexpr int kSideBySideFrom = 2 * kNarrowest + kGap;

    // Both are taken over.
    SideBySideColumns(QWidget *first, QWidget *second, QWidget *parent = nullptr);

    QWidget *first() const { return m_first; }
    QWidget *second() const { return m_second; }
    bool sideBySide() const { return width() >= kSideBySideFrom; }
    // The width both take together at `width`.
    static int usedWidth(int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    // Where the pair changed its arrangement or its width.
    void arranged();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static int columnWidth(int width);
    static int heightOf(const QWidget *column, int width);
    void place();

    QWidget *m_first;
    QWidget *m_second;
    int m_usedWidth = -1;
};
