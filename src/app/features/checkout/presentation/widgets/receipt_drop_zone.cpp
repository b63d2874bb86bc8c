/*
 * Makes the receipt picker a focusable button with a pointing-hand cursor, named from the
 * localized upload label and painted only as a dashed gray650 outline.
 */
#include "features/checkout/presentation/widgets/receipt_drop_zone.h"

#include <QPainter>

#include "core/design_system/app_theme.h"
#include "core/widgets/accessibility.h"
#include "features/checkout/presentation/manual_payment_screen.h"
#include "generated/l10n/app_localizations.h"

ReceiptDropZone::ReceiptDropZone(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The name is given as a function of the texts, not as a fixed string.
    Accessibility::setName(this, [](const AppLocalizations &texts) {
        return texts.manualPaymentScreenUploadReceiptLabel();
    });
}

void ReceiptDropZone::setChosen(const QString &description)
{
    // Qt tells assistive technology of the change.
    setAccessibleDescription(description);
}

void ReceiptDropZone::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The outline spans the whole current size; no button face is painted.
    DashedBorderPainter(AppTheme::colors().gray650()).paint(painter, size());
}
