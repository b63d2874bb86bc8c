# Accounts: the request records, the account API and its repository.
target_sources(app_core PRIVATE
  features/auth/models/auth_params.h features/auth/models/auth_params.cpp
  features/auth/data/auth_api.h features/auth/data/auth_api.cpp
)
