/*
 * Builds the shared top of a payment result into the caller's column and returns its title and
 * text labels. Both labels are left empty for the result screen to fill and retranslate.
 */
#include "features/checkout/presentation/payment_result_header.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/design_system/app_text_style.h"
#include "core/widgets/app_image.h"
#include "core/widgets/app_text.h"

PaymentResultHeader addPaymentResultHeader(QVBoxLayout *layout, QWidget *content, const QString &picture,
                                           const QColor &titleColour, const QString &textName)
{
    layout->addSpacing(16);
    layout->addWidget(AppImage::asset(picture, Qt::KeepAspectRatio, 170, 170, content), 0, Qt::AlignHCenter);
    layout->addSpacing(24);
    // The title always gets the object name "title", while the text label takes the caller's name,
    // so each result screen names it its own way.
    QLabel *title = appText(AppTextStyle::workSans20pxSemibold(), content,
                            {.colour = titleColour, .alignment = Qt::AlignHCenter});
    title->setObjectName(QStringLiteral("title"));
    layout->addWidget(title);
    layout->addSpacing(8);
    QLabel *text = appText(AppTextStyle::workSans16pxRegular(), content, {.alignment = Qt::AlignHCenter});
    text->setObjectName(textName);
    layout->addWidget(text);
    return {title, text};
}
