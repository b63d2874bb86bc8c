# The start-up screens (splash, landing, onboarding, app update) and the
# main screen with its tabs; the onboarding flag behind PreferencesService.
target_sources(app_core PRIVATE
  core/services/preferences_service.h core/services/preferences_service.cpp
  features/onboarding/models/on_boarding_item.h
  features/app_update/presentation/app_store_redirect.h features/app_update/presentation/app_store_redirect.cpp
)
target_sources(app_ui PRIVATE
  features/splash/presentation/splash_screen.h features/splash/presentation/splash_screen.cpp
  features/splash/presentation/splash_row.h features/splash/presentation/splash_row.cpp
  features/landing/presentation/landing_screen.h features/landing/presentation/landing_screen.cpp
  features/onboarding/presentation/onboarding_screen.h features/onboarding/presentation/onboarding_screen.cpp
  features/onboarding/presentation/onboarding_page_view.h features/onboarding/presentation/onboarding_page_view.cpp
  features/onboarding/presentation/page_indicator.h features/onboarding/presentation/page_indicator.cpp
  features/app_update/presentation/app_update_screen.h features/app_update/presentation/app_update_screen.cpp
  features/main/presentation/main_screen.h features/main/presentation/main_screen.cpp
  features/main/presentation/main_bottom_nav_bar.h features/main/presentation/main_bottom_nav_bar.cpp
  features/main/presentation/main_tab_pages.h features/main/presentation/main_tab_pages.cpp
)
