#pragma once

namespace norvelanta::fixture {
class Server;
}

namespace norvelanta::demo {

// The questions of every quiz of the catalogue (its lecture id is its
// assignment id), in English or Arabic after the request's "lang", and the
// grading of a submission, remembered per signed-in account for the run.
//   GET  /api/v1/courses/assignment/questions/{id} (page, per_page): twelve
//        questions, so two pages of ten; one has null third and fourth
//        options, one an empty second option
//   POST /api/v1/courses/assignment/submit (multipart: "assignment",
//        "answers[i][question_id]", "answers[i][answer]")
//   GET  /api/v1/courses/assignment/answers/{id}: the graded answers of the
//        account's last submission (lecture 8's quizzes come handed in with
//        the seed, question 4 unanswered); question 5's right option is ""
// Submitting and the answers need a live session.
void registerQuizRoutes(fixture::Server &server);

// Whether the account has handed the quiz in on this server.
bool quizSubmitted(const fixture::Server &server, int accountId, int assignmentId);

} // namespace norvelanta::demo
