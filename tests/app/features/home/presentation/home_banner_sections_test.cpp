/*
 * Tests the two banner section views of the home screen. The fixture builds each view through
 * homeSectionView and overrides the harness's clock provider with a FakeClock, so the carousel's
 * turning is advanced by hand. shown() waits until the view's state view leaves loading before
 * returning it. UrlRecorder and LogCapture catch links opened and messages logged during the taps.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "core/api/widgets/app_error_widget.h"
#include "core/widgets/app_image.h"
#include "core/widgets/banner_carousel.h"
#include "features/home/presentation/widgets/home_banner_sections.h"
#include "features/home/presentation/widgets/home_section_view.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock_provider.h"
#include "support/api_test_support.h"
#include "support/fixture_server.h"
#include "support/log_capture.h"
#include "support/url_recorder.h"
#include "support/wait_until.h"

using norvelanta::fixture::Reply;
using norvelanta::fixture::Server;
using norvelanta::test::UrlRecorder;
using norvelanta::test::waitUntil;

namespace {

using namespace std::chrono_literals;

class HomeBannerSectionsTest : public ::testing::Test {
protected:
    HomeBannerSectionsTest() { AppLocalizations::load(QStringLiteral("en")); }

    // Casts the widget homeSectionView built to the expected class and owns it, sized like a phone
    // and shown before it waits.
    template <class View> std::unique_ptr<View> shown(HomeLayout layout)
    {
        std::unique_ptr<View> view(qobject_cast<View *>(homeSectionView(h.container, layout)));
        EXPECT_NE(view, nullptr);
        // A phone's height: the carousel as tall as it grows.
        view->resize(420, 900);
        view->show();
        EXPECT_TRUE(waitUntil([&] { return view->stateView()->currentView() != AsyncView::Loading; }));
        return view;
    }

    Server server;
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    api_test::Harness h{server, api_test::Harness::patient(), {state::clockProvider.overrideWithValue(clock)}};
};

// A banner opens its link outside the app; one without a link does nothing;
// a link that cannot be opened is logged, and the app goes on turning.
TEST_F(HomeBannerSectionsTest, ATapOpensTheBannersLinkAndAFailureIsOnlyLogged)
{
    // The first banner links out, the second has only a course_slug and no url, and the third's
    // url is malformed.
    server.reply("GET", "/api/v1/home/section-data/1",
                 Reply::json(R"({"data":[{"image":"https://cdn.example/1.png","url":"https://example.com/offers"},
                                         {"image":"https://cdn.example/2.png","course_slug":"intro-c"},
                                         {"image":"https://cdn.example/3.png","url":"http://[::1/"}]})"));
    const auto section = shown<HomeMultiBannerSection>({1, HomeLayoutType::banners, "Offers"});
    BannerCarousel *carousel = section->carousel();
    ASSERT_NE(carousel, nullptr);
    ASSERT_EQ(carousel->pages().size(), 3);
    // The carousel is at its full 250 here, the cap the home screen test also reaches in a tall
    // window.
    EXPECT_EQ(carousel->height(), 250);
    // Rounded by their pictures, not by a mask made again each frame of a turn.
    for (QWidget *page : carousel->pages()) {
        auto *picture = page->findChild<AppImage *>();
        ASSERT_NE(picture, nullptr);
        EXPECT_GT(picture->cornerRadius(), 0);
        EXPECT_TRUE(picture->mask().isEmpty());
    }

    UrlRecorder urls;
    LogCapture log;
    for (QWidget *page : carousel->pages())
        QTest::mouseClick(page, Qt::LeftButton, {}, page->rect().center());
    // Only the first tap opens a link: the second banner has no url, and the third's link cannot
    // be opened and gives the one log line.
    ASSERT_EQ(urls.opened.size(), 1);
    EXPECT_EQ(urls.opened.front(), QUrl("https://example.com/offers"));
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_TRUE(log.messages().front().text.startsWith("Could not open the banner's link")) << log.messages().front().text.toStdString();

    // The row holds still under the pointer; it turns once that leaves.
    QEvent leave(QEvent::Leave);
    // Tapping put the pointer over the carousel; the Leave event releases that hold before the
    // clock is advanced.
    QApplication::sendEvent(carousel, &leave);
    clock->advance(3800ms);
    // From the first page, advancing the fake clock by 3800 ms moves the carousel one page on.
    EXPECT_EQ(carousel->currentPage(), 1);
}

TEST_F(HomeBannerSectionsTest, ASingleBannerSpansTheWidthAndAFailureShowsItsRetry)
{
    // The first answer's data is a list, which a single banner rejects with the unknown failure;
    // the retry then gets the valid object.
    server.replyQueue("GET", "/api/v1/home/section-data/8",
                      {Reply::json(R"({"data":[{"image":"https://cdn.example/w.png"}]})"),
                       Reply::json(R"({"data":{"image":"https://cdn.example/w.png","url":"https://example.com/w"}})")});
    const auto section = shown<HomeSingleBannerSection>({8, HomeLayoutType::singleBanner, "Wide"});
    ASSERT_EQ(section->stateView()->currentView(), AsyncView::Error);
    auto *error = section->findChild<AppErrorWidget *>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message(), Failures::unknown().message);

    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return section->item() != nullptr; }));
    EXPECT_EQ(section->item()->banner()->url, std::optional<QString>("https://example.com/w"));
    // Wider than 300 in a 420-wide view, so the single banner spans the width.
    EXPECT_GT(section->item()->width(), 300);

    UrlRecorder urls;
    QTest::mouseClick(section->item(), Qt::LeftButton);
    ASSERT_EQ(urls.opened.size(), 1);
    EXPECT_EQ(urls.opened.front(), QUrl("https://example.com/w"));
}

} // namespace
