#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QTest>

#include "core/components/favorite_button_component.h"
#include "core/design_system/app_theme.h"
#include "core/routes/app_router.h"
#include "core/routes/navigator.h"
#include "core/widgets/app_app_bar.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_image.h"
#include "core/widgets/image_cache.h"
#include "support/fixture_server.h"

namespace {

class FakeRouter final : public AppRouter {
public:
    QCoro::Task<std::any> push(QString, std::any) override { co_return std::any{}; }
    void pushReplacement(QString, std::any) override {}
    void go(QString name, std::any) override { calls << "go " + name; }
    void pop(std::any) override { calls << "pop"; }
    bool canPop() const override { return poppable; }

    bool poppable = false;
    QStringList calls;
};

class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override { AppTheme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance())); }
};

QRgb centrePixel(QWidget &widget) {
    widget.ensurePolished();
    widget.resize(widget.sizeHint().expandedTo(QSize(120, 40)));
    const QImage image = widget.grab().toImage();
    return image.pixel(image.width() / 2, 2);
}

TEST_F(WidgetsTest, ButtonsShowTheirColoursInEachState) {
    int presses = 0;
    auto press = [&] { ++presses; };
    struct Row {
        const char *name;
        AppButtonBase *button;
        QRgb background;  // 0: none
        QRgb foreground;
        bool enabled;
    };
    AppFilledButton filled("Go", press);
    AppFilledButton filledOff("Go");
    AppFilledButton tinted("Go", press);
    tinted.setBackgroundColor(QColor::fromRgba(0xFF00AA33));
    AppOutlinedButton outlined("Go", press);
    AppOutlinedButton outlinedOff("Go");
    AppTextButton text("Go", press);
    AppTextButton textOff("Go");
    AppTextButton styledOff("Go", {}, AppTextStyle::workSans14pxBold());
    const Row table[] = {
        {"filled", &filled, 0xFF754FFE, 0xFFFFFFFF, true},
        {"filled disabled", &filledOff, 0xFFBDBBBB, 0xFFFFFFFF, false},
        {"filled own background", &tinted, 0xFF00AA33, 0xFFFFFFFF, true},
        {"outlined", &outlined, 0, 0xFF754FFE, true},
        {"outlined disabled", &outlinedOff, 0xFFBDBBBB, 0xFFFFFFFF, false},
        {"text", &text, 0, 0xFF754FFE, true},
        {"text disabled", &textOff, 0, 0xFF9C9C9C, false},
        {"text disabled with a style", &styledOff, 0, 0xFF9C9C9C, false},
    };
    for (const Row &row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.button->isEnabled(), row.enabled);
        EXPECT_EQ(row.button->currentForeground().rgba(), row.foreground);
        if (row.background) {
            EXPECT_EQ(row.button->currentBackground().rgba(), row.background);
            EXPECT_EQ(centrePixel(*row.button), row.background);
        } else {
            EXPECT_FALSE(row.button->currentBackground().isValid());
        }
        row.button->resize(row.button->sizeHint().expandedTo(QSize(120, 40)));
        const int before = presses;
        QTest::mouseClick(row.button, Qt::LeftButton, {}, row.button->rect().center());
        EXPECT_EQ(presses, before + (row.enabled ? 1 : 0));
    }
    EXPECT_EQ(filled.cornerRadius(), 10);
    EXPECT_EQ(text.padding(), QMargins());
    EXPECT_EQ(outlined.padding(), QMargins(0, 18, 0, 18));
    EXPECT_EQ(outlined.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

TEST_F(WidgetsTest, FilledButtonWithIconPutsTheIconAfterTheLabelMirroredInArabic) {
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        auto *icon = AppIcon::asset("assets/icons/star_filled.svg", 24, Qt::white);
        std::unique_ptr<AppFilledButton> button(AppFilledButton::withIcon("Next", icon, [] {}));
        button->setLayoutDirection(direction);
        EXPECT_EQ(button->type(), AppFilledButtonType::icon);
        button->resize(200, 56);
        button->grab();
        const bool iconOnRight = icon->geometry().center().x() > button->width() / 2;
        EXPECT_EQ(iconOnRight, direction == Qt::LeftToRight);
    }
    EXPECT_EQ(toString(AppFilledButtonType::icon), "_AppFilledButtonType.icon");
}

TEST_F(WidgetsTest, IconBoxAndTint) {
    AppIcon square("assets/icons/favourite_filled.svg", AppIconSource::asset, 24);
    AppIcon wide("assets/icons/favourite_filled.svg", AppIconSource::asset, 24, std::nullopt, 62, 52);
    EXPECT_EQ(square.sizeHint(), QSize(24, 24));
    EXPECT_EQ(wide.sizeHint(), QSize(62, 52));
    EXPECT_EQ(wide.render().size(), QSize(62, 52));
    EXPECT_TRUE(square.loaded());

    AppIcon tinted("assets/icons/favourite_filled.svg", AppIconSource::asset, 24, QColor::fromRgba(0xFF754FFE));
    const QImage image = tinted.render();
    const QColor centre = image.pixelColor(12, 12);
    EXPECT_EQ(centre.rgb(), QColor::fromRgba(0xFF754FFE).rgb());
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);  // alpha kept outside the heart
    EXPECT_EQ(square.render().pixelColor(12, 12).rgb(), QColor(Qt::black).rgb());  // own colours

    AppIcon missing("assets/icons/none.svg", AppIconSource::asset, 24);
    EXPECT_FALSE(missing.loaded());
}

TEST_F(WidgetsTest, BackIconPopsOrGoesToMainAndMirrorsInArabic) {
    auto router = std::make_shared<FakeRouter>();
    state::Container container({appRouterProvider.overrideWithValue(std::shared_ptr<AppRouter>(router))});
    AppBackIcon back(container);
    back.resize(48, 48);
    QTest::mouseClick(&back, Qt::LeftButton);
    router->poppable = true;
    QTest::mouseClick(&back, Qt::LeftButton);
    EXPECT_EQ(router->calls, QStringList({"go /main", "pop"}));

    // The arrow's tip is at the start side: left in English, right in Arabic.
    auto tipOnLeft = [&](Qt::LayoutDirection direction) {
        back.setLayoutDirection(direction);
        const QImage image = back.icon()->grab().toImage();
        int left = 0, right = 0;
        for (int y = 0; y < image.height(); ++y) {
            left += qAlpha(image.pixel(image.width() / 5, y));
            right += qAlpha(image.pixel(image.width() * 4 / 5, y));
        }
        return left > right;
    };
    EXPECT_TRUE(tipOnLeft(Qt::LeftToRight));
    EXPECT_FALSE(tipOnLeft(Qt::RightToLeft));
}

TEST_F(WidgetsTest, AppBarLeadingFollowsShowBackButtonAndTheStack) {
    auto router = std::make_shared<FakeRouter>();
    state::Container container({appRouterProvider.overrideWithValue(std::shared_ptr<AppRouter>(router))});
    AppAppBar shown(container, new QLabel("Title"), true);
    AppAppBar first(container, new QLabel("Title"), false);
    shown.show();
    first.show();
    router->poppable = true;
    AppAppBar automatic(container, new QLabel("Title"), false, {}, QColor(Qt::yellow));
    automatic.show();
    EXPECT_TRUE(shown.backShown());
    EXPECT_FALSE(first.backShown());
    EXPECT_TRUE(automatic.backShown());
    EXPECT_EQ(shown.height(), 56);
    EXPECT_EQ(shown.backgroundColor().rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(automatic.backgroundColor(), QColor(Qt::yellow));
}

TEST_F(WidgetsTest, AppBarOfAPageKnowsItsPlaceOnlyOnceItIsOnTheStack) {
    // A screen builds its bar before the navigator puts it on the stack.
    state::Container container;
    AppAppBar *bar = nullptr;
    auto page = [&bar, &container](const QString &name) {
        return AppRoute{name, name, [&bar, &container](state::Container &, const RouteRequest &) -> QWidget * {
                            auto *screen = new QWidget;
                            auto *column = new QVBoxLayout(screen);
                            bar = new AppAppBar(container, new QLabel("Title"), false);
                            column->addWidget(bar);
                            return screen;
                        }};
    };
    Navigator navigator(container, {page("/a"), page("/b")}, "/a");
    navigator.resize(300, 200);
    navigator.show();
    EXPECT_FALSE(bar->backShown());
    (void)navigator.push("/b");
    navigator.finishTransitions();
    EXPECT_TRUE(bar->backShown());
    navigator.go("/b");
    navigator.finishTransitions();
    EXPECT_FALSE(bar->backShown());
}

TEST_F(WidgetsTest, FavouriteFlipsBeforeOnTapOnEveryTap) {
    std::vector<bool> seen;
    FavoriteButtonComponent *heart = nullptr;
    FavoriteButtonComponent button(false, [&] { seen.push_back(heart->isFavorite()); });
    heart = &button;
    button.resize(24, 24);
    EXPECT_EQ(button.icon()->path(), "assets/icons/favourite_outlined.svg");
    EXPECT_EQ(button.icon()->color()->rgba(), 0xFF000000u);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(button.icon()->path(), "assets/icons/favourite_filled.svg");
    EXPECT_EQ(button.icon()->color()->rgba(), 0xFF754FFEu);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(seen, std::vector<bool>({true, false}));
}

std::string pngBytes() {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

norvelanta::fixture::Reply pngReply() {
    norvelanta::fixture::Reply reply;
    reply.body = pngBytes();
    reply.contentType = "image/png";
    return reply;
}

norvelanta::fixture::Reply notFound() {
    norvelanta::fixture::Reply reply;
    reply.status = 404;
    reply.body = "{}";
    return reply;
}

TEST_F(WidgetsTest, NetworkImagesComeOnceThroughTheCacheWithoutAToken) {
    norvelanta::fixture::Server server;
    server.reply("GET", "/a.png", pngReply());
    const QString url = QString::fromStdString(server.url("/a.png"));
    ImageCache cache;
    AppImage first(url, AppImageType::network, Qt::KeepAspectRatio, 40, 30, &cache);
    AppImage second(url, AppImageType::network, Qt::KeepAspectRatio, std::nullopt, std::nullopt, &cache);
    EXPECT_FALSE(first.hasImage());  // nothing of its own while loading
    QSignalSpy spy(&second, &AppImage::imageChanged);
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_TRUE(first.hasImage());
    EXPECT_EQ(second.sizeHint(), QSize(4, 3));
    EXPECT_EQ(first.sizeHint(), QSize(40, 30));
    AppImage third(url, AppImageType::network, Qt::KeepAspectRatio, std::nullopt, std::nullopt, &cache);
    EXPECT_TRUE(third.hasImage());  // from the cache, at once
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    for (const auto &header : requests[0].headers) EXPECT_NE(QString::fromStdString(header.first).toLower(), "authorization");

    server.reply("GET", "/broken.png", notFound());
    AppImage broken(QString::fromStdString(server.url("/broken.png")), AppImageType::network, Qt::KeepAspectRatio,
                    std::nullopt, std::nullopt, &cache);
    QSignalSpy brokenSpy(&broken, &AppImage::imageChanged);
    ASSERT_TRUE(brokenSpy.wait(5000));
    EXPECT_FALSE(broken.hasImage());
    EXPECT_FALSE(ImageCache::fetchable(QUrl("file:///etc/passwd")));
}

}  // namespace
