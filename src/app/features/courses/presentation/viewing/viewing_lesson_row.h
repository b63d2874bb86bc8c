#pragma once

#include <functional>
#include <optional>

#include <QWidget>

#include "core/widgets/tap_area.h"

// One row of the viewing screen's lesson list: its card, outlined while it
// is the lecture playing, and a click anywhere on it (outside its own
// buttons) runs its action. A row without an action (a meeting without a
// link, a lesson without its file) is drawn unavailable, in the theme's
// disabled colour, and takes no clicks; its own buttons keep working.
class ViewingLessonRow final : public TapArea {
    Q_OBJECT

public:
    // The outline's width, kept free around the card.
    static constexpr int kOutline = 2;

    // `lectureId` names the lecture whose playing outlines the row.
    ViewingLessonRow(QWidget *card, std::function<void()> onTap, std::optional<qint64> lectureId,
                     QWidget *parent = nullptr);

    std::optional<qint64> lectureId() const { return m_lectureId; }
    bool available() const { return tappable(); }
    QWidget *card() const { return m_card; }
    bool current() const { return m_current; }
    void setCurrent(bool current);
    // The colour the outline is drawn in; invalid when there is none.
    QColor outlineColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showUnavailable();

    QWidget *m_card;
    std::optional<qint64> m_lectureId;
    bool m_current = false;
};

// A part of a row that takes its clicks for itself, so that the row's own
// action does not also run (the download button's place).
class OwnClickArea final : public QWidget {
    Q_OBJECT

public:
    explicit OwnClickArea(QWidget *child, QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
