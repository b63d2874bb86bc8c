/*
 * Builds an outlined text field: an inner box widget holds a one-line AppLineEdit or a multi-line
 * QPlainTextEdit, plus an optional suffix, and an error label sits below the box. The box does no
 * painting of its own; its paint event calls back into paintBox, which draws the outline, the
 * notch and floating label, and the inline label or hint from the field's current focus, text,
 * error and enabled state. Every editor edit passes through onEditorTextChanged, which resizes a
 * multi-line editor, refreshes the suffix and repaint, calls onChanged unless setText is running,
 * then emits textChanged. Focus changes on the editor or suffix reach eventFilter and refresh the
 * same decoration. validate() stores the validator's error, which the error label and the border
 * colour then show.
 */
#include "core/widgets/app_text_form_field.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/widgets/app_line_edit.h"
#include "core/widgets/text_line.h"

namespace {
constexpr int contentPadding = 16;
constexpr int cornerRadius = 10;
constexpr int notchGap = 4;
// The suffix slot: at least 24 x 24, and the password eye has 4 more above
// and below. Every one-line field is as high as one with the eye, so that
// the fields of a form line up; the 4 come out of the inner spacing.
constexpr int suffixMinimum = 24;
// 24 + 8 = 32: the one-line editor's minimum height and the slot height that all one-line fields
// share.
constexpr int suffixSlot = suffixMinimum + 2 * 4;
constexpr int errorGap = 8;
// A floating label is drawn at three quarters of its inline size.
constexpr qreal floatingScale = 0.75;
// QLineEdit keeps a small margin of its own before the text.
constexpr int lineEditTextMargin = 2;

// Name, multiline and plain text add no hint; they, and any value outside the enum, fall through
// to ImhNone.
Qt::InputMethodHints hintsFor(KeyboardType type) {
    switch (type) {
    case KeyboardType::emailAddress:
        return Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase;
    case KeyboardType::phone:
        return Qt::ImhDialableCharactersOnly;
    case KeyboardType::number:
        return Qt::ImhFormattedNumbersOnly;
    case KeyboardType::url:
        return Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase;
    case KeyboardType::visiblePassword:
        return Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
    case KeyboardType::name:
    case KeyboardType::multiline:
    case KeyboardType::text:
        break;
    }
    return Qt::ImhNone;
}

// Scales only the size, so a 16 style becomes 12 and keeps its family and colour.
TextStyle floatingStyle(TextStyle style) {
    style.size *= floatingScale;
    return style;
}
} // namespace

// The outlined box around the editor; the field paints it.
class AppTextFormFieldBox final : public QWidget {
public:
    // Parented to the field, so the field owns it and the field's layout places it.
    AppTextFormFieldBox(AppTextFormField *field) : QWidget(field), m_field(field) {}

protected:
    // paintBox is private; AppTextFormFieldBox is a friend of the field.
    void paintEvent(QPaintEvent *) override { m_field->paintBox(this); }

private:
    AppTextFormField *m_field;
};

AppTextFormField::AppTextFormField(Options options, QWidget *parent) : QWidget(parent), m_options(std::move(options)) {
    const AppColor &c = AppTheme::colors();
    // Any one of the three settings is enough to choose the plain-text editor.
    const bool multiline = m_options.maxLines > 1 || m_options.minLines.value_or(1) > 1 ||
                           m_options.keyboardType == KeyboardType::multiline;
    m_action = m_options.textInputAction.value_or(multiline ? TextInputAction::newline : TextInputAction::done);
    const TextStyle textStyle = m_options.style.value_or(AppTextStyle::workSans16pxRegular());

    // Fixed vertically: the height comes from the padding, the editor and the error label, never
    // from the parent layout.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_box = new AppTextFormFieldBox(this);
    auto *row = new QHBoxLayout(m_box);
    // One-line example: the slot inset is (32 - 24) / 2 = 4, so the top margin is 12 + topInset
    // and the bottom margin is 12, and around a 32-high editor the box is 56 + topInset high.
    const int slotInset = multiline ? 0 : (suffixSlot - suffixMinimum) / 2;
    row->setContentsMargins(contentPadding, contentPadding - slotInset + topInset(), contentPadding,
                            contentPadding - slotInset);
    row->setSpacing(0);

    QWidget *editor;
    QPalette palette;
    // A transparent base lets the box's disabled gray fill show through the editor.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, textStyle.color.isValid() ? textStyle.color : c.black());
    palette.setColor(QPalette::Disabled, QPalette::Text, c.gray650());
    palette.setColor(QPalette::Highlight, c.primary());
    palette.setColor(QPalette::HighlightedText, c.white());
    if (multiline) {
        m_textEdit = new QPlainTextEdit(m_box);
        m_textEdit->setFrameShape(QFrame::NoFrame);
        // Without this, Tab would insert a tab character instead of moving to the next field.
        m_textEdit->setTabChangesFocus(true);
        m_textEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A zero margin keeps fitTextEditHeight's line arithmetic free of extra document padding.
        m_textEdit->document()->setDocumentMargin(0);
        m_textEdit->viewport()->setAutoFillBackground(false);
        m_textEdit->setPlainText(m_options.initialValue);
        connect(m_textEdit, &QPlainTextEdit::textChanged, this, &AppTextFormField::onEditorTextChanged);
        editor = m_textEdit;
    } else {
        m_lineEdit = new AppLineEdit(m_options.initialValue, m_box);
        m_lineEdit->setFrame(false);
        m_lineEdit->setMinimumHeight(suffixSlot);
        connect(m_lineEdit, &QLineEdit::textChanged, this, &AppTextFormField::onEditorTextChanged);
        // Only the one-line editor is connected here, so only it runs onEnter.
        connect(m_lineEdit, &QLineEdit::returnPressed, this, &AppTextFormField::onEnter);
        editor = m_lineEdit;
    }
    // The object name gives the editor a stable name that other code can search for.
    editor->setObjectName(QStringLiteral("appTextFormFieldEditor"));
    // The field's label names it to assistive technology (the hint without one).
    editor->setAccessibleName(m_options.labelText.isEmpty() ? m_options.hintText : m_options.labelText);
    editor->setStyleSheet(QStringLiteral("background: transparent; border: none; padding: 0; margin: 0;"));
    editor->setFont(textStyle.font());
    editor->setPalette(palette);
    editor->setInputMethodHints(hintsFor(m_options.keyboardType));
    // The field watches the editor for focus in and out, to show the suffix and recolour the
    // border.
    editor->installEventFilter(this);
    // Tab order and focus go to the editor; the field itself is only a frame.
    setFocusProxy(editor);
    setFocusPolicy(Qt::StrongFocus);
    row->addWidget(editor, 1, Qt::AlignVCenter);

    if (m_options.suffix) {
        m_suffix = m_options.suffix;
        // The field now holds the suffix in m_suffix; clearing the option leaves a single stored
        // pointer to it.
        m_options.suffix = nullptr;
        // Reparenting to the box makes the box its owner, and deletes it with the field.
        m_suffix->setParent(m_box);
        // Grows the suffix to at least 24 x 24 and keeps any larger minimum it already had.
        m_suffix->setMinimumSize(m_suffix->minimumSize().expandedTo(QSize(suffixMinimum, suffixMinimum)));
        // Hidden while the label sits inside the field, without moving the text.
        QSizePolicy policy = m_suffix->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        m_suffix->setSizePolicy(policy);
        row->addWidget(m_suffix, 0, Qt::AlignVCenter);
        // A suffix Tab stops on (the password's eye) stays while it has the focus.
        m_suffix->installEventFilter(this);
    }

    // The error label sits outside the box, so the outline never surrounds the error text.
    m_errorLabel = new QLabel(this);
    m_errorLabel->setTextFormat(Qt::PlainText);
    m_errorLabel->setWordWrap(true);
    // The side margins equal the content padding, so the error text lines up with the typed text.
    m_errorLabel->setContentsMargins(contentPadding, errorGap, contentPadding, 0);
    m_errorLabel->setFont(AppTextStyle::workSans12pxRegular().font());
    QPalette errorPalette = m_errorLabel->palette();
    errorPalette.setColor(QPalette::WindowText, c.error());
    m_errorLabel->setPalette(errorPalette);
    m_errorLabel->hide();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_box);
    column->addWidget(m_errorLabel);

    // Runs after the hints set above and replaces them on a one-line editor, adding the
    // hidden-text hints when obscured.
    setObscureText(m_options.obscureText);
    // Gives a multi-line editor its starting height for minLines and the initial text.
    if (m_textEdit) fitTextEditHeight();
    setEnabled(m_options.enabled);
    alignToLayout();
    // Sets the suffix's first visibility, since no focus or text event has come yet.
    refreshDecoration();
}

// The constructor creates exactly one of the two editors, so this never returns null.
QWidget *AppTextFormField::editor() const {
    if (m_lineEdit) return m_lineEdit;
    return m_textEdit;
}

QString AppTextFormField::text() const {
    return m_lineEdit ? m_lineEdit->text() : m_textEdit->toPlainText();
}

void AppTextFormField::setHintText(const QString &hint) {
    m_options.hintText = hint;
    // The hint names the editor only while the field has no label, just as in the constructor.
    if (m_options.labelText.isEmpty()) (m_lineEdit != nullptr ? static_cast<QWidget *>(m_lineEdit) : m_textEdit)->setAccessibleName(hint);
    // The hint is painted by the box, not by the editor, so the box must repaint.
    m_box->update();
}

void AppTextFormField::setCaption(const QString &caption) {
    // This replaces whatever name the label or hint gave the editor.
    editor()->setAccessibleName(caption);
}

void AppTextFormField::setText(const QString &text) {
    // Returning on equal text avoids a textChanged signal when nothing changed.
    if (text == this->text()) return;
    // onChanged reports the user's edits; textChanged reports every change.
    m_settingText = true;
    if (m_lineEdit)
        m_lineEdit->setText(text);
    else
        m_textEdit->setPlainText(text);
    m_settingText = false;
}

bool AppTextFormField::obscureText() const {
    // A multi-line field never reports obscured text.
    return m_lineEdit && m_lineEdit->echoMode() == QLineEdit::Password;
}

void AppTextFormField::setObscureText(bool obscure) {
    // The flag is stored even when the field is multi-line, where it then has no effect.
    m_options.obscureText = obscure;
    // A hidden text needs one line: several lines of dots would say nothing.
    if (!m_lineEdit) return;
    m_lineEdit->setEchoMode(obscure ? QLineEdit::Password : QLineEdit::Normal);
    Qt::InputMethodHints hints = hintsFor(m_options.keyboardType);
    if (obscure) hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText;
    m_lineEdit->setInputMethodHints(hints);
}

void AppTextFormField::setValidator(FieldValidator validator) {
    // The shown error does not change until validate() runs again.
    m_options.validator = std::move(validator);
}

bool AppTextFormField::validate() {
    // Pass or fail is read from isNull, so a non-null empty error string still counts as a
    // failure.
    m_error = validationError(m_options.validator, text());
    m_errorLabel->setText(m_error);
    // The error label takes up no space until there is an error.
    m_errorLabel->setVisible(!m_error.isNull());
    m_box->update();
    return m_error.isNull();
}

bool AppTextFormField::labelFloating() const {
    // Without a label there is nothing to float, so the hint is shown instead.
    if (m_options.labelText.isEmpty()) return false;
    return editor()->hasFocus() || !text().isEmpty();
}

bool AppTextFormField::suffixShown() const {
    // isVisibleTo(m_box) follows refreshDecoration's choice even when the whole field is hidden.
    return m_suffix && m_suffix->isVisibleTo(m_box);
}

QColor AppTextFormField::borderColor() const {
    const AppColor &c = AppTheme::colors();
    // Order of precedence: disabled, then error, then focus, then the default gray.
    if (!isEnabled()) return c.gray400();
    if (!m_error.isNull()) return c.error();
    if (editor()->hasFocus()) return c.primary();
    return c.gray400();
}

qreal AppTextFormField::borderWidth() const {
    return isEnabled() && editor()->hasFocus() ? 2 : 1;
}

int AppTextFormField::topInset() const {
    if (m_options.labelText.isEmpty()) return 0;
    // Half the floating label's line, which sits across the outline.
    return (measureTextLine(floatingStyle(AppTextStyle::workSans16pxRegular()).font(), m_options.labelText)
                .pixelHeight() +
            1) /
           2;
}

QRect AppTextFormField::frameRect(const QWidget *box) const {
    // The strip above the outline is left free for the upper half of the notch label.
    return box->rect().adjusted(0, topInset(), 0, 0);
}

QRect AppTextFormField::outlineRect() const {
    // Box coordinates are moved into the field's coordinates by the box's position.
    return frameRect(m_box).translated(m_box->pos());
}

void AppTextFormField::onEditorTextChanged() {
    const QString current = text();
    if (m_textEdit) fitTextEditHeight();
    refreshDecoration();
    if (m_options.onChanged && !m_settingText) m_options.onChanged(current);
    emit textChanged(current);
}

void AppTextFormField::onEnter() {
    if (m_action == TextInputAction::next) {
        // The same move as Tab, so it follows the form's tab order.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // The synthetic Tab goes to the editor, whose normal Tab handling moves the focus along
        // the form's tab order.
        QCoreApplication::sendEvent(editor(), &tab);
        return;
    }
    emit submitted();
}

void AppTextFormField::refreshDecoration() {
    // The suffix stays visible while it has focus itself; otherwise leaving the editor for the eye
    // would hide the widget that just took the focus.
    if (m_suffix) m_suffix->setVisible(editor()->hasFocus() || m_suffix->hasFocus() || !text().isEmpty());
    m_box->update();
}

void AppTextFormField::fitTextEditHeight() {
    // Grows with its lines between minLines and maxLines, then scrolls.
    // The editor's lines are as tall as the fonts of their letters.
    const int lineHeight = std::max(QFontMetrics(m_textEdit->font()).lineSpacing(),
                                    measureTextLine(m_textEdit->font(), m_textEdit->toPlainText()).pixelHeight());
    // minLines is at least 1, and maxLines is raised to minLines when it is lower.
    const int minLines = qMax(1, m_options.minLines.value_or(1));
    const int maxLines = qMax(minLines, m_options.maxLines);
    // For a QPlainTextEdit the document height counts lines, not pixels. With minLines unset,
    // maxLines 4 and 6 lines of text, 4 lines are used and the editor scrolls.
    const int lines = qBound(minLines, int(m_textEdit->document()->size().height()), maxLines);
    m_textEdit->setFixedHeight(lines * lineHeight + 2);
}

bool AppTextFormField::eventFilter(QObject *watched, QEvent *event) {
    // The event is always passed on afterwards, so the editor still gets its own focus handling.
    if ((watched == editor() || (m_suffix != nullptr && watched == m_suffix)) &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        refreshDecoration();
    return QWidget::eventFilter(watched, event);
}

void AppTextFormField::alignToLayout() {
    // Text starts at the form's reading side, whatever its own script (an
    // e-mail address in an Arabic form starts on the right, as the label does).
    if (!m_lineEdit) return;
    const Qt::Alignment side = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    // AlignAbsolute makes AlignRight mean the physical right side, whatever direction the text
    // has.
    m_lineEdit->setAlignment(Qt::AlignAbsolute | side | Qt::AlignVCenter);
}

void AppTextFormField::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LayoutDirectionChange) alignToLayout();
    // The notch side and the disabled fill both depend on these states, so the box repaints.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::LayoutDirectionChange) m_box->update();
    QWidget::changeEvent(event);
}

void AppTextFormField::paintBox(QWidget *box) {
    const AppColor &c = AppTheme::colors();
    QPainter painter(box);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRect frame = frameRect(box);
    const qreal width = borderWidth();
    // Insets the path by half the pen width, so a stroke 2 wide (inset 1) stays inside the frame.
    const QRectF outline = QRectF(frame).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    QPainterPath shape;
    shape.addRoundedRect(outline, cornerRadius, cornerRadius);
    if (!isEnabled()) painter.fillPath(shape, c.gray100());

    const QWidget *edit = editor();
    const QRect editRect(edit->mapTo(box, QPoint(0, 0)), edit->size());
    const int textMargin = m_lineEdit ? lineEditTextMargin : 0;
    const TextStyle labelStyle = AppTextStyle::workSans16pxRegular().withColor(c.gray800());
    const bool floating = labelFloating();

    QRegion borderClip(box->rect());
    if (floating) {
        const TextStyle small = floatingStyle(labelStyle);
        const QFontMetrics metrics(small.font());
        // A pixel of slack: shaped (Arabic) text can round past its advance.
        const int labelWidth = metrics.horizontalAdvance(m_options.labelText) + 1;
        // The width left for the label is frame width − 2·(16 − 4) − 8, so a 300-wide frame allows
        // 268.
        const int maxWidth = frame.width() - 2 * (contentPadding - notchGap) - 2 * notchGap;
        // When the label has to be elided, the notch width is limited to maxWidth, or to 0 when
        // that is negative.
        const int shown = qMin(labelWidth, qMax(0, maxWidth));
        const QString labelText = labelWidth <= maxWidth
                                      ? m_options.labelText
                                      : metrics.elidedText(m_options.labelText, Qt::ElideRight, shown);
        // Mirrored placement: in left-to-right the notch starts 12 in from the left; in
        // right-to-left it ends 12 in from the right, because start + shown + 8 equals
        // frame.right() − 12.
        const int start = rtl ? frame.right() - (contentPadding - notchGap) - 2 * notchGap - shown
                              : frame.left() + contentPadding - notchGap;
        const int lineHeight = measureTextLine(small.font(), labelText).pixelHeight();
        // The notch is centred vertically on the frame's top edge, which is where the outline
        // runs.
        const QRect notch(start, frame.top() - lineHeight / 2, shown + 2 * notchGap, lineHeight);
        // Removing the notch from the clip leaves a gap in the outline behind the floating label.
        borderClip -= QRegion(notch);
        painter.setFont(small.font());
        painter.setPen(small.color);
        drawTextLine(painter, notch.adjusted(notchGap, 0, -notchGap, 0), Qt::AlignCenter, labelText);
    }
    // Saving and restoring keeps the clip away from the label and the hint drawn below.
    painter.save();
    painter.setClipRegion(borderClip);
    painter.setPen(QPen(borderColor(), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    painter.restore();

    // The inline label and the hint sit where the first line of text goes.
    const QRect firstLine(editRect.left() + textMargin, editRect.top(), editRect.width() - 2 * textMargin,
                          m_lineEdit ? editRect.height()
                                     : measureTextLine(edit->font(), m_options.labelText + m_options.hintText)
                                           .pixelHeight());
    // A painter takes leading as left: the field's direction decides.
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), Qt::AlignVCenter | Qt::AlignLeading);
    // The inline label has priority over the hint; the hint shows only while the field is empty
    // and the label is floating or absent.
    if (!m_options.labelText.isEmpty() && !floating) {
        painter.setFont(labelStyle.font());
        painter.setPen(labelStyle.color);
        drawTextLine(
            painter, firstLine, align,
            QFontMetrics(labelStyle.font()).elidedText(m_options.labelText, Qt::ElideRight, firstLine.width()));
    } else if (!m_options.hintText.isEmpty() && text().isEmpty()) {
        TextStyle hint = m_options.hintStyle.value_or(AppTextStyle::workSans14pxRegular().withColor(c.gray650()));
        // A hint style with no colour of its own is drawn in gray650.
        if (!hint.color.isValid()) hint.color = c.gray650();
        painter.setFont(hint.font());
        painter.setPen(hint.color);
        drawTextLine(painter, firstLine, align,
                     QFontMetrics(hint.font()).elidedText(m_options.hintText, Qt::ElideRight, firstLine.width()));
    }
}
