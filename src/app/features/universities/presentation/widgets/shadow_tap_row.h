#pragma once

#include <functional>

#include <QAbstractButton>

// A row of the drill-down lists: its content on a soft-shadowed white box
// with a hairline edge, the whole row one tap target that lights up under
// the pointer.
class ShadowTapRow final : public QAbstractButton {
    Q_OBJECT

public:
    // `content` is taken over; its children let the pointer through.
    ShadowTapRow(QWidget *content, std::function<void()> onTap, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *) override {}
};
