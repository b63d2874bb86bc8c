# The common widgets beyond the design system's basics: avatars, ratings,
# server HTML and the moving watermark.
target_sources(app_ui PRIVATE
  core/widgets/face_pile.h core/widgets/face_pile.cpp
  core/widgets/app_rating_bar.h core/widgets/app_rating_bar.cpp
  core/widgets/html_view.h core/widgets/html_view.cpp
  core/widgets/floating_watermark.h core/widgets/floating_watermark.cpp
  core/widgets/app_text.h core/widgets/app_text.cpp
)
