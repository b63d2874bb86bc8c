#include "features/courses/presentation/quiz/quiz_option_button.h"

#include <QHBoxLayout>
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
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAccessibleName(text);
    // One choice of its question's group.
    Accessibility::setRole(this, QAccessible::RadioButton);
    m_mark->setFixedSize(kMarkSize, kMarkSize);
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
    painter.setPen(QPen(ring, kRingWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(mark);
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::primary());
        painter.drawEllipse(mark.center(), mark.width() / 4, mark.height() / 4);
    }
}
