# The HTTP core and the shared utilities.

# The built-in backend address; NORVELANTA_BASE_URL in the environment
# overrides it for a run.
set(NORVELANTA_DEFAULT_BASE_URL "https://norvelanta.example" CACHE STRING
    "Built-in backend base URL (https, host only)")
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/../core/config/app_config.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS "NORVELANTA_DEFAULT_BASE_URL=\"${NORVELANTA_DEFAULT_BASE_URL}\"")

target_sources(app_core PRIVATE
  core/config/app_config.h core/config/app_config.cpp
  core/api/http_types.h core/api/http_types.cpp
  core/api/http_exception.h core/api/http_exception.cpp
  core/api/base_consumer.h core/api/interceptor.h
  core/api/query_encoding.h core/api/query_encoding.cpp
  core/api/http_consumer.h core/api/http_consumer.cpp
  core/api/http_console.h
  core/api/app_interceptors.h core/api/app_interceptors.cpp
  core/api/failure.h core/api/failure.cpp
  core/api/error_response.h core/api/error_response.cpp
  core/api/error_handler.h core/api/error_handler.cpp
  core/api/end_points.h core/api/end_points.cpp
  core/models/json_read.h core/models/json_read.cpp
  core/models/json_write.h
  core/models/message.h core/models/message.cpp
  core/providers/api_providers.h core/providers/api_providers.cpp
  core/utils/form_validator.h core/utils/form_validator.cpp
  core/utils/price_formatter.h core/utils/price_formatter.cpp
  core/utils/date_formatter.h core/utils/date_formatter.cpp
  core/utils/converters.h core/utils/converters.cpp
  core/utils/app_update_config.h core/utils/app_update_config.cpp

)

target_sources(app_ui PRIVATE
  core/utils/clipboard_util.h core/utils/clipboard_util.cpp
  core/utils/share_util.h core/utils/share_util.cpp
  core/widgets/share_sheet.h core/widgets/share_sheet.cpp
  core/extensions/gap_extension.h core/extensions/gap_extension.cpp
)
