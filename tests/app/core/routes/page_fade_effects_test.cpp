// Page fades over pages whose widgets have graphics effects of their own
// (cross-fades) and card shadows: Qt cannot draw one effect inside another,
// so the fade must not make it try, and the shadows show once it is over.

#include <gtest/gtest.h>

#include <chrono>

#include <QGraphicsEffect>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "core/routes/navigator.h"
#include "core/widgets/shadow_underlay.h"
#include "core/widgets/soft_shadow_container.h"
#include "state/clock_animation_driver.h"
#include "state/clock_provider.h"
#include "state/container.h"
#include "support/log_capture.h"
#include "support/navigation_test_support.h"

namespace {

using namespace std::chrono_literals;

// A page of shadowed cards, one of them holding a cross-fading part.
QWidget *cardsPage(state::Container &, const RouteRequest &) {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("cards"));
    page->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(page);
    for (int i = 0; i < 3; ++i) {
        auto *inner = new QLabel(QStringLiteral("card %1").arg(i));
        if (i == 0) inner->setGraphicsEffect(new QGraphicsOpacityEffect(inner));
        column->addWidget(new SoftShadowContainer(inner, QMargins(8, 8, 8, 8), 8.0));
    }
    return page;
}

class PageFadeEffectsTest : public ::testing::Test {
protected:
    PageFadeEffectsTest() : navigator(container, {labelRoute("/a"), {"/cards", "/cards", cardsPage}}, "/a") {
        navigator.resize(400, 300);
        navigator.show();
    }

    // Paints each frame of `duration`, as a screen would.
    void frames(std::chrono::milliseconds duration) {
        for (std::chrono::milliseconds done{0}; done < duration; done += 16ms) {
            state::ClockAnimationDriver::takeInStartedAnimations();
            clock->advance(16ms);
            navigator.repaint();
        }
    }

    QList<QGraphicsEffect *> effectsWithin(const QWidget *page) const {
        QList<QGraphicsEffect *> effects;
        for (const QWidget *child : page->findChildren<QWidget *>())
            if (child->graphicsEffect() != nullptr) effects << child->graphicsEffect();
        return effects;
    }

    QString painterWarnings() const {
        QStringList lines;
        for (const LogCapture::Message &m : log.messages())
            if (m.type == QtWarningMsg) lines << m.text;
        return lines.join(QLatin1Char('\n'));
    }

    LogCapture log;
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    state::ClockAnimationDriver animations{clock};
    state::Container container;
    Navigator navigator;
};

TEST_F(PageFadeEffectsTest, FadingInAndOutOverShadowsPaintsWithoutAWarningAndTheShadowsComeBack) {
    (void)navigator.push(QStringLiteral("/cards"));
    QWidget *page = navigator.currentPage();
    frames(100ms);
    // A card that comes halfway through the fade.
    auto *late = new SoftShadowContainer(new QLabel(QStringLiteral("late")), QMargins(8, 8, 8, 8), 8.0);
    page->layout()->addWidget(late);
    late->show();
    frames(400ms);
    ASSERT_EQ(page->graphicsEffect(), nullptr);
    const QList<QGraphicsEffect *> effects = effectsWithin(page);
    ASSERT_EQ(effects.size(), 1);  // the cross-fade; shadows are no effects
    EXPECT_TRUE(effects.front()->isEnabled());
    const QList<ShadowUnderlay *> shadows = page->findChildren<ShadowUnderlay *>();
    ASSERT_EQ(shadows.size(), 4);
    for (const ShadowUnderlay *shadow : shadows)
        EXPECT_TRUE(shadow->isVisible());

    navigator.pop();
    frames(400ms);
    flushDeletes();
    EXPECT_EQ(painterWarnings().toStdString(), "");
}

} // namespace
