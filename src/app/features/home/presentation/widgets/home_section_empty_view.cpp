/*
 * Builds the empty-strip view: a centred 48 px gray empty-search icon above a centred title.
 * text() reads that title back.
 */
#include "features/home/presentation/widgets/home_section_empty_view.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_text.h"
#include "generated/l10n/app_localizations.h"

HomeSectionEmptyView::HomeSectionEmptyView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("homeSectionEmptyView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(8);
    AppIcon *icon = AppIcon::asset(QStringLiteral("assets/icons/empty_search.svg"), 48, AppTheme::colors().gray650(),
                                   std::nullopt, std::nullopt, this);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    m_title = appText(AppTextStyle::workSans14pxMedium(), this,
                      {.colour = AppTheme::colors().gray700(), .alignment = Qt::AlignHCenter});
    // The text is chosen once from the widget's locale at construction; the class has no
    // changeEvent, so it keeps that language afterwards.
    m_title->setText(AppLocalizations::of(locale()).searchScreenEmptyViewTitle());
    column->addWidget(m_title);
}

QString HomeSectionEmptyView::text() const
{
    return m_title->text();
}
