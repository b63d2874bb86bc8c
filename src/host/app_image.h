#pragma once

#include <memory>

#include <QLibrary>
#include <QString>
#include <QStringList>

#include "app/main/app_entry.h"

class QWidget;

namespace host {

// The application image: loads it and calls its entry point. The library is
// never unloaded, since the widgets it made may outlive this object.
class AppImage {
public:
    explicit AppImage(const QString &path);

    // Loads the image and resolves the entry point; false with errorString()
    // saying why.
    bool load();

    // Calls the entry point with the arguments as UTF-8. Null with
    // errorString() set when the image is not loaded or makes no widget.
    std::unique_ptr<QWidget> createRootWidget(const QStringList &arguments);

    QString errorString() const { return error_; }

private:
    QLibrary library_;
    norvelanta::AppEntryFunction entry_ = nullptr;
    QString error_;
};

} // namespace host
