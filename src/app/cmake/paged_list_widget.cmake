# The paged list widget and the small views it is made of.
target_sources(app_ui PRIVATE
  core/api/pagination/widgets/lazy_item_view.h core/api/pagination/widgets/lazy_item_view.cpp
  core/api/pagination/widgets/paginated_list_widget.h core/api/pagination/widgets/paginated_list_widget.cpp
  core/api/pagination/widgets/custom_search_bar_widget.h core/api/pagination/widgets/custom_search_bar_widget.cpp
  core/api/pagination/widgets/async_paginated_widget.h core/api/pagination/widgets/async_paginated_widget.cpp
  core/api/pagination/widgets/pagination_loading_widget.h core/api/pagination/widgets/pagination_loading_widget.cpp
  core/api/pagination/widgets/shimmer_widget.h core/api/pagination/widgets/shimmer_widget.cpp
)
