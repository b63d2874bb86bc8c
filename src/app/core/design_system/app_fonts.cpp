#include "core/design_system/app_fonts.h"

#include <QFontDatabase>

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
        const char *files[] = {
            "WorkSans_400Regular.ttf", "WorkSans_500Medium.ttf", "WorkSans_600SemiBold.ttf",
            "WorkSans_700Bold.ttf",    "NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf",
            "NotoColorEmoji.ttf",
        };
        for (const char *file : files) {
            const QString path = QStringLiteral(":/assets/fonts/") + QLatin1String(file);
            if (QFontDatabase::addApplicationFont(path) < 0) {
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

QString AppFonts::emojiFamily() { return emojiFamilyName; }
