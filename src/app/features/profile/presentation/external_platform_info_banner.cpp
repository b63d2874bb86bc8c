/*
 * Draws a rounded, lightly tinted box holding an info icon and a wrapped message that names the
 * external platform. The constructor listens to the session reduced to that platform name. Each
 * value goes to apply, which stores the name, rebuilds the message and shows the banner only when
 * the name is not empty. A locale change rebuilds the message alone.
 */
#include "features/profile/presentation/external_platform_info_banner.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "core/design_system/app_text_style.h"
#include "core/design_system/app_theme.h"
#include "core/widgets/app_icon.h"
#include "features/auth/presentation/session_notifier.h"
#include "generated/l10n/app_localizations.h"
#include "state/container.h"

namespace {

constexpr qreal kBannerRadius = 8;

// The instructor's name when the user signed in with a platform code, else
// empty.
QString platformOf(const SessionState &session) {
    // With no auth data, or a user without an external platform, the name is empty and the banner
    // stays hidden.
    const InstructorInfo *platform = session.authData ? externalPlatformOf(session.authData->user) : nullptr;
    return platform != nullptr ? platform->name : QString();
}

// The alpha is replaced, not multiplied: withAlpha(primary, 0.10) is 10% opaque whatever the alpha
// of primary was.
QColor withAlpha(QColor colour, qreal opacity) {
    colour.setAlphaF(float(opacity));
    return colour;
}

} // namespace

ExternalPlatformInfoBanner::ExternalPlatformInfoBanner(state::Container &container, QWidget *parent)
    : QWidget(parent), m_text(new QLabel(this)) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(AppIcon::asset(QStringLiteral("assets/icons/info_outline.svg"), 20, AppTheme::primary(),
                                  std::nullopt, std::nullopt, this),
                   0, Qt::AlignTop);
    m_text->setObjectName(QStringLiteral("message"));
    // Rich text only for the line height (at least 1.5 times the 14 px
    // font); the message is escaped.
    m_text->setTextFormat(Qt::RichText);
    m_text->setWordWrap(true);
    m_text->setFont(AppTextStyle::workSans14pxRegular().font());
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, AppTheme::colors().gray800());
    m_text->setPalette(palette);
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(m_text, 1, Qt::AlignTop);
    // As tall as the wrapped text needs for the width it gets.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    m_session = container.listen(
        sessionNotifierProvider.select([](const SessionState &s) { return platformOf(s); }),
        [this](const QString *, const QString &platform) { apply(platform); }, true);
}

QString ExternalPlatformInfoBanner::text() const {
    return m_plain;
}

void ExternalPlatformInfoBanner::apply(const QString &platform) {
    m_platform = platform;
    retranslate();
    // Visibility is set after the text, so a banner that appears already holds the current
    // message.
    setVisible(!platform.isEmpty());
}

void ExternalPlatformInfoBanner::retranslate() {
    // m_plain keeps the unescaped message for text(). Only the label receives the HTML, and a
    // line-height of 21px is 1.5 × 14.
    m_plain = m_platform.isEmpty() ? QString()
                                   : AppLocalizations::of(locale()).homeScreenExternalPlatformBannerMessage(m_platform);
    m_text->setText(QStringLiteral("<p style=\"line-height:21px; -qt-line-height-type:minimum\">") +
                    m_plain.toHtmlEscaped() + QStringLiteral("</p>"));
}

void ExternalPlatformInfoBanner::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    // The platform name does not change with the locale, so only the message is rebuilt.
    if (event->type() == QEvent::LocaleChange) retranslate();
}

void ExternalPlatformInfoBanner::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = AppTheme::primary();
    QPainterPath box;
    // A 1-px stroke is centred on the path. Inset by half a pixel, the border falls wholly inside
    // the widget instead of being half clipped at its edges.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kBannerRadius, kBannerRadius);
    // The fill is primary at 10% opacity and the border is primary at 30%.
    painter.fillPath(box, withAlpha(primary, 0.10));
    painter.setPen(QPen(withAlpha(primary, 0.30), 1));
    painter.drawPath(box);
}
