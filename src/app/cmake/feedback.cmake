# Feedback on screen: snack bars, the loading dialog, the listen helper of
# action screens, spinners and the async-state widgets.
target_sources(app_ui PRIVATE
  core/widgets/spinners.h core/widgets/spinners.cpp
  core/widgets/snack_bar_content.h core/widgets/snack_bar_content.cpp
  core/utils/snack_bars.h core/utils/snack_bars.cpp
  core/utils/state_dialogs.h core/utils/state_dialogs.cpp
  core/extensions/screen_ref_extension.h core/extensions/screen_ref_extension.cpp
  core/api/widgets/loading_widget.h core/api/widgets/loading_widget.cpp
  core/api/widgets/app_error_widget.h core/api/widgets/app_error_widget.cpp
  core/api/widgets/async_state_view.h core/api/widgets/async_state_view.cpp
  core/api/widgets/async_state_widget.h
  core/api/widgets/sliver_async_state_widget.h
)
