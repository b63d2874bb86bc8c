# The app shell: the entry sequence, the start-up service seams (app_core);
# the root widget's wrappers (app_ui; the root itself is listed with app_ui).
target_sources(app_core PRIVATE
  main/entry_sequence.h main/entry_sequence.cpp
  core/services/local_notifications_service.h core/services/local_notifications_service.cpp
  core/services/fcm_service.h core/services/fcm_service.cpp
  core/services/deep_link_handler.h core/services/deep_link_handler.cpp
)
target_sources(app_ui PRIVATE
  features/global_config/presentation/maintenance_mode_wrapper.h
  features/global_config/presentation/maintenance_mode_wrapper.cpp
  features/global_config/presentation/network_connectivity_wrapper.h
  features/global_config/presentation/network_connectivity_wrapper.cpp
)
