/*
 * Draws a round button with a chevron icon centred in it. The icon is a right-pointing picture,
 * mirrored by giving it a right-to-left direction whenever pointsLeft() holds, and that test
 * depends on both the towards value and the button's layout direction. The tooltip picks left or
 * right by the same test. Setting the button spent greys the icon, drops the hand cursor and gives
 * the face a plain white fill.
 */
#include "core/widgets/strip_arrow_button.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

#include "core/design_system/app_theme.h"
#include "core/widgets/accessibility.h"
#include "core/widgets/app_icon.h"
#include "generated/l10n/app_localizations.h"

StripArrowButton::StripArrowButton(Towards towards, QWidget *parent) : QAbstractButton(parent), m_towards(towards)
{
    setObjectName(towards == Towards::start ? QStringLiteral("stripStartArrow") : QStringLiteral("stripEndArrow"));
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    // The row's tiles take the keyboard focus and scroll into view with it.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    m_icon = AppIcon::asset(QStringLiteral("assets/icons/chevron_right.svg"), 20, AppTheme::colors().gray900(), 20, 20,
                            this);
    m_icon->setMirroredInRightToLeft(true);
    // Mouse presses pass through the chevron to the button beneath it.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    Accessibility::setToolTip(this, [this](const AppLocalizations &texts) {
        return pointsLeft() ? texts.a11yScrollLeftLabel() : texts.a11yScrollRightLabel();
    });
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_icon, 0, Qt::AlignCenter);
    orientIcon();
}

bool StripArrowButton::pointsLeft() const
{
    // Four cases: end, left to right gives false; end, right to left gives true; start, left to
    // right gives true; start, right to left gives false.
    return (m_towards == Towards::end) == isRightToLeft();
}

void StripArrowButton::setSpent(bool spent)
{
    if (spent == m_spent)
        return;
    m_spent = spent;
    setCursor(spent ? Qt::ArrowCursor : Qt::PointingHandCursor);
    m_icon->setColor(spent ? AppTheme::colors().gray400() : AppTheme::colors().gray900());
    update();
}

void StripArrowButton::orientIcon()
{
    // The picture points right and is mirrored when its own direction is
    // right to left: it is given the direction that makes it point the way
    // this button scrolls.
    m_icon->setLayoutDirection(pointsLeft() ? Qt::RightToLeft : Qt::LeftToRight);
}

void StripArrowButton::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    // Runs again because pointsLeft() reads isRightToLeft(), which has just changed.
    if (event->type() == QEvent::LayoutDirectionChange)
        orientIcon();
}

void StripArrowButton::paintEvent(QPaintEvent *)
{
    const AppColor &colors = AppTheme::colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors.gray300(), 1));
    // A spent arrow keeps a white face however the mouse moves; otherwise a press takes precedence
    // over a hover.
    if (m_spent)
        painter.setBrush(colors.white());
    else
        painter.setBrush(isDown() ? colors.gray200() : underMouse() ? colors.gray100() : colors.white());
    // Inset by half the 1 px pen, so the outline falls wholly inside the widget.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
