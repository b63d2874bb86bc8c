/*
 * Drives one libmpv player from the UI thread. The constructor configures and starts the core;
 * requests then go out as asynchronous commands or property sets tagged with tokens. After each
 * UiRelay wake-up, drainEvents hands every queued event to handleEvent, which matches replies to
 * the pending open, seeks and rate changes and settles their PlayerRequests. Observed properties
 * fill raw fields, from which updateDerived computes playing, buffering and completed, reporting
 * only changes. With a surface, an open stays unsent until the render thread reports a made
 * renderer for the current attachment. The destructor fails what is pending and hands the core to
 * the render thread to destroy.
 */
#include "modules/media/mpv_video_engine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <mpv/client.h>

#include "core/utils/logger.h"
#include "modules/media/hardware_decoding.h"
#include "modules/media/ui_relay.h"
#include "modules/media/video_frames.h"

namespace {

using std::chrono::milliseconds;

// Passed to mpv_observe_property as its reply id and matched in handleProperty. These ids are only
// compared against property-change events, never against command tokens.
enum PropertyId : std::uint64_t {
    kTimePos = 1,
    kDuration,
    kPause,
    kEofReached,
    kPausedForCache,
    kSeeking,
    kDisplayWidth,
    kDisplayHeight,
    kSpeed,
};

// The format decides how handleProperty reads the value: DOUBLE as double, FLAG as int, INT64 as
// int64_t. An entry and the lambda its case uses must agree.
struct ObservedProperty {
    PropertyId id;
    const char *name;
    mpv_format format;
};

constexpr ObservedProperty kObserved[] = {
    {kTimePos, "time-pos", MPV_FORMAT_DOUBLE},
    {kDuration, "duration", MPV_FORMAT_DOUBLE},
    {kPause, "pause", MPV_FORMAT_FLAG},
    {kEofReached, "eof-reached", MPV_FORMAT_FLAG},
    {kPausedForCache, "paused-for-cache", MPV_FORMAT_FLAG},
    {kSeeking, "seeking", MPV_FORMAT_FLAG},
    {kDisplayWidth, "dwidth", MPV_FORMAT_INT64},
    {kDisplayHeight, "dheight", MPV_FORMAT_INT64},
    {kSpeed, "speed", MPV_FORMAT_DOUBLE},
};

// How many settled playlist entries are kept for replies that come late.
constexpr std::size_t kRememberedEntries = 8;

// Negative seconds count as 0, and the result is rounded to the nearest millisecond: 1.2345 s
// gives llround(1234.5) = 1235 ms.
milliseconds fromSeconds(double seconds) {
    return milliseconds(std::llround(std::max(0.0, seconds) * 1000.0));
}

// Three decimals in seconds, with negatives clamped to 0: 90000 ms gives "90.000", and -5 ms gives
// "0.000".
QByteArray secondsText(milliseconds time) {
    return QByteArray::number(double(std::max<milliseconds::rep>(0, time.count())) / 1000.0, 'f', 3);
}

// Reads the entry id out of loadfile's reply map. A reply without an int64 "playlist_entry_id"
// yields nullopt, which handleEvent treats as a failed open.
std::optional<std::int64_t> playlistEntry(const mpv_node &result) {
    if (result.format != MPV_FORMAT_NODE_MAP || result.u.list == nullptr) return std::nullopt;
    for (int i = 0; i < result.u.list->num; ++i)
        if (qstrcmp(result.u.list->keys[i], "playlist_entry_id") == 0 &&
            result.u.list->values[i].format == MPV_FORMAT_INT64)
            return result.u.list->values[i].u.int64;
    return std::nullopt;
}

} // namespace

MpvVideoEngine::MpvVideoEngine(const VideoEngineSettings &settings, VideoEngineEvents &events,
                               ModuleActivity *activity)
    : m_activity(activity), m_hold(activity), m_settings(settings), m_listener(events) {
    // A null handle leaves isValid() false, so every later request settles false at once.
    m_handle = mpv_create();
    if (m_handle == nullptr) {
        // Also when LC_NUMERIC is not "C".
        Logger::e(QStringLiteral("video engine: libmpv could not be created"));
        return;
    }
    const bool toSurface = m_settings.surface;
    // A null value is skipped, so with audio on libmpv keeps its own audio output.
    const std::pair<const char *, const char *> options[] = {
        // Nothing from the user's mpv set-up, no scripts, no extractors.
        {"config", "no"},
        {"load-scripts", "no"},
        {"ytdl", "no"},
        {"load-stats-overlay", "no"},
        {"load-osd-console", "no"},
        {"load-auto-profiles", "no"},
        // Our own controls draw over the video: none of libmpv's.
        {"osc", "no"},
        {"osd-level", "0"},
        {"input-default-bindings", "no"},
        {"input-builtin-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"terminal", "no"},
        {"idle", "yes"},
        // The last frame stays at the end; completion is reported, not unloaded.
        {"keep-open", "yes"},
        {"pause", "yes"},
        {"vo", toSurface ? "libmpv" : "null"},
        // Decoded by the machine's hardware where it has some, copied back
        // for the software renderer; libmpv falls back to software by itself.
        {"hwdec", hardwareDecodingOption()},
        {"gpu-hwdec-interop", "no"},
        {"ao", m_settings.audio ? nullptr : "null"},
    };
    // Every option is tried even after one is refused, so that each refusal is logged; any refusal
    // still stops the start.
    bool configured = true;
    for (const auto &[name, value] : options) {
        if (value == nullptr) continue;
        if (mpv_set_option_string(m_handle, name, value) < 0) {
            Logger::e(QStringLiteral("video engine: libmpv refused the option %1").arg(QLatin1String(name)));
            configured = false;
        }
    }
    // mpv_initialize runs only when all options were taken. On failure the handle is destroyed and
    // nulled, which makes the engine invalid.
    if (!configured || mpv_initialize(m_handle) < 0) {
        Logger::e(QStringLiteral("video engine: libmpv did not start"));
        mpv_destroy(std::exchange(m_handle, nullptr));
        return;
    }
    // Observed before the wake-up callback is set, so the first drain already sees the initial
    // property values.
    for (const ObservedProperty &property : kObserved)
        mpv_observe_property(m_handle, property.id, property.name, property.format);
    // The wake callback can come from libmpv's own threads; the relay turns it into a drainEvents
    // call on the UI thread.
    m_events = std::make_shared<UiRelay>(this, [this] { drainEvents(); });
    mpv_set_wakeup_callback(m_handle, &UiRelay::wake, m_events.get());
    // Events may already wait.
    m_events->wake();
}

MpvVideoEngine::~MpvVideoEngine() {
    // Emitted first so the surface can detach before anything is torn down; detaching here is only
    // a fallback.
    emit closing();
    if (m_attached) {
        Logger::e(QStringLiteral("video engine: the renderer was still attached when the player closed"));
        detachRenderer();
    }
    // Pending open, seeks and rate changes fail before the core goes, so nothing awaiting them is
    // left hanging.
    failEverything();
    if (m_handle == nullptr) return;
    // Releasing both relays and clearing the callback stops any further wake-up from reaching this
    // object.
    m_events->release();
    if (m_rendererEvents) m_rendererEvents->release();
    mpv_set_wakeup_callback(m_handle, nullptr, nullptr);
    // The core may take a while to stop (a stalled network read): on the
    // render thread, after the renderer, which the process's exit does not
    // wait for. The relays go last, once nothing can call them.
    mpv_handle *handle = std::exchange(m_handle, nullptr);
    // If no surface was ever attached, a thread is made only to destroy the core.
    if (!m_renderer) m_renderer = std::make_unique<MpvRenderThread>(handle, nullptr, m_activity);
    // The lambda holds copies of both relays, so they outlive any callback libmpv might still
    // make; they are dropped on the render thread after the core is destroyed.
    m_renderer->finish(handle, [events = m_events, rendererEvents = m_rendererEvents]() mutable {
        events.reset();
        rendererEvents.reset();
    });
}

QCoro::Task<bool> MpvVideoEngine::open(QString playable, std::optional<milliseconds> start) {
    return awaitRequest(beginOpen(playable, start));
}

// The pending open and all seeks fail first. The stop command's own reply matches no pending token
// and is ignored.
void MpvVideoEngine::stop() {
    settleOpen(false);
    settleSeeks(false, false);
    if (isValid()) sendCommand(nextToken(), {{"name", "stop"}});
}

// A new open replaces the pending one, which settles false, along with every seek.
std::shared_ptr<PlayerRequest> MpvVideoEngine::beginOpen(const QString &playable, std::optional<milliseconds> start) {
    auto request = std::make_shared<PlayerRequest>();
    settleOpen(false);
    settleSeeks(false, false);
    if (!isValid()) {
        request->settle(false);
        return request;
    }
    // libmpv keeps the rate and the pause across files: every file starts
    // paused at rate 1.0. The reset is taken from its reply, like any rate:
    // libmpv reports a change only against the value it last reported, so a
    // rate set just before may never be reported, and then neither is this.
    const std::uint64_t rateToken = nextToken();
    // This rate reset is queued with a request nobody awaits, so its reply updates the rate
    // through the same setRateValue path as setRate.
    double one = 1.0;
    if (mpv_set_property_async(m_handle, rateToken, "speed", MPV_FORMAT_DOUBLE, &one) >= 0)
        m_rates.push_back(RateChange{rateToken, 1.0, std::make_shared<PlayerRequest>()});
    setFlag("pause", true);
    // Raw state from the previous file is cleared so that updateDerived reports not playing, not
    // buffering and not completed until the new file's events arrive.
    m_loaded = false;
    m_eof = false;
    m_pausedForCache = false;
    m_seeking = false;
    m_displayWidth = 0;
    m_displayHeight = 0;
    // Reported by libmpv once it is there, also for an open at `start`.
    setPosition(milliseconds(0));
    setLength(milliseconds(0));
    setVideoSize(QSize());
    updateDerived();
    // The entry id stays unknown until loadfile's reply brings it.
    m_open = Open{nextToken(), std::nullopt, playable, start, false, request};
    // With a surface but no made renderer yet, the open waits; rendererChanged sends it later.
    if (!m_settings.surface || m_rendererMade) sendOpen();
    return request;
}

void MpvVideoEngine::sendOpen() {
    // The sent flag keeps a second call, from rendererChanged or beginOpen, from loading the file
    // twice.
    if (!m_open || m_open->sent) return;
    m_open->sent = true;
    std::vector<std::pair<const char *, QByteArray>> arguments{
        {"name", "loadfile"}, {"url", m_open->source.toUtf8()}, {"flags", "replace"}};
    // A start of zero or less is left out; a start of 90000 ms gives "start=90.000".
    if (m_open->start && m_open->start->count() > 0)
        arguments.emplace_back("options", "start=" + secondsText(*m_open->start));
    if (!sendCommand(m_open->token, arguments)) settleOpen(false);
}

void MpvVideoEngine::play() {
    if (!isValid() || !m_loaded) return;
    // After completion the seek to 0 is sent before unpausing, so playback restarts from the
    // beginning.
    if (m_completed) sendCommand(nextToken(), {{"name", "seek"}, {"target", "0"}, {"flags", "absolute"}});
    setFlag("pause", false);
}

void MpvVideoEngine::pause() {
    if (!isValid()) return;
    setFlag("pause", true);
}

void MpvVideoEngine::setVolume(int level) {
    if (!isValid()) return;
    double value = level;
    // Token 0 never matches a pending rate (tokens start at 1001), so the reply is ignored.
    mpv_set_property_async(m_handle, 0, "volume", MPV_FORMAT_DOUBLE, &value);
}

void MpvVideoEngine::setMuted(bool muted) {
    if (isValid()) setFlag("mute", muted);
}

QCoro::Task<bool> MpvVideoEngine::seek(milliseconds position) {
    auto request = std::make_shared<PlayerRequest>();
    const std::uint64_t token = nextToken();
    // A seek is queued only if libmpv took the command; it is settled later by its reply, by
    // PLAYBACK_RESTART, by END_FILE, or by stop or open.
    if (isValid() && m_loaded &&
        sendCommand(token, {{"name", "seek"}, {"target", secondsText(position)}, {"flags", "absolute"}}))
        m_seeks.push_back(Seek{token, false, false, request});
    else
        request->settle(false);
    return awaitRequest(std::move(request));
}

QCoro::Task<bool> MpvVideoEngine::setRate(double rate) {
    auto request = std::make_shared<PlayerRequest>();
    const std::uint64_t token = nextToken();
    double value = rate;
    // Rates of zero or less fail at once; an accepted one settles on its SET_PROPERTY_REPLY.
    if (isValid() && rate > 0 && mpv_set_property_async(m_handle, token, "speed", MPV_FORMAT_DOUBLE, &value) >= 0)
        m_rates.push_back(RateChange{token, rate, request});
    else
        request->settle(false);
    return awaitRequest(std::move(request));
}

bool MpvVideoEngine::sendCommand(std::uint64_t token, const std::vector<std::pair<const char *, QByteArray>> &arguments) {
    // Named arguments in a node map: each value reaches the command as it
    // stands, whatever ";", line breaks, quotes or "${...}" it holds.
    std::vector<mpv_node> values(arguments.size());
    std::vector<char *> keys(arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        keys[i] = const_cast<char *>(arguments[i].first);
        values[i].format = MPV_FORMAT_STRING;
        values[i].u.string = const_cast<char *>(arguments[i].second.constData());
    }
    mpv_node_list list{int(arguments.size()), values.data(), keys.data()};
    mpv_node command;
    command.format = MPV_FORMAT_NODE_MAP;
    command.u.list = &list;
    return mpv_command_node_async(m_handle, token, &command) >= 0;
}

void MpvVideoEngine::setFlag(const char *name, bool value) {
    int flag = value ? 1 : 0;
    // Sent with token 0, so its reply matches nothing pending.
    mpv_set_property_async(m_handle, 0, name, MPV_FORMAT_FLAG, &flag);
}

void MpvVideoEngine::drainEvents() {
    // Cleared first: a wake-up from here on posts another drain.
    if (m_events) m_events->rearm();
    while (m_handle != nullptr) {
        // A timeout of 0 returns at once; MPV_EVENT_NONE means the queue is empty. m_handle is
        // checked again on each pass.
        mpv_event *event = mpv_wait_event(m_handle, 0);
        if (event == nullptr || event->event_id == MPV_EVENT_NONE) break;
        handleEvent(*event);
    }
}

void MpvVideoEngine::handleEvent(const mpv_event &event) {
    switch (event.event_id) {
    case MPV_EVENT_SHUTDOWN:
        // From here on isValid() is false and all pending requests fail.
        m_shutDown = true;
        m_loaded = false;
        failEverything();
        updateDerived();
        break;
    case MPV_EVENT_COMMAND_REPLY: {
        // Replies are checked against the pending open first, then against the queued seeks.
        if (m_open && event.reply_userdata == m_open->token) {
            const auto entry =
                event.error >= 0 ? playlistEntry(static_cast<mpv_event_command *>(event.data)->result) : std::nullopt;
            if (!entry) {
                settleOpen(false);
                break;
            }
            m_open->entry = entry;
            // The entry may have loaded or failed before this reply came.
            for (const auto &[settled, loaded] : m_settledEntries)
                if (settled == *entry) settleOpen(loaded);
            break;
        }
        for (auto it = m_seeks.begin(); it != m_seeks.end(); ++it) {
            if (it->token != event.reply_userdata) continue;
            // A refused seek fails now; an accepted one waits to start and for playback to
            // restart.
            if (event.error < 0) {
                it->request->settle(false);
                m_seeks.erase(it);
            } else {
                it->accepted = true;
            }
            break;
        }
        break;
    }
    case MPV_EVENT_SET_PROPERTY_REPLY:
        for (auto it = m_rates.begin(); it != m_rates.end(); ++it) {
            if (it->token != event.reply_userdata) continue;
            // Only tokens queued in m_rates match; token-0 property sets fall through.
            if (event.error >= 0) setRateValue(it->rate);
            it->request->settle(event.error >= 0);
            m_rates.erase(it);
            break;
        }
        break;
    case MPV_EVENT_START_FILE:
        // FILE_LOADED has no entry id of its own, so the id recorded here identifies it.
        m_startedEntry = static_cast<mpv_event_start_file *>(event.data)->playlist_entry_id;
        break;
    case MPV_EVENT_FILE_LOADED:
        m_loaded = true;
        rememberEntry(m_startedEntry, true);
        // If the open's reply has not arrived yet, the remembered outcome settles it when it does.
        if (m_open && m_open->entry == m_startedEntry) settleOpen(true);
        updateDerived();
        break;
    case MPV_EVENT_END_FILE: {
        const auto *end = static_cast<mpv_event_end_file *>(event.data);
        // Only the end of the current entry unloads and fails the seeks; the end of a replaced
        // entry does not.
        if (end->playlist_entry_id == m_startedEntry) {
            m_loaded = false;
            settleSeeks(false, false);
        }
        // An entry that loaded and then ended stays remembered as loaded. Otherwise it is recorded
        // as failed: entry 4 ending before its reply makes that late reply settle the open false.
        const bool wasLoaded = std::any_of(m_settledEntries.begin(), m_settledEntries.end(), [&](const auto &e) {
            return e.first == end->playlist_entry_id && e.second;
        });
        if (!wasLoaded) rememberEntry(end->playlist_entry_id, false);
        if (m_open && m_open->entry == end->playlist_entry_id) settleOpen(false);
        updateDerived();
        break;
    }
    case MPV_EVENT_SEEK:
        // Only seeks libmpv has accepted count as started; the others wait for a later restart.
        for (Seek &seek : m_seeks)
            if (seek.accepted) seek.started = true;
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        // Settles only started seeks, as succeeded.
        settleSeeks(true, true);
        break;
    case MPV_EVENT_PROPERTY_CHANGE:
        handleProperty(event.reply_userdata, event.data);
        break;
    default:
        break;
    }
}

void MpvVideoEngine::handleProperty(std::uint64_t id, const void *data) {
    const auto *property = static_cast<const mpv_event_property *>(data);
    // An unavailable property (format NONE) reads as 0 or false.
    const bool known = property->format != MPV_FORMAT_NONE && property->data != nullptr;
    auto number = [&] { return known ? *static_cast<const double *>(property->data) : 0.0; };
    auto flag = [&] { return known && *static_cast<const int *>(property->data) != 0; };
    auto integer = [&] { return known ? *static_cast<const std::int64_t *>(property->data) : std::int64_t(0); };
    switch (id) {
    case kTimePos:
        // Unknown between files: the last position (or the open's start) stands.
        if (known) setPosition(fromSeconds(number()));
        break;
    case kDuration:
        setLength(fromSeconds(number()));
        break;
    case kPause:
        m_paused = flag();
        break;
    case kEofReached:
        m_eof = flag();
        break;
    case kPausedForCache:
        m_pausedForCache = flag();
        break;
    case kSeeking:
        m_seeking = flag();
        break;
    case kDisplayWidth:
        m_displayWidth = integer();
        break;
    case kDisplayHeight:
        m_displayHeight = integer();
        break;
    case kSpeed:
        if (known) setRateValue(number());
        break;
    default:
        // Unobserved ids return without recomputing the derived state.
        return;
    }
    // A size is reported only when both sides are positive; otherwise an empty QSize is reported.
    if (id == kDisplayWidth || id == kDisplayHeight)
        setVideoSize(m_displayWidth > 0 && m_displayHeight > 0 ? QSize(int(m_displayWidth), int(m_displayHeight))
                                                               : QSize());
    updateDerived();
}

void MpvVideoEngine::settleOpen(bool succeeded) {
    if (!m_open) return;
    // Cleared before settling, so whatever settle() runs finds no pending open.
    auto request = m_open->request;
    m_open.reset();
    request->settle(succeeded);
}

void MpvVideoEngine::settleSeeks(bool succeeded, bool onlyStarted) {
    std::vector<Seek> remaining;
    for (Seek &seek : m_seeks) {
        // With onlyStarted, seeks that have not yet started stay queued.
        if (onlyStarted && !seek.started)
            remaining.push_back(std::move(seek));
        else
            seek.request->settle(succeeded);
    }
    m_seeks = std::move(remaining);
}

void MpvVideoEngine::failEverything() {
    settleOpen(false);
    settleSeeks(false, false);
    // The list is taken out before settling, leaving m_rates empty.
    for (RateChange &change : std::exchange(m_rates, {}))
        change.request->settle(false);
}

// Keeps the last kRememberedEntries outcomes: the ninth push drops the oldest.
void MpvVideoEngine::rememberEntry(std::int64_t entry, bool loaded) {
    m_settledEntries.emplace_back(entry, loaded);
    if (m_settledEntries.size() > kRememberedEntries) m_settledEntries.erase(m_settledEntries.begin());
}

void MpvVideoEngine::updateDerived() {
    // Playing needs a loaded file that is neither paused nor at its end; buffering is a cache
    // pause or a seek.
    const bool playing = m_loaded && !m_paused && !m_eof;
    const bool buffering = m_loaded && (m_pausedForCache || m_seeking);
    const bool completed = m_loaded && m_eof;
    if (playing != m_playing) {
        m_playing = playing;
        m_listener.playingChanged(playing);
    }
    if (buffering != m_buffering) {
        m_buffering = buffering;
        m_listener.bufferingChanged(buffering);
    }
    if (completed != m_completed) {
        m_completed = completed;
        m_listener.completedChanged(completed);
    }
}

// These setters report only actual changes; rates count as equal within 1e-9.
void MpvVideoEngine::setPosition(milliseconds position) {
    if (position == m_position) return;
    m_position = position;
    m_listener.positionChanged(position);
}

void MpvVideoEngine::setLength(milliseconds length) {
    if (length == m_length) return;
    m_length = length;
    m_listener.lengthChanged(length);
}

void MpvVideoEngine::setVideoSize(QSize size) {
    if (size == m_videoSize) return;
    m_videoSize = size;
    m_listener.videoSizeChanged(size);
}

void MpvVideoEngine::setRateValue(double rate) {
    if (std::abs(rate - m_rate) < 1e-9) return;
    m_rate = rate;
    m_listener.rateChanged(rate);
}

bool MpvVideoEngine::attachRenderer(std::shared_ptr<VideoFrames> frames) {
    if (!isValid() || m_attached || !m_settings.surface) return false;
    // The first attach creates the relay and the thread; later attaches reuse them. The thread's
    // callback only wakes the relay, and rendererChanged then runs on the UI thread.
    if (!m_renderer) {
        m_rendererEvents = std::make_shared<UiRelay>(this, [this] { rendererChanged(); });
        m_renderer = std::make_unique<MpvRenderThread>(
            m_handle, [relay = m_rendererEvents] { relay->wake(); }, m_activity);
    }
    m_attached = true;
    m_rendererMade = false;
    // The number lets rendererChanged ignore reports about earlier attachments.
    m_attachment = m_renderer->attach(std::move(frames));
    return true;
}

void MpvVideoEngine::detachRenderer() {
    if (!m_attached) return;
    m_attached = false;
    // A later attach has to report a made renderer again before any open is sent.
    m_rendererMade = false;
    m_renderer->detach();
}

void MpvVideoEngine::setRenderSize(QSize pixels) {
    // Ignored before the first attach, since no thread exists yet.
    if (m_renderer) m_renderer->resize(pixels);
}

MpvRenderThread::Counts MpvVideoEngine::renderCounts() const {
    return m_renderer ? m_renderer->counts() : MpvRenderThread::Counts{};
}

void MpvVideoEngine::rendererChanged() {
    // Rearmed first so that a report arriving during this call posts another call.
    if (m_rendererEvents) m_rendererEvents->rearm();
    if (!m_attached || m_rendererMade || !m_renderer) return;
    const MpvRenderThread::RendererState state = m_renderer->rendererState();
    // A report for an earlier attachment, for example 1 while m_attachment is 2, changes nothing.
    if (state.attachment != m_attachment) return;
    if (!state.made) {
        // Nothing can show the video: an open waiting for it fails.
        m_attached = false;
        // Only an open that is still waiting fails; one already sent keeps going.
        if (m_open && !m_open->sent) settleOpen(false);
        return;
    }
    m_rendererMade = true;
    // A file loaded under an earlier renderer lost its video with it; the
    // next open shows video again.
    if (m_open && !m_open->sent) sendOpen();
}
