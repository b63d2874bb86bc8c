# Sign-in: its notifier and its screen.
target_sources(app_core PRIVATE
  features/auth/presentation/login_notifier.h features/auth/presentation/login_notifier.cpp
)
target_sources(app_ui PRIVATE
  features/auth/presentation/sign_in_screen.h features/auth/presentation/sign_in_screen.cpp
)
