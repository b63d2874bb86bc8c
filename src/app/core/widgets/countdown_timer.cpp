/*
 * Counts down a number of seconds on the shared clock, showing the time left in a label and
 * swapping it for a resend button at zero. start resets the count and starts a one-second timer.
 * Each tick lowers the count and refreshes, emitting finished when the count reaches 0, and the
 * tick after that cancels the timer. Label and button are two pages of a stacked layout, so
 * refresh only picks the page and rewrites the label.
 */
#include "core/widgets/countdown_timer.h"

#include <chrono>

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>

#include "core/widgets/app_buttons.h"
#include "generated/l10n/app_localizations.h"
#include "state/clock_provider.h"
#include "state/container.h"

CountdownTimer::CountdownTimer(state::Container &container, int seconds, std::function<void()> onResend,
                               std::optional<TextStyle> textStyle, QWidget *parent)
    : QWidget(parent), m_clock(container.read(state::clockProvider)), m_seconds(seconds) {
    const TextStyle style = textStyle.value_or(AppTextStyle::workSans14pxRegular());
    m_label = new QLabel(this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFont(style.font());
    if (style.color.isValid()) {
        QPalette palette = m_label->palette();
        palette.setColor(QPalette::WindowText, style.color);
        m_label->setPalette(palette);
    }
    m_button = new AppTextButton(AppLocalizations::current().otpVerificationScreenResendCodeLabel(),
                                 onResend ? std::move(onResend) : std::function<void()>([] {}), std::nullopt, this);
    auto *holder = new QWidget(this);
    auto *buttonRow = new QHBoxLayout(holder);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addWidget(m_button, 0, Qt::AlignLeading | Qt::AlignVCenter);
    buttonRow->addStretch(1);
    // Index 0 is the label and index 1 the button row.
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_label);
    m_stack->addWidget(holder);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    start();
}

QString CountdownTimer::formatTime(int seconds) {
    const int value = qMax(0, seconds);
    // Two digits each: 125 gives 02:05, and a negative count gives 00:00. Minutes are not wrapped,
    // so 3725 gives 62:05.
    return QStringLiteral("%1:%2").arg(value / 60, 2, 10, QChar(u'0')).arg(value % 60, 2, 10, QChar(u'0'));
}

QString CountdownTimer::text() const {
    // Empty once the count is over, though the label still holds its last text.
    return m_remaining > 0 ? m_label->text() : QString();
}

void CountdownTimer::start() {
    // Cancelling first lets start be called again to restart from full without a second timer.
    m_timer.cancel();
    m_remaining = m_seconds;
    m_timer = m_clock->start(std::chrono::seconds(1), true, [this] { tick(); });
    refresh();
}

void CountdownTimer::tick() {
    // When started with 0 seconds or fewer, the first tick only stops the timer, and finished is
    // never emitted.
    if (m_remaining < 1) {
        m_timer.cancel();
        return;
    }
    --m_remaining;
    refresh();
    if (m_remaining == 0) emit finished();
}

void CountdownTimer::refresh() {
    if (m_remaining > 0) {
        m_label->setText(AppLocalizations::current().otpVerificationScreenResendIn(formatTime(m_remaining)));
        m_stack->setCurrentIndex(0);
    } else {
        m_stack->setCurrentIndex(1);
    }
}
