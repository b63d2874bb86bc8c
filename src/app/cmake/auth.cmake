# Accounts: records, local store, session.
target_sources(app_core PRIVATE
  features/auth/models/user.h features/auth/models/auth_data.h features/auth/models/session_state.h
  features/auth/presentation/session_notifier.h features/auth/presentation/session_notifier.cpp
)
