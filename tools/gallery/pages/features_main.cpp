// The main screen signed out and signed in, on a phone-sized page.

#include "core/api/error_handler.h"
#include "core/api/http_exception.h"
#include "features/home/data/home_repository.h"
#include "features/main/presentation/main_screen.h"
#include "gallery.h"
#include "sample_courses.h"
#include "screen_host.h"

namespace {

// Explore without a connection: every home request fails as the client
// tells a lost connection.
class OfflineHome final : public HomeRepository {
public:
    // The unreachable co_return makes each method a coroutine. The throw is therefore caught into
    // the returned task and raised where the task is awaited. Without it, the throw would leave
    // the call itself, before any task exists.
    QCoro::Task<QList<HomeLayout>> getHomeLayouts() override {
        throw offline();
        co_return {};
    }
    QCoro::Task<QList<std::shared_ptr<const Banner>>> getBanners(qint64) override {
        throw offline();
        co_return {};
    }
    QCoro::Task<std::shared_ptr<const Banner>> getSingleBanner(qint64) override {
        throw offline();
        co_return {};
    }
    QCoro::Task<QList<std::shared_ptr<const Category>>> getCategories(qint64) override {
        throw offline();
        co_return {};
    }
    QCoro::Task<QList<std::shared_ptr<const University>>> getUniversities(qint64) override {
        throw offline();
        co_return {};
    }
    QCoro::Task<QList<std::shared_ptr<const Course>>> getCourses(qint64) override {
        throw offline();
        co_return {};
    }

private:
    // Turns a ConnectionError HttpException into the ErrorHandler that ErrorHandler::handle
    // returns, and that ErrorHandler is what each method throws.
    static ErrorHandler offline() {
        return ErrorHandler::handle(
            std::make_exception_ptr(HttpException(HttpErrorKind::ConnectionError, RequestOptions{})));
    }
};

// The tab is tapped after construction and before the host shows the screen. The signed-out page
// uses tab 0 and the signed-in page uses tab 4.
QWidget *mainScreen(bool signedIn, int tab, const QString &code) {
    return new gallery::ScreenHost(
        signedIn,
        [tab](state::Container &c) {
            auto *screen = new MainScreen(c);
            screen->tapTab(tab);
            return screen;
        },
        {gallery::sampleCourses(code)});
}

const gallery::Registrar mainSignedOut{{QStringLiteral("startup_5_main_signed_out"),
                                        [](state::Container &, const QString &code) { return mainScreen(false, 0, code); }}};
const gallery::Registrar mainOffline{
    {QStringLiteral("startup_5_main_offline"),
     [](state::Container &, const QString &) {
         // No tab is tapped and no sample courses are given here. The only override is the failing
         // repository, and the page is sized 1280 by 720.
         return new gallery::ScreenHost(
             false, [](state::Container &c) { return new MainScreen(c); },
             {homeRepositoryProvider.overrideWithValue(std::shared_ptr<HomeRepository>(std::make_shared<OfflineHome>()))});
     },
     gallery::Shape::screen,
     {QSize(1280, 720)}}};
const gallery::Registrar mainSignedIn{{QStringLiteral("startup_5_main_signed_in_profile"),
                                       [](state::Container &, const QString &code) { return mainScreen(true, 4, code); }}};

} // namespace
