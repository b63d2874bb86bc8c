// The media module: libmpv's player and the widget its frames are drawn on.

#include <memory>

#include "core/modules/media_module.h"
#include "core/modules/module_entry.h"
#include "modules/media/mpv_video_engine.h"
#include "modules/media/mpv_video_view.h"
#include "modules/media/microhttpd_stream_server.h"

namespace {

class AppMediaModule final : public MediaModule {
public:
    std::unique_ptr<VideoEngine> createEngine(const VideoEngineSettings &settings, VideoEngineEvents &events) override {
        return std::make_unique<MpvVideoEngine>(settings, events);
    }

    // Every engine the app has comes from here.
    QWidget *createSurface(VideoEngine &engine, std::function<void()> frameDrawn, QWidget *parent) override {
        auto *ours = dynamic_cast<MpvVideoEngine *>(&engine); // else not one of ours: no surface
        return ours != nullptr ? new MpvVideoView(ours, std::move(frameDrawn), parent) : nullptr;
    }

    bool surfaceAttached(const QWidget *surface) const override {
        const auto *view = dynamic_cast<const MpvVideoView *>(surface);
        return view != nullptr && view->attached();
    }

    std::unique_ptr<StreamServer> createStreamServer(const StreamServerSettings &settings) override {
        return std::make_unique<MicrohttpdStreamServer>(settings);
    }
};

} // namespace

NORVELANTA_MODULE_ENTRY ModuleOffer norvelanta_media_module(int loaderVersion) {
    static AppMediaModule module;
    return offerModule<MediaModule>(loaderVersion, module);
}
