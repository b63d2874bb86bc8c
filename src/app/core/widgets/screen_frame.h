#pragma once

#include <QAbstractButton>
#include <QHash>
#include <QPointer>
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

// The one frame of a screen: an optional app bar at the top, an optional
// header fixed under it, the body under those within its margins, and an
// optional area fixed under the body; header and bottom area stay in view
// while the body scrolls. A scrolling body scrolls vertically,
// and only when it is taller than the room; never sideways; while more of it
// lies below the fold, its bottom edge fades out (FoldFade). A click on the
// frame outside a field takes the keyboard focus away from the field.
//
// A screen derives from it, builds its parts and hands each over once it is
// filled (a scroll area sizes its content when it is handed the widget); the
// frame takes them over as its children.
//
// A header or bottom area that is hidden takes its margins with it.
//
// A form keeps its body and bottom area to one readable column, centred
// however wide the window is (the bar still spans it), and names its main
// button: Enter in the form's last field presses it, as a keyboard's done
// key would, and snack bars keep clear of it.
class ScreenFrame : public QWidget {
    Q_OBJECT

public:
    enum class Scrolling { Vertical, None };
    enum class ContentWidth { Full, ReadableColumn };
    // The widest a readable column grows, margins aside.
    static constexpr int kReadableColumnWidth = 460;
    // The widest a page of reading (a course's details) grows.
    static constexpr int kPageColumnWidth = 800;

    explicit ScreenFrame(QWidget *parent = nullptr);

    // Lays `body` out as a column with no margins or spacing of its own: the
    // frame's margins go around it.
    static QVBoxLayout *columnLayout(QWidget *body);

    void setAppBar(AppAppBar *bar);
    void setBody(QWidget *body, ScreenMargins margins = {}, Scrolling scrolling = Scrolling::Vertical);
    void setHeader(QWidget *header, ScreenMargins margins = {.side = 16, .top = 16, .bottom = 8});
    void setBottomArea(QWidget *area, ScreenMargins margins = {.side = 16, .top = 8, .bottom = 16});
    // Before or after the parts are set.
    void setContentWidth(ContentWidth width);
    ContentWidth contentWidth() const { return m_contentWidth; }
    // The widest one part (the body, the header or the bottom area, once
    // set) grows, margins aside, centred; in place of the content width.
    void setPartWidth(QWidget *part, int widest);

    void setMainButton(QAbstractButton *button);
    QAbstractButton *mainButton() const { return m_mainButton; }
    // Enter in `field` (its submitted() signal) presses the main button.
    template <class Field> void pressMainButtonOnEnter(Field *field) {
        connect(field, &Field::submitted, this, &ScreenFrame::pressMainButton);
    }
    // Does nothing while the button is disabled.
    void pressMainButton();

    // The field that takes the keyboard focus when the screen opens (on top
    // of the navigator's stack) with the focus nowhere inside it.
    void setFirstField(QWidget *field) { m_firstField = field; }
    QWidget *firstField() const { return m_firstField; }

    // Null for a part that was not set.
    AppAppBar *appBar() const { return m_appBar; }
    QWidget *header() const { return m_header; }
    QWidget *body() const { return m_body; }
    // Null when the body does not scroll.
    QScrollArea *scrollArea() const { return m_scroll; }
    QWidget *bottomArea() const { return m_bottom; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The part in its margins, in a column that keeps to the content width.
    QWidget *framed(QWidget *part, ScreenMargins margins);
    // The holder of a header or bottom area shows only while it does.
    void holdWhileShown(QWidget *part, QWidget *holder);

    QVBoxLayout *m_layout;
    AppAppBar *m_appBar = nullptr;
    QWidget *m_header = nullptr;
    QWidget *m_body = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_bottom = nullptr;
    ContentWidth m_contentWidth = ContentWidth::Full;
    QList<QWidget *> m_columns;
    // By column: the widest its part grows, where set.
    QHash<QWidget *, int> m_partWidths;
    QHash<QObject *, QWidget *> m_holders;
    QPointer<QAbstractButton> m_mainButton;
    QPointer<QWidget> m_firstField;
};
