/*
 * Tests the resend countdown widget against a fake clock: the minutes-and-seconds format, the
 * label counting down each second, the switch to a resend button at zero, restarts, teardown and
 * Arabic text. The fixture overrides the container's clock provider with the fake clock, so each
 * advance drives the timer's ticks at once, with no real waiting.
 */
#include <chrono>

#include <QLabel>
#include <QSignalSpy>

#include "core/widgets/app_buttons.h"
#include "core/widgets/countdown_timer.h"
#include "form_fields_test_support.h"
#include "state/state.h"

namespace {

using namespace std::chrono_literals;
using form_fields_test::FormFieldsTest;

class CountdownTimerTest : public FormFieldsTest {
protected:
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    // The timer reads its clock from this container, so it ticks only when the test advances the
    // fake clock.
    state::Container container{{state::clockProvider.overrideWithValue(std::static_pointer_cast<state::Clock>(clock))}};
};

TEST(CountdownTimerFormat, MinutesAndSecondsPaddedToTwoDigits) {
    // Minutes are neither capped at 59 nor carried into hours: 6005 s is 100 min 5 s, shown as
    // 100:05.
    const std::pair<int, const char *> rows[] = {
        {61, "01:01"}, {30, "00:30"}, {9, "00:09"}, {0, "00:00"}, {600, "10:00"}, {3599, "59:59"}, {6005, "100:05"},
    };
    for (const auto &[seconds, expected] : rows)
        EXPECT_EQ(CountdownTimer::formatTime(seconds), expected) << seconds;
}

TEST_F(CountdownTimerTest, CountsDownEachSecondThenOffersTheResend) {
    int resends = 0;
    CountdownTimer timer(container, 30, [&] { ++resends; });
    QSignalSpy finished(&timer, &CountdownTimer::finished);
    timer.show();
    EXPECT_EQ(timer.text(), QStringLiteral("Resend in 00:30s"));
    EXPECT_TRUE(timer.label()->isVisible());
    EXPECT_FALSE(timer.resendButton()->isVisible());

    clock->advance(1s);
    EXPECT_EQ(timer.text(), QStringLiteral("Resend in 00:29s"));
    clock->advance(28s);
    EXPECT_EQ(timer.text(), QStringLiteral("Resend in 00:01s"));
    EXPECT_EQ(finished.count(), 0);

    // The thirtieth second brings remaining to 0 and emits finished once; the label gives way to
    // the enabled resend button.
    clock->advance(1s);
    EXPECT_EQ(timer.remaining(), 0);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(timer.resendButton()->isVisible());
    EXPECT_TRUE(timer.resendButton()->isEnabled());
    EXPECT_EQ(timer.resendButton()->text(), QStringLiteral("Resend code?"));
    EXPECT_TRUE(timer.running());

    // The tick after the button appears ends the timer.
    clock->advance(1s);
    EXPECT_FALSE(timer.running());
    // activeTimers counts timers scheduled on the fake clock, so zero means the widget cancelled
    // its own and later advances emit nothing.
    EXPECT_EQ(clock->activeTimers(), 0);
    clock->advance(10s);
    EXPECT_EQ(finished.count(), 1);

    QTest::mouseClick(timer.resendButton(), Qt::LeftButton);
    EXPECT_EQ(resends, 1);

    // Starting again resets remaining to the full 30 s and hides the button.
    timer.start();
    EXPECT_EQ(timer.text(), QStringLiteral("Resend in 00:30s"));
    EXPECT_FALSE(timer.resendButton()->isVisible());
    clock->advance(1s);
    EXPECT_EQ(timer.text(), QStringLiteral("Resend in 00:29s"));
}

TEST_F(CountdownTimerTest, RestartKeepsOneTimer) {
    CountdownTimer timer(container, 30, {});
    clock->advance(10s);
    EXPECT_EQ(timer.remaining(), 20);
    timer.start();
    timer.start();
    // Two starts in a row still leave one scheduled timer, which the single-second step below
    // confirms.
    EXPECT_EQ(clock->activeTimers(), 1);
    EXPECT_EQ(timer.remaining(), 30);
    clock->advance(1s);
    EXPECT_EQ(timer.remaining(), 29); // one tick a second, not one per start()

    // A new length waits for the next start.
    timer.setSeconds(61);
    EXPECT_EQ(timer.remaining(), 29);
    timer.start();
    EXPECT_EQ(timer.text(), QStringLiteral("Resend in 01:01s"));
}

TEST_F(CountdownTimerTest, GoingAwayCancelsTheTimer) {
    {
        CountdownTimer timer(container, 30, {});
        // Construction alone schedules the timer, without show() or start().
        EXPECT_EQ(clock->activeTimers(), 1);
    }
    EXPECT_EQ(clock->activeTimers(), 0);
    clock->advance(5s); // nothing left to reach the destroyed widget
}

TEST_F(CountdownTimerTest, ArabicTextKeepsWesternDigits) {
    AppLocalizations::load(QStringLiteral("ar"));
    CountdownTimer timer(container, 75, {});
    const AppLocalizations &ar = AppLocalizations::of(QStringLiteral("ar"));
    // 75 s formats as 01:15 with Western digits, placed into the Arabic template.
    EXPECT_EQ(timer.text(), ar.otpVerificationScreenResendIn(QStringLiteral("01:15")));
    EXPECT_TRUE(timer.text().contains(QStringLiteral("01:15")));
    clock->advance(75s);
    EXPECT_EQ(timer.resendButton()->text(), ar.otpVerificationScreenResendCodeLabel());
}

} // namespace
