/*
 * Reads the site-settings answer from JSON. The response reader requires "data" and hands it to
 * the settings reader, which checks each documented key but keeps only the payment details, the
 * about text, the phone and the maintenance flag. Every step throws through the jsonread helpers,
 * so one bad key fails the whole answer.
 */
#include "features/global_config/models/global_config_data.h"

#include "core/models/json_read.h"

using nlohmann::ordered_json;

PaymentTransactionDetail PaymentTransactionDetail::fromJson(const ordered_json &json) {
    const auto &object = jsonread::object(json, "PaymentTransactionDetail");
    // Neither key is required, so an empty object still gives one detail line.
    return {jsonread::optionalShownText(object, "title"), jsonread::optionalShownText(object, "value")};
}

GlobalConfigData GlobalConfigData::fromJson(const ordered_json &json) {
    const auto &object = jsonread::object(json, "GlobalConfigData");
    GlobalConfigData data;
    // In the order the backend documents them; the unkept ones are checked
    // all the same.
    jsonread::requiredString(object, "name");
    jsonread::requiredString(object, "logo_white");
    jsonread::requiredString(object, "logo_black");
    jsonread::requiredString(object, "favicon");
    const auto &details = jsonread::required(object, "payment_transaction_details");
    // An empty list is accepted and yields no details. An object is refused here rather than
    // iterated, since iterating an object would walk its values.
    if (!details.is_array()) throw JsonReadError("\"payment_transaction_details\" is not a list");
    for (const auto &detail : details)
        data.paymentTransactionDetails.append(PaymentTransactionDetail::fromJson(detail));
    jsonread::requiredDouble(object, "tax_percentage");
    jsonread::requiredString(object, "color_primary");
    jsonread::requiredString(object, "color_secondary");
    jsonread::requiredString(object, "color_accent");
    jsonread::requiredString(object, "description");
    data.aboutUs = jsonread::requiredString(object, "about_us");
    jsonread::requiredString(object, "shipping_returns");
    jsonread::requiredString(object, "privacy_policy");
    jsonread::requiredString(object, "terms_and_conditions");
    jsonread::requiredString(object, "refund_policy");
    jsonread::requiredString(object, "shipping_policy");
    jsonread::requiredString(object, "address");
    data.phone = jsonread::requiredShownText(object, "phone");
    jsonread::requiredString(object, "email");
    data.maintenanceMode = jsonread::optionalBool(object, "maintenance_mode").value_or(false);
    return data;
}

GlobalConfigResponse GlobalConfigResponse::fromJson(const ordered_json &json) {
    const auto &object = jsonread::object(json, "GlobalConfigResponse");
    // The inner object is read only once "data" is found, so a missing key is reported against the
    // response, not against the settings.
    return {GlobalConfigData::fromJson(jsonread::required(object, "data"))};
}
