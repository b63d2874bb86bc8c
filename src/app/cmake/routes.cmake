# Navigation: the router interface and its handle (app_core); the navigator,
# the route table and the stand-in screens of the routes (app_ui).
target_sources(app_core PRIVATE
  core/routes/app_router.h core/routes/app_router.cpp
  core/routes/router_handle.h core/routes/router_handle.cpp
  core/routes/page_result.h
  core/utils/auth_guard.h core/utils/auth_guard.cpp
  features/auth/presentation/otp_args.h
  features/courses/models/course.h
  features/courses/models/course_video_player_args.h features/courses/models/quiz_args.h
  features/courses/models/quiz_result_args.h features/courses/models/course_reviews_args.h
  features/courses/models/course_discussions_args.h features/courses/models/course_discussion_replies_args.h
  features/courses/models/course_meeting_webview_args.h features/courses/models/course_attachment_preview_args.h
  features/courses/models/category_courses_args.h
  features/checkout/models/manual_payment_args.h features/checkout/models/payment_under_review_args.h
  features/checkout/models/payment_success_args.h
  features/universities/models/colleges_screen_args.h features/universities/models/education_stages_args.h
)
target_sources(app_ui PRIVATE
  core/routes/app_route.h
  core/routes/navigator.h core/routes/navigator.cpp
  core/routes/overlay_page.h core/routes/overlay_page.cpp
  core/routes/route_error_screen.h core/routes/route_error_screen.cpp
  core/routes/route_table.h core/routes/route_table.cpp
  core/routes/snack_bar_host.h core/routes/snack_bar_host.cpp
  core/routes/stand_in_screen.h core/routes/stand_in_screen.cpp
)
# Stand-ins, one per route, until each screen is built.
target_sources(app_ui PRIVATE
  features/categories/presentation/all_course_categories_screen.h
  features/notifications/presentation/notifications_screen.h
  features/universities/presentation/universities_screen.h
  features/universities/presentation/colleges_screen.h
  features/universities/presentation/education_stages_screen.h
  features/courses/presentation/course_details_screen.h
  features/courses/presentation/course_reviews_screen.h
  features/courses/presentation/write_review_screen.h
  features/courses/presentation/course_viewing_screen.h
  features/courses/presentation/course_discussions_screen.h
  features/courses/presentation/course_discussion_replies_screen.h
  features/courses/presentation/course_video_player_screen.h
  features/profile/presentation/downloads_screen.h
  features/courses/presentation/category_courses_screen.h
  features/checkout/presentation/checkout_screen.h
  features/checkout/presentation/manual_payment_screen.h
  features/checkout/presentation/payment_under_review_screen.h
  features/checkout/presentation/payment_webview_screen.h
  features/checkout/presentation/payment_success_screen.h
  features/courses/presentation/quiz_screen.h
  features/courses/presentation/quiz_result_screen.h
  features/courses/presentation/review_answers_screen.h
  features/courses/presentation/course_meeting_webview_screen.h
  features/courses/presentation/course_attachment_preview_screen.h
  features/profile/presentation/downloaded_course_detail_screen.h
)
