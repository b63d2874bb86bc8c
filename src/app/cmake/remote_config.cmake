# The remote configuration and the update check.

# The Firebase project the configuration is fetched from. The API key is a
# deployment secret: leave it empty here and give it at run time through
# NORVELANTA_FIREBASE_API_KEY unless the build is the deployment's own.
set(NORVELANTA_REMOTE_CONFIG_ENDPOINT "https://firebaseremoteconfig.googleapis.com" CACHE STRING
    "Remote config fetch endpoint (https, host only)")
set(NORVELANTA_FIREBASE_PROJECT_ID "norvelanta" CACHE STRING "Firebase project id")
set(NORVELANTA_FIREBASE_APP_ID "1:000000000000:web:0000000000000000" CACHE STRING "Firebase app id")
set(NORVELANTA_FIREBASE_API_KEY "" CACHE STRING "Firebase web API key (a deployment secret)")
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/../core/config/remote_config_settings.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS
    "NORVELANTA_REMOTE_CONFIG_ENDPOINT=\"${NORVELANTA_REMOTE_CONFIG_ENDPOINT}\""
    "NORVELANTA_FIREBASE_PROJECT_ID=\"${NORVELANTA_FIREBASE_PROJECT_ID}\""
    "NORVELANTA_FIREBASE_APP_ID=\"${NORVELANTA_FIREBASE_APP_ID}\""
    "NORVELANTA_FIREBASE_API_KEY=\"${NORVELANTA_FIREBASE_API_KEY}\"")

target_sources(app_core PRIVATE
  core/config/remote_config_settings.h core/config/remote_config_settings.cpp
  core/config/app_version.h core/config/app_version.cpp
  core/services/remote_config_cache.h core/services/remote_config_cache.cpp
  core/services/remote_config_client.h core/services/remote_config_client.cpp
  core/services/remote_config_service.h core/services/remote_config_service.cpp
  features/app_update/models/app_update_status.h
)
