#pragma once

#include <QString>
#include <QTemporaryDir>

// A copy of the built host in a folder of its own: its data folder holds the
// given image as libapp.so, or does not exist when no image is given.
class HostCopy {
public:
    explicit HostCopy(const QString &image = {});

    bool isValid() const { return valid_; }
    QString program() const;

private:
    QTemporaryDir dir_;
    bool valid_ = false;
};
