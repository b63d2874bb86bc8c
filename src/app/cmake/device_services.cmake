# The platform services: push messages, notifications, links, device
# identifier, URL launching (app_core) and image picking (app_ui).

# Build settings; the host's single-instance socket and the desktop entry use
# the same application id.
set(NORVELANTA_APP_ID "org.norvelanta.Norvelanta" CACHE STRING
    "Application id (reverse-domain): desktop entry and notification sender")
set(NORVELANTA_LINK_SCHEME "norvelanta" CACHE STRING "URL scheme of the app's links")
set(NORVELANTA_WHATSAPP_HOST "wa.me" CACHE STRING "Host of the web click-to-chat page")
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/../core/services/device_services_config.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS
    "NORVELANTA_APP_ID=\"${NORVELANTA_APP_ID}\""
    "NORVELANTA_LINK_SCHEME=\"${NORVELANTA_LINK_SCHEME}\""
    "NORVELANTA_WHATSAPP_HOST=\"${NORVELANTA_WHATSAPP_HOST}\"")

target_sources(app_core PRIVATE
  core/services/device_services_config.h core/services/device_services_config.cpp
  core/services/messaging_platform.h core/services/messaging_platform.cpp
  core/services/app_navigation_handler.h core/services/app_navigation_handler.cpp
  core/services/local_notifications_service.h core/services/local_notifications_service.cpp
  core/services/fcm_service.h core/services/fcm_service.cpp
  core/services/link_client.h core/services/link_client.cpp
  core/services/deep_link_handler.h core/services/deep_link_handler.cpp
  core/services/device_info_service.h core/services/device_info_service.cpp
  core/services/url_launcher_service.h core/services/url_launcher_service.cpp
)
# Notifications speak D-Bus; the URL launcher opens through QtGui's desktop
# services (no widgets).
target_link_libraries(app_core PUBLIC Qt6::DBus QCoro6::DBus PRIVATE Qt6::Gui)

target_sources(app_ui PRIVATE
  core/services/image_picker_service.h core/services/image_picker_service.cpp
)

