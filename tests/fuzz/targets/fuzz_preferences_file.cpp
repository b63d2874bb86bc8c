// The preference file as a start opens it, and every typed read of what it
// held.
#include <memory>

#include <QFile>
#include <QTemporaryDir>

#include "core/services/preferences_store.h"
#include "core/services/serial_file_writer.h"

// Static so the folder and the shared writer outlive each run, and every input reuses the same
// path.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
    static QTemporaryDir folder;
    static const auto writer = std::make_shared<SerialFileWriter>();
    const QString path = folder.filePath(QStringLiteral("preferences.json"));
    {
        QFile file(path);
        // Truncate drops whatever a longer earlier input left behind, and a file that cannot be
        // opened skips the input.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const auto store = PreferencesStore::open(path, writer);
    // Every key goes through all three typed getters: a wrong type raises PreferenceTypeError,
    // which is expected, while any other exception escapes to the fuzzer.
    for (const QString &key : store->keys()) {
        try {
            (void)store->getString(key);
        } catch (const PreferenceTypeError &) {
        }
        try {
            (void)store->getStringList(key);
        } catch (const PreferenceTypeError &) {
        }
        try {
            (void)store->getInt(key);
        } catch (const PreferenceTypeError &) {
        }
    }
    return 0;
}
