#pragma once

#include <functional>

#include <QColor>
#include <QWidget>

#include "core/design_system/app_text_style.h"
#include "core/widgets/form_field_validation.h"
#include "features/auth/models/country.h"

class QLabel;
class QLineEdit;
class DialCodeButton;

struct PhoneInputOptions {
    Country initialCountry;
    std::function<void(const Country &)> onCountryChanged{};
    QColor borderColor = QColor(0xBD, 0xBD, 0xBD);
    int borderRadius = 10;
    int height = 56;
    TextStyle textStyle{};  // of the dialling code
    TextStyle hintStyle{};
    FieldValidator validator{};
};

// The phone field: the chosen country's flag and dialling code on a button,
// which opens the country picker, in front of the number. The row stays left
// to right in every language; the number itself follows the language.
class PhoneInput : public QWidget, public ValidatableField {
    Q_OBJECT

public:
    explicit PhoneInput(PhoneInputOptions options, QWidget *parent = nullptr);

    // The number as typed; the caller reads it here.
    QLineEdit *numberField() const { return m_number; }
    QString number() const;
    Country selectedCountry() const { return m_selectedCountry; }
    QWidget *dialCodeButton() const;

    bool validate() override;
    QString errorText() const override { return m_error; }
    QWidget *fieldWidget() override;
    QLabel *errorLabel() const { return m_errorLabel; }
    // The outlined box, in this widget's coordinates.
    QRect outlineRect() const { return m_box->geometry(); }

    // Opens the picker as a bottom sheet of this widget's navigator.
    void openCountryPicker();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(const Country &country);
    void retranslate();
    void followLanguage();

    PhoneInputOptions m_options;
    Country m_selectedCountry;
    QWidget *m_box;
    DialCodeButton *m_dialCode = nullptr;
    QLineEdit *m_number;
    QLabel *m_errorLabel;
    QString m_error;
};
