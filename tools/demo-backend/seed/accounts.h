#pragma once

#include <optional>
#include <string>

namespace norvelanta::fixture {
class Server;
struct Request;
}

namespace norvelanta::demo {

// The seeded accounts, for the README and the tests. The addresses end in the
// reserved ".test" domain, which the app's e-mail rule accepts.
struct DemoAccounts {
    static constexpr const char *learnerEmail = "learner@norvelanta.test";
    static constexpr const char *learnerPassword = "Learner#2024";
    // A second learner, same password, sharing a course with the first.
    static constexpr const char *secondLearnerEmail = "nadia@norvelanta.test";
    static constexpr const char *physicsPlatformCode = "PHYS-4821";
    static constexpr const char *mathPlatformCode = "MATH-7315";
};

// Accounts kept in memory for the run: sign-in (also with an external
// platform code), registration, one-time codes, password reset and change,
// logout, deletion and profile editing. Every call starts from the seed.
// Messages are in the request's "lang" (Arabic or English); a password needs
// 6 characters, as in the app's forms.
//   POST /api/v1/login, /api/v1/register, /api/v1/send/code,
//        /api/v1/verify-code, /api/v1/reset/password, /api/v1/profile/logout
//   PUT  /api/v1/profile/update-password, /api/v1/profile/update (multipart)
//   DELETE /api/v1/profile/delete-account
//   GET  the profile photos under /storage/users/
void registerAccountRoutes(fixture::Server &server);

// Who a request comes from, by its bearer token: a live session of the
// accounts registered on `server`, or nothing (no token, an unknown or ended
// one, a deleted account).
struct SignedInAccount {
    int id = 0;
    std::string email;
    std::string name;
};
std::optional<SignedInAccount> signedInAccount(const fixture::Server &server, const fixture::Request &request);

} // namespace norvelanta::demo
