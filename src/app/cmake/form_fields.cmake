# The form fields, the resend countdown and the checkbox.
target_sources(app_ui PRIVATE
  core/widgets/form_field_validation.h core/widgets/form_field_validation.cpp
  core/widgets/app_text_form_field.h core/widgets/app_text_form_field.cpp
  core/widgets/app_password_form_field.h core/widgets/app_password_form_field.cpp
  core/widgets/pin_form_field.h core/widgets/pin_form_field.cpp
  core/widgets/countdown_timer.h core/widgets/countdown_timer.cpp
  core/widgets/app_checkbox_button.h core/widgets/app_checkbox_button.cpp
)
