# The app shell: the entry sequence (app_core; its services are in
# device_services.cmake; the wrappers around the navigator in
# global_config.cmake; the root itself is listed with app_ui).
target_sources(app_core PRIVATE
  main/entry_sequence.h main/entry_sequence.cpp
)
