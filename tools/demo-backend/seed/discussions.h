#pragma once

namespace norvelanta::fixture {
class Server;
}

namespace norvelanta::demo {

// The questions-and-answers board of every course of the catalogue (any
// other slug answers 404), in English or Arabic
// after the request's "lang", kept in memory for the run. Each board starts
// with a few seeded questions (the data structures course with twelve, so
// two pages of ten); the newest question has five replies, the second of
// them without a picture, the next has "replies" null and the one after
// none.
//   GET  /api/v1/courses/discussions/{slug} (page, per_page): the questions,
//        newest first, each with its replies
//   GET  /api/v1/courses/discussions/replies/{id} (page, per_page)
//   POST /api/v1/courses/discussions/{slug} (JSON "content", and
//        "discussion_id" for a reply): needs a live session
void registerDiscussionRoutes(fixture::Server &server);

} // namespace norvelanta::demo
