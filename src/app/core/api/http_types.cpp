/*
 * Each builder appends one entry in call order and returns the form so calls chain; a repeated
 * name is appended again, not replaced.
 */
#include "core/api/http_types.h"

MultipartForm &MultipartForm::addField(QString name, QString value)
{
    entries_.append(Entry{std::move(name), std::move(value)});
    return *this;
}

MultipartForm &MultipartForm::addFile(QString name, QString path, QString filename, QString contentType)
{
    entries_.append(Entry{std::move(name), FileRef{std::move(path), std::move(filename), std::move(contentType)}});
    return *this;
}
