#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QString>
#include <QWidget>

#include "core/design_system/app_text_style.h"
#include "core/widgets/form_field_validation.h"

class QVariantAnimation;

// The settings of a PinFormField. Colours left invalid take the code
// screen's: the brand colour for the active and selected borders and the
// cursor, gray200 for empty boxes, white fills.
struct PinFormFieldOptions {
    int length = 4;
    std::optional<TextStyle> textStyle{}; // absent: workSans20pxSemibold
    FieldValidator validator{};
    std::function<void(const QString &)> onChanged{};
    QColor activeColor{};
    QColor selectedColor{};
    QColor inactiveColor{};
    QColor activeFillColor{};
    QColor selectedFillColor{};
    QColor inactiveFillColor{};
    QColor cursorColor{};
};

// A one-time-code field: `length` boxes of 40 x 40 spread over the row, one
// digit each. Typing fills the next box, Backspace empties the last filled
// one, a paste fills several at once; anything but digits is ignored. Digits
// of other scripts (such as Arabic-Indic) are stored as 0-9, since the code is
// sent as typed by a Western keyboard. A code reads left to right in every
// language, so the boxes and the error are not mirrored.
class PinFormField final : public QWidget, public ValidatableField {
    Q_OBJECT

public:
    using Options = PinFormFieldOptions;

    explicit PinFormField(Options options = {}, QWidget *parent = nullptr);

    int length() const { return m_options.length; }
    QString text() const { return m_text; }
    // Keeps the digits of `text`, up to length().
    void setText(const QString &text);
    void clear() { setText({}); }
    // A paste: `text` without its spaces must be digits, else nothing changes
    // and false is returned. A whole code (length() digits or more) replaces
    // what was typed, its first length() digits kept; a shorter run is added
    // after the typed digits.
    bool paste(const QString &text);

    void setValidator(FieldValidator validator) { m_options.validator = std::move(validator); }
    bool validate() override;
    QString errorText() const override { return m_error; }
    QWidget *fieldWidget() override { return this; }

    // What each box shows now, for tests and the gallery.
    int selectedCell() const;
    QRect cellRect(int index) const;
    QColor cellBorderColor(int index) const;
    QColor cellFillColor(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void textChanged(const QString &text);
    // Enter pressed in the field.
    void submitted();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void typeText(const QString &text);
    void change(const QString &text);
    int errorHeight() const;

    Options m_options;
    QString m_text;
    QString m_error;
    QVariantAnimation *m_fade;
    int m_fadingCell = -1;
};
