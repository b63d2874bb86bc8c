/*
 * Styles the label once, then fills its text by calling the stored callback with the catalogue for
 * the widget's locale, at construction and after every LocaleChange.
 */
#include "features/courses/presentation/details/translated_label.h"

#include <QEvent>

#include "generated/l10n/app_localizations.h"

TranslatedLabel::TranslatedLabel(const TextStyle &style, Text text, AppTextOptions options, QWidget *parent)
    : QLabel(parent), m_text(std::move(text))
{
    styleAppText(this, style, options);
    retranslate();
}

void TranslatedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        retranslate();
}

void TranslatedLabel::retranslate()
{
    setText(m_text(AppLocalizations::of(locale())));
}
