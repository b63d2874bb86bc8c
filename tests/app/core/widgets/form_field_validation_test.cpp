/*
 * Checks FormGroup over text form fields. validate() shows an error on every field whose rule
 * fails, moves focus to the first such field, and passes over a field deleted after the group was
 * made. validateAll is then checked on a plain list once all the fields pass.
 */
#include <QVBoxLayout>

#include "core/widgets/app_text_form_field.h"
#include "core/widgets/form_field_validation.h"
#include "form_fields_test_support.h"

namespace {

using form_fields_test::FormFieldsTest;
using form_fields_test::requiredRule;
using form_fields_test::showActive;

TEST_F(FormFieldsTest, FormGroupShowsEveryErrorAndFocusesTheFirst) {
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *name = new AppTextFormField({.validator = requiredRule()});
    auto *city = new AppTextFormField({.validator = requiredRule()});
    auto *free = new AppTextFormField();
    auto *gone = new AppTextFormField({.validator = requiredRule()});
    for (QWidget *w : {static_cast<QWidget *>(name), static_cast<QWidget *>(city), static_cast<QWidget *>(free),
                       static_cast<QWidget *>(gone)})
        layout->addWidget(w);
    showActive(window, QSize(360, 500));
    FormGroup form{name, city, free, gone};
    delete gone; // a field removed from the screen is skipped

    // Focus starts on the field with no rule, so finding it on name afterwards shows that
    // validate() moved it there.
    free->setFocus();
    EXPECT_FALSE(form.validate());
    EXPECT_FALSE(name->errorText().isNull());
    EXPECT_FALSE(city->errorText().isNull());
    EXPECT_TRUE(name->editor()->hasFocus());

    name->setText(QStringLiteral("Omar"));
    // With name filled, city is now the first failure and takes the focus.
    EXPECT_FALSE(form.validate());
    EXPECT_TRUE(name->errorText().isNull());
    EXPECT_TRUE(city->editor()->hasFocus());

    city->setText(QStringLiteral("Cairo"));
    EXPECT_TRUE(validateAll({name, city, free}));
    EXPECT_TRUE(city->errorText().isNull());
}

} // namespace
