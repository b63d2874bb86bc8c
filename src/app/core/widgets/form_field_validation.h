#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include <QPointer>
#include <QString>
#include <QWidget>

// A field rule: the error text to show for a value, or nothing when it is
// valid. FormValidator's results fit as they are; a lambda returning a plain
// QString works too, an empty text counting as valid.
using FieldValidator = std::function<std::optional<QString>(const QString &)>;

// The error a validator gives for `value`: a null string when it is valid
// (or there is no validator).
QString validationError(const FieldValidator &validator, const QString &value);

// What a form asks of each of its fields. Errors appear only when validate()
// runs, never while typing: forms validate when their main button is pressed.
class ValidatableField {
public:
    virtual ~ValidatableField() = default;

    // Shows the rule's error under the field, or clears it; true when valid.
    virtual bool validate() = 0;
    // The error shown now (null when none).
    virtual QString errorText() const = 0;
    // The widget that takes the focus when this field is the first invalid one.
    virtual QWidget *fieldWidget() = 0;
};

// The fields of one form. validate() runs every field, so each shows its own
// error at once, and moves the focus to the first invalid one.
class FormGroup {
public:
    FormGroup() = default;
    FormGroup(std::initializer_list<ValidatableField *> fields);

    void add(ValidatableField *field);
    bool validate();

private:
    // A field destroyed before the form (a widget deleted by its parent) is skipped.
    std::vector<std::pair<QPointer<QWidget>, ValidatableField *>> m_fields;
};

// validate() of a one-off group.
bool validateAll(std::initializer_list<ValidatableField *> fields);
