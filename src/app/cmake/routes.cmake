# Navigation: the router interface (app_core) and the navigator (app_ui).
target_sources(app_core PRIVATE
  core/routes/app_router.h core/routes/app_router.cpp
)
