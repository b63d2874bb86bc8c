#pragma once

#include <QAbstractButton>

class AppIcon;

// The round button at an end of a sideways row that scrolls it towards its
// start or its end: a chevron on white, pointing the way the row moves in
// the layout's direction (towards the end points right left to right and
// left right to left).
class StripArrowButton final : public QAbstractButton {
    Q_OBJECT

public:
    enum class Towards { start, end };

    static constexpr int kSize = 36;

    explicit StripArrowButton(Towards towards, QWidget *parent = nullptr);

    Towards towards() const { return m_towards; }
    // Whether the chevron points left.
    bool pointsLeft() const;

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void orientIcon();

    Towards m_towards;
    AppIcon *m_icon;
};
