#include "features/profile/models/update_profile_params.h"

#include <QFileInfo>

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
    if (image) form.addFile(QStringLiteral("image"), *image, encodedFileName(*image));
    return form;
}

QString UpdateProfileParams::encodedFileName(const QString &path) {
    QString name = QFileInfo(path).fileName();
    name.replace(QLatin1Char('"'), QStringLiteral("%22"));
    name.replace(QLatin1Char('\r'), QStringLiteral("%0D"));
    name.replace(QLatin1Char('\n'), QStringLiteral("%0A"));
    return name;
}
