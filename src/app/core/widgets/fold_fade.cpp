#include "core/widgets/fold_fade.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>

FoldFade *FoldFade::attach(QAbstractScrollArea *area) {
    if (FoldFade *existing = of(area)) return existing;
    return new FoldFade(area);
}

FoldFade *FoldFade::of(const QAbstractScrollArea *area) {
    return area != nullptr ? area->findChild<FoldFade *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

FoldFade::FoldFade(QAbstractScrollArea *area) : QWidget(area), m_area(area) {
    setObjectName(QStringLiteral("foldFade"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    QScrollBar *bar = area->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &FoldFade::follow);
    connect(bar, &QScrollBar::rangeChanged, this, &FoldFade::follow);
    area->viewport()->installEventFilter(this);
    follow();
}

bool FoldFade::eventFilter(QObject *watched, QEvent *event) {
    if (m_area != nullptr && watched == m_area->viewport() && event->type() == QEvent::Resize) follow();
    return QWidget::eventFilter(watched, event);
}

void FoldFade::follow() {
    if (m_area == nullptr) return;
    const QScrollBar *bar = m_area->verticalScrollBar();
    // Over the view's bottom edge only, so the scroll bar stays clear.
    const QRect view = m_area->viewport()->geometry();
    setGeometry(view.left(), view.bottom() + 1 - kHeight, view.width(), kHeight);
    setVisible(bar->value() < bar->maximum());
    raise();
}

void FoldFade::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // The page's own background, from clear to solid at the edge.
    QColor solid = m_area != nullptr ? m_area->palette().color(QPalette::Window) : palette().color(QPalette::Window);
    QColor clear = solid;
    clear.setAlpha(0);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, clear);
    gradient.setColorAt(1, solid);
    painter.fillRect(rect(), gradient);
}
