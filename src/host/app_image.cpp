/*
 * Loads an application image as a shared library and turns its entry point into the host's root
 * widget. load() checks that the file exists, loads it and resolves the entry symbol, leaving
 * entry_ null on any failure. createRootWidget() needs that entry and builds a C-style argv before
 * calling it. Both methods report failure through error_.
 */
#include "host/app_image.h"

#include <vector>

#include <QByteArrayList>
#include <QFileInfo>
#include <QWidget>

namespace host {

AppImage::AppImage(const QString &path) : library_(path) {
    // Resolve every symbol at load, so a broken image fails here rather than
    // in the middle of a run.
    library_.setLoadHints(QLibrary::ResolveAllSymbolsHint);
}

bool AppImage::load() {
    // Cleared first, so after a failed reload createRootWidget refuses to run instead of calling
    // an earlier pointer.
    entry_ = nullptr;
    if (!QFileInfo(library_.fileName()).isFile()) {
        error_ = QStringLiteral("no application image at %1").arg(library_.fileName());
        return false;
    }
    if (!library_.load()) {
        error_ = QStringLiteral("cannot load the application image: %1").arg(library_.errorString());
        return false;
    }
    entry_ = reinterpret_cast<norvelanta::AppEntryFunction>(
        library_.resolve(norvelanta::kAppEntrySymbol));
    if (entry_ == nullptr) {
        error_ = QStringLiteral("the application image %1 has no entry point %2")
                     .arg(library_.fileName(), QLatin1String(norvelanta::kAppEntrySymbol));
        return false;
    }
    error_.clear();
    return true;
}

std::unique_ptr<QWidget> AppImage::createRootWidget(const QStringList &arguments) {
    if (entry_ == nullptr) {
        error_ = QStringLiteral("the application image is not loaded");
        return nullptr;
    }
    // The QByteArrays in utf8 own the bytes that argv points into, so they must outlive the entry
    // call.
    QByteArrayList utf8;
    utf8.reserve(arguments.size());
    for (const QString &argument : arguments)
        utf8.append(argument.toUtf8());
    std::vector<const char *> argv;
    argv.reserve(utf8.size() + 1);
    for (const QByteArray &argument : utf8)
        argv.push_back(argument.constData());
    // The null terminator matches a C main's argv; argc counts only the real arguments, so three
    // arguments give argc 3 and an argv of four.
    argv.push_back(nullptr);

    std::unique_ptr<QWidget> root(entry_(static_cast<int>(utf8.size()), argv.data()));
    if (root == nullptr)
        error_ = QStringLiteral("the application image made no root widget");
    return root;
}

} // namespace host
