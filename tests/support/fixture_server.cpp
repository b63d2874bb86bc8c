#include "support/fixture_server.h"

#include "support/tls_certificate.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <sys/socket.h>

namespace norvelanta::fixture {
namespace {

// Compares header names without regard to ASCII case; the unsigned char parameters keep tolower
// defined for bytes above 127.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// -1 marks a byte that is no hex digit, which makes percentDecoded leave the escape alone.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Percent-decoding; a malformed escape stays as is. In a form "+" is a
// space, so a client that forgets to encode "+" is caught by a test expecting
// a literal "+"; in a path it is itself.
std::string percentDecoded(std::string_view s, bool plusIsSpace)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '+' && plusIsSpace) {
            out += ' ';
        } else if (c == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0
                   && hexValue(s[i + 2]) >= 0) {
            // Two hex digits make one byte: %2B gives 2*16+11 = 43, a '+'. Adding 2 here plus the
            // loop's ++i moves past both digits.
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string decodeFormComponent(std::string_view s)
{
    return percentDecoded(s, true);
}

// Splits on '&' and skips empty items such as the one in "a=1&&b=2". A name with no '=' gets an
// empty value, and duplicates are kept in order. Name and value are decoded separately, so an
// encoded '=' or '&' stays inside its part.
std::vector<NameValue> parseQuery(std::string_view query)
{
    std::vector<NameValue> items;
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view item = query.substr(0, amp);
        // npos means this was the last item; substr(0, npos) above already took all of it.
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (item.empty())
            continue;
        const auto eq = item.find('=');
        if (eq == std::string_view::npos)
            items.emplace_back(decodeFormComponent(item), std::string{});
        else
            items.emplace_back(decodeFormComponent(item.substr(0, eq)), decodeFormComponent(item.substr(eq + 1)));
    }
    return items;
}

// httplib adds the peer's and its own address as pseudo headers.
bool isPseudoHeader(std::string_view name)
{
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

// Escapes quotes, backslashes and control bytes as JSON requires; every other byte, UTF-8
// included, passes through unchanged.
std::string jsonQuoted(std::string_view s)
{
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static const char digits[] = "0123456789abcdef";
            out += "\\u00";
            // Both digits are masked to four bits, so a signed char still indexes digits in range.
            out += digits[(c >> 4) & 0xf];
            out += digits[c & 0xf];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

Reply messageReply(int status, std::string_view message)
{
    return Reply::json("{\"message\":" + jsonQuoted(message) + "}", status);
}

void ignoreSigpipeOnce()
{
    // A client that goes away mid-answer must not kill the process: TLS
    // writes go through OpenSSL's socket BIO, which does not pass
    // MSG_NOSIGNAL.
    static std::once_flag once;
    // The handler is process-wide and installed once, however many servers are made.
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

using InternalHandler = std::function<std::optional<Reply>(const Request &)>;

}  // namespace

// ---- Request --------------------------------------------------------------

std::optional<std::string> Request::header(std::string_view name) const
{
    // The first header with that name wins, in recorded order, ignoring case.
    for (const auto &[key, value] : headers)
        if (equalsIgnoringCase(key, name))
            return value;
    return std::nullopt;
}

std::vector<std::string> Request::headerValues(std::string_view name) const
{
    std::vector<std::string> values;
    for (const auto &[key, value] : headers)
        if (equalsIgnoringCase(key, name))
            values.push_back(value);
    return values;
}

std::optional<std::string> Request::queryValue(std::string_view name) const
{
    // Query names compare exactly, after the decoding parseQuery did.
    for (const auto &[key, value] : queryItems)
        if (key == name)
            return value;
    return std::nullopt;
}

std::vector<std::string> Request::queryValues(std::string_view name) const
{
    std::vector<std::string> values;
    for (const auto &[key, value] : queryItems)
        if (key == name)
            values.push_back(value);
    return values;
}

const Part *Request::part(std::string_view name) const
{
    for (const Part &p : parts)
        if (p.name == name)
            return &p;
    // The pointer is into parts, so it is only good while this Request lives unchanged.
    return nullptr;
}

// ---- Reply ----------------------------------------------------------------

Reply Reply::message(const std::string &text, int status) {
    return json(nlohmann::json{{"message", text}}.dump(), status);
}

Reply Reply::json(std::string body, int status)
{
    Reply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

Reply Reply::text(std::string body, int status)
{
    // Same as json but with a plain-text content type.
    Reply r = json(std::move(body), status);
    r.contentType = "text/plain; charset=utf-8";
    return r;
}

Reply Reply::redirect(std::string location, int status)
{
    // No body, so apply sends only the status and headers.
    Reply r;
    r.status = status;
    r.headers.emplace_back("Location", std::move(location));
    return r;
}

Reply Reply::stalled(std::string body, int status)
{
    Reply r = json(std::move(body), status);
    r.stall = true;
    return r;
}

Reply Reply::dropped()
{
    // The body exists so that apply has something to send half of before the connection is cut.
    Reply r = json("{\"data\":\"this answer is never complete\"}");
    r.drop = true;
    return r;
}

Reply Reply::generated(std::size_t bytes, bool chunked)
{
    Reply r;
    // At least 11 bytes, the 9-byte head plus the closing quote and brace, so generatedByte always
    // has room for both ends; asking for 0 yields an empty string value.
    r.generatedBytes = std::max<std::size_t>(bytes, 11);
    r.chunked = chunked;
    return r;
}

// ---- Server ---------------------------------------------------------------

struct Server::Impl {
    Scheme scheme = Scheme::Http;
    std::string certificatePem;
    std::unique_ptr<httplib::Server> http;
    std::thread thread;
    int port = 0;
    // Set when listen_after_bind returns, so the constructor stops waiting even if the accept loop
    // never ran.
    std::atomic<bool> listenReturned{false};
    // Makes stop() run only once, whether from the destructor or an explicit call.
    std::atomic<bool> stopped{false};

    mutable std::mutex recordMutex;
    mutable std::condition_variable recordChanged;
    std::vector<Request> recorded;

    std::mutex routesMutex;
    // Exact routes keyed by method and path.
    std::map<std::pair<std::string, std::string>, std::shared_ptr<InternalHandler>> routes;
    // By method and prefix.
    std::map<std::pair<std::string, std::string>, std::shared_ptr<SegmentHandler>> prefixRoutes;
    std::shared_ptr<Handler> fallback;

    // Handlers run one at a time, so that the demo backend's in-memory state
    // needs no locking of its own.
    std::mutex callMutex;

    mutable std::mutex waitMutex;
    std::condition_variable waitChanged;
    // Counts releaseStalled calls. A request stalls until this passes the value it read on
    // arrival, so a release frees only requests already in.
    std::uint64_t releaseGeneration = 0;
    // Requests now waiting for release, reported by stalledCount.
    std::size_t stalled = 0;
    bool stopping = false;

    void serve(const httplib::Request &req, httplib::Response &res, const httplib::ContentReader *reader);
    Request record(const httplib::Request &req, const httplib::ContentReader *reader, bool &bodyRead);
    Reply answerFor(const Request &request);
    // False when the server began stopping while waiting.
    bool waitFor(std::chrono::milliseconds delay);
    bool waitForRelease(std::uint64_t ticket);
    void apply(const Reply &reply, httplib::Response &res);
};

namespace {

// The byte at `offset` of a generated body: {"data":"xx…x"}.
char generatedByte(std::size_t offset, std::size_t total)
{
    // With total 20, offsets 0 to 8 are the head, 18 is the closing quote, 19 the brace and 9 to
    // 17 are x.
    static const std::string head = "{\"data\":\"";
    if (offset < head.size())
        return head[offset];
    if (offset == total - 2)
        return '"';
    if (offset == total - 1)
        return '}';
    return 'x';
}

}  // namespace

Request Server::Impl::record(const httplib::Request &req, const httplib::ContentReader *reader, bool &bodyRead)
{
    Request r;
    r.method = req.method;
    // Path and query are split from the raw target, so path keeps its escapes while decodedPath is
    // httplib's decoded form; routing tries both.
    const auto question = req.target.find('?');
    r.path = req.target.substr(0, question);
    if (question != std::string::npos)
        r.query = req.target.substr(question + 1);
    r.decodedPath = req.path;
    r.remotePort = req.remote_port;
    r.queryItems = parseQuery(r.query);
    for (const auto &[key, value] : req.headers)
        if (!isPseudoHeader(key))
            r.headers.emplace_back(key, value);

    // Reading the body can fail; a false bodyRead makes serve answer 400 without calling a
    // handler.
    bodyRead = true;
    if (reader == nullptr) {
        // No reader is passed for GET and OPTIONS, whose body httplib already read.
        r.body = req.body;
    } else if (req.is_multipart_form_data()) {
        bodyRead = (*reader)(
            [&](const httplib::MultipartFormData &file) {
                // Each part header opens a new Part, and the content callbacks that follow append
                // to the last one.
                r.parts.push_back(Part{file.name, file.filename, file.content_type, {}});
                return true;
            },
            [&](const char *data, std::size_t size) {
                r.parts.back().content.append(data, size);
                return true;
            });
    } else {
        bodyRead = (*reader)([&](const char *data, std::size_t size) {
            r.body.append(data, size);
            return true;
        });
    }
    return r;
}

Reply Server::Impl::answerFor(const Request &request)
{
    std::shared_ptr<InternalHandler> handler;
    std::shared_ptr<Handler> fallbackHandler;
    {
        std::lock_guard lock(routesMutex);
        // HEAD looks up GET routes, so a GET route answers both.
        const std::string method = request.method == "HEAD" ? "GET" : request.method;
        // The raw path is tried first, so it wins when both forms have routes.
        auto it = routes.find({method, request.path});
        if (it == routes.end())
            it = routes.find({method, request.decodedPath});
        if (it != routes.end()) {
            handler = it->second;
        } else if (const auto slash = request.path.rfind('/');
                   slash != std::string::npos && slash + 1 < request.path.size()) {
            // The prefix is everything up to the last "/", so at most one
            // prefix route can take a path.
            const auto prefixed = prefixRoutes.find({method, request.path.substr(0, slash + 1)});
            // The segment after the last '/' is decoded with '+' kept as is, so "/files/a%20b"
            // gives "a b" to the "/files/" handler. A path ending in '/' has no segment and takes
            // no prefix route.
            if (prefixed != prefixRoutes.end())
                handler = std::make_shared<InternalHandler>(
                    [segmentHandler = prefixed->second,
                     segment = percentDecoded(std::string_view(request.path).substr(slash + 1), false)](
                        const Request &r) -> std::optional<Reply> { return (*segmentHandler)(r, segment); });
        }
        // Handlers are copied out under routesMutex and called after it is released, so a handler
        // may add routes, and a route replaced meanwhile lives on through its shared_ptr.
        fallbackHandler = fallback;
    }

    // Held only for the handler call; delays and stalls happen in serve after this returns, so a
    // stalled reply does not hold up other handlers.
    std::lock_guard lock(callMutex);
    try {
        // A handler that returns nullopt, such as an emptied reply queue, falls through to the
        // fallback and then to 404.
        if (handler)
            if (std::optional<Reply> reply = (*handler)(request))
                return std::move(*reply);
        if (fallbackHandler)
            return (*fallbackHandler)(request);
        return messageReply(404, "fixture: no route for " + request.method + " " + request.path);
    } catch (const std::exception &e) {
        // A throwing handler becomes a 500 whose message names the exception, so the test sees it
        // in the answer.
        return messageReply(500, std::string("fixture: handler threw: ") + e.what());
    } catch (...) {
        return messageReply(500, "fixture: handler threw");
    }
}

bool Server::Impl::waitFor(std::chrono::milliseconds delay)
{
    std::unique_lock lock(waitMutex);
    // Sleeps up to delay but wakes early once stop() sets stopping; false tells the caller to drop
    // the reply.
    waitChanged.wait_for(lock, delay, [&] { return stopping; });
    return !stopping;
}

bool Server::Impl::waitForRelease(std::uint64_t ticket)
{
    std::unique_lock lock(waitMutex);
    ++stalled;
    // Waits until a release after this request's ticket, or until stop.
    waitChanged.wait(lock, [&] { return stopping || releaseGeneration > ticket; });
    --stalled;
    return !stopping;
}

void Server::Impl::serve(const httplib::Request &req, httplib::Response &res, const httplib::ContentReader *reader)
{
    std::uint64_t ticket;
    {
        std::lock_guard lock(waitMutex);
        // Read before the handler runs, so a releaseStalled that comes while this request is still
        // being handled already releases it.
        ticket = releaseGeneration;
    }
    bool bodyRead = true;
    Request request = record(req, reader, bodyRead);
    {
        std::lock_guard lock(recordMutex);
        // Recorded before the handler runs, so waitForRequests also sees requests that are delayed
        // or stalled.
        recorded.push_back(request);
    }
    recordChanged.notify_all();

    Reply reply = bodyRead ? answerFor(request) : messageReply(400, "fixture: could not read the request body");

    bool alive = true;
    if (reply.delay.count() > 0)
        alive = waitFor(reply.delay);
    if (alive && reply.stall)
        alive = waitForRelease(ticket);
    // A wait ended by stop sends a broken transfer instead of the full reply.
    if (!alive)
        reply.drop = true;
    apply(reply, res);
}

void Server::Impl::apply(const Reply &reply, httplib::Response &res)
{
    res.status = reply.status;
    // A Content-Type header replaces the Reply's contentType, and any given Content-Length is
    // dropped because the provider sets the length itself.
    std::string contentType = reply.contentType;
    for (const auto &[name, value] : reply.headers) {
        if (equalsIgnoringCase(name, "Content-Type"))
            contentType = value;
        else if (!equalsIgnoringCase(name, "Content-Length"))
            res.set_header(name, value);
    }

    if (reply.drop) {
        // Drop: the headers go out announcing more bytes than will ever
        // come, the provider writes half the body and returns false, and
        // httplib then closes the connection (a provider's false makes the
        // response write fail, which ends the keep-alive loop and closes the
        // socket). So the client sees a transfer cut short, never a success.
        std::string sent = reply.body.substr(0, reply.body.size() / 2);
        // Announcing 64 bytes more than the whole body means the length is never met, even for an
        // empty body.
        const std::size_t announced = reply.body.size() + 64;
        res.set_content_provider(announced, contentType,
                                 [sent = std::move(sent)](std::size_t offset, std::size_t, httplib::DataSink &sink) {
                                     if (offset == 0 && !sent.empty())
                                         sink.write(sent.data(), sent.size());
                                     return false;
                                 });
    } else if (!reply.body.empty() || reply.generatedBytes > 0) {
        // Served through a provider, which httplib never compresses, so the
        // bytes on the wire and Content-Length are exactly the body given.
        const std::size_t total = reply.generatedBytes > 0 ? reply.generatedBytes : reply.body.size();
        // Pieces are 64 KiB unless pieceBytes is set; with pieceInterval that paces the body so
        // tests can watch a transfer in progress.
        const std::size_t piece = reply.pieceBytes > 0 ? reply.pieceBytes : std::size_t(64 * 1024);
        const auto write = [this, body = reply.body, generated = reply.generatedBytes > 0, total, piece,
                            interval = reply.pieceInterval,
                            sent = reply.sentBytes](std::size_t offset, httplib::DataSink &sink) {
            // done() marks the end of the body, which ends a chunked stream.
            if (offset >= total) {
                sink.done();
                return true;
            }
            // The first piece goes out at once and each later one waits one interval; a stop
            // during the wait aborts the transfer.
            if (offset > 0 && interval.count() > 0 && !waitFor(interval))
                return false;
            const std::size_t length = std::min(piece, total - offset);
            // When a counter is given it grows as pieces go out, so a test can see how far the
            // body has got.
            if (sent)
                *sent += length;
            if (!generated)
                return sink.write(body.data() + offset, length);
            // A generated body is built one piece at a time, so a large size is never held in
            // memory whole.
            std::string bytes(length, 'x');
            for (std::size_t i = 0; i < length; ++i)
                bytes[i] = generatedByte(offset + i, total);
            return sink.write(bytes.data(), bytes.size());
        };
        // Chunked sends no length up front; otherwise total becomes Content-Length.
        if (reply.chunked)
            res.set_chunked_content_provider(contentType, write);
        else
            res.set_content_provider(total, contentType,
                                     [write](std::size_t offset, std::size_t, httplib::DataSink &sink) {
                                         return write(offset, sink);
                                     });
    }
}

Server::Server(Scheme scheme) : Server(scheme, 0) {}

Server::Server(Scheme scheme, int port) : d(std::make_unique<Impl>())
{
    ignoreSigpipeOnce();
    d->scheme = scheme;
    if (scheme == Scheme::Https) {
        TlsCertificate tls = makeSelfSignedCertificate();
        // SSLServer takes its own references to both.
        d->http = std::make_unique<httplib::SSLServer>(tls.certificate.get(), tls.key.get());
        d->certificatePem = std::move(tls.pem);
    } else {
        d->http = std::make_unique<httplib::Server>();
    }
    // Fails here rather than later at bind, for example when TLS setup went wrong.
    if (!d->http->is_valid())
        throw std::runtime_error("fixture server: could not set up the server");

    httplib::Server &http = *d->http;
    // More workers than httplib's default so that a few stalled requests
    // never starve the others.
    http.new_task_queue = [] { return new httplib::ThreadPool(16); };
    // httplib's default also sets SO_REUSEPORT, which would let a second
    // process bind a port that is already taken.
    http.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // httplib writes the headers and the body separately; with Nagle's
    // algorithm the body would wait for the client's delayed ACK (~40 ms).
    http.set_tcp_nodelay(true);

    Impl *impl = d.get();
    // "[\s\S]*" rather than ".*": a decoded path may hold a newline.
    const std::string any = R"([\s\S]*)";
    const auto plain = [impl](const httplib::Request &req, httplib::Response &res) {
        impl->serve(req, res, nullptr);
    };
    const auto withBody = [impl](const httplib::Request &req, httplib::Response &res,
                                 const httplib::ContentReader &reader) { impl->serve(req, res, &reader); };
    // Every route matches any path and hands off to serve; POST, PUT, PATCH and DELETE get a
    // content reader so that record reads their bodies, multipart included.
    http.Get(any, plain);
    http.Options(any, plain);
    http.Post(any, httplib::Server::HandlerWithContentReader(withBody));
    http.Put(any, httplib::Server::HandlerWithContentReader(withBody));
    http.Patch(any, httplib::Server::HandlerWithContentReader(withBody));
    http.Delete(any, httplib::Server::HandlerWithContentReader(withBody));

    // Port 0 takes any free port so servers can run side by side; a fixed port throws if it is
    // taken.
    if (port == 0) {
        d->port = http.bind_to_any_port("127.0.0.1");
        if (d->port <= 0)
            throw std::runtime_error("fixture server: could not bind 127.0.0.1 to a free port");
    } else {
        if (!http.bind_to_port("127.0.0.1", port))
            throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port)
                                     + " (is the port already in use?)");
        d->port = port;
    }

    // The accept loop runs on its own thread; listenReturned marks its end, including an immediate
    // failure.
    d->thread = std::thread([impl] {
        impl->http->listen_after_bind();
        impl->listenReturned = true;
    });
    // httplib's stop() does nothing before the accept loop has started, so
    // wait for it; otherwise an early stop() would leave the thread running.
    while (!http.is_running() && !d->listenReturned)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

Server::~Server()
{
    stop();
}

void Server::stop()
{
    // exchange makes any later stop, such as the destructor's after an explicit one, do nothing.
    if (d->stopped.exchange(true))
        return;
    {
        std::lock_guard lock(d->waitMutex);
        // Set under waitMutex before notifying, so a waiter cannot miss it between its check and
        // its wait.
        d->stopping = true;
    }
    d->waitChanged.notify_all();
    // Waiting handlers are woken first so their workers can finish, then httplib stops and the
    // listen thread is joined.
    d->http->stop();
    if (d->thread.joinable())
        d->thread.join();
}

Scheme Server::scheme() const
{
    return d->scheme;
}

int Server::port() const
{
    return d->port;
}

std::string Server::baseUrl() const
{
    // Always the loopback address the constructor bound.
    return std::string(d->scheme == Scheme::Https ? "https" : "http") + "://127.0.0.1:" + std::to_string(d->port);
}

std::string Server::url(std::string_view pathAndQuery) const
{
    return baseUrl() + std::string(pathAndQuery);
}

const std::string &Server::certificatePem() const
{
    // Empty for plain HTTP.
    return d->certificatePem;
}

void Server::on(std::string method, std::string path, Handler handler)
{
    auto internal = std::make_shared<InternalHandler>(
        [handler = std::move(handler)](const Request &request) -> std::optional<Reply> { return handler(request); });
    std::lock_guard lock(d->routesMutex);
    // A later route for the same method and path replaces the earlier one.
    d->routes[{std::move(method), std::move(path)}] = std::move(internal);
}

void Server::reply(std::string method, std::string path, Reply reply)
{
    // The same Reply is copied out for every matching request.
    on(std::move(method), std::move(path), [reply = std::move(reply)](const Request &) { return reply; });
}

void Server::replyQueue(std::string method, std::string path, std::vector<Reply> replies)
{
    // Guarded by callMutex, like every handler call.
    auto queue = std::make_shared<std::deque<Reply>>(replies.begin(), replies.end());
    // Each request takes the next reply; once all are used the route gives nullopt and the
    // fallback or a 404 answers.
    auto internal = std::make_shared<InternalHandler>([queue](const Request &) -> std::optional<Reply> {
        if (queue->empty())
            return std::nullopt;
        Reply next = std::move(queue->front());
        queue->pop_front();
        return next;
    });
    std::lock_guard lock(d->routesMutex);
    d->routes[{std::move(method), std::move(path)}] = std::move(internal);
}

void Server::onPrefix(std::string method, std::string prefix, SegmentHandler handler)
{
    // The trailing '/' matches how answerFor builds the prefix it looks up.
    if (prefix.empty() || prefix.back() != '/')
        throw std::invalid_argument("fixture server: a route prefix ends in \"/\": " + prefix);
    auto shared = std::make_shared<SegmentHandler>(std::move(handler));
    std::lock_guard lock(d->routesMutex);
    d->prefixRoutes[{std::move(method), std::move(prefix)}] = std::move(shared);
}

void Server::setFallback(Handler handler)
{
    // An empty handler clears the fallback.
    auto shared = handler ? std::make_shared<Handler>(std::move(handler)) : nullptr;
    std::lock_guard lock(d->routesMutex);
    d->fallback = std::move(shared);
}

std::vector<Request> Server::requests() const
{
    std::lock_guard lock(d->recordMutex);
    // A copy, so the caller may read it while new requests arrive.
    return d->recorded;
}

std::size_t Server::requestCount() const
{
    std::lock_guard lock(d->recordMutex);
    return d->recorded.size();
}

std::optional<Request> Server::lastRequest() const
{
    std::lock_guard lock(d->recordMutex);
    if (d->recorded.empty())
        return std::nullopt;
    return d->recorded.back();
}

void Server::clearRequests()
{
    std::lock_guard lock(d->recordMutex);
    d->recorded.clear();
}

bool Server::waitForRequests(std::size_t n, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(d->recordMutex);
    // Counts from the last clearRequests; true as soon as n are recorded, false when the timeout
    // passes first.
    return d->recordChanged.wait_for(lock, timeout, [&] { return d->recorded.size() >= n; });
}

void Server::releaseStalled()
{
    {
        std::lock_guard lock(d->waitMutex);
        // Frees every request whose ticket was taken before this call; later requests stall until
        // the next release.
        ++d->releaseGeneration;
    }
    d->waitChanged.notify_all();
}

std::size_t Server::stalledCount() const
{
    std::lock_guard lock(d->waitMutex);
    return d->stalled;
}

}  // namespace norvelanta::fixture
