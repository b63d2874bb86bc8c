#pragma once

// A real HTTP(S) server on 127.0.0.1 for tests and the demo backend. It has
// no Qt and no GoogleTest in its interface so that the demo backend can use it.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace norvelanta::fixture {

using NameValue = std::pair<std::string, std::string>;

// One part of a multipart/form-data request, in the order it was sent.
struct Part {
    std::string name;
    std::string filename;
    std::string contentType;
    std::string content;
};

// What the server saw of one request.
struct Request {
    std::string method;
    std::string path;         // exactly as on the wire, percent-encoding kept
    std::string decodedPath;  // percent-decoded ("+" kept)
    std::string query;        // raw, without "?"; empty when there is none
    // Decoded as a form query ("+" is a space), in the order sent.
    std::vector<NameValue> queryItems;
    // Names as sent; sorted by name case-insensitively (the order the
    // underlying server keeps).
    std::vector<NameValue> headers;
    // The raw body; empty for multipart/form-data, whose content is in parts.
    std::string body;
    std::vector<Part> parts;
    int remotePort = 0;  // tells connections apart

    // Header names match case-insensitively, query names exactly; the
    // single-value forms give the first.
    std::optional<std::string> header(std::string_view name) const;
    std::vector<std::string> headerValues(std::string_view name) const;
    std::optional<std::string> queryValue(std::string_view name) const;
    std::vector<std::string> queryValues(std::string_view name) const;
    const Part *part(std::string_view name) const;
};

// How to answer one request.
struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";  // sent only with a body
    std::vector<NameValue> headers;
    // Waited before answering; cut short when the server stops.
    std::chrono::milliseconds delay{0};
    // Held open until Server::releaseStalled() (then answered as described
    // here) or until the server stops (then dropped).
    bool stall = false;
    // Headers are sent announcing a longer body than follows, then the
    // connection is closed: the client sees a broken transfer, never a success.
    bool drop = false;
    // The body goes out in pieces of this many bytes with `pieceInterval`
    // between them (0: all at once).
    std::size_t pieceBytes = 0;
    std::chrono::milliseconds pieceInterval{0};
    // Sent in place of `body`, made as it goes without being held: a JSON
    // object {"data":"xx…x"} of exactly this many bytes (at least 11).
    std::size_t generatedBytes = 0;
    // Sent without Content-Length (chunked), so the client learns the size
    // only as the bytes come.
    bool chunked = false;
    // When set, counts the body's bytes handed to the connection so far.
    std::shared_ptr<std::atomic<std::size_t>> sentBytes;

    static Reply json(std::string body, int status = 200);
    static Reply text(std::string body, int status = 200);
    // {"message": text}, the backend's usual answer of one line.
    static Reply message(const std::string &text, int status = 200);
    static Reply redirect(std::string location, int status = 302);
    static Reply stalled(std::string body = "{}", int status = 200);
    static Reply dropped();
    // A body of `bytes` bytes made as it is sent (see generatedBytes).
    static Reply generated(std::size_t bytes, bool chunked = false);
};

enum class Scheme { Http, Https };

// Listens on 127.0.0.1 and serves from a thread of its own from construction
// until stop() or destruction. Every public member may be called from any
// thread. Route handlers run on the server's threads, one at a time.
class Server {
public:
    using Handler = std::function<Reply(const Request &)>;

    // A free port chosen by the system.
    explicit Server(Scheme scheme = Scheme::Http);
    // A given port (0: a free one); throws std::runtime_error when it
    // cannot be bound, e.g. when it is taken.
    Server(Scheme scheme, int port);
    ~Server();

    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    Scheme scheme() const;
    int port() const;
    // "http://127.0.0.1:PORT" or "https://127.0.0.1:PORT", no trailing slash.
    std::string baseUrl() const;
    std::string url(std::string_view pathAndQuery) const;
    // The self-signed certificate (IP 127.0.0.1, DNS localhost) in PEM;
    // empty over plain HTTP.
    const std::string &certificatePem() const;

    // A route is a method ("GET", "POST", ...) and an exact path, matched
    // first against the path as sent, then against its decoded form. A later
    // registration for the same route replaces the earlier one. HEAD requests
    // use the GET route.
    void on(std::string method, std::string path, Handler handler);
    void reply(std::string method, std::string path, Reply reply);
    // Each request takes the next reply; once they are used up the route
    // answers like an unknown one (the fallback).
    void replyQueue(std::string method, std::string path, std::vector<Reply> replies);
    // Answers requests no route takes; by default 404 with a JSON message.
    void setFallback(Handler handler);

    // A prefix route: `prefix`, which ends in "/", followed by exactly one
    // non-empty path segment, as sent: "/api/v1/courses/show/" takes
    // ".../show/intro%20course" (handing over "intro course", percent-decoded,
    // "+" kept) but neither ".../show/" nor ".../show/intro/more". Routes of
    // an exact path are tried first. A later registration for the same
    // method and prefix replaces the earlier one.
    using SegmentHandler = std::function<Reply(const Request &, const std::string &segment)>;
    void onPrefix(std::string method, std::string prefix, SegmentHandler handler);

    // Every request in arrival order; recorded before it is answered, so
    // delayed and stalled requests are here too.
    std::vector<Request> requests() const;
    std::size_t requestCount() const;
    std::optional<Request> lastRequest() const;
    void clearRequests();
    // Waits until at least n requests are recorded (since the last
    // clearRequests()); false on timeout.
    bool waitForRequests(std::size_t n, std::chrono::milliseconds timeout) const;

    // Lets every stalled request that has arrived so far be answered.
    void releaseStalled();
    std::size_t stalledCount() const;

    // Stops listening, drops stalled and delayed requests and joins the
    // server's threads. Idempotent; the destructor calls it. Never call it
    // from a handler.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace norvelanta::fixture
