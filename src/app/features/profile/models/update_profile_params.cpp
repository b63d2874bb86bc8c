/*
 * Turns the update request into its JSON form and into the multipart form that the request sends;
 * both leave out the image when none was picked.
 */
#include "features/profile/models/update_profile_params.h"

#include "core/utils/converters.h"

nlohmann::ordered_json UpdateProfileParams::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["name"] = name.toStdString();
    if (image) json["image"] = FileConverter::toJson(*image);
    return json;
}

MultipartForm UpdateProfileParams::toFormData() const {
    MultipartForm form;
    form.addField(QStringLiteral("name"), name);
    if (image) form.addFile(QStringLiteral("image"), *image);
    return form;
}
