#pragma once

#include <functional>

#include <QString>

class ClipboardUtil {
public:
    ClipboardUtil() = delete;

    // Puts the text on the system clipboard, then calls onCopied.
    static void copyToClipboard(const QString &text, const std::function<void()> &onCopied);
};
