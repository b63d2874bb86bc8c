#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QCoroTask>
#include <QFileDialog>
#include <QPointer>
#include <QString>

#include "state/providers.h"

enum class ImageSource { Gallery, Camera };

// Lets the user pick one image file. The desktop has no camera picker: the
// camera opens the same file dialog. The dialog is window-modal and shown
// without a nested event loop.
class ImagePickerService {
public:
    using OnPicked = std::function<void(const QString &path)>;

    // `options` are the file dialog's (tests ask for Qt's own dialog).
    explicit ImagePickerService(QFileDialog::Options options = {});
    ~ImagePickerService();

    // The picked file's path after calling onPicked with it; none, and no
    // call, when the user cancels or the service goes first. The dialog's
    // parent is the active window.
    QCoro::Task<std::optional<QString>> pickImage(OnPicked onPicked, ImageSource source = ImageSource::Gallery);

    // The dialog while one is open (tests drive it).
    QFileDialog *dialog() const { return m_dialog; }

private:
    QFileDialog::Options m_options;
    QPointer<QFileDialog> m_dialog;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

extern const state::Provider<std::shared_ptr<ImagePickerService>> imagePickerServiceProvider;
