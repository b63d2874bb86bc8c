# Registration: the form, its action notifier and the account-created screen.
target_sources(app_core PRIVATE
  features/auth/presentation/register_notifier.h features/auth/presentation/register_notifier.cpp
)
target_sources(app_ui PRIVATE
  features/auth/presentation/create_account_screen.h features/auth/presentation/create_account_screen.cpp
  features/auth/presentation/create_account_success_screen.h
  features/auth/presentation/create_account_success_screen.cpp
)
