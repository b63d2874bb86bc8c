/*
 * Paints the app's filled, outlined and text buttons from a ButtonTheme on a shared base. Each
 * subclass picks its theme, disabled colours and padding in its constructor; the base measures and
 * paints the label and an optional icon. A button is enabled exactly when it holds an onPressed
 * callback, and clicked calls that callback. Its size is the label's width and line height, plus
 * the gap and the icon, grown by the padding. paintEvent also places the icon, which is a child
 * widget and not painted by the button.
 */
#include "core/widgets/app_buttons.h"

#include <algorithm>

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include "core/widgets/app_icon.h"
#include "core/widgets/text_line.h"

namespace {
constexpr int iconGap = 8;
// The filled button's own padding when none is given.
const QMargins filledDefaultPadding(24, 12, 24, 12);
constexpr int outlinedSidePadding = 24;
}  // namespace

QString toString(AppFilledButtonType type) {
    return type == AppFilledButtonType::normal ? QStringLiteral("_AppFilledButtonType.normal")
                                                : QStringLiteral("_AppFilledButtonType.icon");
}

AppButtonBase::AppButtonBase(const QString &text, ButtonTheme theme, std::function<void()> onPressed, QWidget *parent)
    : QAbstractButton(parent), m_theme(std::move(theme)), m_padding(m_theme.padding.value_or(QMargins())) {
    setText(text);
    setFont(m_theme.textStyle.font());
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // The callback is looked up at click time, so setOnPressed can replace it later without a new
    // connection.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onPressed) m_onPressed();
    });
    setOnPressed(std::move(onPressed));
}

void AppButtonBase::setOnPressed(std::function<void()> onPressed) {
    m_onPressed = std::move(onPressed);
    // An empty std::function disables the button, so it takes no clicks and paints in its disabled
    // colours.
    setEnabled(static_cast<bool>(m_onPressed));
}

void AppButtonBase::setPadding(QMargins padding) {
    m_padding = padding;
    updateGeometry();
    update();
}

void AppButtonBase::setIcon(AppIcon *icon) {
    m_icon = icon;
    if (!m_icon) return;
    // Reparenting makes the icon a child, so Qt deletes it with the button.
    m_icon->setParent(this);
    // Clicks on the icon fall through to the button.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_icon->show();
    updateGeometry();
}

QColor AppButtonBase::currentBackground() const {
    // A disabled colour applies only where a subclass set one. Otherwise a disabled button keeps
    // its theme colour, as the text button does for its background.
    if (!isEnabled() && m_disabledBackground.isValid()) return m_disabledBackground;
    return m_theme.background;
}

QColor AppButtonBase::currentForeground() const {
    if (!isEnabled() && m_disabledForeground.isValid()) return m_disabledForeground;
    return m_theme.foreground;
}

QSize AppButtonBase::contentSize() const {
    const QFontMetrics metrics(font());
    // Example: a label 60 wide and 20 high with a 16 by 16 icon gives 60 + 8 + 16 = 84 wide and
    // max(20, 16) = 20 high. Padding of 24, 12, 24, 12 then makes a size hint of 132 by 44.
    QSize size(metrics.horizontalAdvance(text()), measureTextLine(font(), text()).pixelHeight());
    if (m_icon) {
        const QSize icon = m_icon->sizeHint();
        size = QSize(size.width() + iconGap + icon.width(), qMax(size.height(), icon.height()));
    }
    return size;
}

QSize AppButtonBase::sizeHint() const {
    return contentSize().grownBy(m_padding);
}

// Reporting the full size hint as the minimum keeps a layout from squeezing the button below its
// label and padding.
QSize AppButtonBase::minimumSizeHint() const { return sizeHint(); }

void AppButtonBase::changeEvent(QEvent *event) {
    // The colours depend on the enabled state and the icon's side depends on the direction, so
    // both changes need a repaint.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::LayoutDirectionChange) update();
    QAbstractButton::changeEvent(event);
}

void AppButtonBase::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The path is inset by half the border width, so a stroke centred on it stays inside the
    // widget. A 1.5 border insets by 0.75.
    const QRectF box = QRectF(rect()).adjusted(m_theme.borderWidth / 2, m_theme.borderWidth / 2,
                                               -m_theme.borderWidth / 2, -m_theme.borderWidth / 2);
    QPainterPath shape;
    shape.addRoundedRect(box, m_theme.cornerRadius, m_theme.cornerRadius);
    const QColor background = currentBackground();
    if (background.isValid()) painter.fillPath(shape, background);
    if (m_theme.borderColor.isValid() && m_theme.borderWidth > 0) {
        painter.setPen(QPen(m_theme.borderColor, m_theme.borderWidth));
        painter.drawPath(shape);
    }
    // While pressed, the foreground colour at alpha 0x1F (about 12%) is laid over the whole shape.
    if (isDown()) {
        QColor press = currentForeground();
        press.setAlpha(0x1F);
        painter.fillPath(shape, press);
    }

    // Label, then the icon, centred as one row; the row mirrors in RTL.
    const QSize content = contentSize();
    const QRect inner = rect().marginsRemoved(m_padding);
    // Centres the row in the padded area. With an inner width of 200 and content 84 wide, the row
    // starts 58 in from the inner left.
    const int left = inner.left() + (inner.width() - content.width()) / 2;
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    QRect textRect(left, inner.top(), textWidth, inner.height());
    if (m_icon) {
        const QSize icon = m_icon->sizeHint();
        QRect iconRect(left + textWidth + iconGap, inner.top() + (inner.height() - icon.height()) / 2, icon.width(),
                       icon.height());
        // In right-to-left the icon moves to the row's start and the text follows it, so the row
        // keeps its width and its order mirrors.
        if (layoutDirection() == Qt::RightToLeft) {
            iconRect.moveLeft(left);
            textRect.moveLeft(left + icon.width() + iconGap);
        }
        // The icon's geometry is set during each paint, so it follows every resize and direction
        // change.
        m_icon->setGeometry(iconRect);
    }
    painter.setPen(currentForeground());
    painter.setFont(font());
    drawTextLine(painter, textRect, Qt::AlignCenter, text());
}

AppFilledButton::AppFilledButton(const QString &text, std::function<void()> onPressed, QWidget *parent)
    : AppButtonBase(text, AppTheme::current().filledButton, std::move(onPressed), parent) {
    // The 24 by 12 default applies only when the theme gives no padding at all.
    if (!m_theme.padding) setPadding(filledDefaultPadding);
    m_disabledBackground = AppTheme::colors().gray600();
    m_disabledForeground = AppTheme::colors().white();
}

AppFilledButton *AppFilledButton::withIcon(const QString &text, AppIcon *icon, std::function<void()> onPressed,
                                           QWidget *parent) {
    auto *button = new AppFilledButton(text, std::move(onPressed), parent);
    // The type is set only here, so a filled button built with the constructor stays normal.
    button->m_type = AppFilledButtonType::icon;
    button->setIcon(icon);
    return button;
}

void AppFilledButton::setBackgroundColor(const QColor &color) {
    // This changes only this button's own copy of the theme. While the button is disabled, the
    // disabled background still wins.
    m_theme.background = color;
    update();
}

AppOutlinedButton::AppOutlinedButton(const QString &text, std::function<void()> onPressed, AppIcon *icon,
                                     QWidget *parent)
    : AppButtonBase(text, AppTheme::current().outlinedButton, std::move(onPressed), parent) {
    m_disabledBackground = QColor::fromRgba(0xFFBDBBBB);
    m_disabledForeground = AppTheme::colors().white();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Where it is not stretched across a column, the label keeps clear of
    // the outline (an Arabic label's strokes reach past its advance).
    QMargins padding = m_padding;
    // The side padding is raised to at least 24 and never lowered: a side of 16 becomes 24, one of
    // 32 stays 32.
    padding.setLeft(std::max(padding.left(), outlinedSidePadding));
    padding.setRight(std::max(padding.right(), outlinedSidePadding));
    setPadding(padding);
    setIcon(icon);
}

AppOutlinedButton *AppOutlinedButton::besideFilled(const QString &text, std::function<void()> onPressed,
                                                   QWidget *parent) {
    auto *button = new AppOutlinedButton(text, std::move(onPressed), nullptr, parent);
    // Top and bottom are copied exactly so the heights match, while the sides are only raised.
    // With the default filled padding the result is 24, 12, 24, 12. A Preferred width replaces
    // Expanding, so the button takes its own width.
    const QMargins filled = AppTheme::current().filledButton.padding.value_or(filledDefaultPadding);
    QMargins padding = button->padding();
    padding.setTop(filled.top());
    padding.setBottom(filled.bottom());
    padding.setLeft(std::max(padding.left(), filled.left()));
    padding.setRight(std::max(padding.right(), filled.right()));
    button->setPadding(padding);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return button;
}

AppTextButton::AppTextButton(const QString &text, std::function<void()> onPressed, std::optional<TextStyle> style,
                             QWidget *parent)
    : AppButtonBase(text, AppTheme::current().textButton, std::move(onPressed), parent) {
    if (style) {
        // A given style replaces the theme's text style and font. Its colour replaces the
        // foreground only when valid, so a style without a colour keeps the theme's.
        m_theme.textStyle = *style;
        if (style->color.isValid()) m_theme.foreground = style->color;
        setFont(style->font());
    }
    // Only a disabled foreground is set, so a disabled text button keeps the theme's background.
    m_disabledForeground = AppTheme::colors().gray650();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}
