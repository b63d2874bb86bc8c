/*
 * Encodes one order two ways: as an ordered JSON object and as the multipart form the API posts.
 * Both carry the course and payment slugs, then add each optional field only when it holds a
 * value.
 */
#include "features/checkout/models/checkout_params.h"

#include <QFileInfo>
#include <QMimeDatabase>

#include "core/utils/converters.h"

nlohmann::ordered_json CheckoutParams::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["course_slug"] = courseSlug.toStdString();
    // The slug enum goes out as its wire text from toWire.
    json["payment_slug"] = toWire(paymentSlug).toStdString();
    if (receipt)
        json["receipt"] = OptionalFileConverter::toJson(receipt);
    if (coupon)
        json["coupon"] = coupon->toStdString();
    if (paymentMethodId)
        json["payment_method_id"] = *paymentMethodId;
    if (mobileWalletNumber)
        json["mobile_wallet_number"] = mobileWalletNumber->toStdString();
    return json;
}

MultipartForm CheckoutParams::toFormData() const
{
    MultipartForm form;
    form.addField(QStringLiteral("course_slug"), courseSlug);
    form.addField(QStringLiteral("payment_slug"), toWire(paymentSlug));
    if (coupon)
        form.addField(QStringLiteral("coupon"), *coupon);
    if (paymentMethodId)
        form.addField(QStringLiteral("payment_method_id"), QString::number(*paymentMethodId));
    if (mobileWalletNumber)
        form.addField(QStringLiteral("mobile_wallet_number"), *mobileWalletNumber);
    if (receipt) {
        // Only the file name goes into the part, not its directory: "/tmp/r.png" gives "r.png".
        const QString name = QFileInfo(*receipt).fileName();
        // MatchExtension judges by the name alone, without opening the file, so "r.png" gives
        // image/png.
        const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
        form.addFile(QStringLiteral("receipt"), *receipt, name,
                     type.isDefault() ? QStringLiteral("application/octet-stream") : type.name());
    }
    return form;
}
