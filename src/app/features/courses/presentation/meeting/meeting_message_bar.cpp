/*
 * Builds the bar that shows what a meeting page said. A bold heading and up to three cut-off lines
 * of the page's text are stacked beside a Dismiss button, and the button only hides the bar.
 * showMessage swaps in the new text and shows the bar. retranslate fills the heading and button
 * from the app catalogue, once at construction and again on each locale change.
 */
#include "features/courses/presentation/meeting/meeting_message_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/utils/shown_text.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_text.h"
#include "core/widgets/elided_text.h"
#include "generated/l10n/app_localizations.h"

MeetingMessageBar::MeetingMessageBar(QWidget *parent)
    : QWidget(parent),
      m_heading(appText(AppTextStyle::workSans14pxBold(), this, {.colour = AppTheme::colors().gray800()})),
      m_message(new ElidedText(AppTextStyle::workSans14pxRegular(), 3, this, AppTheme::colors().gray800())),
      m_dismiss(new AppTextButton(
          QString(), [this] { hide(); }, AppTextStyle::workSans14pxBold().withColor(AppTheme::primary()), this)) {
    setObjectName(QStringLiteral("meetingMessageBar"));
    m_heading->setObjectName(QStringLiteral("heading"));
    m_message->setObjectName(QStringLiteral("message"));
    m_dismiss->setObjectName(QStringLiteral("dismiss"));
    m_dismiss->setPadding(QMargins(8, 8, 8, 8));
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    texts->addWidget(m_heading);
    texts->addWidget(m_message);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(12);
    layout->addLayout(texts, 1);
    layout->addWidget(m_dismiss, 0, Qt::AlignVCenter);
    retranslate();
    // Hidden from the start: the bar appears only once showMessage is called, and the page may
    // never call it.
    hide();
}

void MeetingMessageBar::showMessage(const QString &message) {
    // The text passes through shownText before display. A second message overwrites the first, and
    // a bar that was dismissed comes back.
    m_message->setText(shownText(message));
    show();
}

QString MeetingMessageBar::message() const {
    return m_message->text();
}

void MeetingMessageBar::retranslate() {
    const AppLocalizations &texts = AppLocalizations::of(locale());
    m_heading->setText(texts.meetingPageSaysLabel());
    m_dismiss->setText(texts.commonDismiss());
    // The button's width follows its label, so after a language change its layout measures it
    // again.
    m_dismiss->updateGeometry();
}

void MeetingMessageBar::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    // The base handler runs first, so the new locale is already in place when the texts are looked
    // up.
    if (event->type() == QEvent::LocaleChange) retranslate();
}
