/*
 * Draws and drives one radio-style quiz choice: a ring mark and a wrapping plain-text label in a
 * row. The sibling options under the same parent form its group. Each toggle moves the group's
 * single Tab stop. Bare arrow keys walk the group, skipping disabled or hidden options, and click
 * the one reached.
 */
#include "features/courses/presentation/quiz/quiz_option_button.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/widgets/accessibility.h"
#include "core/widgets/app_text.h"

namespace {
constexpr int kMarkSize = 20;
constexpr qreal kRingWidth = 2;
} // namespace

QuizOptionButton::QuizOptionButton(const QString &text, QWidget *parent)
    : QAbstractButton(parent), m_mark(new QWidget), m_label(appText(AppTextStyle::workSans14pxRegular(), nullptr))
{
    setCheckable(true);
    // Every option starts out of the Tab chain; placeTabStop then gives strong focus to exactly
    // one option of the group.
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAccessibleName(text);
    // One choice of its question's group.
    Accessibility::setRole(this, QAccessible::RadioButton);
    m_mark->setFixedSize(kMarkSize, kMarkSize);
    // The mark and label let presses through, so they land on the button itself.
    m_mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setText(text);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(10);
    row->addWidget(m_mark, 0, Qt::AlignTop);
    row->addWidget(m_label, 1);
    // Any toggle, by click, by arrow key or by setChecked from outside, moves the Tab stop to
    // match.
    connect(this, &QAbstractButton::toggled, this, [this] { placeTabStop(); });
    placeTabStop();
}

QList<QuizOptionButton *> QuizOptionButton::group() const
{
    // A parentless option is a group of one, so placeTabStop's first() always has an element.
    if (parentWidget() == nullptr)
        return {const_cast<QuizOptionButton *>(this)};
    return parentWidget()->findChildren<QuizOptionButton *>(QString(), Qt::FindDirectChildrenOnly);
}

void QuizOptionButton::placeTabStop() const
{
    const QList<QuizOptionButton *> options = group();
    QuizOptionButton *stop = options.first();
    for (QuizOptionButton *option : options)
        if (option->isChecked()) {
            stop = option;
            break;
        }
    for (QuizOptionButton *option : options)
        option->setFocusPolicy(option == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void QuizOptionButton::nextCheckState()
{
    // A second click on the chosen option keeps it chosen instead of toggling it off.
    if (!isChecked())
        setChecked(true);
}

void QuizOptionButton::keyPressEvent(QKeyEvent *event)
{
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_Down:
        step = 1;
        break;
    case Qt::Key_Left:
        step = rightToLeft ? 1 : -1;
        break;
    case Qt::Key_Right:
        step = rightToLeft ? -1 : 1;
        break;
    default:
        QAbstractButton::keyPressEvent(event);
        return;
    }
    // Any modifier but the keypad flag hands the arrow to the base class, so only bare arrows move
    // through the group.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QAbstractButton::keyPressEvent(event);
        return;
    }
    const QList<QuizOptionButton *> options = group();
    const qsizetype count = options.size();
    const qsizetype at = options.indexOf(this);
    QuizOptionButton *next = nullptr;
    for (qsizetype i = 1; i < count && next == nullptr; ++i) {
        // Wraps both ways: with 4 options, at index 0 and step -1, i = 1 gives ((0 - 1) % 4 + 4) %
        // 4 = 3, the last option; at most count - 1 others are tried.
        QuizOptionButton *candidate = options.at(((at + step * i) % count + count) % count);
        if (candidate->isEnabled() && candidate->isVisibleTo(parentWidget()))
            next = candidate;
    }
    if (next == nullptr)
        return;
    // The keyboard moved it: the focus mark goes with it.
    next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // click() runs nextCheckState and emits clicked, so listeners see the choice as if made with
    // the mouse.
    next->click();
}

QString QuizOptionButton::optionText() const
{
    return m_label->text();
}

bool QuizOptionButton::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void QuizOptionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Focus or press draws a stronger halo (alpha 0x1F) than hover alone (0x0F).
    if (hasFocus() || underMouse() || isDown()) {
        QColor halo = AppTheme::primary();
        halo.setAlpha(hasFocus() || isDown() ? 0x1F : 0x0F);
        painter.setPen(Qt::NoPen);
        painter.setBrush(halo);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    // The mark follows its place in the row, so it mirrors in Arabic.
    const QRectF mark = QRectF(m_mark->geometry()).adjusted(kRingWidth / 2, kRingWidth / 2, -kRingWidth / 2,
                                                            -kRingWidth / 2);
    const QColor ring = isChecked() ? AppTheme::primary() : AppTheme::colors().gray700();
    // The stroke is centred on the rect's edge, which is why the rect was inset by half its width:
    // the 2 px ring stays inside the 20 px mark.
    painter.setPen(QPen(ring, kRingWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(mark);
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::primary());
        // The chosen dot's radius is a quarter of the ring's width, so its diameter is half the
        // ring's.
        painter.drawEllipse(mark.center(), mark.width() / 4, mark.height() / 4);
    }
}
