/*
 * Reads the checkout and payment-method answers from decoded JSON, each reader nested in its
 * parent's. An answer reads its optional "data" object, and that reads its own optional objects or
 * list. An absent optional object is skipped, but a present one is read in full with its required
 * keys, so any failure inside it fails the whole answer.
 */
#include "features/checkout/models/checkout_responses.h"

#include "core/models/json_read.h"
#include "features/checkout/models/payment_slug.h"

using jsonread::json;

Fawry Fawry::fromJson(const json &value)
{
    const json &o = jsonread::object(value, "fawry");
    // These keys, like the wallet's, are camelCase while the other objects use snake_case.
    return Fawry{jsonread::requiredString(o, "fawryCode"), jsonread::requiredString(o, "expireDate")};
}

Wallet Wallet::fromJson(const json &value)
{
    const json &o = jsonread::object(value, "wallet");
    Wallet wallet;
    wallet.meezaReference = jsonread::requiredInt(o, "meezaReference");
    wallet.meezaQrCode = jsonread::requiredString(o, "meezaQrCode");
    return wallet;
}

CheckoutResponseData CheckoutResponseData::fromJson(const json &value)
{
    const json &o = jsonread::object(value, "data");
    (void)jsonread::optionalString(o, "status");
    CheckoutResponseData data;
    data.paymentUrl = jsonread::optionalString(o, "payment_url");
    // A present "fawry" object must hold both of its keys, or the whole answer fails.
    if (const json *fawry = jsonread::optionalObject(o, "fawry"))
        data.fawry = Fawry::fromJson(*fawry);
    if (const json *wallet = jsonread::optionalObject(o, "wallet"))
        data.wallet = Wallet::fromJson(*wallet);
    return data;
}

CheckoutResponse CheckoutResponse::fromJson(const json &value)
{
    const json &o = jsonread::object(value, "answer");
    (void)jsonread::requiredBool(o, "success");
    CheckoutResponse response;
    response.message = jsonread::requiredShownText(o, "message", jsonread::kParagraphLimit);
    if (const json *data = jsonread::optionalObject(o, "data"))
        response.data = CheckoutResponseData::fromJson(*data);
    return response;
}

PaymentMethodModel PaymentMethodModel::fromJson(const json &value)
{
    const json &o = jsonread::object(value, "method");
    PaymentMethodModel method;
    method.paymentMethodId = jsonread::requiredInt(o, "payment_method_id");
    method.nameEn = jsonread::requiredShownText(o, "name_en");
    method.nameAr = jsonread::requiredShownText(o, "name_ar");
    method.redirect = jsonread::requiredBool(o, "redirect");
    method.logo = jsonread::requiredString(o, "logo");
    return method;
}

PaymentMethodData PaymentMethodData::fromJson(const json &value)
{
    const json &o = jsonread::object(value, "data");
    // A present gateway must map to a known PaymentSlug, else the read throws; an absent one
    // passes. Its value is never stored.
    if (const std::optional<QString> gateway = jsonread::optionalString(o, "gateway");
        gateway && !paymentSlugFromWire(*gateway))
        throw JsonReadError("JSON key \"gateway\": not a payment slug");
    PaymentMethodData data;
    // An absent "methods" leaves the list unset rather than empty; each element is read by
    // PaymentMethodModel::fromJson.
    data.methods = jsonread::optionalList(o, "methods", PaymentMethodModel::fromJson);
    return data;
}

PaymentMethodsResponse PaymentMethodsResponse::fromJson(const json &value)
{
    const json &o = jsonread::object(value, "answer");
    PaymentMethodsResponse response;
    // Only "data" is read from the answer; an absent one leaves it unset.
    if (const json *data = jsonread::optionalObject(o, "data"))
        response.data = PaymentMethodData::fromJson(*data);
    return response;
}
