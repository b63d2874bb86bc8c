/*
 * Turns a validator's optional text into a plain error string and validates a group of fields in
 * order. Every field whose widget still exists validates, then the first invalid one takes the
 * focus, so all errors show at once.
 */
#include "core/widgets/form_field_validation.h"

QString validationError(const FieldValidator &validator, const QString &value) {
    if (!validator) return {};
    const std::optional<QString> error = validator(value);
    if (!error || error->isEmpty()) return {};
    return *error;
}

FormGroup::FormGroup(std::initializer_list<ValidatableField *> fields) {
    for (ValidatableField *field : fields)
        add(field);
}

void FormGroup::add(ValidatableField *field) {
    if (field) m_fields.emplace_back(QPointer<QWidget>(field->fieldWidget()), field);
}

bool FormGroup::validate() {
    ValidatableField *firstInvalid = nullptr;
    for (auto &[widget, field] : m_fields) {
        if (!widget) continue;
        // validate() comes first in the condition, so a field after an invalid one still runs its
        // check and shows its error.
        if (!field->validate() && !firstInvalid) firstInvalid = field;
    }
    if (firstInvalid) firstInvalid->fieldWidget()->setFocus(Qt::OtherFocusReason);
    return !firstInvalid;
}

bool validateAll(std::initializer_list<ValidatableField *> fields) {
    return FormGroup(fields).validate();
}
