# The one-time code screen and the forgotten-password flow: their notifiers
# (no widgets) and their screens.
target_sources(app_core PRIVATE
  features/auth/presentation/otp_args.h
  features/auth/presentation/otp_verification_state.h features/auth/presentation/otp_verification_state.cpp
  features/auth/presentation/otp_verification_notifier.h features/auth/presentation/otp_verification_notifier.cpp
  features/auth/presentation/forget_password_notifier.h features/auth/presentation/forget_password_notifier.cpp
  features/auth/presentation/reset_password_notifier.h features/auth/presentation/reset_password_notifier.cpp
)
target_sources(app_ui PRIVATE
  features/auth/presentation/otp_verification_screen.h features/auth/presentation/otp_verification_screen.cpp
  features/auth/presentation/forget_password_screen.h features/auth/presentation/forget_password_screen.cpp
  features/auth/presentation/create_new_password_screen.h features/auth/presentation/create_new_password_screen.cpp
  features/auth/presentation/password_updated_successfully_screen.h
  features/auth/presentation/password_updated_successfully_screen.cpp
)
