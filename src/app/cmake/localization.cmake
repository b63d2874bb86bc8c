# Localization: catalogues, accessor, language choice.
target_sources(app_core PRIVATE
  features/localization/presentation/localization_notifier.h features/localization/presentation/localization_notifier.cpp
)
