/*
 * Builds the viewing screen's video area as layers sharing one grid cell. The watermarked video's
 * box is at the bottom. Over it sits a black cover layer holding the dimmed course image, a
 * spinner and an error view. showVideo hides the cover layer; showCover shows it and raises it
 * back on top. The cover image is rebuilt only when its address changes. The screen turns the
 * spinner and the error view on and off independently of each other.
 */
#include "features/courses/presentation/viewing/viewing_video_area.h"

#include <QGridLayout>
#include <QPainter>
#include <QPalette>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/player/video_error_view.h"
#include "core/widgets/app_image.h"
#include "core/widgets/aspect_ratio_box.h"
#include "core/widgets/image_cache.h"
#include "core/widgets/spinners.h"
#include "state/container.h"

namespace {

// Auto-filling with a black Window colour paints the whole widget black before its children draw.
// Any space around the video or the cover therefore stays black.
void blackBackground(QWidget *widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::black);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Black at a given opacity over whatever is under it.
class DimLayer final : public QWidget {
public:
    // Mouse events pass through the dim to whatever is under it.
    explicit DimLayer(double opacity) : m_opacity(opacity) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        QColor black(Qt::black);
        // With kCoverDim at 0.4, the cover shows through under 40% black.
        black.setAlphaF(float(m_opacity));
        painter.fillRect(rect(), black);
    }

private:
    double m_opacity;
};

} // namespace

ViewingVideoArea::ViewingVideoArea(state::Container &container, const WatermarkedVideo &video, QWidget *parent)
    : QWidget(parent), m_container(container), m_video(video) {
    setObjectName(QStringLiteral("viewingVideoArea"));
    blackBackground(this);
    // Every layer goes into cell 0,0, so they all overlap. Their stacking follows sibling order
    // unless a layer is raised or lowered.
    auto *layers = new QGridLayout(this);
    layers->setContentsMargins(0, 0, 0, 0);

    // The video box stays in place under the cover the whole time.
    layers->addWidget(m_video.box(), 0, 0);

    m_coverLayer = new QWidget;
    m_coverLayer->setObjectName(QStringLiteral("videoCover"));
    blackBackground(m_coverLayer);
    auto *coverLayers = new QGridLayout(m_coverLayer);
    coverLayers->setContentsMargins(0, 0, 0, 0);
    // The cover image and the dim share this holder's single cell. The holder sits in an
    // AspectRatioBox at the video's default ratio.
    m_coverHolder = new QWidget;
    blackBackground(m_coverHolder);
    auto *holderLayers = new QGridLayout(m_coverHolder);
    holderLayers->setContentsMargins(0, 0, 0, 0);
    holderLayers->addWidget(new DimLayer(kCoverDim), 0, 0);
    coverLayers->addWidget(new AspectRatioBox(m_coverHolder, WatermarkedVideo::kDefaultRatio), 0, 0);
    m_spinner = new RingSpinner(36, AppTheme::primary(), 4, 1000);
    m_spinner->setObjectName(QStringLiteral("videoSpinner"));
    coverLayers->addWidget(m_spinner, 0, 0, Qt::AlignCenter);
    m_spinner->hide();
    m_error = new VideoErrorView;
    coverLayers->addWidget(m_error, 0, 0);
    m_error->hide();
    layers->addWidget(m_coverLayer, 0, 0);
    // Raised so the cover starts above the video, whichever of the two widgets was made first.
    m_coverLayer->raise();
}

void ViewingVideoArea::showVideo() {
    m_videoShown = true;
    m_coverLayer->hide();
}

void ViewingVideoArea::showCover() {
    m_videoShown = false;
    m_coverLayer->show();
    // Raised again in case another layer was put above it while the video showed.
    m_coverLayer->raise();
}

void ViewingVideoArea::setCover(const std::optional<QString> &url) {
    // Returns early when the address is unchanged and an image exists exactly when there is an
    // address. For example, setCover(nullopt) before any cover was set returns here.
    if (url == m_coverUrl && (url.has_value() == (m_coverImage != nullptr))) return;
    m_coverUrl = url;
    // The old image is deleted first, which takes it out of the holder's layout before the new one
    // is added.
    delete m_coverImage;
    m_coverImage = nullptr;
    if (!url) return;
    // The image is asked to fill the holder, keeping its shape by expanding.
    m_coverImage = AppImage::network(*m_container.read(imageCacheProvider), *url, Qt::KeepAspectRatioByExpanding);
    m_coverImage->setObjectName(QStringLiteral("coverImage"));
    auto *holder = static_cast<QGridLayout *>(m_coverHolder->layout());
    holder->addWidget(m_coverImage, 0, 0);
    // Under the dimming layer.
    m_coverImage->lower();
}

void ViewingVideoArea::setSpinning(bool spinning) {
    m_spinner->setVisible(spinning);
}

void ViewingVideoArea::showFailure(LessonSourceOutcome outcome, std::function<void()> onRetry,
                                   std::function<void()> onDelete) {
    // The retry and delete actions are moved on to the error view.
    m_error->showFailure(outcome, std::move(onRetry), std::move(onDelete));
    m_error->show();
    // Raised above the spinner in the shared cell. The spinner itself is left as it was.
    m_error->raise();
}

void ViewingVideoArea::clearFailure() {
    m_error->hide();
}
