#pragma once

#include <QWidget>

class AppAppBar;
class QScrollArea;
class QVBoxLayout;

// The room around a screen's body or its bottom area. Both sides are the
// same, so a right-to-left layout needs nothing mirrored.
struct ScreenMargins {
    int side = 16;
    int top = 24;
    int bottom = 24;
};

// The one frame of a screen: an optional app bar at the top, the body under
// it within its margins, and an optional area fixed under the body that
// stays in view while the body scrolls. A scrolling body scrolls vertically,
// and only when it is taller than the room; never sideways. A click on the
// frame outside a field takes the keyboard focus away from the field.
//
// A screen derives from it, builds its parts and hands each over once it is
// filled (a scroll area sizes its content when it is handed the widget); the
// frame takes them over as its children.
class ScreenFrame : public QWidget {
    Q_OBJECT

public:
    enum class Scrolling { Vertical, None };

    explicit ScreenFrame(QWidget *parent = nullptr);

    // Lays `body` out as a column with no margins or spacing of its own: the
    // frame's margins go around it.
    static QVBoxLayout *columnLayout(QWidget *body);

    void setAppBar(AppAppBar *bar);
    void setBody(QWidget *body, ScreenMargins margins = {}, Scrolling scrolling = Scrolling::Vertical);
    void setBottomArea(QWidget *area, ScreenMargins margins = {.side = 16, .top = 8, .bottom = 16});

    // Null for a part that was not set.
    AppAppBar *appBar() const { return m_appBar; }
    QWidget *body() const { return m_body; }
    // Null when the body does not scroll.
    QScrollArea *scrollArea() const { return m_scroll; }
    QWidget *bottomArea() const { return m_bottom; }

private:
    QVBoxLayout *m_layout;
    AppAppBar *m_appBar = nullptr;
    QWidget *m_body = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_bottom = nullptr;
};
