# Editing the profile, changing the password and deleting the account: the
# profile data layer and the notifiers (no widgets), then the screens.
target_sources(app_core PRIVATE
  features/profile/models/update_profile_params.h features/profile/models/update_profile_params.cpp
  features/profile/models/update_profile_response.h features/profile/models/update_profile_response.cpp
  features/profile/data/profile_api.h features/profile/data/profile_api.cpp
  features/profile/data/profile_repository.h features/profile/data/profile_repository.cpp
  features/profile/presentation/manage_profile_notifier.h features/profile/presentation/manage_profile_notifier.cpp
  features/auth/presentation/change_password_notifier.h features/auth/presentation/change_password_notifier.cpp
  features/auth/presentation/delete_account_notifier.h features/auth/presentation/delete_account_notifier.cpp
)
target_sources(app_ui PRIVATE
  features/profile/presentation/manage_profile_screen.h features/profile/presentation/manage_profile_screen.cpp
  features/profile/presentation/choose_image_source_bottom_sheet.h
  features/profile/presentation/choose_image_source_bottom_sheet.cpp
  features/auth/presentation/change_password_screen.h features/auth/presentation/change_password_screen.cpp
  features/auth/presentation/delete_account_screen.h features/auth/presentation/delete_account_screen.cpp
)
