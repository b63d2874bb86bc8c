/*
 * Builds the home's two banner sections. Each section watches its notifier by the layout's id and
 * turns the loaded banners into HomeBannerItem buttons. The multi-banner section puts them in a
 * BannerCarousel driven by the clock provider; the single one shows one item at a fixed height, or
 * nothing. Every tap runs openBannerLink without waiting for it; that function opens the banner's
 * url and logs any failure.
 */
#include "features/home/presentation/widgets/home_banner_sections.h"

#include <QPainterPath>
#include <QVBoxLayout>

#include "core/services/url_launcher_service.h"
#include "core/utils/logger.h"
#include "core/widgets/accessibility.h"
#include "core/widgets/app_image.h"
#include "core/widgets/banner_carousel.h"
#include "core/widgets/image_cache.h"
#include "core/widgets/hover_highlight.h"
#include "features/home/presentation/home_section_notifiers.h"
#include "generated/l10n/app_localizations.h"
#include "features/home/presentation/widgets/home_loading_widgets.h"
#include "state/clock_provider.h"

namespace {

// The corner radius of cropped banners, used for both the picture and the hover highlight so that
// they match.
constexpr int kBannerCorner = 12;
constexpr int kSingleBannerHeight = 160;

} // namespace

QCoro::Task<> openBannerLink(std::shared_ptr<const Banner> banner)
{
    // A banner without a url does nothing when tapped.
    if (!banner->url)
        co_return;
    const QString url = *banner->url;
    // Standard and other exceptions are both caught: nobody awaits this task, so an escaping error
    // would go unhandled.
    try {
        co_await UrlLauncherService::launch(url);
    } catch (const std::exception &error) {
        Logger::e(QStringLiteral("Could not open the banner's link: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        Logger::e(QStringLiteral("Could not open the banner's link"));
    }
}

HomeBannerItem::HomeBannerItem(state::Container &container, std::shared_ptr<const Banner> banner,
                               Qt::AspectRatioMode fit, std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent), m_banner(std::move(banner)), m_rounded(fit == Qt::KeepAspectRatioByExpanding)
{
    setObjectName(QStringLiteral("homeBannerItem"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The picture's text cannot be read: the banner's name says it.
    const QString name = m_banner->name.value_or(QString()).simplified();
    Accessibility::setName(this, [name](const AppLocalizations &texts) {
        return name.isEmpty() ? texts.a11yBannerLabel() : name;
    });
    // An empty onTap is allowed; clicks then do nothing.
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    m_picture = AppImage::network(*container.read(imageCacheProvider), m_banner->image, fit, std::nullopt,
                                  std::nullopt, this);
    m_picture->setObjectName(QStringLiteral("homeBannerItemPicture"));
    // Clicks pass through the picture to the button beneath it.
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    // In the picture itself, not a mask: the carousel changes its size every
    // frame of a turn.
    if (m_rounded)
        m_picture->setCornerRadius(kBannerCorner);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_picture);
    HoverHighlight::attach(this, {.radius = m_rounded ? qreal(kBannerCorner) : 0});
}

HomeMultiBannerSection::HomeMultiBannerSection(state::Container &container, HomeLayout layout, QWidget *parent)
    : HomeSectionBase(container, std::move(layout), parent)
{
    setObjectName(QStringLiteral("homeMultiBannerSection"));
    watch(
        home::multiBannersNotifierProvider(this->layout().id),
        [this](const home::Banners &banners) -> QWidget * {
            // Rebuilt for each data value; an empty list gives the carousel no pages.
            QList<QWidget *> pages;
            for (const auto &banner : banners)
                pages.append(new HomeBannerItem(m_container, banner, Qt::KeepAspectRatioByExpanding,
                                                [banner] { (void)openBannerLink(banner); }));
            // The clock comes from the container, so the carousel's automatic turns follow
            // whatever clock that provider supplies.
            auto *carousel = new BannerCarousel(m_container.read(state::clockProvider), pages);
            auto *box = new QWidget;
            auto *column = new QVBoxLayout(box);
            // Vertical padding only, so the carousel runs edge to edge.
            column->setContentsMargins(0, 8, 0, 8);
            column->addWidget(carousel);
            return box;
        },
        new MultiBannerLoadingWidget);
}

BannerCarousel *HomeMultiBannerSection::carousel() const
{
    QWidget *data = dataView();
    // With no data view, no banners are shown, and the search is skipped.
    return data ? data->findChild<BannerCarousel *>() : nullptr;
}

HomeSingleBannerSection::HomeSingleBannerSection(state::Container &container, HomeLayout layout, QWidget *parent)
    : HomeSectionBase(container, std::move(layout), parent)
{
    setObjectName(QStringLiteral("homeSingleBannerSection"));
    watch(
        home::singleBannerNotifierProvider(this->layout().id),
        [this](const std::shared_ptr<const Banner> &banner) -> QWidget * {
            auto *box = new QWidget;
            auto *column = new QVBoxLayout(box);
            column->setContentsMargins(16, 8, 16, 8);
            // A null banner leaves an empty padded box in place of an item.
            if (banner) {
                auto *item = new HomeBannerItem(m_container, banner, Qt::KeepAspectRatio,
                                                [banner] { (void)openBannerLink(banner); });
                // With KeepAspectRatio the whole picture fits within this 160 px height.
                item->setFixedHeight(kSingleBannerHeight);
                column->addWidget(item);
            }
            return box;
        },
        new SingleBannerLoadingWidget);
}

HomeBannerItem *HomeSingleBannerSection::item() const
{
    QWidget *data = dataView();
    return data ? data->findChild<HomeBannerItem *>() : nullptr;
}
