# Paged lists: the page model, its state and the notifier mix-in.
target_sources(app_core PRIVATE
  core/api/pagination/meta.h core/api/pagination/meta.cpp
  core/api/pagination/paginated_list.h
  core/api/pagination/paginated_state.h
  core/api/pagination/pagination_notifier.h
)
