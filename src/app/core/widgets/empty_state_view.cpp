/*
 * Builds a centred column of picture, title and description, and fills the two labels from
 * localisation getters held as member-function pointers. retranslate calls those getters on the
 * localisations for the widget's locale, once at construction and again on every locale change.
 * addAction places extra widgets under the description, inside the two stretches that keep the
 * column centred.
 */
#include "core/widgets/empty_state_view.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_theme.h"
#include "core/widgets/app_icon.h"
#include "core/widgets/app_text.h"
#include "generated/l10n/app_localizations.h"

EmptyStateView::EmptyStateView(const QString &iconPath, Text title, Text description, QWidget *parent)
    : EmptyStateView(AppIcon::asset(iconPath, 120, AppTheme::primary()), title, description, Look{}, parent)
{
}

EmptyStateView::EmptyStateView(QWidget *picture, Text title, Text description, const Look &look, QWidget *parent)
    : QWidget(parent), m_titleOf(title), m_descriptionOf(description), m_picture(picture),
      m_title(appText(look.titleStyle, this, {.colour = look.titleColour, .alignment = Qt::AlignCenter})),
      m_description(appText(AppTextStyle::workSans14pxRegular(), this,
                            {.colour = look.descriptionColour.isValid() ? look.descriptionColour
                                                                        : AppTheme::colors().gray700(),
                             .alignment = Qt::AlignCenter}))
{
    // Equal stretches above and below, equal margins all round: the parts
    // sit in the middle of the view, the texts centred across its width.
    auto *column = new QVBoxLayout(this);
    m_column = column;
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(m_picture, 0, Qt::AlignHCenter);
    column->addSpacing(look.pictureGap);
    column->addWidget(m_title);
    column->addWidget(m_description);
    column->addStretch(1);
    // Runs once here so the labels have text before any locale change arrives.
    retranslate();
}

void EmptyStateView::addAction(QWidget *action)
{
    // Before the closing stretch.
    m_column->insertSpacing(m_column->count() - 1, 8);
    // count() - 1 is still the closing stretch, because the spacing just inserted moved the
    // stretch one place on. The action therefore lands after the spacing and before the stretch.
    m_column->insertWidget(m_column->count() - 1, action, 0, Qt::AlignHCenter);
}

QString EmptyStateView::titleText() const
{
    return m_title->text();
}

void EmptyStateView::retranslate()
{
    const AppLocalizations &l10n = AppLocalizations::of(locale());
    m_title->setText((l10n.*m_titleOf)());
    m_description->setText((l10n.*m_descriptionOf)());
}

void EmptyStateView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        retranslate();
}
