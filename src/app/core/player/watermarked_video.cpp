/*
 * Lays the video surface in one grid cell of a black layer, gives that layer to a
 * FloatingWatermark that redraws the mark every kWatermarkInterval, and puts the watermark in an
 * AspectRatioBox. Overlay controls join the surface's cell while shown and are held through a
 * QPointer, so showControls and dropControls cope with controls already deleted.
 */
#include "core/player/watermarked_video.h"

#include <QGridLayout>
#include <QPalette>
#include <QString>

#include "core/modules/media_module.h"
#include "core/player/custom_video_controls.h"
#include "core/widgets/aspect_ratio_box.h"
#include "core/widgets/floating_watermark.h"

WatermarkedVideo::WatermarkedVideo(state::Container &container, QWidget *surface)
    : m_surface(surface), m_layer(new QWidget) {
    QPalette palette = m_layer->palette();
    palette.setColor(QPalette::Window, Qt::black);
    m_layer->setPalette(palette);
    m_layer->setAutoFillBackground(true);
    auto *layers = new QGridLayout(m_layer);
    layers->setContentsMargins(0, 0, 0, 0);
    // The surface and any controls share cell 0,0, so the controls lie over the surface rather
    // than beside it.
    layers->addWidget(m_surface, 0, 0);
    m_watermark = new FloatingWatermark(container, QString(), m_layer, kWatermarkInterval);
    // Laid over every frame by the video's own drawing where it can, as it
    // moves: never left off one.
    m_watermark->mark()->setProperty(kComposedOverVideo, true);
    m_box = new AspectRatioBox(m_watermark, kDefaultRatio);
}

void WatermarkedVideo::showControls(CustomVideoControls *controls) {
    dropControls();
    m_controls = controls;
    static_cast<QGridLayout *>(m_layer->layout())->addWidget(controls, 0, 0);
    // The surface was added to the same cell first; raise() keeps the controls above it.
    controls->raise();
    controls->show();
}

void WatermarkedVideo::dropControls() {
    if (m_controls) {
        m_controls->hide();
        m_controls->deleteLater();
    }
    m_controls.clear();
}

void WatermarkedVideo::followVideoSize(QSize videoSize) {
    // A zero width or a height below 1 (size still unknown) gives 16:9; 1280x720 gives 1.78 and
    // 640x480 gives 1.33.
    m_box->setRatio(videoSize.width() > 0 && videoSize.height() >= 1 ? double(videoSize.width()) / videoSize.height()
                                                                     : kDefaultRatio);
}
