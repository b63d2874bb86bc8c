# The HTTP core and the shared utilities.
target_sources(app_core PRIVATE
)
