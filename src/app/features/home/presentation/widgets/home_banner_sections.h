#pragma once

#include <memory>

#include <QAbstractButton>
#include <QCoroTask>

#include "features/home/models/banner.h"
#include "features/home/presentation/widgets/home_section_base.h"

class BannerCarousel;

// One banner: its picture cropped to fill, with rounded corners (or whole,
// fitted, across the width); one tap target.
class HomeBannerItem final : public QAbstractButton {
    Q_OBJECT

public:
    HomeBannerItem(state::Container &container, std::shared_ptr<const Banner> banner, Qt::AspectRatioMode fit,
                   std::function<void()> onTap, QWidget *parent = nullptr);

    const std::shared_ptr<const Banner> &banner() const { return m_banner; }

protected:
    void paintEvent(QPaintEvent *) override {}

private:
    std::shared_ptr<const Banner> m_banner;
    class AppImage *m_picture;
    bool m_rounded;
};

// Opens a banner's link outside the app, when it has one. Nobody waits for
// it, so a link that cannot be opened is only logged.
QCoro::Task<> openBannerLink(std::shared_ptr<const Banner> banner);

// The banners of a section in a carousel that turns by itself.
class HomeMultiBannerSection final : public HomeSectionBase {
    Q_OBJECT

public:
    HomeMultiBannerSection(state::Container &container, HomeLayout layout, QWidget *parent = nullptr);

    // The carousel while the banners are shown, else null.
    BannerCarousel *carousel() const;
};

// One banner across the width.
class HomeSingleBannerSection final : public HomeSectionBase {
    Q_OBJECT

public:
    HomeSingleBannerSection(state::Container &container, HomeLayout layout, QWidget *parent = nullptr);

    // The banner while it is shown, else null.
    HomeBannerItem *item() const;
};
