# The profile tab of the main screen and the about page.
target_sources(app_ui PRIVATE
  features/profile/presentation/profile_screen.h features/profile/presentation/profile_screen.cpp
  features/profile/presentation/profile_menu_option_item.h features/profile/presentation/profile_menu_option_item.cpp
  features/profile/presentation/external_platform_info_banner.h
  features/profile/presentation/external_platform_info_banner.cpp
  features/profile/presentation/profile_user_card.h features/profile/presentation/profile_user_card.cpp
  features/profile/presentation/logout_dialog.h features/profile/presentation/logout_dialog.cpp
  features/profile/presentation/about_us_screen.h features/profile/presentation/about_us_screen.cpp
)
