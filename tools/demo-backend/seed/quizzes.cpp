/*
 * Serves twelve-question quizzes for the catalogue's quiz lectures, grades multipart submissions
 * and shows graded answers to a signed-in account. Questions and right answers are computed from
 * the assignment id and question number and never stored. Only submissions are kept, in one
 * process-wide store keyed by server, then account, then assignment. Registering the routes clears
 * that server's entry. Submit replaces the account's previous hand-in for the quiz, and the
 * answers route grades whatever was stored last, or a seeded hand-in for lecture 8's quizzes.
 */
#include "seed/quizzes.h"

#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "language.h"
#include "seed/accounts.h"
#include "support/fixture_server.h"

namespace norvelanta::demo {

namespace {

using Json = nlohmann::ordered_json;
using fixture::Reply;
using fixture::Request;

constexpr int questionsPerQuiz = 12;

// What an account handed in last for one quiz: question id to option key.
struct QuizSubmission {
    // Keys are question ids as sent, so answers to other quizzes' questions may sit here; grading
    // only looks up this quiz's twelve ids.
    std::map<int, std::string> chosen;
    // Copied into every graded answer's created_at.
    std::string at;
};

// Per server: account id -> assignment id -> its last submission. A server
// that registers the routes starts with none.
struct QuizSubmissions {
    std::mutex mutex;
    // Keyed by address. A server that lands at an address a previous one used still starts clean,
    // because registering clears its entry.
    std::map<const fixture::Server *, std::map<int, std::map<int, QuizSubmission>>> submitted;
};

QuizSubmissions &quizSubmissions() {
    // A function-local static built on first use, so the store exists before any route or
    // quizSubmitted call reaches it.
    static QuizSubmissions quizzes;
    return quizzes;
}

// The catalogue's quiz lectures are course * 100 + 4, 7 or 8, for courses 1 to 12.
bool isCatalogueQuiz(long id) {
    const long course = id / 100;
    const long n = id % 100;
    // For example, 304 is course 3, lecture 4 and passes; 1307 is course 13 and fails; 305 names
    // lecture 5 and fails.
    return course >= 1 && course <= 12 && (n == 4 || n == 7 || n == 8);
}

std::optional<long> quizAssignmentIn(const std::string &text) {
    // Accepts up to six decimal digits only, so signs, spaces and empty text fail before strtol;
    // leading zeros pass, "0304" reading as 304.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const long id = std::strtol(text.c_str(), nullptr, 10);
    return isCatalogueQuiz(id) ? std::optional<long>(id) : std::nullopt;
}

// Question q (1-based) of a quiz: its id and the option key that is right.
int quizQuestionId(long assignment, int q) { return int(assignment) * 100 + q; }
// Odd questions are right with option_2 and even ones with option_1: question 1 gives 1 + 1 = 2,
// question 2 gives 1 + 0 = 1.
std::string quizCorrectKey(int q) { return "option_" + std::to_string(1 + q % 2); }

Json quizQuestionJson(const Request &request, long assignment, int q) {
    const std::string n = std::to_string(q);
    Json json = {{"id", quizQuestionId(assignment, q)},
                 {"question", Text{"Question {n}: which statement is right?", "السؤال {n}: أي العبارات صحيحة؟"}.in(
                                  request, {{"n", n}})}};
    json["option_1"] = Text{"Statement A", "العبارة أ"}.in(request);
    // Question 5 is right with option_2, so the text of its right option is the empty string.
    json["option_2"] = q == 5 ? Json("") : Json(Text{"Statement B", "العبارة ب"}.in(request));
    // Question 3 has null third and fourth options; its right key, option_2, still has text.
    json["option_3"] = q == 3 ? Json(nullptr) : Json(Text{"Statement C", "العبارة ج"}.in(request));
    json["option_4"] = q == 3 ? Json(nullptr) : Json(Text{"Statement D", "العبارة د"}.in(request));
    json["answer"] = quizCorrectKey(q);
    return json;
}

long long quizQueryNumber(const Request &request, const char *key, long long fallback, long long high) {
    const auto value = request.queryValue(key);
    if (!value || value->empty() || value->find_first_not_of("0123456789") != std::string::npos || value->size() > 6)
        return fallback;
    const long long n = std::strtoll(value->c_str(), nullptr, 10);
    // For example, per_page=0 falls back to 10 and per_page=99 is cut to 50; any non-digit, or
    // more than six characters, gives the fallback.
    return n < 1 ? fallback : (n > high ? high : n);
}

Reply quizNotFound(const Request &request) {
    return Reply::message(Text{"Assignment not found.", "الاختبار غير موجود."}.in(request), 404);
}

Reply quizQuestionsPage(const Request &request, const std::string &segment) {
    const auto assignment = quizAssignmentIn(segment);
    if (!assignment) return quizNotFound(request);
    const long long page = quizQueryNumber(request, "page", 1, 1000);
    const long long perPage = quizQueryNumber(request, "per_page", 10, 50);
    Json items = Json::array();
    // Question numbers start at (page - 1) * perPage + 1 and are capped at twelve: page 2 with ten
    // per page gives questions 11 and 12, and page 3 gives none.
    for (long long q = (page - 1) * perPage + 1; q <= page * perPage && q <= questionsPerQuiz; ++q)
        items.push_back(quizQuestionJson(request, *assignment, int(q)));
    // With per_page 5 this is (12 + 4) / 5 = 3. An empty page reports "from" and "to" as 0.
    const long long last = (questionsPerQuiz + perPage - 1) / perPage;
    const Json body = {{"data", items},
                       {"meta",
                        {{"current_page", page},
                         {"from", items.empty() ? 0 : (page - 1) * perPage + 1},
                         {"last_page", last},
                         {"per_page", perPage},
                         {"to", items.empty() ? 0 : (page - 1) * perPage + static_cast<long long>(items.size())},
                         {"total", questionsPerQuiz}}}};
    return Reply::json(body.dump());
}

std::string nowUtc() {
    const std::time_t t = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[40];
    // Seconds only; the fraction is written as zeros, in the seeded format.
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000000Z", &parts);
    return text;
}

Reply quizSubmit(const fixture::Server &server, const Request &request) {
    const auto account = signedInAccount(server, request);
    if (!account) return unauthenticated(request);
    // After the sign-in check, a missing "assignment" part, or one that is not a catalogue quiz,
    // answers 404.
    const fixture::Part *field = request.part("assignment");
    const auto assignment = field ? quizAssignmentIn(field->content) : std::nullopt;
    if (!assignment) return quizNotFound(request);
    // Answers to questions of this quiz; the last answer to a question counts.
    std::map<int, std::string> chosen;
    // Reads answers[0], answers[1] and so on, stopping at the first index missing either field, so
    // any answers after a gap are dropped.
    for (int i = 0;; ++i) {
        const std::string prefix = "answers[" + std::to_string(i) + "]";
        const fixture::Part *question = request.part(prefix + "[question_id]");
        const fixture::Part *answer = request.part(prefix + "[answer]");
        if (!question || !answer) break;
        // An id that does not parse becomes 0 under atoi and matches no question; a repeated id
        // keeps the later answer.
        chosen[std::atoi(question->content.c_str())] = answer->content;
    }
    int correct = 0;
    for (int q = 1; q <= questionsPerQuiz; ++q) {
        const auto it = chosen.find(quizQuestionId(*assignment, q));
        if (it != chosen.end() && it->second == quizCorrectKey(q)) ++correct;
    }
    {
        std::lock_guard lock(quizSubmissions().mutex);
        // Replaces any earlier hand-in of this quiz by the account, stamped with the current time.
        quizSubmissions().submitted[&server][account->id][int(*assignment)] = QuizSubmission{chosen, nowUtc()};
    }
    const Json body = {{"message", Text{"Your answers were submitted.", "تم إرسال إجاباتك."}.in(request)},
                       {"data",
                        {{"total_questions", questionsPerQuiz},
                         {"correct_answers", correct},
                         {"incorrect_answers", questionsPerQuiz - correct}}}};
    return Reply::json(body.dump());
}

// The seed's own hand-in, for the quizzes marked as handed in before this
// run: most answered, some wrong, question 4 left out.
QuizSubmission seededSubmission(long assignment) {
    QuizSubmission submission;
    for (int q = 1; q <= questionsPerQuiz; ++q) {
        // Question 4 stays unanswered. Questions 3, 6, 9 and 12 pick option_4, which is never the
        // right key, so grading gives 7 correct and 5 incorrect.
        if (q == 4) continue;
        submission.chosen[quizQuestionId(assignment, q)] = q % 3 == 0 ? "option_4" : quizCorrectKey(q);
    }
    // A fixed time, so the seeded hand-in shows the same created_at on every run.
    submission.at = "2026-10-01T09:20:00.000000Z";
    return submission;
}

// The text of an option as the questions give it; null for no option.
Json quizOptionText(const Json &question, const std::string &key) {
    const auto it = question.find(key);
    // An absent key gives null, so a stored answer naming an option that does not exist, such as
    // "option_9", shows as null; question 3's option_4 is null as well.
    return it == question.end() ? Json(nullptr) : *it;
}

Reply quizAnswers(const fixture::Server &server, const Request &request, const std::string &segment) {
    const auto account = signedInAccount(server, request);
    if (!account) return unauthenticated(request);
    const auto assignment = quizAssignmentIn(segment);
    if (!assignment) return quizNotFound(request);
    std::optional<QuizSubmission> submission;
    {
        std::lock_guard lock(quizSubmissions().mutex);
        // operator[] creates empty maps for the server and account when they are absent.
        const auto &byAccount = quizSubmissions().submitted[&server][account->id];
        if (const auto it = byAccount.find(int(*assignment)); it != byAccount.end()) submission = it->second;
    }
    // Lecture 8's quiz comes handed in with the seed.
    if (!submission && *assignment % 100 == 8) submission = seededSubmission(*assignment);
    // Any other quiz that was never handed in answers 404 with its own message.
    if (!submission)
        return Reply::message(Text{"You have not submitted this quiz yet.", "لم تقم بتسليم هذا الاختبار بعد."}.in(request), 404);
    Json answers = Json::array();
    int correct = 0;
    for (int q = 1; q <= questionsPerQuiz; ++q) {
        const Json question = quizQuestionJson(request, *assignment, q);
        const auto picked = submission->chosen.find(quizQuestionId(*assignment, q));
        // Unanswered questions count as wrong and show a null selected option.
        const bool right = picked != submission->chosen.end() && picked->second == quizCorrectKey(q);
        correct += right ? 1 : 0;
        answers.push_back({{"question", question["question"]},
                           {"correct_option", quizOptionText(question, quizCorrectKey(q))},
                           {"selected_option",
                            picked == submission->chosen.end() ? Json(nullptr) : quizOptionText(question, picked->second)},
                           {"is_correct", right},
                           {"created_at", submission->at}});
    }
    const Json body = {{"data",
                        {{"result",
                          {{"assignment", Text{"Quiz {id}", "الاختبار {id}"}.in(request, {{"id", std::to_string(*assignment)}})},
                           {"total_questions", questionsPerQuiz},
                           {"correct_answers", correct},
                           {"incorrect_answers", questionsPerQuiz - correct}}},
                         {"answers", answers}}}};
    return Reply::json(body.dump());
}

} // namespace

bool quizSubmitted(const fixture::Server &server, int accountId, int assignmentId) {
    std::lock_guard lock(quizSubmissions().mutex);
    // Uses find rather than operator[], so a query adds nothing. The seeded lecture 8 hand-in is
    // not in the store, so this reports false until the account submits.
    const auto byServer = quizSubmissions().submitted.find(&server);
    if (byServer == quizSubmissions().submitted.end()) return false;
    const auto it = byServer->second.find(accountId);
    return it != byServer->second.end() && it->second.count(assignmentId) > 0;
}

void registerQuizRoutes(fixture::Server &server) {
    {
        std::lock_guard lock(quizSubmissions().mutex);
        // Clearing first means a server registered at a reused address starts with no submissions.
        quizSubmissions().submitted[&server].clear();
    }
    // The questions route checks no sign-in; the other two do.
    server.onPrefix("GET", "/api/v1/courses/assignment/questions/",
                    [](const Request &request, const std::string &segment) { return quizQuestionsPage(request, segment); });
    // The handlers keep the server's address, both to key the store and to look up the signed-in
    // account.
    fixture::Server *self = &server;
    server.on("POST", "/api/v1/courses/assignment/submit",
              [self](const Request &request) { return quizSubmit(*self, request); });
    server.onPrefix("GET", "/api/v1/courses/assignment/answers/",
                    [self](const Request &request, const std::string &segment) { return quizAnswers(*self, request, segment); });
}

} // namespace norvelanta::demo
