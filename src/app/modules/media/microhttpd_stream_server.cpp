#include "modules/media/microhttpd_stream_server.h"

#include <QFile>
#include <QUrl>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <microhttpd.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

#include "core/services/file_key.h"
#include "core/services/folder_entry.h"
#include "core/utils/logger.h"
#include "modules/media/stream_range.h"

// One connection of the server, from its start to its close.
struct StreamConnection {
    int fd = -1;
    bool busy = false;    // a request of it is being answered
    bool evicted = false; // closed to make room, its close is under way
    quint64 idleSince = 0; // when it last fell idle, in the order of the server's events
};

struct MicrohttpdStreamServer::Shared {
    StreamServerSettings settings;
    QByteArray token; // fixed before the server starts
    QByteArray host;  // likewise

    std::optional<FileKey> key() const {
        std::lock_guard lock(keyMutex);
        return m_key;
    }
    void setKey(FileKey key) {
        std::lock_guard lock(keyMutex);
        m_key.emplace(std::move(key));
    }

    // A connection came. Beyond the bound, the one idle the longest is
    // closed (its socket shut down; the library then closes it), so that
    // idle or trickling clients can never hold every place. A connection
    // answering a request is never chosen: its reader would lose its stream.
    void started(StreamConnection *connection) {
        std::lock_guard lock(connectionsMutex);
        connection->idleSince = ++m_events;
        connections.insert(connection);
        qsizetype open = 0;
        StreamConnection *oldest = nullptr;
        for (StreamConnection *other : connections) {
            if (other->evicted) continue;
            ++open;
            if (other != connection && !other->busy && (oldest == nullptr || other->idleSince < oldest->idleSince))
                oldest = other;
        }
        if (open > qsizetype(settings.maxConnections) && oldest != nullptr) {
            oldest->evicted = true;
            ::shutdown(oldest->fd, SHUT_RDWR);
        }
    }
    // Called before the library closes the socket, so a shut-down above
    // never reaches a descriptor reused by another connection.
    void closed(StreamConnection *connection) {
        std::lock_guard lock(connectionsMutex);
        connections.erase(connection);
    }
    void setBusy(StreamConnection *connection, bool busy) {
        std::lock_guard lock(connectionsMutex);
        connection->busy = busy;
        if (!busy) connection->idleSince = ++m_events;
    }
    Connections counts() const {
        std::lock_guard lock(connectionsMutex);
        Connections counts;
        for (const StreamConnection *connection : connections) {
            if (connection->evicted) continue;
            ++counts.open;
            if (connection->busy) ++counts.busy;
        }
        return counts;
    }

private:
    mutable std::mutex keyMutex;
    std::optional<FileKey> m_key;

    mutable std::mutex connectionsMutex;
    std::set<StreamConnection *> connections;
    quint64 m_events = 0;
};

using Shared = MicrohttpdStreamServer::Shared;

namespace {

// This is the server behind LocalStreamServer, and its failures are told
// under that name: the one whose console line ("LocalStreamServer Error: ")
// the app's log readers know.
constexpr QLatin1StringView kServedAs("LocalStreamServer");

constexpr size_t kStreamBlock = 128 * 1024;
// The kernel doubles it: with the library's buffers of a connection, a
// connection holds under 1 MiB however slowly its client reads.
constexpr int kStreamSendBuffer = 384 * 1024;
// A connection's buffers in the library: the request and the answer's
// headers. A body block is in the answer's own buffer, not here; the library
// clears all of this at each request, so more would only cost time.
constexpr size_t kConnectionMemory = 32 * 1024;
constexpr size_t kThreadStack = 512 * 1024;

// What a request says in its headers that the server looks at.
struct StreamRequestHeaders {
    int hostCount = 0;
    QByteArray host;
    int rangeCount = 0;
    QByteArray range;
};

MHD_Result collectHeader(void *cls, MHD_ValueKind, const char *key, size_t keySize, const char *value,
                         size_t valueSize) {
    auto *headers = static_cast<StreamRequestHeaders *>(cls);
    const QByteArrayView name(key, qsizetype(keySize));
    const QByteArray text(value != nullptr ? value : "", value != nullptr ? qsizetype(valueSize) : 0);
    if (name.compare("host", Qt::CaseInsensitive) == 0) {
        if (headers->hostCount++ == 0) headers->host = text;
    } else if (name.compare("range", Qt::CaseInsensitive) == 0) {
        if (headers->rangeCount++ == 0) headers->range = text;
    }
    return MHD_YES;
}

StreamRequestHeaders requestHeaders(MHD_Connection *connection) {
    StreamRequestHeaders headers;
    MHD_get_connection_values_n(connection, MHD_HEADER_KIND, &collectHeader, &headers);
    return headers;
}

// A query parameter given exactly once; nothing when it is missing or
// repeated.
struct QueryValue {
    QByteArrayView name;
    int count = 0;
    QByteArray value;
};

MHD_Result collectQueryValue(void *cls, MHD_ValueKind, const char *key, size_t keySize, const char *value,
                             size_t valueSize) {
    auto *wanted = static_cast<QueryValue *>(cls);
    if (QByteArrayView(key, qsizetype(keySize)) == wanted->name && wanted->count++ == 0)
        wanted->value = QByteArray(value != nullptr ? value : "", value != nullptr ? qsizetype(valueSize) : 0);
    return MHD_YES;
}

std::optional<QByteArray> queryValue(MHD_Connection *connection, const char *name) {
    QueryValue wanted;
    wanted.name = name;
    MHD_get_connection_values_n(connection, MHD_GET_ARGUMENT_KIND, &collectQueryValue, &wanted);
    if (wanted.count != 1) return std::nullopt;
    return wanted.value;
}

MHD_Result answerEmpty(MHD_Connection *connection, unsigned int status) {
    MHD_Response *response = MHD_create_response_from_buffer(0, nullptr, MHD_RESPMEM_PERSISTENT);
    if (response == nullptr) return MHD_NO;
    const MHD_Result queued = MHD_queue_response(connection, status, response);
    MHD_destroy_response(response);
    return queued;
}

// The body of one answer: the stored bytes of the range, decrypted block by
// block as the library asks for them, read in order from the file's own
// position (no other system call per block).
struct BodySource {
    BodySource() = default;
    BodySource(const BodySource &) = delete;
    BodySource &operator=(const BodySource &) = delete;
    ~BodySource() {
        if (fd >= 0) ::close(fd);
    }

    int fd = -1;
    std::optional<KeystreamCipher> cipher;
    qint64 remaining = 0;
    uint64_t nextPosition = 0;
};

// Reads up to `size` bytes; fewer only at the end of the file or on an error.
qint64 readUpTo(int fd, char *buffer, qint64 size) {
    qint64 got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, buffer + got, size_t(size - got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += n;
    }
    return got;
}

ssize_t readBody(void *cls, uint64_t position, char *buffer, size_t max) {
    auto *source = static_cast<BodySource *>(cls);
    // The library asks in order; anything else would misalign the keystream.
    if (position != source->nextPosition) return MHD_CONTENT_READER_END_WITH_ERROR;
    if (source->remaining == 0) return MHD_CONTENT_READER_END_OF_STREAM;
    const qint64 got = readUpTo(source->fd, buffer, std::min<qint64>(qint64(max), source->remaining));
    // The file shrank under us: end the body short, the client sees it.
    if (got == 0) return MHD_CONTENT_READER_END_WITH_ERROR;
    try {
        source->cipher->process(buffer, got, buffer);
    } catch (...) {
        return MHD_CONTENT_READER_END_WITH_ERROR;
    }
    source->remaining -= got;
    source->nextPosition += uint64_t(got);
    return ssize_t(got);
}

void freeBody(void *cls) {
    delete static_cast<BodySource *>(cls);
}

// The Host the server's URLs name, given once, and the token, given once.
bool hasAccess(const Shared &shared, MHD_Connection *connection, const StreamRequestHeaders &headers) {
    if (headers.hostCount != 1 || headers.host != shared.host) return false;
    const std::optional<QByteArray> token = queryValue(connection, "token");
    return token && token->size() == shared.token.size() &&
           CRYPTO_memcmp(token->constData(), shared.token.constData(), size_t(shared.token.size())) == 0;
}

void addHeader(MHD_Response *response, const char *name, const QByteArray &value) {
    if (MHD_add_response_header(response, name, value.constData()) != MHD_YES)
        throw std::runtime_error(std::string("cannot set the header ") + name);
}

MHD_Result serve(const Shared &shared, MHD_Connection *connection, const char *url) {
    const StreamRequestHeaders headers = requestHeaders(connection);
    if (!hasAccess(shared, connection, headers)) return answerEmpty(connection, MHD_HTTP_FORBIDDEN);

    if (qstrcmp(url, "/stream") != 0) return answerEmpty(connection, MHD_HTTP_NOT_FOUND);
    // Which of two ranges would be a guess: the client's mistake, not ours.
    if (headers.rangeCount > 1) return answerEmpty(connection, MHD_HTTP_BAD_REQUEST);
    const std::optional<QByteArray> path = queryValue(connection, "path");
    if (!path || path->isEmpty()) return answerEmpty(connection, MHD_HTTP_BAD_REQUEST);
    const QString file = regularFileInside(shared.settings.downloadsFolder, QString::fromUtf8(*path));
    if (file.isEmpty()) return answerEmpty(connection, MHD_HTTP_NOT_FOUND);

    auto source = std::make_unique<BodySource>();
    source->fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (source->fd < 0 || ::fstat(source->fd, &status) != 0) throw std::runtime_error("cannot open the file");
    char header[FileKey::headerSize];
    const qint64 headerRead = readUpTo(source->fd, header, FileKey::headerSize);
    const qint64 length = std::max<qint64>(0, qint64(status.st_size) - FileKey::headerSize);

    const std::optional<QByteArray> rangeHeader =
        headers.rangeCount == 1 ? std::optional<QByteArray>(headers.range) : std::nullopt;
    // An empty file has no byte to range over: the whole of it, nothing.
    const StreamRange range =
        length > 0 ? resolveStreamRange(rangeHeader, length) : StreamRange{StreamRange::Answer::whole, 0, -1};
    if (range.answer == StreamRange::Answer::unsatisfiable) {
        MHD_Response *refusal = MHD_create_response_from_buffer(0, nullptr, MHD_RESPMEM_PERSISTENT);
        if (refusal == nullptr) throw std::runtime_error("cannot make the answer");
        struct Release {
            MHD_Response *response;
            ~Release() { MHD_destroy_response(response); }
        } release{refusal};
        addHeader(refusal, "content-range", "bytes */" + QByteArray::number(length));
        addHeader(refusal, "accept-ranges", "bytes");
        return MHD_queue_response(connection, MHD_HTTP_RANGE_NOT_SATISFIABLE, refusal);
    }
    const bool partial = range.answer == StreamRange::Answer::partial;
    const qint64 count = range.end - range.start + 1;

    const std::optional<FileKey> key = shared.key();
    if (!key) throw std::runtime_error("the file key is not loaded");
    source->cipher.emplace(key->cipherAt(QByteArrayView(header, headerRead), range.start));
    if (::lseek(source->fd, off_t(FileKey::headerSize + range.start), SEEK_SET) < 0)
        throw std::runtime_error("cannot seek in the file");
    source->remaining = count;

    MHD_Response *response = count > 0 ? MHD_create_response_from_callback(uint64_t(count), kStreamBlock, &readBody,
                                                                           source.get(), &freeBody)
                                       : MHD_create_response_from_buffer(0, nullptr, MHD_RESPMEM_PERSISTENT);
    if (response == nullptr) throw std::runtime_error("cannot make the answer");
    if (count > 0) source.release(); // the response frees it
    struct Release {
        MHD_Response *response;
        ~Release() { MHD_destroy_response(response); }
    } release{response};

    if (partial)
        addHeader(response, "content-range",
                  "bytes " + QByteArray::number(range.start) + '-' + QByteArray::number(range.end) + '/' +
                      QByteArray::number(length));
    addHeader(response, "accept-ranges", "bytes");
    addHeader(response, "content-type", "video/mp4");
    return MHD_queue_response(connection, partial ? MHD_HTTP_PARTIAL_CONTENT : MHD_HTTP_OK, response);
}

StreamConnection *streamConnectionOf(MHD_Connection *connection) {
    const MHD_ConnectionInfo *info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info != nullptr ? static_cast<StreamConnection *>(info->socket_context) : nullptr;
}

// Busy connections have no time-out: a player that paused with its buffers
// full reads on later from the same answer.
void setBusy(Shared &shared, MHD_Connection *connection, bool busy) {
    StreamConnection *stream = streamConnectionOf(connection);
    if (stream == nullptr) return;
    shared.setBusy(stream, busy);
    MHD_set_connection_option(connection, MHD_CONNECTION_OPTION_TIMEOUT,
                              busy ? 0u : unsigned(shared.settings.idleTimeout.count()));
}

// Only reading is served; anything else is told what is.
MHD_Result answerMethodNotAllowed(MHD_Connection *connection) {
    MHD_Response *response = MHD_create_response_from_buffer(0, nullptr, MHD_RESPMEM_PERSISTENT);
    if (response == nullptr) return MHD_NO;
    const MHD_Result queued = MHD_add_response_header(response, "allow", "GET, HEAD") == MHD_YES
                                  ? MHD_queue_response(connection, MHD_HTTP_METHOD_NOT_ALLOWED, response)
                                  : MHD_NO;
    MHD_destroy_response(response);
    return queued;
}

MHD_Result onRequest(void *cls, MHD_Connection *connection, const char *url, const char *method, const char *,
                     const char *, size_t *uploadSize, void **requestState) {
    auto &shared = *static_cast<Shared *>(cls);
    if (*requestState == nullptr) {
        // The headers are in. A request without access is refused at once,
        // before any body it announces is waited for (and its connection
        // closed after), and so is one of a method other than GET and HEAD;
        // one with access is answered once the request has ended, which
        // keeps its connection alive.
        if (!hasAccess(shared, connection, requestHeaders(connection)))
            return answerEmpty(connection, MHD_HTTP_FORBIDDEN);
        if (qstrcmp(method, MHD_HTTP_METHOD_GET) != 0 && qstrcmp(method, MHD_HTTP_METHOD_HEAD) != 0)
            return answerMethodNotAllowed(connection);
        *requestState = cls;
        setBusy(shared, connection, true);
        return MHD_YES;
    }
    // A request body is let go.
    if (*uploadSize != 0) {
        *uploadSize = 0;
        return MHD_YES;
    }
    try {
        return serve(shared, connection, url);
    } catch (const std::exception &error) {
        Logger::e(QStringLiteral("%1 Error: %2").arg(kServedAs, QString::fromUtf8(error.what())));
    } catch (...) {
        Logger::e(QStringLiteral("%1 Error: unknown failure").arg(kServedAs));
    }
    return answerEmpty(connection, MHD_HTTP_INTERNAL_SERVER_ERROR);
}

void onCompleted(void *cls, MHD_Connection *connection, void **, MHD_RequestTerminationCode code) {
    // Kept alive for the next range: idle until it comes.
    if (code == MHD_REQUEST_TERMINATED_COMPLETED_OK) setBusy(*static_cast<Shared *>(cls), connection, false);
}

void onConnection(void *cls, MHD_Connection *connection, void **socketContext, MHD_ConnectionNotificationCode code) {
    auto &shared = *static_cast<Shared *>(cls);
    if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
        auto *stream = static_cast<StreamConnection *>(*socketContext);
        if (stream == nullptr) return;
        shared.closed(stream);
        delete stream;
        *socketContext = nullptr;
        return;
    }
    const MHD_ConnectionInfo *info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    if (info == nullptr) return;
    const int size = kStreamSendBuffer;
    setsockopt(info->connect_fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    auto *stream = new StreamConnection;
    stream->fd = info->connect_fd;
    *socketContext = stream;
    shared.started(stream);
}

// A listening socket on 127.0.0.1 and a free port, so that the port (and
// with it the Host every request must name) is known before the first
// request can come.
int listenOnLoopback() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("stream server: cannot make a socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = 0;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        ::close(fd);
        throw std::runtime_error("stream server: cannot listen on 127.0.0.1");
    }
    return fd;
}

int boundPort(int fd) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) != 0) return 0;
    return ntohs(address.sin_port);
}

} // namespace

MicrohttpdStreamServer::MicrohttpdStreamServer(const StreamServerSettings &settings)
    : m_shared(std::make_unique<Shared>()) {
    m_shared->settings = settings;
    m_shared->token = secureRandomBytes(32).toHex();
    const int listening = listenOnLoopback();
    m_port = boundPort(listening);
    if (m_port == 0) {
        ::close(listening);
        throw std::runtime_error("stream server: the bound port is unknown");
    }
    m_shared->host = "127.0.0.1:" + QByteArray::number(m_port);
    // Strict: an HTTP/1.1 request without Host is the library's 400.
    // A thread per connection (the library's thread pool hands a burst of
    // connections to one of its threads), kept alive between requests; the
    // bound kept by evicting idle connections (Shared::started) bounds the
    // threads. The library's own limit is only a backstop far above it: at
    // that limit it drops new connections, a request with the token among
    // them, so evictions still closing must never reach it.
    m_daemon = MHD_start_daemon(
        MHD_USE_AUTO_INTERNAL_THREAD | MHD_USE_THREAD_PER_CONNECTION, 0, nullptr, nullptr, &onRequest, m_shared.get(),
        MHD_OPTION_LISTEN_SOCKET, listening, MHD_OPTION_NOTIFY_CONNECTION, &onConnection, m_shared.get(),
        MHD_OPTION_NOTIFY_COMPLETED, &onCompleted, m_shared.get(), MHD_OPTION_CONNECTION_LIMIT,
        std::max(8 * settings.maxConnections, 256u), MHD_OPTION_CONNECTION_TIMEOUT,
        unsigned(settings.idleTimeout.count()), MHD_OPTION_CONNECTION_MEMORY_LIMIT, kConnectionMemory,
        MHD_OPTION_THREAD_STACK_SIZE, kThreadStack, MHD_OPTION_STRICT_FOR_CLIENT, 1, MHD_OPTION_END);
    // The library owns the socket from here, also when it fails.
    if (m_daemon == nullptr) throw std::runtime_error("stream server: cannot listen on 127.0.0.1");
}

MicrohttpdStreamServer::~MicrohttpdStreamServer() {
    MHD_stop_daemon(m_daemon);
}

void MicrohttpdStreamServer::setKey(const QByteArray &key) {
    m_shared->setKey(FileKey(key));
}

bool MicrohttpdStreamServer::hasKey() const {
    return m_shared->key().has_value();
}

QString MicrohttpdStreamServer::streamUrl(const QString &path) const {
    // A URI component: all but A-Z a-z 0-9 - _ . ! ~ * ' ( ) encoded.
    const QByteArray encodedPath = QUrl::toPercentEncoding(path, "!~*'()");
    return QStringLiteral("http://127.0.0.1:") + QString::number(m_port) + QStringLiteral("/stream?path=") +
           QString::fromLatin1(encodedPath) + QStringLiteral("&token=") + QString::fromLatin1(m_shared->token);
}

StreamServer::Connections MicrohttpdStreamServer::connections() const {
    return m_shared->counts();
}
