/*
 * Shows a quality label, translating only "auto", in any letter case.
 */
#include "core/player/quality_text.h"

#include "generated/l10n/app_localizations.h"

QString qualityText(const QString &label) {
    if (label.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0) return AppLocalizations::current().commonAuto();
    return label;
}
