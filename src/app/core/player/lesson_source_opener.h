#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QString>

#include <qcoro/qcorotask.h>

namespace state {
class Container;
}

// How one request to open a lesson's source ended.
enum class LessonSourceOutcome {
    opened,
    // A newer request took over, or the opener is gone: touch nothing.
    superseded,
    // The stream server did not start, or the player could not open it.
    failed,
    // A stored file that is gone, lies outside the downloads folder, that
    // this installation's key cannot read, or that the player cannot open
    // (damaged, cut short): playing it again will not help, downloading it
    // again will.
    unreadableFile,
    // The media module is not installed: nothing plays until it is.
    moduleMissing,
};

// Turns a lesson's source into what a player opens and opens it: a web
// address as it stands, a stored file's path through the loopback stream
// server (started first).
// Only the latest request counts: an older one still being prepared ends as
// superseded after its next wait, and so does every request once the opener
// is gone. Both video screens open through one of these.
class LessonSourceOpener {
public:
    // Opens what the player plays (paused at `start`); true once loaded.
    using OpenFunction =
        std::function<QCoro::Task<bool>(QString playable, std::optional<std::chrono::milliseconds> start)>;

    // `moduleMissing`, when given, tells whether the player lacks its
    // module; every request then ends so at once.
    LessonSourceOpener(state::Container &container, OpenFunction open, std::function<bool()> moduleMissing = {});
    LessonSourceOpener(const LessonSourceOpener &) = delete;
    LessonSourceOpener &operator=(const LessonSourceOpener &) = delete;

    QCoro::Task<LessonSourceOutcome> open(QString source,
                                          std::optional<std::chrono::milliseconds> start = std::nullopt);

    // Whether the latest request is still being prepared.
    bool busy() const { return m_busy; }

private:
    state::Container &m_container;
    OpenFunction m_open;
    std::function<bool()> m_moduleMissing;
    std::uint64_t m_request = 0;
    bool m_busy = false;
    // Expires with the opener; checked after every wait.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

// Whether the stored file at `path` cannot be played whatever is tried: it
// is not a regular file inside `downloadsFolder`, is shorter than a header,
// or its header is not one of this installation's key. Reads the header
// only; a key not loaded yet tells nothing (false).
bool storedFileUnreadable(state::Container &container, const QString &path);
