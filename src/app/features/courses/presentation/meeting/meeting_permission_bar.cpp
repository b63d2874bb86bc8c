/*
 * Queues a meeting site's camera and microphone requests and asks about them one at a time. ask
 * appends a request unless an equal one already waits. showFirst puts the head of the queue into
 * the label in the locale's wording. answer takes the head off, reports it through the stored
 * function and moves on to the next. withdraw drops a request and refreshes the bar only when that
 * request was the one on screen. An empty queue hides the bar.
 */
#include "features/courses/presentation/meeting/meeting_permission_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_text.h"

namespace {

// The browser's own wording, not the app's catalogue: it names what a site
// asks of the machine.
struct PromptTexts {
    const char16_t *camera;
    const char16_t *microphone;
    const char16_t *both;
    const char16_t *allow;
    const char16_t *block;
};

// Only Arabic has wording of its own, and every other language gets English. Each question has one
// %1 for the site.
const PromptTexts &promptTexts(const QLocale &locale) {
    static const PromptTexts english{u"%1 wants to use your camera.", u"%1 wants to use your microphone.",
                                     u"%1 wants to use your camera and microphone.", u"Allow", u"Block"};
    static const PromptTexts arabic{u"يطلب %1 استخدام الكاميرا.", u"يطلب %1 استخدام الميكروفون.",
                                    u"يطلب %1 استخدام الكاميرا والميكروفون.", u"سماح", u"حظر"};
    return locale.language() == QLocale::Arabic ? arabic : english;
}

// The site as the learner knows it: scheme, host and port, nothing else.
QString siteOf(const QUrl &origin) {
    // User info, path, query and fragment are stripped, so a meeting room's link keeps only
    // scheme, host and port.
    return origin.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString();
}

} // namespace

MeetingPermissionBar::MeetingPermissionBar(QWidget *parent)
    : QWidget(parent),
      m_question(appText(AppTextStyle::workSans14pxRegular(), this, {.colour = AppTheme::colors().gray800()})),
      m_allow(new AppFilledButton(QString(), [this] { answer(true); }, this)),
      m_block(new AppTextButton(
          QString(), [this] { answer(false); }, AppTextStyle::workSans14pxBold().withColor(AppTheme::primary()),
          this)) {
    setObjectName(QStringLiteral("meetingPermissionBar"));
    m_question->setObjectName(QStringLiteral("question"));
    m_allow->setObjectName(QStringLiteral("allow"));
    m_block->setObjectName(QStringLiteral("block"));
    m_block->setPadding(QMargins(8, 8, 8, 8));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(12);
    layout->addWidget(m_question, 1);
    layout->addWidget(m_block);
    layout->addWidget(m_allow);
    hide();
}

void MeetingPermissionBar::ask(const QUrl &origin, MediaCapture capture) {
    const Request request{origin, capture};
    // A request equal in both origin and capture to one already waiting is ignored, so it is
    // answered only once.
    if (m_waiting.contains(request)) return;
    m_waiting.append(request);
    // Only the first request changes what is on screen; later ones wait behind it.
    if (m_waiting.size() == 1) showFirst();
}

void MeetingPermissionBar::withdraw(const QUrl &origin, MediaCapture capture) {
    // This must be checked before removal. When the withdrawn request is the one on screen, the
    // next one or nothing must replace it. A request withdrawn from further back changes nothing
    // visible.
    const bool shown = !m_waiting.isEmpty() && m_waiting.first() == Request{origin, capture};
    m_waiting.removeAll(Request{origin, capture});
    if (shown) showFirst();
}

void MeetingPermissionBar::answer(bool allowed) {
    // A click with nothing queued does nothing.
    if (m_waiting.isEmpty()) return;
    const Request request = m_waiting.takeFirst();
    // Without setAnswer's function the request is still taken off the queue, just not reported.
    if (m_answer) m_answer(request.origin, request.capture, allowed);
    showFirst();
}

void MeetingPermissionBar::showFirst() {
    if (m_waiting.isEmpty()) {
        hide();
        return;
    }
    // The texts are looked up from the current locale on each call, which is how changeEvent
    // relabels the request on screen after a language change.
    const PromptTexts &texts = promptTexts(locale());
    const Request &request = m_waiting.first();
    // Any capture that is neither camera nor microphone alone reads as both.
    const char16_t *question = request.capture == MediaCapture::camera       ? texts.camera
                               : request.capture == MediaCapture::microphone ? texts.microphone
                                                                             : texts.both;
    m_question->setText(QString::fromUtf16(question).arg(siteOf(request.origin)));
    m_allow->setText(QString::fromUtf16(texts.allow));
    m_block->setText(QString::fromUtf16(texts.block));
    // The button labels change width with the language, so their layouts measure them again.
    m_allow->updateGeometry();
    m_block->updateGeometry();
    show();
}

void MeetingPermissionBar::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    // With nothing queued the bar is hidden and there is nothing to relabel.
    if (event->type() == QEvent::LocaleChange && !m_waiting.isEmpty()) showFirst();
}
