#include "core/services/image_picker_service.h"

#include <QLocale>

#include <coroutine>

#include <QApplication>

#include "generated/l10n/app_localizations.h"

namespace {

// Resumes once the dialog finishes or is destroyed (its window went), so
// that the waiting coroutine never hangs. The result is QDialog::Rejected
// when it was destroyed.
class DialogOutcome {
public:
    explicit DialogOutcome(QFileDialog *dialog) : m_dialog(dialog) {}

    bool await_ready() const noexcept { return m_dialog.isNull(); }

    void await_suspend(std::coroutine_handle<> waiting) {
        auto *context = new QObject();
        auto resume = [this, context, waiting](int result) {
            m_result = result;
            // Drops both connections: the coroutine is resumed once.
            context->deleteLater();
            QObject::disconnect(m_finished);
            QObject::disconnect(m_destroyed);
            waiting.resume();
        };
        m_finished = QObject::connect(m_dialog, &QDialog::finished, context, resume);
        m_destroyed = QObject::connect(m_dialog, &QObject::destroyed, context, [resume] { resume(QDialog::Rejected); });
    }

    int await_resume() const noexcept { return m_result; }

private:
    QPointer<QFileDialog> m_dialog;
    QMetaObject::Connection m_finished;
    QMetaObject::Connection m_destroyed;
    int m_result = QDialog::Rejected;
};

} // namespace

ImagePickerService::ImagePickerService(QFileDialog::Options options) : m_options(options) {}

namespace {

// Closes a dialog and lets it go once the event loop is back: this may run
// inside the dialog's own signal (the last holder of the service let go of
// it when the pick was made), and deleting it there would leave Qt inside a
// freed dialog. An open one is rejected first, so its waiting call returns
// none at once.
void letGo(QFileDialog *dialog) {
    if (!dialog) return;
    if (dialog->isVisible()) dialog->reject();
    dialog->deleteLater();
}

} // namespace

ImagePickerService::~ImagePickerService() { letGo(m_dialog); }

QCoro::Task<std::optional<QString>> ImagePickerService::pickImage(OnPicked onPicked, ImageSource source) {
    Q_UNUSED(source); // one dialog for both
    const std::weak_ptr<bool> alive = m_alive;
    letGo(m_dialog);

    const QPointer<QWidget> opener = QApplication::activeWindow();
    auto *dialog = new QFileDialog(opener);
    dialog->setOptions(m_options);
    // A window of its own: it takes the interface's language and direction
    // from the default locale, not from the app's root.
    dialog->setLocale(QLocale());
    dialog->setLayoutDirection(QLocale().textDirection());
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    const AppLocalizations &texts = AppLocalizations::current();
    dialog->setNameFilters({texts.commonImageFilesFilter() + QStringLiteral(" (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.heic)"),
                            texts.commonAllFilesFilter() + QStringLiteral(" (*)")});
    dialog->setWindowModality(Qt::WindowModal);
    m_dialog = dialog;
    dialog->open();

    const int result = co_await DialogOutcome(dialog);
    const QPointer<QFileDialog> finished = dialog;
    const QStringList files =
        (result == QDialog::Accepted && !finished.isNull()) ? finished->selectedFiles() : QStringList();
    // Later: it may still be inside its own signal.
    if (!finished.isNull()) finished->deleteLater();
    // The keys go back to the window it opened from, also where no window
    // manager hands them back.
    if (!opener.isNull()) opener->activateWindow();
    if (alive.expired() || files.isEmpty()) co_return std::nullopt;
    if (onPicked) onPicked(files.constFirst());
    co_return files.constFirst();
}

const state::Provider<std::shared_ptr<ImagePickerService>> imagePickerServiceProvider([](state::Ref) {
    return std::make_shared<ImagePickerService>();
});
