#include "core/design_system/app_fonts.h"

#include <QFontDatabase>
#include <QResource>

#include "core/utils/logger.h"

namespace {
// The family names inside the files.
const QString workSansFamily = QStringLiteral("Work Sans");
const QString arabicFamily = QStringLiteral("Noto Sans Arabic");
const QString emojiFamilyName = QStringLiteral("Noto Color Emoji");
}  // namespace

bool AppFonts::load() {
    static const bool loaded = [] {
        bool ok = true;
        // Noto Sans Arabic and Noto Color Emoji come from the system's font
        // configuration (Debian's fonts-noto-core and fonts-noto-color-emoji):
        // a compiled-in copy of the emoji font alone cost 11 MB of the image,
        // twice that in memory and tens of milliseconds at start.
        const char *files[] = {
            "WorkSans_400Regular.ttf",
            "WorkSans_500Medium.ttf",
            "WorkSans_600SemiBold.ttf",
            "WorkSans_700Bold.ttf",
        };
        for (const char *file : files) {
            const QString path = QStringLiteral(":/assets/fonts/") + QLatin1String(file);
            // The bytes where the resource keeps them, for as long as the
            // image is loaded, that is the run: a copy of each face would
            // cost the start its time and the run its memory.
            const QResource resource(path);
            const QByteArray data =
                resource.compressionAlgorithm() == QResource::NoCompression
                    ? QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size())
                    : resource.uncompressedData();
            if (data.isEmpty() || QFontDatabase::addApplicationFontFromData(data) < 0) {
                Logger::e(QStringLiteral("Font not loaded: ") + path);
                ok = false;
            }
        }
        return ok;
    }();
    return loaded;
}

QStringList AppFonts::familiesFor(const QString &styleFamily) {
    if (styleFamily == QLatin1String("WorkSans")) return {workSansFamily, arabicFamily};
    return {styleFamily, arabicFamily};
}

QString AppFonts::arabic() { return arabicFamily; }

QString AppFonts::emojiFamily() { return emojiFamilyName; }
