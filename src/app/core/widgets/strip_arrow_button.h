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
    // A spent arrow has nothing more to show its way: it stays where it is,
    // greyed, and a click on it does nothing, so that what lies under it
    // never takes a click meant for the arrow.
    void setSpent(bool spent);
    bool spent() const { return m_spent; }

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void orientIcon();

    Towards m_towards;
    AppIcon *m_icon;
    bool m_spent = false;
};
