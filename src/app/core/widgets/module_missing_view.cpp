/*
 * Shows one wrapped, centred message inside 16-pixel padding, its text taken from the
 * localizations for the widget's locale and set again whenever that locale changes.
 */
#include "core/widgets/module_missing_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/widgets/app_text.h"
#include "generated/l10n/app_localizations.h"

ModuleMissingView::ModuleMissingView(QWidget *parent)
    : QWidget(parent), m_message(appText(AppTextStyle::workSans14pxRegular(), nullptr, {.alignment = Qt::AlignCenter})) {
    setObjectName(QStringLiteral("moduleMissing"));
    m_message->setObjectName(QStringLiteral("moduleMissingMessage"));
    // Centred between stretches rather than aligned: an aligned label is
    // given the height of its preferred width and clips its wrapped lines.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    // The label takes 100 of every 102 parts of the spare width, the stretches one each, so long
    // text wraps across nearly the whole row.
    row->addWidget(m_message, 100);
    row->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    // Set once here, since a LocaleChange comes only after the locale changes.
    retranslate();
}

void ModuleMissingView::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    // The base handler runs first; only a locale change rewrites the text.
    if (event->type() == QEvent::LocaleChange) retranslate();
}

void ModuleMissingView::retranslate() {
    m_message->setText(AppLocalizations::of(locale()).moduleMissingMessage());
}
