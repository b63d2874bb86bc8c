/*
 * Puts text on the application clipboard, then calls the callback unless it is empty.
 */
#include "core/utils/clipboard_util.h"

#include <QClipboard>
#include <QGuiApplication>

void ClipboardUtil::copyToClipboard(const QString &text, const std::function<void()> &onCopied)
{
    QGuiApplication::clipboard()->setText(text);
    if (onCopied)
        onCopied();
}
