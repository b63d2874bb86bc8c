// The loopback stream server against the least it could cost. Throughput:
// a large stored file served whole, against the same file read, decrypted and
// sent in the server's blocks of 128 KiB over a plain loopback socket by a thread of
// this program; both read by the same client, in turns,
// STREAM_BENCH_RUNS times each (default 5) after one warm-up each, medians
// compared (goal: 0.9 or more). Parallel readers: 1, 8 and 32 clients at once,
// each on one kept-alive connection reading ranges of 1 MiB at random offsets,
// STREAM_BENCH_PARALLEL_MB MiB in all (default 512), against a plain-socket
// server of this program (a thread per connection, kept alive, the plain file
// read and sent in the server's 128 KiB blocks), in turns, medians of STREAM_BENCH_RUNS
// (goal: 8 readers 0.8 or more). Time to first byte: STREAM_BENCH_SEEKS
// (default 200) requests for open-ended ranges at random offsets, each on a
// new connection as a player's seek is, timed from connect to the first body
// byte (goal: median under 5 ms). The file has STREAM_BENCH_MB MiB (default
// 256) and is in the page cache for both. Measure a Release build:
//   cmake --build build-release --target stream_server_bench && build-release/bench/stream_server_bench
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <latch>
#include <mutex>

#include "core/providers/storage_providers.h"
#include "core/services/downloads_folder.h"
#include "core/services/encryption_service.h"
#include "core/services/file_key.h"
#include "core/services/in_memory_secure_store.h"
#include "core/services/keystream_cipher.h"
#include "core/services/local_stream_server.h"
#include "state/container.h"

namespace {

using Clock = std::chrono::steady_clock;
// The server's block: both sides make as many system calls per byte.
constexpr qint64 kBlock = 128 * 1024;

// Reads a positive count from the environment. An unset variable gives the fallback, and anything
// atoi reads as zero or less, such as "abc" or "-3", is raised to 1, so run, seek and size counts
// never reach zero.
int envInt(const char *name, int fallback) {
    const char *text = std::getenv(name);
    const int value = text != nullptr ? std::atoi(text) : fallback;
    return std::max(1, value);
}

// Takes the vector by value so sorting leaves the caller's order alone. Odd sizes give the middle
// element; even sizes give the mean of the two middle ones. For example, {4, 1, 3, 2} sorts to {1,
// 2, 3, 4} and gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Bytes are turned into MiB and divided by seconds. For example, 268435456 bytes in 0.5 s gives
// 256 / 0.5 = 512 MiB/s.
double mibPerSecond(qint64 bytes, Clock::duration elapsed) {
    return double(bytes) / (1024.0 * 1024.0) / std::chrono::duration<double>(elapsed).count();
}

// Opens a blocking TCP socket to the loopback address on the given port. A failed socket or
// connect throws, and each bench turns that into a skipped run.
int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot connect to 127.0.0.1");
    return fd;
}

// send may take fewer bytes than asked, so the loop advances past what went out until nothing is
// left. MSG_NOSIGNAL makes a closed peer an error return rather than a SIGPIPE, and any return of
// zero or less throws.
void sendAll(int fd, const char *data, size_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0) throw std::runtime_error("send failed");
        data += sent;
        size -= size_t(sent);
    }
}

// `extra` must be whole header lines, each ending in CRLF, as the Range line built for the seeks
// is. Connection: close makes the server end each answer by closing, which fetchAll needs in order
// to stop reading.
std::string requestFor(const std::string &target, int port, const std::string &extra = {}) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n" + extra +
           "Connection: close\r\n\r\n";
}

// Sends the request and reads the answer to its end; the bytes received.
qint64 fetchAll(int port, const std::string &request) {
    // The count covers the status line and headers as well as the body, because the loop reads
    // everything until the peer closes.
    const int fd = connectTo(port);
    sendAll(fd, request.data(), request.size());
    std::vector<char> buffer(1 << 20);
    qint64 total = 0;
    ssize_t got;
    // A return of 0 (peer closed) or an error ends the loop without throwing; the caller judges
    // the total.
    while ((got = ::read(fd, buffer.data(), buffer.size())) > 0)
        total += got;
    ::close(fd);
    return total;
}

// Milliseconds from connecting to the first byte after the headers.
double firstBodyByteMs(int port, const std::string &request) {
    // The clock starts before connect, so the time includes the TCP handshake, as a player's seek
    // on a new connection would.
    const auto start = Clock::now();
    const int fd = connectTo(port);
    sendAll(fd, request.data(), request.size());
    std::string seen;
    char buffer[16 * 1024];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
        seen.append(buffer, size_t(got));
        // The search runs over all bytes seen so far, because the blank line ending the headers
        // can fall across two reads.
        const size_t end = seen.find("\r\n\r\n");
        // Stops only once at least one byte past the blank line has arrived. If the blank line
        // starts at index 100, seen must hold 105 bytes or more.
        if (end != std::string::npos && seen.size() > end + 4) break;
    }
    // The time is taken before close, so closing the socket is not counted.
    const auto elapsed = Clock::now() - start;
    ::close(fd);
    // Reaching here with got <= 0 means the loop ended by close or error, not by the break, so no
    // body byte came.
    if (got <= 0) throw std::runtime_error("the answer ended before its body");
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

// The floor to compare with: one connection at a time, the stored file read
// in blocks, decrypted and written to the socket, nothing else.
class PlainSender {
public:
    // Binds port 0 on the loopback so the system picks a free port, then reads it back with
    // getsockname. A backlog of 4 is enough because the throughput bench makes one connection at a
    // time.
    PlainSender(QString path, FileKey key) : m_path(std::move(path)), m_key(std::move(key)) {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 4) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        m_port = ntohs(address.sin_port);
        // The thread starts last, after m_listener and m_port are set, since serve uses m_listener
        // at once.
        m_thread = std::thread([this] { serve(); });
    }
    ~PlainSender() {
        // The flag is set first. Shutting down and closing the listener then makes a blocked
        // accept fail, so serve returns and join can finish.
        m_stopping = true;
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_thread.join();
    }
    int port() const { return m_port; }

private:
    // Serves one connection at a time on its own thread. An exception in answer ends only that
    // connection, and the loop accepts the next one.
    void serve() {
        while (!m_stopping) {
            const int fd = ::accept(m_listener, nullptr, nullptr);
            if (fd < 0) return;
            try {
                answer(fd);
            } catch (const std::exception &) {
            }
            ::close(fd);
        }
    }
    // Reads until the blank line ending the headers and ignores their content, so every request
    // gets the whole file from its start.
    void answer(int fd) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got <= 0) return;
            request.append(buffer, size_t(got));
        }
        QFile file(m_path);
        // Opened unbuffered, so each read goes to the file in kBlock pieces, as the server's
        // blocks do.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return;
        // The stored file begins with FileKey::headerSize bytes of header. These feed the cipher
        // and are not sent, so the body length is the file size minus the header.
        const QByteArray header = file.read(FileKey::headerSize);
        const qint64 length = file.size() - FileKey::headerSize;
        // The cipher starts at body offset 0 and decrypts in place, block after block, so the
        // blocks must be processed in file order.
        KeystreamCipher cipher = m_key.cipherAt(header, 0);
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(length) +
                                 "\r\nContent-Type: video/mp4\r\nConnection: close\r\n\r\n";
        sendAll(fd, head.data(), head.size());
        std::vector<char> block(kBlock);
        qint64 n;
        // The last read may be shorter than kBlock. A read of 0 at end of file, or an error, ends
        // the answer, and serve then closes the connection, as Connection: close promised.
        while ((n = file.read(block.data(), kBlock)) > 0) {
            cipher.process(block.data(), n, block.data());
            sendAll(fd, block.data(), size_t(n));
        }
    }

    QString m_path;
    FileKey m_key;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

// The reference for parallel readers: the plain file over plain sockets, a
// thread per connection, kept alive, ranges read and sent in 128 KiB blocks.
class PlainFileServer {
public:
    // Sets up the same loopback listener as PlainSender, but with a backlog of 64, since up to 32
    // readers connect at once.
    explicit PlainFileServer(QString path) : m_path(std::move(path)) {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 64) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        m_port = ntohs(address.sin_port);
        // One descriptor serves every connection thread. pread with an explicit offset lets them
        // read at once without sharing a file position. The seek to the end gives the file length.
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY);
        m_size = ::lseek(m_fd, 0, SEEK_END);
        m_acceptor = std::thread([this] { accept(); });
    }
    // Order matters. Closing the listener first ends accept, so no thread is added while the
    // client list is walked. Each client socket is then shut down so threads blocked in read
    // return, and only then are the threads joined and the file closed.
    ~PlainFileServer() {
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_acceptor.join();
        {
            std::lock_guard lock(m_mutex);
            for (const int fd : m_clients)
                ::shutdown(fd, SHUT_RDWR);
        }
        for (std::thread &thread : m_threads)
            thread.join();
        ::close(m_fd);
    }
    int port() const { return m_port; }

private:
    // Each accepted connection is recorded under the mutex together with its thread; the
    // destructor relies on both lists to wake and join them.
    void accept() {
        while (true) {
            const int fd = ::accept(m_listener, nullptr, nullptr);
            if (fd < 0) return;
            std::lock_guard lock(m_mutex);
            m_clients.push_back(fd);
            m_threads.emplace_back([this, fd] {
                try {
                    serve(fd);
                } catch (const std::exception &) {
                }
                ::close(fd);
            });
        }
    }
    // Kept-alive loop. Requests may arrive split or joined across reads, so `pending` keeps the
    // bytes after each request's blank line for the next turn.
    void serve(int fd) {
        std::string pending;
        std::vector<char> block(kBlock);
        char buffer[4096];
        while (true) {
            size_t end;
            while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
                const ssize_t got = ::read(fd, buffer, sizeof buffer);
                if (got <= 0) return;
                pending.append(buffer, size_t(got));
            }
            const std::string request = pending.substr(0, end);
            pending.erase(0, end + 4);
            // Without a Range header the whole file is sent: first is 0 and last is m_size - 1.
            qint64 first = 0, last = m_size - 1;
            // Parses "first-last" after the 13 characters of "Range: bytes=". For an open range
            // such as "5000-", sscanf fills only first, and last stays at the end of the file.
            const size_t range = request.find("Range: bytes=");
            if (range != std::string::npos)
                std::sscanf(request.c_str() + range + 13, "%lld-%lld", reinterpret_cast<long long *>(&first),
                            reinterpret_cast<long long *>(&last));
            // A last byte beyond the end is cut back. For example, 0-999999999 on a 256 MiB file
            // becomes 0-268435455.
            last = std::min(last, m_size - 1);
            // Always answers 206 with a Content-Range, even when no Range was asked.
            const std::string head = "HTTP/1.1 206 Partial Content\r\nContent-Type: video/mp4\r\nContent-Range: bytes " +
                                     std::to_string(first) + "-" + std::to_string(last) + "/" + std::to_string(m_size) +
                                     "\r\nContent-Length: " + std::to_string(last - first + 1) + "\r\n\r\n";
            sendAll(fd, head.data(), head.size());
            // Sends the range in blocks of at most kBlock. A 1 MiB range starting at 1000 goes out
            // as eight reads of 131072 bytes, the last ending at byte 1049575.
            for (qint64 at = first; at <= last;) {
                const ssize_t n = ::pread(m_fd, block.data(), size_t(std::min<qint64>(kBlock, last - at + 1)), at);
                if (n <= 0) return;
                sendAll(fd, block.data(), size_t(n));
                at += n;
            }
        }
    }

    QString m_path;
    int m_listener = -1;
    int m_port = 0;
    int m_fd = -1;
    qint64 m_size = 0;
    std::mutex m_mutex;
    std::vector<int> m_clients;
    std::vector<std::thread> m_threads;
    std::thread m_acceptor;
};

// One kept-alive connection reading ranges of `rangeBytes` at random
// offsets until `budget` bytes have come; the bytes received.
qint64 readRanges(int port, const std::string &target, qint64 fileLength, qint64 budget, qint64 rangeBytes,
                  unsigned seed) {
    // One connection carries every request. The requests carry no Connection: close, so the server
    // must keep the connection open between answers.
    const int fd = connectTo(port);
    // Seeded per reader, so each reader's offsets repeat from run to run but differ from the other
    // readers'.
    std::mt19937_64 random(seed);
    std::vector<char> buffer(256 * 1024);
    std::string pending;
    qint64 total = 0;
    while (total < budget) {
        // Starts fall in [0, fileLength - rangeBytes), so first + rangeBytes - 1 stays inside the
        // file. For a 256 MiB file and 1 MiB ranges, the highest start is 255 MiB - 1.
        const qint64 first = qint64(random() % quint64(fileLength - rangeBytes));
        const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                    "\r\nRange: bytes=" + std::to_string(first) + "-" +
                                    std::to_string(first + rangeBytes - 1) + "\r\n\r\n";
        sendAll(fd, request.data(), request.size());
        size_t end;
        while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t got = ::read(fd, buffer.data(), buffer.size());
            if (got <= 0) throw std::runtime_error("the connection closed before an answer");
            pending.append(buffer.data(), size_t(got));
        }
        // Matching "ength: " finds both "Content-Length" and "content-length". The match must lie
        // before the blank line, so it belongs to this answer's headers.
        const size_t lengthAt = pending.find("ength: ");
        if (lengthAt == std::string::npos || lengthAt > end) throw std::runtime_error("an answer without a length");
        qint64 left = std::atoll(pending.c_str() + lengthAt + 7);
        // Every answer must carry exactly the asked range; any other length throws.
        if (left != rangeBytes) throw std::runtime_error("an answer of another length");
        pending.erase(0, end + 4);
        // Body bytes that came with the headers are counted and dropped first. The rest is read
        // and discarded, never more than `left`, so no byte of a later answer is taken.
        const qint64 already = std::min<qint64>(left, qint64(pending.size()));
        pending.erase(0, size_t(already));
        left -= already;
        while (left > 0) {
            const ssize_t got = ::read(fd, buffer.data(), size_t(std::min<qint64>(left, qint64(buffer.size()))));
            if (got <= 0) throw std::runtime_error("the connection closed mid-answer");
            left -= got;
        }
        // Counts whole ranges, so a budget that is a multiple of the range is met exactly. For
        // example, 64 MiB with 1 MiB ranges takes 64 requests.
        total += rangeBytes;
    }
    ::close(fd);
    return total;
}

// MiB/s of `readers` parallel readers of `budget` bytes in all.
double parallelRate(int port, const std::string &target, qint64 fileLength, int readers, qint64 budget) {
    // The latch counts readers + 1. Every reader waits until the main thread has taken the start
    // time and arrived, so thread creation is not timed.
    std::latch start(readers + 1);
    std::vector<std::thread> threads;
    std::mutex failureMutex;
    std::string failure;
    std::atomic<qint64> received{0};
    for (int i = 0; i < readers; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            try {
                // Each reader gets budget / readers bytes, for example 512 MiB over 8 readers is
                // 64 MiB each. Seeds run from 1 to readers.
                received += readRanges(port, target, fileLength, budget / readers, 1024 * 1024, unsigned(i + 1));
            } catch (const std::exception &error) {
                // Only the last failure message is kept. Any failure makes the whole measurement
                // throw, but only after every thread has been joined.
                std::lock_guard lock(failureMutex);
                failure = error.what();
            }
        });
    }
    const auto began = Clock::now();
    start.arrive_and_wait();
    for (std::thread &thread : threads)
        thread.join();
    const auto elapsed = Clock::now() - began;
    if (!failure.empty()) throw std::runtime_error(failure);
    // The rate uses the bytes actually counted, over the time from the latch's release to the end
    // of the last reader.
    return mibPerSecond(received, elapsed);
}

// A downloads folder with one large stored file and a started server.
struct StreamSetup {
    // QTemporaryDir removes itself and the files in it when the setup is destroyed at exit.
    QTemporaryDir dir;
    // Members are initialised in declaration order, so dir comes before the paths built from it,
    // and the paths come before the container that uses downloads.
    QString downloads = dir.path() + QStringLiteral("/downloads");
    QString file = downloads + QStringLiteral("/course/big");
    QString plainFile = dir.path() + QStringLiteral("/plain");
    qint64 length = qint64(envInt("STREAM_BENCH_MB", 256)) * 1024 * 1024;
    // The container overrides the secure store with one kept in memory and the downloads folder
    // with one inside the temporary directory.
    state::Container container{{
        secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
        downloadsFolderProvider.overrideWithValue(downloads),
    }};
    std::shared_ptr<LocalStreamServer> server = container.read(localStreamServerProvider);
    std::unique_ptr<FileKey> key;
    int port = 0;
    std::string target;

    // The encryption service is initialised before its file key is taken, and the key exists
    // before writeStoredFile uses it. A port of 0, when the server reports none, is how each bench
    // detects a failed start.
    StreamSetup() {
        finish(container.read(encryptionServiceProvider)->initialize());
        key = std::make_unique<FileKey>(container.read(encryptionServiceProvider)->fileKey());
        writeStoredFile();
        finish(server->start());
        port = server->port().value_or(0);
        target = QUrl(server->streamUrl(file)).toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority).toStdString();
    }

    // The secure store here answers at once; the loop turns for anything else.
    static void finish(QCoro::Task<void> task) {
        // Turns the Qt event loop, up to 10 ms a turn, until the coroutine task is ready. There is
        // no time limit.
        while (!task.isReady())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // Writes the same random bytes twice: plain to plainFile for PlainFileServer, and encrypted
    // after a header for the stream server, so both servers send the same content.
    void writeStoredFile() {
        QDir().mkpath(downloads + QStringLiteral("/course"));
        QFile out(file);
        QFile plainOut(plainFile);
        if (!out.open(QIODevice::WriteOnly) || !plainOut.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the stored file");
        const QByteArray header = key->newFileHeader();
        out.write(header);
        KeystreamCipher cipher = key->cipherAt(header, 0);
        // A fixed seed makes the file content the same on every run.
        std::mt19937 random(11);
        QByteArray block(kBlock, Qt::Uninitialized);
        // Whole blocks are written, so the files hold length rounded up to a multiple of kBlock.
        // The default 256 MiB is exactly 2048 blocks.
        for (qint64 written = 0; written < length; written += kBlock) {
            for (char &c : block)
                c = char(random());
            plainOut.write(block);
            // Encrypts in place, block after block from body offset 0, in the same order
            // PlainSender decrypts.
            cipher.process(block.constData(), block.size(), block.data());
            out.write(block);
        }
    }
};

// Built on the first call and shared by the three benches, so the file is written and the server
// started once per process.
StreamSetup &setup() {
    static StreamSetup instance;
    return instance;
}


void BM_StreamServerThroughput(benchmark::State &state) {
    StreamSetup &s = setup();
    if (s.port == 0) {
        state.SkipWithError("the stream server did not start");
        return;
    }
    // The comparison server lives only for this bench and is joined when it returns.
    PlainSender plain(s.file, *s.key);
    const int runs = envInt("STREAM_BENCH_RUNS", 5);
    const std::string served = requestFor(s.target, s.port);
    // PlainSender ignores the target, so "/" is enough.
    const std::string floor = requestFor("/", plain.port());
    for (auto _ : state) {
        std::vector<double> servedRates, floorRates;
        try {
            // One unmeasured fetch from each server first, so both start from the same warmed
            // state.
            fetchAll(s.port, served);
            fetchAll(plain.port(), floor);
            for (int i = 0; i < runs; ++i) {
                // Served and plain fetches alternate within each run, so a change in machine load
                // affects both series alike.
                auto start = Clock::now();
                const qint64 a = fetchAll(s.port, served);
                servedRates.push_back(mibPerSecond(a, Clock::now() - start));
                start = Clock::now();
                const qint64 b = fetchAll(plain.port(), floor);
                floorRates.push_back(mibPerSecond(b, Clock::now() - start));
                // A total below the file length means an answer was cut short, which skips the
                // bench rather than reporting its rate.
                if (a < s.length || b < s.length) throw std::runtime_error("an answer was cut short");
            }
        } catch (const std::exception &error) {
            state.SkipWithError(error.what());
            break;
        }
        const double server = median(servedRates);
        const double bare = median(floorRates);
        // The manual time is one whole file at the median served rate. For example, 256 MiB at 512
        // MiB/s is 0.5 s.
        state.SetIterationTime(double(s.length) / (1024.0 * 1024.0) / server);
        state.counters["served_MiB_per_s"] = server;
        state.counters["plain_socket_MiB_per_s"] = bare;
        state.counters["ratio"] = server / bare;
        std::printf("stream throughput, median of %d over %lld MiB: served %.0f MiB/s, plain socket %.0f MiB/s, "
                    "ratio %.2f (goal 0.9 or more)\n",
                    runs, static_cast<long long>(s.length >> 20), server, bare, server / bare);
    }
}

void BM_StreamServerParallelReaders(benchmark::State &state) {
    StreamSetup &s = setup();
    if (s.port == 0) {
        state.SkipWithError("the stream server did not start");
        return;
    }
    // The reader count comes from the Arg values 1, 8 or 32.
    const int readers = int(state.range(0));
    const int runs = envInt("STREAM_BENCH_RUNS", 5);
    const qint64 budget = qint64(envInt("STREAM_BENCH_PARALLEL_MB", 512)) * 1024 * 1024;
    PlainFileServer plain(s.plainFile);
    for (auto _ : state) {
        std::vector<double> servedRates, plainRates;
        try {
            // Warm-up for each server with a quarter of the budget, not measured.
            parallelRate(s.port, s.target, s.length, readers, budget / 4);
            parallelRate(plain.port(), "/", s.length, readers, budget / 4);
            for (int i = 0; i < runs; ++i) {
                servedRates.push_back(parallelRate(s.port, s.target, s.length, readers, budget));
                plainRates.push_back(parallelRate(plain.port(), "/", s.length, readers, budget));
            }
        } catch (const std::exception &error) {
            state.SkipWithError(error.what());
            break;
        }
        const double server = median(servedRates);
        const double bare = median(plainRates);
        // The manual time is the whole budget at the median served rate.
        state.SetIterationTime(double(budget) / (1024.0 * 1024.0) / server);
        state.counters["served_MiB_per_s"] = server;
        state.counters["plain_socket_MiB_per_s"] = bare;
        state.counters["ratio"] = server / bare;
        std::printf("stream %d parallel readers, 1 MiB ranges, median of %d over %lld MiB: served %.0f MiB/s, "
                    "plain socket %.0f MiB/s, ratio %.2f%s\n",
                    readers, runs, static_cast<long long>(budget >> 20), server, bare, server / bare,
                    readers == 8 ? " (goal 0.8 or more)" : "");
    }
}

// Each seek opens its own connection, as a player's seek does.
void BM_StreamServerTimeToFirstByte(benchmark::State &state) {
    StreamSetup &s = setup();
    if (s.port == 0) {
        state.SkipWithError("the stream server did not start");
        return;
    }
    const int seeks = envInt("STREAM_BENCH_SEEKS", 200);
    std::mt19937_64 random(5);
    for (auto _ : state) {
        std::vector<double> times;
        try {
            for (int i = 0; i < seeks; ++i) {
                // Offsets are drawn from [0, length), so every open-ended range has at least one
                // byte to send.
                const qint64 offset = qint64(random() % quint64(s.length));
                const std::string range = "Range: bytes=" + std::to_string(offset) + "-\r\n";
                times.push_back(firstBodyByteMs(s.port, requestFor(s.target, s.port, range)));
            }
        } catch (const std::exception &error) {
            state.SkipWithError(error.what());
            break;
        }
        const double ms = median(times);
        // Sorting comes after median, which sorted its own copy, so the percentile can be read by
        // index.
        std::sort(times.begin(), times.end());
        state.SetIterationTime(ms / 1000.0);
        state.counters["median_ms"] = ms;
        // The 95th percentile is the element at index size * 95 / 100. With 200 seeks that is
        // index 190, the 191st smallest.
        state.counters["p95_ms"] = times[times.size() * 95 / 100];
        std::printf("stream time to first byte, %d random seeks: median %.2f ms, 95th percentile %.2f ms "
                    "(goal: median under 5 ms)\n",
                    seeks, ms, times[times.size() * 95 / 100]);
    }
}

// Iterations(1) with UseManualTime means each bench body runs once and reports the time it sets
// itself.
BENCHMARK(BM_StreamServerThroughput)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamServerParallelReaders)
    ->Arg(1)
    ->Arg(8)
    ->Arg(32)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamServerTimeToFirstByte)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

// The QCoreApplication must exist before setup() builds the container and turns the event loop.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // Test mode points QStandardPaths at test locations, so the bench does not use the user's own
    // standard paths.
    QStandardPaths::setTestModeEnabled(true);
    benchmark::Initialize(&argc, argv);
    // Any argument left after the benchmark library takes its own flags ends the program with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
