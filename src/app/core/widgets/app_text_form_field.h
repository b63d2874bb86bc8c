#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QWidget>

#include "core/design_system/app_text_style.h"
#include "core/widgets/form_field_validation.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

// What Enter does in a field: `done` emits submitted(), `next` moves the focus
// on as Tab does, `newline` (multi-line fields) starts a new line.
enum class TextInputAction { done, next, newline };

// The kind of text a field expects; a hint for input methods, never a filter.
enum class KeyboardType { text, emailAddress, phone, number, url, name, visiblePassword, multiline };

// The settings of an AppTextFormField, all optional.
struct AppTextFormFieldOptions {
    QString labelText{};
    // Shown at the trailing end; the field takes it over. Like the label,
    // it shows once the field has focus or text.
    QWidget *suffix = nullptr;
    std::function<void(const QString &)> onChanged{};
    // Absent: done for one line, newline for several.
    std::optional<TextInputAction> textInputAction{};
    KeyboardType keyboardType = KeyboardType::text;
    FieldValidator validator{};
    bool obscureText = false;
    QString initialValue{};
    std::optional<TextStyle> style{}; // of the typed text
    bool enabled = true;
    QString hintText{};
    std::optional<TextStyle> hintStyle{};
    int maxLines = 1;
    std::optional<int> minLines{};
};

// A text field with the app's decoration: an outline of radius 10 (gray400,
// the brand colour 2 wide while focused, the error colour while an error is
// shown), the label inside the field that moves into the outline once the
// field has focus or text, a hint, an optional trailing suffix, and the
// validator's error below. The error appears only when validate() runs.
class AppTextFormField : public QWidget, public ValidatableField {
    Q_OBJECT

public:
    using Options = AppTextFormFieldOptions;

    explicit AppTextFormField(Options options = {}, QWidget *parent = nullptr);

    QString text() const;
    // Sets the text without calling onChanged (textChanged still fires).
    void setText(const QString &text);
    // The hint shown while the field is empty, as after a language change.
    void setHintText(const QString &hint);
    QString hintText() const { return m_options.hintText; }
    // Names the field after the caption its screen shows above it (a field
    // without a label of its own), as after a language change.
    void setCaption(const QString &caption);

    bool obscureText() const;
    void setObscureText(bool obscure);

    void setValidator(FieldValidator validator);
    bool validate() override;
    QString errorText() const override { return m_error; }
    QWidget *fieldWidget() override { return this; }

    bool isMultiline() const { return m_textEdit != nullptr; }
    // The editor: a QLineEdit for one line, a QPlainTextEdit for several.
    QLineEdit *lineEdit() const { return m_lineEdit; }
    QPlainTextEdit *textEdit() const { return m_textEdit; }
    QWidget *editor() const;
    QWidget *suffix() const { return m_suffix; }
    QLabel *errorLabel() const { return m_errorLabel; }

    // The decoration as drawn now, for tests and the gallery.
    bool labelFloating() const;
    bool suffixShown() const;
    QColor borderColor() const;
    qreal borderWidth() const;
    // The outline as drawn, in the field's coordinates.
    QRect outlineRect() const;

signals:
    void textChanged(const QString &text);
    // Enter in a field whose action is done.
    void submitted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class AppTextFormFieldBox;
    void paintBox(QWidget *box);
    void onEditorTextChanged();
    void onEnter();
    void refreshDecoration();
    void alignToLayout();
    void fitTextEditHeight();
    QRect frameRect(const QWidget *box) const;
    int topInset() const;

    Options m_options;
    TextInputAction m_action;
    QWidget *m_box;
    QLineEdit *m_lineEdit = nullptr;
    QPlainTextEdit *m_textEdit = nullptr;
    QWidget *m_suffix = nullptr;
    QLabel *m_errorLabel;
    QString m_error;
    bool m_settingText = false;
};
