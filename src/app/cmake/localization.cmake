# Localization: catalogues, accessor, language choice. The catalogues and the
# accessor's members are written by tools/intl/generate_messages.py.
find_package(ICU 72 REQUIRED COMPONENTS uc i18n)

target_sources(app_core PRIVATE
  generated/intl/message_lookup.h generated/intl/message_lookup.cpp
  generated/intl/messages_en.h generated/intl/messages_en.cpp
  generated/intl/messages_ar.h generated/intl/messages_ar.cpp
  generated/intl/messages_all.h generated/intl/messages_all.cpp
  generated/l10n/app_localizations.h generated/l10n/app_localizations.cpp
  generated/l10n/app_localizations_messages.cpp
  generated/l10n/app_localization_delegate.h generated/l10n/app_localization_delegate.cpp
  features/localization/data/localization_local.h features/localization/data/localization_local.cpp
  features/localization/data/localization_repository.h features/localization/data/localization_repository.cpp
  features/localization/presentation/localization_notifier.h features/localization/presentation/localization_notifier.cpp
)
target_link_libraries(app_core PRIVATE ICU::i18n ICU::uc)

target_sources(app_ui PRIVATE
  features/localization/presentation/language_drop_down_button.h
  features/localization/presentation/language_drop_down_button.cpp
)
