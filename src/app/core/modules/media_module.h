#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QSize>
#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

// Set (true) on a widget over a video that paints nothing of its own, only
// its children: the video shows through it wherever they are not, so the
// video's widget does not count it as covering the video (the player's
// controls, say, whose layer fades out and leaves the video bare).
inline constexpr char kSeeThroughOverVideo[] = "seeThroughOverVideo";

// Set (true) on a widget over a video whose picture the frames may carry
// themselves, drawn once and again only when it changes, instead of it being
// painted over every frame (the controls' layer while it stands shown, the
// watermark). With kComposedFillOverVideo (a QColor) it paints nothing of its
// own but that colour over itself, under its children.
inline constexpr char kComposedOverVideo[] = "composedOverVideo";
inline constexpr char kComposedFillOverVideo[] = "composedFillOverVideo";

struct VideoEngineSettings {
    // Frames go to a surface (opens wait until one is attached), or are
    // decoded and dropped.
    bool surface = true;
    bool audio = true;
};

// What the engine reports, on the UI thread, as its state changes.
class VideoEngineEvents {
public:
    virtual void positionChanged(std::chrono::milliseconds position) = 0;
    virtual void lengthChanged(std::chrono::milliseconds length) = 0;
    virtual void playingChanged(bool playing) = 0;
    virtual void bufferingChanged(bool buffering) = 0;
    virtual void completedChanged(bool completed) = 0;
    virtual void videoSizeChanged(QSize size) = 0;
    virtual void rateChanged(double rate) = 0;

protected:
    ~VideoEngineEvents() = default;
};

// The media module's player (libmpv). VideoPlayer is its face in the app;
// the source it is given has already passed the app's source rule.
class VideoEngine {
public:
    virtual ~VideoEngine() = default;

    virtual bool isValid() const = 0;
    virtual QCoro::Task<bool> open(QString playable, std::optional<std::chrono::milliseconds> start) = 0;
    // Stops what plays and fails a pending open.
    virtual void stop() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual QCoro::Task<bool> seek(std::chrono::milliseconds position) = 0;
    virtual QCoro::Task<bool> setRate(double rate) = 0;
    // 0 to 100; kept across files.
    virtual void setVolume(int level) = 0;
    virtual void setMuted(bool muted) = 0;

    virtual std::chrono::milliseconds position() const = 0;
    virtual std::chrono::milliseconds length() const = 0;
    virtual bool playing() const = 0;
    virtual bool buffering() const = 0;
    virtual bool completed() const = 0;
    virtual QSize videoSize() const = 0;
    virtual double rate() const = 0;
    // Whether a surface draws this engine's frames.
    virtual bool surfaceAttached() const = 0;
};

struct StreamServerSettings {
    QString downloadsFolder;
    // Beyond it, each new connection closes the one idle the longest.
    unsigned maxConnections = 128;
    // A connection without a request in progress is closed after it.
    std::chrono::seconds idleTimeout{5};
};

// The media module's loopback server of stored lessons (libmicrohttpd), bound
// to 127.0.0.1 from its making to its end. LocalStreamServer is its face in
// the app. Any thread may call it.
class StreamServer {
public:
    virtual ~StreamServer() = default;

    virtual int port() const = 0;
    // The installation's file key (32 bytes); until it is given, requests
    // with the token get 500. Throws std::invalid_argument for another size.
    virtual void setKey(const QByteArray &key) = 0;
    virtual bool hasKey() const = 0;
    // The one way to name a stored file to the server (see LocalStreamServer).
    virtual QString streamUrl(const QString &path) const = 0;

    // The connections open and, of them, those answering a request.
    struct Connections {
        int open = 0;
        int busy = 0;
    };
    virtual Connections connections() const = 0;
};

class MediaModule {
public:
    // Binds a new server; throws std::runtime_error when it cannot.
    virtual std::unique_ptr<StreamServer> createStreamServer(const StreamServerSettings &settings) = 0;
    // `events` must outlive the engine.
    virtual std::unique_ptr<VideoEngine> createEngine(const VideoEngineSettings &settings,
                                                      VideoEngineEvents &events) = 0;
    // A widget that draws `engine`'s frames, contained on black, and calls
    // `frameDrawn` after each new one. It lets go of the engine when either
    // goes first.
    virtual QWidget *createSurface(VideoEngine &engine, std::function<void()> frameDrawn, QWidget *parent) = 0;
    // Whether `surface` (made above) draws its engine's frames.
    virtual bool surfaceAttached(const QWidget *surface) const = 0;

    // Whether nothing made above is alive any more and no thread of the
    // module's runs: then the module may be unloaded. Everything it made
    // goes on the thread that loaded it.
    virtual bool quiet() = 0;
    // Called, on any thread, each time the last of those goes; it must only
    // hand the news on.
    virtual void setQuietHandler(std::function<void()> handler) = 0;

protected:
    ~MediaModule() = default;
};
