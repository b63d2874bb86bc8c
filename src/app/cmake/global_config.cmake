# The site settings and the two overlays around every page.
target_sources(app_core PRIVATE
  features/global_config/models/global_config_data.h features/global_config/models/global_config_data.cpp
  features/global_config/data/global_config_api.h features/global_config/data/global_config_api.cpp
  features/global_config/data/global_config_repository.h features/global_config/data/global_config_repository.cpp
  features/global_config/data/connectivity_source.h features/global_config/data/connectivity_source.cpp
  features/global_config/presentation/providers/global_config_notifier.h
  features/global_config/presentation/providers/global_config_notifier.cpp
)
target_sources(app_ui PRIVATE
  features/global_config/presentation/widgets/overlay_wrapper.h
  features/global_config/presentation/widgets/overlay_wrapper.cpp
  features/global_config/presentation/widgets/overlay_text.h
  features/global_config/presentation/maintenance_mode_screen.h
  features/global_config/presentation/maintenance_mode_screen.cpp
  features/global_config/presentation/no_internet_screen.h
  features/global_config/presentation/no_internet_screen.cpp
  features/global_config/presentation/maintenance_mode_wrapper.h
  features/global_config/presentation/maintenance_mode_wrapper.cpp
  features/global_config/presentation/network_connectivity_wrapper.h
  features/global_config/presentation/network_connectivity_wrapper.cpp
)
