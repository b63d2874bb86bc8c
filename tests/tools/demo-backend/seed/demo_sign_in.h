#pragma once

#include "features/auth/data/auth_repository.h"
#include "seed/accounts.h"
#include "support/api_test_support.h"
#include "support/run_task.h"

namespace demo_test {

// Signs the harness's session in as the demo learner, through the app's own
// login against the demo backend.
inline void signInAsLearner(api_test::Harness &h) {
    using norvelanta::demo::DemoAccounts;
    LoginParams params{QString::fromLatin1(DemoAccounts::learnerEmail),
                       QString::fromLatin1(DemoAccounts::learnerPassword), std::nullopt, QStringLiteral("dev"),
                       std::nullopt};
    const AuthResponse answer = norvelanta::test::runTask(h.container.read(authRepositoryProvider)->login(params));
    h.session().signIn(answer.data.token);
}

} // namespace demo_test
