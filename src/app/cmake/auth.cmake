# Accounts: records, local store, session.
target_sources(app_core PRIVATE
  features/auth/models/user.h features/auth/models/user.cpp
  features/auth/models/auth_data.h features/auth/models/auth_data.cpp
  features/auth/models/auth_response.h features/auth/models/auth_response.cpp
  features/auth/models/session_state.h features/auth/models/session_state.cpp
  features/auth/data/auth_local.h features/auth/data/auth_local.cpp
  features/auth/data/auth_repository.h features/auth/data/auth_repository.cpp
  features/auth/presentation/session_notifier.h features/auth/presentation/session_notifier.cpp
)
