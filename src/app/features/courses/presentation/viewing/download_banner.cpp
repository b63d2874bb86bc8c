/*
 * Builds the banner for one running lesson download: a one-line elided "Downloading" title, a thin
 * bar, a count line that starts hidden and a Dismiss button, side by side over a white fill. Two
 * listeners on the download progress map keep it current. One reads this lecture's share into the
 * bar. The other reads how many entries the map holds into the count line. Both live in the member
 * subscriptions, so they end with the banner. The accessors read back what the widgets show rather
 * than any separate state.
 */
#include "features/courses/presentation/viewing/download_banner.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/widgets/shadow_underlay.h"
#include "core/widgets/app_buttons.h"
#include "core/widgets/app_text.h"
#include "core/widgets/elided_text.h"
#include "core/widgets/mirrored_margins.h"
#include "features/profile/presentation/download_progress_notifier.h"
#include "generated/l10n/app_localizations.h"

namespace {

// The bar's full range in whole steps, so a share from 0 to 1 becomes an integer value: a share of
// 0.4267 sets 426 of 1000, and progress() reads that back as 426 / 1000 = 0.426.
constexpr int kDownloadBannerBarSteps = 1000;

} // namespace

DownloadBanner::DownloadBanner(state::Container &container, const QString &numberedTitle, qint64 lectureId,
                               std::function<void()> onDismiss, QWidget *parent)
    : QWidget(parent), m_lectureId(lectureId)
{
    setObjectName(QStringLiteral("download_banner"));
    // Styled backgrounds are turned off; paintEvent fills the white itself.
    setAttribute(Qt::WA_StyledBackground, false);
    const AppColor &colors = AppTheme::colors();
    // The current language, as everything built outside a screen.
    const AppLocalizations &l10n = AppLocalizations::current();

    new ShadowUnderlay(this, BoxShadow{QColor(0, 0, 0, 60), QPointF(0, 1), 6, 0}, 0);

    auto *row = new QHBoxLayout(this);
    MirroredMargins::apply(row, QMargins(16, 12, 8, 12));
    row->setSpacing(12);
    auto *column = new QVBoxLayout();
    column->setSpacing(8);
    m_text = new ElidedText(AppTextStyle::workSans14pxMedium(), 1, this, colors.gray900());
    m_text->setText(l10n.commonDownloading(numberedTitle));
    column->addWidget(m_text);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("download_banner_bar"));
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    m_bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 3px; }"
                                        "QProgressBar::chunk { background: %2; border-radius: 3px; }")
                             .arg(colors.gray300().name(), colors.primary().name()));
    column->addWidget(m_bar);
    // Under the bar, so that the title keeps the line's width.
    m_count = appText(AppTextStyle::workSans12pxRegular(), this, {.colour = colors.gray700(), .wordWrap = false});
    m_count->setObjectName(QStringLiteral("download_banner_count"));
    m_count->hide();
    column->addWidget(m_count);
    // Stretch 1 gives the text column all the width the dismiss button leaves, so a long title is
    // elided instead of pushing the button out of the row.
    row->addLayout(column, 1);
    m_dismiss = new AppTextButton(l10n.commonDismiss(), std::move(onDismiss), std::nullopt, this);
    m_dismiss->setObjectName(QStringLiteral("download_banner_dismiss"));
    row->addWidget(m_dismiss, 0, Qt::AlignVCenter);

    m_progressWatch = container.listen(
        downloadProgressNotifierProvider.select([lectureId](const QMap<qint64, double> &progress) {
            // A lecture with no entry reads as 0.0, the same as one that has started and received
            // nothing yet.
            return progress.value(lectureId, 0.0);
        }),
        [this](const double *, const double &share) {
            // Above 0 the bar is filled to the share, clamped so a share over 1 fills it at most.
            // At 0 or with no entry, setRange(0, 0) turns the QProgressBar into its busy
            // indicator, which progress() reports as none.
            if (share > 0) {
                m_bar->setRange(0, kDownloadBannerBarSteps);
                m_bar->setValue(int(std::clamp(share, 0.0, 1.0) * kDownloadBannerBarSteps));
            } else {
                m_bar->setRange(0, 0);
            }
        },
        true);
    m_countWatch = container.listen(
        downloadProgressNotifierProvider.select([](const QMap<qint64, double> &progress) { return progress.size(); }),
        [this](const qsizetype *, const qsizetype &running) {
            m_count->setText(AppLocalizations::current().commonDownloadsRunning(running));
            m_count->setVisible(running > 1);
        },
        true);
}

QString DownloadBanner::countText() const
{
    // A hidden line reads as empty even though its text is always kept current.
    return m_count->isHidden() ? QString() : m_count->text();
}

QString DownloadBanner::text() const
{
    return m_text->text();
}

std::optional<double> DownloadBanner::progress() const
{
    // A maximum of 0 is the busy state set by the progress listener.
    if (m_bar->maximum() == 0)
        return std::nullopt;
    return double(m_bar->value()) / kDownloadBannerBarSteps;
}

void DownloadBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Repainted white on every paint, since the styled background is off.
    painter.fillRect(rect(), AppTheme::colors().white());
}
