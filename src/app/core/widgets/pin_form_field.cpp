/*
 * Paints a row of boxes for a fixed count of digits. Digits arrive by key, input method or paste,
 * are brought to Western digits, capped at the length, and every change goes through change(),
 * which repaints and reports only a real change. While focused, the box after the last digit is
 * selected and shows a caret, and a newly typed digit fades in with m_fade. validate() sets or
 * clears an error painted under the boxes, which also grows the height hint and becomes the
 * accessible description.
 */
#include "core/widgets/pin_form_field.h"

#include <QClipboard>
#include <QEasingCurve>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "core/design_system/app_theme.h"
#include "core/widgets/accessibility.h"

namespace {
constexpr int cellSize = 40;
constexpr int cellRadius = 2;
constexpr int borderWidth = 2;
constexpr int minimumGap = 8;
// The gap between the boxes and the error text, counted in the error's height.
constexpr int errorSpace = 16;
constexpr int cursorWidth = 2;
constexpr int cellFadeMs = 300;
// Material red A200: the boxes' colour while an error is shown.
const QColor errorBorder = QColor::fromRgba(0xFFFF5252);

// The Western digit of a decimal digit of any script, or a null char.
QChar westernDigit(QChar ch) {
    // Any script's decimal digit counts, so a Devanagari three gives '3'; letters and other
    // numerals give a null char.
    if (ch.category() != QChar::Number_DecimalDigit) return {};
    const int value = ch.digitValue();
    if (value < 0 || value > 9) return {};
    return QChar(u'0' + value);
}

// An invalid colour stands for an option left unset.
void orDefault(QColor &color, const QColor &fallback) {
    if (!color.isValid()) color = fallback;
}
} // namespace

PinFormField::PinFormField(Options options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options)), m_fade(new QVariantAnimation(this)) {
    // A field to assistive technology; its screen names it.
    Accessibility::setRole(this, QAccessible::EditableText);
    const AppColor &c = AppTheme::colors();
    // At least one box, so length - 1 in selectedCell and cellRect never goes below 0.
    m_options.length = qMax(1, m_options.length);
    orDefault(m_options.activeColor, c.primary());
    orDefault(m_options.selectedColor, c.primary());
    orDefault(m_options.inactiveColor, c.gray200());
    orDefault(m_options.activeFillColor, c.white());
    orDefault(m_options.selectedFillColor, c.white());
    orDefault(m_options.inactiveFillColor, c.white());
    orDefault(m_options.cursorColor, c.primary());
    if (!m_options.textStyle) m_options.textStyle = AppTextStyle::workSans20pxSemibold();

    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Tells on-screen keyboards to offer digits, without prediction or capitals.
    setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    setCursor(Qt::IBeamCursor);
    // The height stays at the hint, which grows when an error is shown.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(m_options.textStyle->font());

    m_fade->setDuration(cellFadeMs);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->setEasingCurve(QEasingCurve::InOutCubic);
    // Each step repaints the fading digit; when the fade ends the digit is drawn opaque again.
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        m_fadingCell = -1;
        update();
    });
}

// Non-digits and digits past the length are dropped, with no fade: "12-34" with length 4 gives
// "1234".
void PinFormField::setText(const QString &text) {
    QString digits;
    for (QChar ch : text) {
        const QChar digit = westernDigit(ch);
        if (!digit.isNull() && digits.size() < m_options.length) digits.append(digit);
    }
    change(digits);
}

// All or nothing: any character that is neither a digit nor a space rejects the whole paste and
// leaves the text alone. A paste of the full length replaces the text, a shorter one is appended:
// length 6, "12" plus "345" gives "12345", while "987654321" gives "987654".
bool PinFormField::paste(const QString &text) {
    QString digits;
    for (QChar ch : text) {
        if (ch.isSpace()) continue;
        const QChar digit = westernDigit(ch);
        if (digit.isNull()) return false;
        digits.append(digit);
    }
    if (digits.isEmpty()) return false;
    if (digits.size() >= m_options.length)
        change(digits.left(m_options.length));
    else
        change((m_text + digits).left(m_options.length));
    return true;
}

// Only the last new digit fades: typing "3" after "12" fades box 2, and the fade restarts if one
// was running.
void PinFormField::typeText(const QString &text) {
    QString next = m_text;
    for (QChar ch : text) {
        const QChar digit = westernDigit(ch);
        if (!digit.isNull() && next.size() < m_options.length) next.append(digit);
    }
    if (next.size() > m_text.size()) {
        m_fadingCell = next.size() - 1;
        m_fade->stop();
        m_fade->start();
    }
    change(next);
}

// The same text again reports nothing; otherwise the callback runs before the signal.
void PinFormField::change(const QString &text) {
    if (text == m_text) return;
    m_text = text;
    update();
    if (m_options.onChanged) m_options.onChanged(m_text);
    emit textChanged(m_text);
}

// A null error means valid. The size hint depends on the error's height, hence the geometry
// update, and a new, different error is announced while the same one repeated is not.
bool PinFormField::validate() {
    const QString before = m_error;
    m_error = validationError(m_options.validator, m_text);
    updateGeometry();
    update();
    // The painted error is the field's description too, and said when it comes.
    setAccessibleDescription(m_error);
    if (!m_error.isNull() && m_error != before) Accessibility::alert(this);
    return m_error.isNull();
}

// -1 without focus; a full field keeps its last box selected: length 4 and "1234" give 3.
int PinFormField::selectedCell() const {
    if (!hasFocus()) return -1;
    return qMin(int(m_text.size()), m_options.length - 1);
}

QRect PinFormField::cellRect(int index) const {
    // Spread over the row with the free space between the boxes.
    const int n = m_options.length;
    const int free = qMax(0, width() - n * cellSize);
    const int x = n > 1 ? index * cellSize + (free * index) / (n - 1) : free / 2;
    return {x, 0, cellSize, cellSize};
}

// Disabled comes first, then the selected box, which keeps its colour even under an error, then
// the error, then filled or empty.
QColor PinFormField::cellBorderColor(int index) const {
    if (!isEnabled()) return AppTheme::colors().gray400();
    if (index == selectedCell()) return m_options.selectedColor;
    if (!m_error.isNull()) return errorBorder;
    return index < m_text.size() ? m_options.activeColor : m_options.inactiveColor;
}

QColor PinFormField::cellFillColor(int index) const {
    if (!isEnabled()) return AppTheme::colors().gray100();
    if (index == selectedCell()) return m_options.selectedFillColor;
    return index < m_text.size() ? m_options.activeFillColor : m_options.inactiveFillColor;
}

int PinFormField::errorHeight() const {
    if (m_error.isNull()) return 0;
    const QFontMetrics metrics(AppTextStyle::workSans12pxRegular().font());
    // At least the minimum width, so a field not yet laid out does not wrap its error word by
    // word; the 1000-pixel height is only room to measure in.
    const int width = qMax(minimumSizeHint().width(), this->width());
    return errorSpace + metrics.boundingRect(QRect(0, 0, width, 1000), Qt::TextWordWrap, m_error).height();
}

QSize PinFormField::minimumSizeHint() const {
    const int n = m_options.length;
    // For example, n = 6 gives 240 + 40 = 280 wide; sizeHint asks three times the gaps, 240 + 120
    // = 360.
    return {n * cellSize + (n - 1) * minimumGap, cellSize};
}

QSize PinFormField::sizeHint() const {
    const int n = m_options.length;
    return {n * cellSize + (n - 1) * 3 * minimumGap, cellSize + errorHeight()};
}

void PinFormField::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Digits keep their left-to-right places under a right-to-left interface.
    painter.setLayoutDirection(Qt::LeftToRight);
    const TextStyle style = *m_options.textStyle;
    QColor digitColor = style.color.isValid() ? style.color : AppTheme::colors().black();
    if (!isEnabled()) digitColor = AppTheme::colors().gray650();
    painter.setFont(style.font());
    const int selected = selectedCell();
    for (int i = 0; i < m_options.length; ++i) {
        // Inset by half the border, so the 2-pixel stroke stays inside the 40-pixel box.
        const QRectF cell =
            QRectF(cellRect(i)).adjusted(borderWidth / 2.0, borderWidth / 2.0, -borderWidth / 2.0, -borderWidth / 2.0);
        QPainterPath shape;
        shape.addRoundedRect(cell, cellRadius, cellRadius);
        painter.fillPath(shape, cellFillColor(i));
        painter.setPen(QPen(cellBorderColor(i), borderWidth));
        painter.drawPath(shape);
        if (i < m_text.size()) {
            QColor color = digitColor;
            // The fading digit's alpha is scaled by the animation's value, from 0 to 1.
            if (i == m_fadingCell) color.setAlphaF(color.alphaF() * m_fade->currentValue().toReal());
            painter.setPen(color);
            painter.drawText(cell, Qt::AlignCenter, QString(m_text.at(i)));
        } else if (i == selected) {
            // The caret is 80% of the font's height, centred in the box.
            const qreal height = QFontMetricsF(style.font()).height() * 0.8;
            const QRectF caret(cell.center().x() - cursorWidth / 2.0, cell.center().y() - height / 2, cursorWidth,
                               height);
            painter.fillRect(caret, m_options.cursorColor);
        }
    }
    if (!m_error.isNull()) {
        painter.setFont(AppTextStyle::workSans12pxRegular().font());
        painter.setPen(AppTheme::colors().error());
        // The area under the boxes and the gap, the height the error added to the hint.
        const QRect area(0, cellSize + errorSpace, width(), height() - cellSize - errorSpace);
        // Unclipped: the lines' heights are those of their fonts, which the
        // height above measured the same way.
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip, m_error);
    }
}

void PinFormField::keyPressEvent(QKeyEvent *event) {
    if (event->matches(QKeySequence::Paste)) {
        // A rejected paste leaves the text as it is; the key is consumed either way.
        paste(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        // Ctrl+Backspace clears every digit; Backspace alone removes the last one.
        if (event->modifiers() & Qt::ControlModifier)
            change({});
        else if (!m_text.isEmpty())
            change(m_text.chopped(1));
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Emitted whether or not every box is filled.
        emit submitted();
        event->accept();
        return;
    default:
        break;
    }
    const QString typed = event->text();
    // Only a key whose text starts with a digit and which has no Ctrl, Alt or Meta; Shift passes,
    // and typeText drops the rest.
    if (!typed.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
        !westernDigit(typed.at(0)).isNull()) {
        typeText(typed);
        event->accept();
        return;
    }
    // Other keys, such as Tab, go to the base so focus can move on.
    QWidget::keyPressEvent(event);
}

void PinFormField::inputMethodEvent(QInputMethodEvent *event) {
    // Only committed text counts; a composition in progress is not shown.
    if (!event->commitString().isEmpty()) typeText(event->commitString());
    event->accept();
}

QVariant PinFormField::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImHints:
        return int(inputMethodHints());
    case Qt::ImEnterKeyType:
        return Qt::EnterKeyDone;
    case Qt::ImCursorRectangle:
        // The selected box, or the first when unfocused, so an input method places its panel at
        // the boxes.
        return cellRect(qMax(0, selectedCell()));
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void PinFormField::mousePressEvent(QMouseEvent *event) {
    // A click takes the focus explicitly, so the selected box and caret appear.
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void PinFormField::focusInEvent(QFocusEvent *event) {
    // The selected box depends on focus, so the boxes are repainted.
    update();
    QWidget::focusInEvent(event);
}

void PinFormField::focusOutEvent(QFocusEvent *event) {
    // Repainted to drop the selection and caret.
    update();
    QWidget::focusOutEvent(event);
}

void PinFormField::changeEvent(QEvent *event) {
    // Repainted in the disabled colours, or back out of them.
    if (event->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(event);
}
