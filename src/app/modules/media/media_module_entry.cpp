// The media module: libmpv's player and the widget its frames are drawn on.

#include <memory>
#include <system_error>
#include <utility>

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include "core/modules/media_module.h"
#include "core/modules/module_entry.h"
#include "core/utils/release_freed_memory.h"
#include "modules/media/microhttpd_stream_server.h"
#include "modules/media/module_activity.h"
#include "modules/media/mpv_video_engine.h"
#include "modules/media/mpv_video_view.h"

namespace {

// A server keeps the module for its life.
class HeldStreamServer final : public StreamServer {
public:
    HeldStreamServer(const StreamServerSettings &settings, ModuleActivity::Hold hold)
        : m_hold(std::move(hold)), m_server(settings) {}

    int port() const override { return m_server.port(); }
    void setKey(const QByteArray &key) override { m_server.setKey(key); }
    bool hasKey() const override { return m_server.hasKey(); }
    QString streamUrl(const QString &path) const override { return m_server.streamUrl(path); }
    Connections connections() const override { return m_server.connections(); }

private:
    // Let go after the server has stopped.
    ModuleActivity::Hold m_hold;
    MicrohttpdStreamServer m_server;
};

class AppMediaModule final : public MediaModule {
public:
    std::unique_ptr<VideoEngine> createEngine(const VideoEngineSettings &settings, VideoEngineEvents &events) override {
        return std::make_unique<MpvVideoEngine>(settings, events, &m_activity);
    }

    // Every engine the app has comes from here.
    QWidget *createSurface(VideoEngine &engine, std::function<void()> frameDrawn, QWidget *parent) override {
        auto *ours = dynamic_cast<MpvVideoEngine *>(&engine); // else not one of ours: no surface
        if (ours == nullptr) return nullptr;
        auto *view = new MpvVideoView(ours, std::move(frameDrawn), parent);
        QObject::connect(view, &QObject::destroyed, [this, hold = std::make_shared<ModuleActivity::Hold>(
                                                               m_activity.hold())] { surfaceGone(hold); });
        return view;
    }

    bool surfaceAttached(const QWidget *surface) const override {
        const auto *view = dynamic_cast<const MpvVideoView *>(surface);
        return view != nullptr && view->attached();
    }

    std::unique_ptr<StreamServer> createStreamServer(const StreamServerSettings &settings) override {
        return std::make_unique<HeldStreamServer>(settings, m_activity.hold());
    }

    bool quiet() override { return m_activity.quiet(); }
    void setQuietHandler(std::function<void()> handler) override { m_activity.setQuietHandler(std::move(handler)); }

private:
    // The page a surface is on goes as a whole, after it and after its
    // player: once it has, what it freed goes back to the system too, off
    // the UI thread (the player's core gives back its own memory as it goes,
    // on its render thread). The module stays until that is done.
    void surfaceGone(const std::shared_ptr<ModuleActivity::Hold> &hold) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, hold] {
                try {
                    m_activity.startThread(&releaseFreedMemory);
                } catch (const std::system_error &) {
                    // Kept, then: nothing is lost but the pages.
                }
            },
            Qt::QueuedConnection);
    }

    ModuleActivity m_activity;
};

} // namespace

NORVELANTA_MODULE_ENTRY ModuleOffer norvelanta_media_module(int loaderVersion) {
    static AppMediaModule module;
    return offerModule<MediaModule>(loaderVersion, module);
}
