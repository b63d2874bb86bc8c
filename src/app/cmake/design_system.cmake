# The theme, the common widgets and the assets they draw.
#
# Assets reach the widgets one way: compiled into app_ui as the Qt resource
# ":/assets/..." (so tests and the app need no files on disk). The folder is
# also copied to ${NORVELANTA_DATA_DIR}/assets, the host's "assets:" prefix.
target_sources(app_ui PRIVATE
  core/design_system/app_color.h
  core/design_system/app_fonts.h core/design_system/app_fonts.cpp
  core/design_system/app_text_style.h core/design_system/app_text_style.cpp
  core/design_system/app_theme.h core/design_system/app_theme.cpp
  core/widgets/image_cache.h core/widgets/image_cache.cpp
  core/widgets/app_icon.h core/widgets/app_icon.cpp
  core/widgets/app_image.h core/widgets/app_image.cpp
  core/widgets/app_buttons.h core/widgets/app_buttons.cpp
  core/widgets/app_app_bar.h core/widgets/app_app_bar.cpp
  core/widgets/dashed_divider.h core/widgets/dashed_divider.cpp
  core/widgets/soft_shadow_container.h core/widgets/soft_shadow_container.cpp
  core/components/favorite_button_component.h core/components/favorite_button_component.cpp
)
target_link_libraries(app_ui PUBLIC Qt6::Svg)

set(norvelanta_asset_files
  assets/fonts/WorkSans_400Regular.ttf
  assets/fonts/WorkSans_500Medium.ttf
  assets/fonts/WorkSans_600SemiBold.ttf
  assets/fonts/WorkSans_700Bold.ttf
  assets/fonts/NotoSansArabic-Regular.ttf
  assets/fonts/NotoSansArabic-Bold.ttf
  assets/icons/back_outline.svg
  assets/icons/favourite_filled.svg
  assets/icons/favourite_outlined.svg
  assets/icons/star_filled.svg
)
list(TRANSFORM norvelanta_asset_files PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE norvelanta_asset_paths)
qt_add_resources(app_ui norvelanta_assets
  PREFIX "/"
  BASE ${PROJECT_SOURCE_DIR}
  FILES ${norvelanta_asset_paths})

add_custom_target(norvelanta_copy_assets ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/assets ${NORVELANTA_DATA_DIR}/assets
  COMMENT "Copying assets to ${NORVELANTA_DATA_DIR}/assets"
  VERBATIM)
