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
  core/widgets/screen_frame.h core/widgets/screen_frame.cpp
  core/widgets/dashed_divider.h core/widgets/dashed_divider.cpp
  core/widgets/soft_shadow_container.h core/widgets/soft_shadow_container.cpp
  core/components/favorite_button_component.h core/components/favorite_button_component.cpp
)
target_link_libraries(app_ui PUBLIC Qt6::Svg)

# Every file under assets/ except licence texts goes into the resource.
file(GLOB_RECURSE norvelanta_asset_paths CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/assets/fonts/*.ttf
  ${PROJECT_SOURCE_DIR}/assets/icons/*.svg
  ${PROJECT_SOURCE_DIR}/assets/images/*.png
  ${PROJECT_SOURCE_DIR}/assets/images/*.svg)
qt_add_resources(app_ui norvelanta_assets
  PREFIX "/"
  BASE ${PROJECT_SOURCE_DIR}
  FILES ${norvelanta_asset_paths})

add_custom_target(norvelanta_copy_assets ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/assets ${NORVELANTA_DATA_DIR}/assets
  COMMENT "Copying assets to ${NORVELANTA_DATA_DIR}/assets"
  VERBATIM)
