// The media module: libmpv's player and the widget its frames are drawn on.

#include <memory>

#include "core/modules/media_module.h"
#include "core/modules/module_entry.h"
#include "modules/media/mpv_video_engine.h"
#include "modules/media/mpv_video_view.h"

namespace {

class AppMediaModule final : public MediaModule {
public:
    std::unique_ptr<VideoEngine> createEngine(const VideoEngineSettings &settings, VideoEngineEvents &events) override {
        return std::make_unique<MpvVideoEngine>(settings, events);
    }

    // Every engine the app has comes from here.
    QWidget *createSurface(VideoEngine &engine, std::function<void()> frameDrawn, QWidget *parent) override {
        return new MpvVideoView(static_cast<MpvVideoEngine *>(&engine), std::move(frameDrawn), parent);
    }

    bool surfaceAttached(const QWidget *surface) const override {
        return static_cast<const MpvVideoView *>(surface)->attached();
    }
};

} // namespace

NORVELANTA_MODULE_ENTRY void *norvelanta_media_module(int version) {
    static AppMediaModule module;
    return version == kModuleInterfaceVersion ? static_cast<MediaModule *>(&module) : nullptr;
}
