/*
 * Builds a centred column over the video: a dark rounded panel holding either the failure text or
 * the module-missing view, then a row with Retry and Delete download. showFailure records the
 * outcome and callbacks and decides which parts show. retranslate then fills every text from the
 * outcome and the widget's locale, and it runs again on each LocaleChange.
 */
#include "core/player/video_error_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/widgets/accessibility.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_text.h"
#include "core/widgets/bordered_box.h"
#include "core/widgets/module_missing_view.h"
#include "generated/l10n/app_localizations.h"

namespace {
constexpr int kMaxTextWidth = 420;
constexpr qreal kPanelRadius = 8;
} // namespace

VideoErrorView::VideoErrorView(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("videoError"));
    Accessibility::announceWhenShown(this);
    // Created without a parent; it is reparented when added to the panel's layout.
    m_message = appText(AppTextStyle::workSans14pxRegular(), nullptr, {.colour = AppTheme::colors().white()});
    m_message->setObjectName(QStringLiteral("videoErrorMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setMaximumWidth(kMaxTextWidth);
    // The lambda reads m_onRetry at click time and does nothing while it is empty, so later
    // showFailure calls can replace it.
    m_retry = new AppFilledButton(QString(), [this] {
        if (m_onRetry) m_onRetry();
    });
    m_retry->setObjectName(QStringLiteral("videoRetryButton"));
    m_delete = AppOutlinedButton::besideFilled(QString(), [this] {
        if (m_onDelete) m_onDelete();
    });
    m_delete->setObjectName(QStringLiteral("videoDeleteDownloadButton"));
    // Hidden until showFailure gets a delete action for an unreadable file.
    m_delete->hide();

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    buttons->addWidget(m_retry);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addStretch(1);
    // Readable over any picture the cover shows behind the words.
    auto *panel = new BorderedBox;
    panel->setBorder(QColor(), 0);
    panel->setFill(QColor(0, 0, 0, 200));
    panel->setRadius(kPanelRadius);
    m_panel = panel;
    m_panel->setObjectName(QStringLiteral("videoErrorPanel"));
    // 32 more than the text, matching the panel's 16 side margins around a label at most 420 wide.
    m_panel->setMaximumWidth(kMaxTextWidth + 32);
    auto *inPanel = new QVBoxLayout(m_panel);
    inPanel->setContentsMargins(16, 12, 16, 12);
    inPanel->setSpacing(0);
    inPanel->addWidget(m_message);
    m_missing = new ModuleMissingView;
    // Its own margins are zeroed so it sits in the panel with the same 16 by 12 padding as the
    // message.
    m_missing->layout()->setContentsMargins(0, 0, 0, 0);
    // White on the panel's black.
    QPalette light = m_missing->message()->palette();
    light.setColor(QPalette::WindowText, AppTheme::colors().white());
    m_missing->message()->setPalette(light);
    m_missing->hide();
    inPanel->addWidget(m_missing);
    // Between stretches rather than aligned: an aligned label is given the
    // height of its preferred width and clips the wrapped lines.
    auto *message = new QHBoxLayout;
    message->addStretch(1);
    // Stretch 100 against 1 gives the panel nearly all the width, up to its maximum, centred.
    message->addWidget(m_panel, 100);
    message->addStretch(1);
    column->addLayout(message);
    column->addLayout(buttons);
    column->addStretch(1);
    // Fills the button texts at once, before any showFailure.
    retranslate();
}

void VideoErrorView::showFailure(LessonSourceOutcome outcome, std::function<void()> onRetry,
                                 std::function<void()> onDelete) {
    m_outcome = outcome;
    m_onRetry = std::move(onRetry);
    // The delete action is kept only for unreadableFile; for any other outcome the one passed in
    // is dropped and the button hides.
    m_onDelete = outcome == LessonSourceOutcome::unreadableFile ? std::move(onDelete) : std::function<void()>();
    m_delete->setVisible(bool(m_onDelete));
    // Nothing to retry without the module.
    const bool missing = outcome == LessonSourceOutcome::moduleMissing;
    m_missing->setVisible(missing);
    m_message->setVisible(!missing);
    // m_delete needs no change here: for moduleMissing m_onDelete is already empty, so only the
    // module view shows.
    m_retry->setVisible(!missing);
    retranslate();
}

void VideoErrorView::retranslate() {
    const AppLocalizations &texts = AppLocalizations::of(locale());
    switch (m_outcome) {
    case LessonSourceOutcome::unreadableFile:
        m_message->setText(texts.videoPlayerScreenUnreadableDownloadMessage());
        break;
    // Every outcome except unreadableFile gets the general message, moduleMissing included, though
    // the message is hidden then.
    default:
        m_message->setText(texts.videoPlayerScreenCannotPlayMessage());
        break;
    }
    m_retry->setText(texts.noInternetConnectionScreenRetryButtonLabel());
    m_delete->setText(texts.videoPlayerScreenDeleteDownloadButtonLabel());
}

void VideoErrorView::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) retranslate();
}
