/*
 * An in-memory accounts backend for the demo. Each registerAccountRoutes call creates one shared
 * State guarded by a single mutex: accounts, sessions keyed by bearer token, pending verification
 * codes, reset permissions and served photos. The state is seeded with two verified learners and
 * two instructor platforms. Routes locks that mutex around every handler, and onSignedIn also
 * resolves the bearer token to a session first. Registration, send/code, verify-code and reset
 * move an address through codes and resetAllowed in that order. A registry keyed by server address
 * lets other resource groups find the signed-in account through signedInAccount.
 */
#include "seed/accounts.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "language.h"
#include "support/fixture_server.h"

namespace norvelanta::demo {
namespace {

using Json = nlohmann::ordered_json;
using fixture::Reply;
using fixture::Request;

// That is 5,242,880 bytes; an upload of exactly this size is accepted, since the check is a strict
// "greater than".
constexpr std::size_t maxPhotoBytes = 5 * 1024 * 1024;

// What the accounts answer, in both languages.
namespace said {
constexpr Text emailRequired{"The email field is required.", "حقل البريد الإلكتروني مطلوب."};
constexpr Text passwordRequired{"The password field is required.", "حقل كلمة المرور مطلوب."};
constexpr Text wrongCredentials{"These credentials do not match our records.", "بيانات الدخول هذه لا تطابق سجلاتنا."};
constexpr Text notVerified{"Please verify your e-mail address before signing in.",
                           "أكّد بريدك الإلكتروني قبل تسجيل الدخول."};
constexpr Text badPlatformCode{"The platform code is invalid.", "رمز المنصة غير صالح."};
constexpr Text signedIn{"Signed in successfully.", "تم تسجيل الدخول بنجاح."};
constexpr Text nameRequired{"The name field is required.", "حقل الاسم مطلوب."};
constexpr Text emailInvalid{"The email must be a valid email address.", "يجب أن يكون البريد الإلكتروني عنواناً صالحاً."};
constexpr Text emailTaken{"The email has already been taken.", "هذا البريد الإلكتروني مستخدم من قبل."};
constexpr Text passwordShort{"The password must be at least 6 characters.", "يجب ألا تقل كلمة المرور عن 6 أحرف."};
constexpr Text passwordMismatch{"The password confirmation does not match.", "تأكيد كلمة المرور غير مطابق."};
constexpr Text phoneKeyRequired{"The phone key field is required.", "حقل رمز الدولة مطلوب."};
constexpr Text phoneNotNumber{"The phone must be a number.", "يجب أن يتكون رقم الهاتف من أرقام."};
// The {code} mark is filled with the issued code through Text::in.
constexpr Text accountCreated{
    "Your account has been created. Your verification code is {code} (the demo backend sends no e-mail).",
    "تم إنشاء حسابك. رمز التحقق الخاص بك هو {code} (الخادم التجريبي لا يرسل بريداً إلكترونياً)."};
constexpr Text noSuchAccount{"We could not find an account with that e-mail address.",
                             "لم نجد حساباً بهذا البريد الإلكتروني."};
constexpr Text codeSent{"A verification code has been sent. Your code is {code} (the demo backend sends no e-mail).",
                        "تم إرسال رمز التحقق. رمزك هو {code} (الخادم التجريبي لا يرسل بريداً إلكترونياً)."};
constexpr Text codeInvalid{"The verification code is invalid.", "رمز التحقق غير صالح."};
constexpr Text codeVerified{"The code has been verified.", "تم التحقق من الرمز."};
constexpr Text verifyFirst{"Please verify the code sent to this e-mail address first.",
                           "تحقّق أولاً من الرمز المرسل إلى هذا البريد الإلكتروني."};
constexpr Text passwordReset{"Your password has been reset.", "تمت إعادة تعيين كلمة المرور."};
constexpr Text loggedOut{"Logged out successfully.", "تم تسجيل الخروج بنجاح."};
constexpr Text currentPasswordWrong{"The current password is incorrect.", "كلمة المرور الحالية غير صحيحة."};
constexpr Text passwordUpdated{"Your password has been updated.", "تم تحديث كلمة المرور."};
constexpr Text passwordWrong{"The password is incorrect.", "كلمة المرور غير صحيحة."};
constexpr Text accountDeleted{"Your account has been deleted.", "تم حذف حسابك."};
constexpr Text imageType{"The image must be a PNG, JPEG, GIF or WebP file.",
                         "يجب أن تكون الصورة ملف PNG أو JPEG أو GIF أو WebP."};
constexpr Text imageSize{"The image may not be larger than 5 MB.", "يجب ألا يزيد حجم الصورة على 5 ميغابايت."};
constexpr Text profileUpdated{"Your profile has been updated.", "تم تحديث ملفك الشخصي."};
constexpr Text photoNotFound{"Not found.", "غير موجود."};
} // namespace said

std::string randomBytes(std::size_t n) {
    std::string bytes(n, '\0');
    // Throws rather than returning weak bytes; the handlers that call this run inside the server's
    // request handling.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), static_cast<int>(n)) != 1)
        throw std::runtime_error("no random bytes");
    return bytes;
}

std::string hex(const std::string &bytes) {
    // Each byte becomes two lowercase digits, so 0xA7 gives "a7" and the output is twice the
    // input's length.
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 0x0f];
    }
    return out;
}

std::string sha256(const std::string &data) {
    // Returns the raw digest bytes (32 for SHA-256), not hex; PasswordHash compares these
    // directly.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return std::string(reinterpret_cast<const char *>(digest), length);
}

// Passwords are kept only as a salted SHA-256, and never printed.
struct PasswordHash {
    // A new 16-byte salt is drawn on every of() call, so setting the same password twice stores
    // different digests. matches() rehashes with the stored salt, checks the length, and uses
    // CRYPTO_memcmp for the comparison.
    std::string salt;
    std::string digest;

    static PasswordHash of(const std::string &password) {
        PasswordHash hash;
        hash.salt = randomBytes(16);
        hash.digest = sha256(hash.salt + password);
        return hash;
    }
    bool matches(const std::string &password) const {
        const std::string candidate = sha256(salt + password);
        return candidate.size() == digest.size() && CRYPTO_memcmp(candidate.data(), digest.data(), digest.size()) == 0;
    }
};

std::string trimmed(const std::string &text) {
    // A string of only spaces, tabs and line breaks trims to empty, which the handlers treat as
    // missing.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// E-mail addresses compare trimmed and without regard to case.
std::string emailKey(const std::string &email) {
    // Lower-casing is per byte and ASCII only; this key indexes codes and resetAllowed and is how
    // account(email) compares.
    std::string key = trimmed(email);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return key;
}

bool looksLikeEmail(const std::string &email) {
    const auto at = email.find('@');
    return at != std::string::npos && at > 0 && email.find('.', at) != std::string::npos &&
           email.find(' ') == std::string::npos && email.back() != '.';
}

struct Instructor {
    // One instructor platform. A login whose instructor_code equals `code` ties its session to
    // this entry.
    int id;
    std::string title;
    std::string email;
    std::string name;
    std::string phoneKey;
    std::string phone;
    std::string imagePath;
    int coursesCount;
    int enrollmentsCount;
    double ratings;
    std::string code;
};

struct Account {
    // Ids come from State::nextAccountId and are never handed out again after a deletion. verified
    // stays false until verify-code succeeds, and photoPath is appended to the request origin when
    // answered.
    int id = 0;
    std::string email;
    std::string name;
    std::string phoneKey;
    std::string phone;
    PasswordHash password;
    bool verified = false;
    std::string photoPath;
};

struct Session {
    int accountId = 0;
    // Stores an index into State::instructors. It stays valid because instructors are only
    // appended, at seeding.
    std::optional<std::size_t> instructor; // signed in with that platform's code
};

struct Photo {
    std::string contentType;
    std::string bytes;
};

struct State {
    // Every field below is read and written only with this mutex held; Routes::on takes it for
    // each handler.
    std::mutex mutex;
    std::vector<Account> accounts;
    int nextAccountId = 1;
    std::vector<Instructor> instructors;
    std::map<std::string, Session> sessions;  // by bearer token
    std::map<std::string, std::string> codes; // by e-mail key: the last code sent
    std::set<std::string> resetAllowed;       // e-mail keys whose code was verified
    std::map<std::string, Photo> photos;      // by path
    int photoVersion = 0;

    Account *account(const std::string &email) {
        // A linear scan comparing e-mail keys, so the address may differ in case and surrounding
        // space; nullptr if there is no match.
        const std::string key = emailKey(email);
        for (Account &a : accounts)
            if (emailKey(a.email) == key) return &a;
        return nullptr;
    }
    Account *account(int id) {
        for (Account &a : accounts)
            if (a.id == id) return &a;
        return nullptr;
    }
};

// 422 with "message" an object of lists, one per invalid field.
Reply invalid(const std::vector<std::pair<std::string, std::string>> &fields) {
    // Several errors for one field become one list. For example, {{"email","A"},{"email","B"}}
    // gives {"message":{"email":["A","B"]}} with status 422.
    Json errors = Json::object();
    for (const auto &[field, text] : fields)
        errors[field].push_back(text);
    return Reply::json(Json{{"message", errors}}.dump(), 422);
}

Json body(const Request &request) {
    // Parsing without exceptions: a malformed or non-object body becomes an empty object, so every
    // text() on it returns "".
    Json parsed = Json::parse(request.body, nullptr, false);
    return parsed.is_object() ? parsed : Json::object();
}

std::string text(const Json &object, const char *key) {
    const auto it = object.find(key);
    // A missing key or a non-string value gives "", the same as an empty field.
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<std::string> bearer(const Request &request) {
    // "Bearer abc" gives "abc"; a bare "Bearer " with nothing after it, or any other scheme, gives
    // nullopt.
    const std::string value = request.header("authorization").value_or("");
    static const std::string prefix = "Bearer ";
    if (value.size() <= prefix.size() || value.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    return value.substr(prefix.size());
}

Json instructorJson(const Instructor &i, const std::string &base) {
    Json json = Json::object();
    json["id"] = i.id;
    json["title"] = i.title;
    json["email"] = i.email;
    json["name"] = i.name;
    json["phone_key"] = i.phoneKey;
    json["phone"] = i.phone;
    // The key and number joined with nothing between, such as "+20" and "1112223334" making
    // "+201112223334".
    json["full_phone"] = i.phoneKey + i.phone;
    json["image"] = base + i.imagePath;
    json["courses_count"] = i.coursesCount;
    json["enrollments_count"] = i.enrollmentsCount;
    json["ratings"] = i.ratings;
    json["instructor_code"] = i.code;
    return json;
}

Json userJson(const State &state, const Account &a, const Session &session, const std::string &base) {
    Json json = Json::object();
    json["id"] = a.id;
    json["email"] = a.email;
    json["name"] = a.name;
    json["phone_key"] = a.phoneKey;
    json["phone"] = a.phone;
    json["image"] = base + a.photoPath;
    // Only a session opened with a platform code carries instructor data; otherwise both keys are
    // present as null.
    if (session.instructor) {
        const Instructor &i = state.instructors[*session.instructor];
        json["student_instructor_code"] = i.code;
        json["instructor_info"] = instructorJson(i, base);
    } else {
        json["student_instructor_code"] = nullptr;
        json["instructor_info"] = nullptr;
    }
    return json;
}

// A new four-digit code for the e-mail, replacing any earlier one. No mail
// goes out: the console shows it (and the caller's message does too).
std::string issueCode(State &state, const std::string &email) {
    // Two random bytes give 0 to 65535. Values of 60000 and up are drawn again, so value % 10000
    // is uniform. For example, 12345 gives "2345", and 7 gives "7", padded to "0007". Issuing a
    // code also withdraws any earlier verification's reset permission.
    unsigned value = 0;
    do {
        const std::string bytes = randomBytes(2);
        value = (unsigned(static_cast<unsigned char>(bytes[0])) << 8) | static_cast<unsigned char>(bytes[1]);
    } while (value >= 60000); // a multiple of 10000, so every code is as likely
    std::string code = std::to_string(value % 10000);
    code.insert(0, 4 - code.size(), '0');
    state.codes[emailKey(email)] = code;
    state.resetAllowed.erase(emailKey(email));
    std::cout << "demo-backend: verification code for " << emailKey(email) << " is " << code << std::endl;
    return code;
}

// Characters as the app counts them (UTF-16 units), so that a password its
// form takes is never refused here for its length.
std::size_t appLength(const std::string &text) {
    // A byte that is not 10xxxxxx starts a character. A lead byte of 0xF0 or more adds a second
    // unit, so "é" (2 bytes) counts 1 and a 4-byte emoji counts 2.
    std::size_t units = 0;
    for (const unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++units; // a character starts here
        if (c >= 0xF0) ++units;          // outside the first plane: a surrogate pair
    }
    return units;
}

// The app's rule: at least 6 characters, then the confirmation must match.
void passwordErrors(const Request &request, const std::string &password, const std::string &confirmation,
                    const char *field, std::vector<std::pair<std::string, std::string>> &errors) {
    // At most one error per call: the confirmation is compared only once the length passes.
    if (appLength(password) < 6)
        errors.emplace_back(field, said::passwordShort.in(request));
    else if (password != confirmation)
        errors.emplace_back(field, said::passwordMismatch.in(request));
}

std::string svgAvatar(const std::string &initials, const std::string &colour) {
    // A 256x256 square in the given colour with the initials centred in white; the string pieces
    // are joined as given.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">"
           "<rect width=\"256\" height=\"256\" fill=\"" +
           colour +
           "\"/>"
           "<text x=\"128\" y=\"150\" font-family=\"sans-serif\" font-size=\"96\" fill=\"#ffffff\" "
           "text-anchor=\"middle\">" +
           initials + "</text></svg>";
}

// The image types a profile photo may have, told by their first bytes.
std::optional<std::pair<std::string, std::string>> photoType(const std::string &bytes) {
    // Recognises an image by its leading signature bytes and returns its content type and file
    // extension; WebP needs matches at offsets 0 and 8. Anything else gives nullopt and is
    // refused.
    const auto starts = [&bytes](std::string_view magic, std::size_t at = 0) {
        return bytes.size() >= at + magic.size() && bytes.compare(at, magic.size(), magic) == 0;
    };
    if (starts("\x89PNG\r\n\x1a\n")) return std::pair<std::string, std::string>{"image/png", ".png"};
    if (starts("\xff\xd8\xff")) return std::pair<std::string, std::string>{"image/jpeg", ".jpg"};
    if (starts("GIF87a") || starts("GIF89a")) return std::pair<std::string, std::string>{"image/gif", ".gif"};
    if (starts("RIFF") && starts("WEBP", 8)) return std::pair<std::string, std::string>{"image/webp", ".webp"};
    return std::nullopt;
}

// Holds the server and shared state so that every handler it registers captures the same State and
// locks its mutex.
class Routes {
public:
    Routes(fixture::Server &server, std::shared_ptr<State> state) : server_(server), state_(std::move(state)) {}

    // One route per folder of photos, which are named by the path they are
    // served at.
    void servePhotosUnder(const std::string &folder) {
        // The photo is looked up at request time under the lock, so photos added after
        // registration, such as uploads, are served too. An unknown name gives a localised 404.
        auto state = state_;
        server_.onPrefix("GET", folder, [state, folder](const Request &request, const std::string &name) {
            std::lock_guard lock(state->mutex);
            const auto it = state->photos.find(folder + name);
            if (it == state->photos.end()) return Reply::message(said::photoNotFound.in(request), 404);
            Reply reply = Reply::text(it->second.bytes);
            reply.contentType = it->second.contentType;
            return reply;
        });
    }

    // Called with the accounts locked.
    void servePhoto(const std::string &path, Photo photo) { state_->photos[path] = std::move(photo); }

    // Handlers run with the accounts locked.
    void on(const char *method, const char *path, std::function<Reply(State &, const Request &)> handler) {
        // The handler is moved into the server's callback together with a copy of the state
        // pointer, which keeps State alive as long as the callback.
        auto state = state_;
        server_.on(method, path, [state, handler = std::move(handler)](const Request &request) {
            std::lock_guard lock(state->mutex);
            return handler(*state, request);
        });
    }

    // Like on(), for calls that need a live session.
    void onSignedIn(const char *method, const char *path,
                    std::function<Reply(State &, const Request &, const std::string &token, Session &)> handler) {
        // Answers 401 when there is no bearer token, the token is unknown, or its account has been
        // deleted. The handler gets the stored token and the Session by reference, so it may end
        // or use them.
        on(method, path, [handler = std::move(handler)](State &state, const Request &request) {
            const auto token = bearer(request);
            const auto it = token ? state.sessions.find(*token) : state.sessions.end();
            if (it == state.sessions.end() || !state.account(it->second.accountId)) return unauthenticated(request);
            return handler(state, request, it->first, it->second);
        });
    }

    // Referenced, not owned: the server must outlive any Routes that registers on it.
    fixture::Server &server_;
    std::shared_ptr<State> state_;
};

// A confirmed learner with the demo password.
void seedLearner(State &state, const char *email, const char *name, const char *phone, const char *photoPath) {
    // Takes the next id, so the first call gets id 1. The password is hashed from the demo
    // constant with a fresh salt.
    Account learner;
    learner.id = state.nextAccountId++;
    learner.email = email;
    learner.name = name;
    learner.phoneKey = "+20";
    learner.phone = phone;
    learner.password = PasswordHash::of(DemoAccounts::learnerPassword);
    learner.verified = true;
    learner.photoPath = photoPath;
    state.accounts.push_back(std::move(learner));
}

void seed(State &state, Routes &routes) {
    // Seeded first, this learner gets id 1, which matches the "1-photo" path it is served at. The
    // second learner shares the default avatar that new accounts use.
    seedLearner(state, DemoAccounts::learnerEmail, "Salma Hassan", "1001234567", "/storage/users/1-photo.svg");
    routes.servePhoto("/storage/users/1-photo.svg", {"image/svg+xml", svgAvatar("SH", "#1E3A8A")});
    seedLearner(state, DemoAccounts::secondLearnerEmail, "Nadia Samir", "1007654321", "/storage/users/default.svg");

    routes.servePhoto("/storage/users/default.svg", {"image/svg+xml", svgAvatar("?", "#9C9C9C")});

    // Instructors get indices 0 and 1 in this order, which sessions store.
    state.instructors.push_back({101, "Karim's Physics Platform", "karim.nabil@physics.test", "Dr. Karim Nabil", "+20",
                                 "1112223334", "/storage/instructors/101.svg", 12, 3480, 4.8,
                                 DemoAccounts::physicsPlatformCode});
    state.instructors.push_back({102, "Mona's Math Hub", "mona.adel@math.test", "Eng. Mona Adel", "+966", "501234567",
                                 "/storage/instructors/102.svg", 7, 1265, 4.6, DemoAccounts::mathPlatformCode});
    routes.servePhoto("/storage/instructors/101.svg", {"image/svg+xml", svgAvatar("KN", "#10B981")});
    routes.servePhoto("/storage/instructors/102.svg", {"image/svg+xml", svgAvatar("MA", "#F59E0B")});
}

} // namespace

namespace {

// The accounts of each server, for the other resource groups' lookups.
struct Registry {
    // Holds weak pointers, so the registry never keeps a server's State alive. Entries are keyed
    // by the server's address.
    std::mutex mutex;
    std::map<const fixture::Server *, std::weak_ptr<State>> states;
};

Registry &registry() {
    // A function-local static is built once, on first use, even with several threads.
    static Registry instance;
    return instance;
}

void remember(const fixture::Server &server, const std::shared_ptr<State> &state) {
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    // Expired entries are pruned first. Registering again for the same server replaces its State,
    // so lookups see only the newest accounts.
    std::erase_if(r.states, [](const auto &entry) { return entry.second.expired(); });
    r.states[&server] = state;
}

} // namespace

std::optional<SignedInAccount> signedInAccount(const fixture::Server &server, const fixture::Request &request) {
    // The shared pointer is taken under the registry lock, which is released before the state's
    // own mutex is locked, so the two are never held together.
    std::shared_ptr<State> state;
    {
        Registry &r = registry();
        std::lock_guard lock(r.mutex);
        const auto it = r.states.find(&server);
        if (it != r.states.end()) state = it->second.lock();
    }
    const auto token = bearer(request);
    // Gives nullopt when this server has no live accounts, there is no bearer token, the token is
    // unknown, or its account was deleted.
    if (!state || !token) return std::nullopt;
    std::lock_guard lock(state->mutex);
    const auto session = state->sessions.find(*token);
    const Account *account = session == state->sessions.end() ? nullptr : state->account(session->second.accountId);
    if (!account) return std::nullopt;
    return SignedInAccount{account->id, account->email, account->name};
}

void registerAccountRoutes(fixture::Server &server) {
    // Remembered before any route exists, so other groups can resolve sessions as soon as requests
    // arrive.
    auto state = std::make_shared<State>();
    remember(server, state);
    // Held by shared pointer because the profile update handler captures it to register uploaded
    // photos.
    auto routes = std::make_shared<Routes>(server, state);
    routes->servePhotosUnder("/storage/users/");
    routes->servePhotosUnder("/storage/instructors/");
    {
        // Seeding runs under the lock because servePhoto expects the accounts locked.
        std::lock_guard lock(state->mutex);
        seed(*state, *routes);
    }

    routes->on("POST", "/api/v1/login", [](State &state, const Request &request) {
        const Json b = body(request);
        const std::string email = text(b, "email");
        const std::string password = text(b, "password");
        std::vector<std::pair<std::string, std::string>> errors;
        // Missing fields are all reported together in one 422 before any account lookup.
        if (trimmed(email).empty()) errors.emplace_back("email", said::emailRequired.in(request));
        if (password.empty()) errors.emplace_back("password", said::passwordRequired.in(request));
        if (!errors.empty()) return invalid(errors);

        const Account *account = state.account(email);
        // An unknown address and a wrong password give the same 401. Only after the password
        // matches does an unverified account get the 403.
        if (!account || !account->password.matches(password))
            return Reply::message(said::wrongCredentials.in(request), 401);
        if (!account->verified) return Reply::message(said::notVerified.in(request), 403);

        Session session{account->id, std::nullopt};
        // An absent or null instructor_code signs in without a platform. An empty or unknown code
        // fails the whole login with 422, and no session is made.
        if (b.contains("instructor_code") && !b["instructor_code"].is_null()) {
            const std::string code = trimmed(text(b, "instructor_code"));
            const auto it = std::find_if(state.instructors.begin(), state.instructors.end(),
                                         [&code](const Instructor &i) { return i.code == code; });
            if (code.empty() || it == state.instructors.end())
                return Reply::message(said::badPlatformCode.in(request), 422);
            session.instructor = std::size_t(it - state.instructors.begin());
        }
        // 32 random bytes give a 64-character hex token, which becomes the session's key.
        const std::string token = hex(randomBytes(32));
        state.sessions[token] = session;
        const Json answer = {
            {"message", said::signedIn.in(request)},
            {"data", {{"token", token}, {"user", userJson(state, *account, session, originOf(request))}}}};
        return Reply::json(answer.dump());
    });

    routes->on("POST", "/api/v1/register", [](State &state, const Request &request) {
        const Json b = body(request);
        const std::string name = trimmed(text(b, "name"));
        const std::string email = trimmed(text(b, "email"));
        const std::string password = text(b, "password");
        std::vector<std::pair<std::string, std::string>> errors;
        if (name.empty()) errors.emplace_back("name", said::nameRequired.in(request));
        // The e-mail checks are chained, so only the first problem is reported: missing, then
        // malformed, then already taken, compared without case.
        if (email.empty())
            errors.emplace_back("email", said::emailRequired.in(request));
        else if (!looksLikeEmail(email))
            errors.emplace_back("email", said::emailInvalid.in(request));
        else if (state.account(email))
            errors.emplace_back("email", said::emailTaken.in(request));
        passwordErrors(request, password, text(b, "password_confirmation"), "password", errors);
        if (trimmed(text(b, "phone_key")).empty()) errors.emplace_back("phone_key", said::phoneKeyRequired.in(request));
        const std::string phone = trimmed(text(b, "phone"));
        // An empty phone, or any non-digit such as a space or '+', gives the same error.
        if (phone.empty() || !std::all_of(phone.begin(), phone.end(), [](unsigned char c) { return std::isdigit(c); }))
            errors.emplace_back("phone", said::phoneNotNumber.in(request));
        if (!errors.empty()) return invalid(errors);

        // The new account stays unverified with the default photo; login refuses it with 403 until
        // verify-code succeeds.
        Account account;
        account.id = state.nextAccountId++;
        account.email = email;
        account.name = name;
        account.phoneKey = trimmed(text(b, "phone_key"));
        account.phone = phone;
        account.password = PasswordHash::of(password);
        account.photoPath = "/storage/users/default.svg";
        state.accounts.push_back(std::move(account));
        const std::string code = issueCode(state, email);
        return Reply::message(said::accountCreated.in(request, {{"code", code}}));
    });

    routes->on("POST", "/api/v1/send/code", [](State &state, const Request &request) {
        const std::string email = text(body(request), "email");
        // An unknown address gives a 422 on the email field. For a known one, the new code
        // replaces any earlier code.
        if (!state.account(email)) return invalid({{"email", said::noSuchAccount.in(request)}});
        const std::string code = issueCode(state, email);
        return Reply::message(said::codeSent.in(request, {{"code", code}}));
    });

    routes->on("POST", "/api/v1/verify-code", [](State &state, const Request &request) {
        const Json b = body(request);
        const std::string key = emailKey(text(b, "email"));
        const auto it = state.codes.find(key);
        Account *account = state.account(key);
        // The code must match the last one issued for that address, compared after trimming. A
        // wrong code leaves the stored code in place.
        if (it == state.codes.end() || !account || it->second != trimmed(text(b, "verification_code")))
            return Reply::message(said::codeInvalid.in(request), 422);
        // The code is single-use. Success both verifies the account and allows one password reset.
        state.codes.erase(it);
        account->verified = true;
        state.resetAllowed.insert(key);
        return Reply::message(said::codeVerified.in(request));
    });

    routes->on("POST", "/api/v1/reset/password", [](State &state, const Request &request) {
        const Json b = body(request);
        const std::string key = emailKey(text(b, "email"));
        Account *account = state.account(key);
        // Needs a code verified since the last one issued; the permission is used up only when the
        // reset succeeds.
        if (!state.resetAllowed.contains(key) || !account) return Reply::message(said::verifyFirst.in(request), 422);
        std::vector<std::pair<std::string, std::string>> errors;
        const std::string password = text(b, "password");
        passwordErrors(request, password, text(b, "password_confirmation"), "password", errors);
        if (!errors.empty()) return invalid(errors);
        account->password = PasswordHash::of(password);
        state.resetAllowed.erase(key);
        return Reply::message(said::passwordReset.in(request));
    });

    routes->onSignedIn("POST", "/api/v1/profile/logout",
                       [](State &state, const Request &request, const std::string &token, Session &) {
                           // Ends only this token's session; the account's other sessions stay
                           // valid.
                           state.sessions.erase(token);
                           return Reply::message(said::loggedOut.in(request));
                       });

    routes->onSignedIn("PUT", "/api/v1/profile/update-password",
                       [](State &state, const Request &request, const std::string &, Session &session) {
                           const Json b = body(request);
                           // onSignedIn has already checked that the account exists, so the
                           // pointer is not null here.
                           Account *account = state.account(session.accountId);
                           if (!account->password.matches(text(b, "old_password")))
                               return Reply::message(said::currentPasswordWrong.in(request), 422);
                           std::vector<std::pair<std::string, std::string>> errors;
                           const std::string password = text(b, "new_password");
                           passwordErrors(request, password, text(b, "password_confirmation"), "new_password", errors);
                           if (!errors.empty()) return invalid(errors);
                           account->password = PasswordHash::of(password);
                           return Reply::message(said::passwordUpdated.in(request));
                       });

    routes->onSignedIn("DELETE", "/api/v1/profile/delete-account",
                       [](State &state, const Request &request, const std::string &, Session &session) {
                           const int id = session.accountId;
                           Account *account = state.account(id);
                           if (!account->password.matches(text(body(request), "password")))
                               return Reply::message(said::passwordWrong.in(request), 422);
                           // Pending codes and reset permission go with the account, so a later
                           // account with the same address starts clean.
                           const std::string key = emailKey(account->email);
                           state.codes.erase(key);
                           state.resetAllowed.erase(key);
                           std::erase_if(state.accounts, [id](const Account &a) { return a.id == id; });
                           // Every session of the account ends, not only the caller's.
                           std::erase_if(state.sessions,
                                         [id](const auto &entry) { return entry.second.accountId == id; });
                           return Reply::message(said::accountDeleted.in(request));
                       });

    routes->onSignedIn("PUT", "/api/v1/profile/update",
                       [routes](State &state, const Request &request, const std::string &, Session &session) {
                           Account *account = state.account(session.accountId);
                           // Multipart form parts. The name is required; the image is optional and
                           // is checked for type before size.
                           const fixture::Part *name = request.part("name");
                           const fixture::Part *image = request.part("image");
                           std::vector<std::pair<std::string, std::string>> errors;
                           if (!name || trimmed(name->content).empty())
                               errors.emplace_back("name", said::nameRequired.in(request));
                           std::optional<std::pair<std::string, std::string>> type;
                           if (image) {
                               type = photoType(image->content);
                               if (!type)
                                   errors.emplace_back("image", said::imageType.in(request));
                               else if (image->content.size() > maxPhotoBytes)
                                   errors.emplace_back("image", said::imageSize.in(request));
                           }
                           if (!errors.empty()) return invalid(errors);

                           // The name is stored as sent, untrimmed. It is non-null here because a
                           // missing name returned 422 above.
                           account->name = name->content;
                           if (image) {
                               // Each upload gets a new path, such as
                               // "/storage/users/1-photo-1.png" for account 1's first PNG. Earlier
                               // photos stay in the map at their own paths.
                               const std::string path = "/storage/users/" + std::to_string(account->id) + "-photo-" +
                                                        std::to_string(++state.photoVersion) + type->second;
                               routes->servePhoto(path, {type->first, image->content});
                               account->photoPath = path;
                           }
                           const Json answer = {{"message", said::profileUpdated.in(request)},
                                                {"data", userJson(state, *account, session, originOf(request))}};
                           return Reply::json(answer.dump());
                       });
}

} // namespace norvelanta::demo
