#include "core/widgets/screen_frame.h"

#include <algorithm>

#include "core/widgets/accessibility.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/routes/navigator.h"
#include "core/routes/snack_bar_host.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/fold_fade.h"

namespace {

// The scrolling body, whose view can end above a snack bar.
class BodyScrollArea final : public QScrollArea {
public:
    int bottomRoom() const { return m_bottomRoom; }
    void setBottomRoom(int room) {
        if (room == m_bottomRoom) return;
        m_bottomRoom = room;
        setViewportMargins(0, 0, 0, room);
    }

private:
    int m_bottomRoom = 0;
};

// The bottom edge, in `area`, of the lowest control of `body` that shows
// (what takes the keyboard: a button, a field, a link), or -1 without one.
// Rows of text under a bar are no loss: the bar goes and they are in view.
int lowestControlBottom(const QWidget *body, const QWidget *area) {
    int bottom = -1;
    for (const QWidget *child : body->findChildren<QWidget *>()) {
        if (!(child->focusPolicy() & Qt::TabFocus) || !child->isVisibleTo(body)) continue;
        bottom = std::max(bottom, child->mapTo(area, QPoint(0, child->height())).y());
    }
    return bottom;
}

} // namespace

ScreenFrame::ScreenFrame(QWidget *parent) : QWidget(parent), m_layout(new QVBoxLayout(this)) {
    setAutoFillBackground(true);
    // A click that lands on nothing focusable inside the frame (a label, a
    // margin, the bar) gives the focus to the frame, away from a field.
    setFocusPolicy(Qt::ClickFocus);
    // Read as the screen's pane, named by its first line (the bar's title).
    Accessibility::setRole(this, QAccessible::Pane);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void ScreenFrame::setAppBar(AppAppBar *bar) {
    Q_ASSERT(m_appBar == nullptr);
    m_appBar = bar;
    m_layout->insertWidget(0, bar);
}

void ScreenFrame::setBody(QWidget *body, ScreenMargins margins, Scrolling scrolling) {
    Q_ASSERT(m_body == nullptr);
    m_body = body;
    QWidget *content = framed(body, margins);
    QWidget *slot = content;
    if (scrolling == Scrolling::Vertical) {
        m_scroll = new BodyScrollArea;
        Accessibility::setRole(m_scroll, QAccessible::Pane);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The frame's own background shows through, scrolled or not.
        m_scroll->viewport()->setAutoFillBackground(false);
        m_scroll->setWidget(content);
        slot = m_scroll;
        FoldFade::attach(m_scroll);
        // A snack bar over the body's end: the body's view ends above it, so
        // that nothing of the body is drawn under the bar and its last part
        // scrolls up clear of it, while the body scrolls at all; a body that
        // fits moves up clear of it only when the bar would cover one of its
        // controls (a centred form's last link), and keeps its whole view
        // otherwise.
        auto *scroll = static_cast<BodyScrollArea *>(m_scroll);
        new SnackBarRoom(m_scroll, [scroll, body](int room) {
            const bool covers = room > 0 && lowestControlBottom(body, scroll) >= scroll->height() - room;
            const bool scrolls = scroll->verticalScrollBar()->maximum() > 0 || covers || scroll->bottomRoom() > 0;
            scroll->setBottomRoom(scrolls ? room : 0);
        });
    }
    // Under the bar and the header, above the bottom area.
    m_layout->insertWidget((m_appBar != nullptr ? 1 : 0) + (m_header != nullptr ? 1 : 0), slot, 1);
}

void ScreenFrame::setHeader(QWidget *header, ScreenMargins margins) {
    Q_ASSERT(m_header == nullptr);
    m_header = header;
    QWidget *holder = framed(header, margins);
    m_layout->insertWidget(m_appBar != nullptr ? 1 : 0, holder);
    holdWhileShown(header, holder);
}

void ScreenFrame::holdWhileShown(QWidget *part, QWidget *holder) {
    m_holders.insert(part, holder);
    part->installEventFilter(this);
    holder->setVisible(!part->isHidden());
}

bool ScreenFrame::eventFilter(QObject *watched, QEvent *event) {
    if (QWidget *holder = m_holders.value(watched)) {
        // Sent on hide() and show() whether or not the frame is shown.
        if (event->type() == QEvent::HideToParent) {
            holder->hide();
        } else if (event->type() == QEvent::ShowToParent) {
            holder->show();
            // At once: a button that came back is there to press.
            m_layout->activate();
        }
    }
    return QWidget::eventFilter(watched, event);
}

QVBoxLayout *ScreenFrame::columnLayout(QWidget *body) {
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

void ScreenFrame::setBottomArea(QWidget *area, ScreenMargins margins) {
    Q_ASSERT(m_bottom == nullptr);
    m_bottom = area;
    QWidget *holder = framed(area, margins);
    m_layout->addWidget(holder);
    holdWhileShown(area, holder);
    SnackBarHost::keepClear(area);
}

QWidget *ScreenFrame::framed(QWidget *part, ScreenMargins margins) {
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(margins.side, margins.top, margins.side, margins.bottom);
    row->setSpacing(0);
    auto *column = new QWidget(holder);
    column->setObjectName(QStringLiteral("screenColumn"));
    columnLayout(column)->addWidget(part);
    // A row gives a column held at its widest the room to either side
    // alike: centred.
    row->addWidget(column);
    m_columns.append(column);
    setContentWidth(m_contentWidth);
    return holder;
}

void ScreenFrame::setContentWidth(ContentWidth width) {
    m_contentWidth = width;
    for (QWidget *column : std::as_const(m_columns)) {
        const int widest = width == ContentWidth::ReadableColumn ? kReadableColumnWidth : QWIDGETSIZE_MAX;
        column->setMaximumWidth(m_partWidths.value(column, widest));
    }
}

void ScreenFrame::setPartWidth(QWidget *part, int widest) {
    QWidget *column = part != nullptr ? part->parentWidget() : nullptr;
    if (column == nullptr || !m_columns.contains(column))
        return;
    m_partWidths.insert(column, widest);
    column->setMaximumWidth(widest);
}

void ScreenFrame::setMainButton(QAbstractButton *button) {
    m_mainButton = button;
    SnackBarHost::keepClear(button);
}

void ScreenFrame::pressMainButton() {
    if (!m_mainButton.isNull()) m_mainButton->click();
}

void ScreenFrame::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (m_firstField.isNull()) return;
    const Navigator *navigator = Navigator::of(this);
    // A screen of its own on top, or a tab of the page on top.
    const QWidget *top = navigator != nullptr ? navigator->currentPage() : nullptr;
    if (top == nullptr || (top != this && !top->isAncestorOf(this))) return;
    const QWidget *focus = window()->focusWidget();
    if (focus != nullptr && (focus == this || isAncestorOf(focus))) return;
    m_firstField->setFocus(Qt::OtherFocusReason);
}
