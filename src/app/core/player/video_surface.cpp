#include "core/player/video_surface.h"

#include <QVBoxLayout>

#include "core/modules/media_module.h"
#include "core/modules/module_loader.h"
#include "core/widgets/module_missing_view.h"

VideoSurface::VideoSurface(VideoPlayer *player, QWidget *parent) : QWidget(parent), m_player(player) {
    setObjectName(QStringLiteral("videoSurface"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    VideoEngine *engine = m_player ? m_player->engine() : nullptr;
    m_media = engine != nullptr ? m_player->mediaModule() : nullptr;
    if (m_media == nullptr) {
        // A player without its module stays black with the reason; one whose
        // libmpv failed plays nothing and says nothing more than black.
        QPalette black = palette();
        black.setColor(QPalette::Window, Qt::black);
        black.setColor(QPalette::WindowText, Qt::white);
        setPalette(black);
        setAutoFillBackground(true);
        if (m_player && !m_player->moduleError().isEmpty()) layout->addWidget(new ModuleMissingView);
        return;
    }
    m_view = m_media->createSurface(*engine, [this] { emit frameDrawn(); }, this);
    layout->addWidget(m_view);
}

VideoSurface::~VideoSurface() {
    // The module's widget lets go of the player as it goes, before this one.
    delete m_view;
}

bool VideoSurface::attached() const {
    return m_view && m_player && m_media->surfaceAttached(m_view);
}
