/*
 * Win32 start-up helpers: wide command-line arguments turned into UTF-8, a console for output, a
 * COM apartment held as a scoped object, and the main window's capture exclusion and frame colour.
 * The colour mode runs in three steps: the registry value is read, mapped to dark or light, then
 * handed to the window manager, so the mapping can be tested without a registry.
 */
#include "host/win/win32_helpers.h"

#ifdef _WIN32

#include <cstdio>
#include <iostream>

#include <dwmapi.h>
#include <io.h>
#include <objbase.h>
#include <shellapi.h>

// Newer than the headers of some toolchains.
#ifndef WDA_EXCLUDEFROMCAPTURE
#define WDA_EXCLUDEFROMCAPTURE 0x00000011
#endif
#ifndef DWMWA_USE_IMMERSIVE_DARK_MODE
#define DWMWA_USE_IMMERSIVE_DARK_MODE 20
#endif

namespace host::win {

std::string WideToUtf8(const wchar_t *wide) {
    if (wide == nullptr) return {};
    // With the terminator; 0 when the input is not valid UTF-16.
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, -1, nullptr, 0, nullptr, nullptr);
    // The size counts the terminator, so an empty input gives 0 and a failed conversion (size 0)
    // gives -1; both return "".
    const int length = size - 1;
    if (length <= 0) return {};
    std::string utf8(static_cast<std::size_t>(length), '\0');
    // The length passed excludes the terminator, so exactly `length` bytes are written into the
    // string, which needs no NUL of its own.
    const int written = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, static_cast<int>(wcslen(wide)),
                                            utf8.data(), length, nullptr, nullptr);
    if (written == 0) return {};
    return utf8;
}

std::vector<std::string> CollectCommandLineArgs(const wchar_t *commandLine) {
    int count = 0;
    wchar_t **argv = CommandLineToArgvW(commandLine, &count);
    if (argv == nullptr) return {};
    std::vector<std::string> arguments;
    // Starts at 1: argv[0] is the program name.
    for (int i = 1; i < count; ++i)
        arguments.push_back(WideToUtf8(argv[i]));
    // The array from CommandLineToArgvW is one block, freed with LocalFree once its texts are
    // copied.
    LocalFree(argv);
    return arguments;
}

std::vector<std::string> CollectCommandLineArgs() { return CollectCommandLineArgs(GetCommandLineW()); }

void AttachConsoleForOutput() {
    // With no parent console and no debugger, the process keeps no console and its output goes
    // nowhere.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) AttachDebugConsole();
}

void AttachDebugConsole() {
    if (!AllocConsole()) return;
    FILE *unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stdout) != 0) _dup2(_fileno(stdout), 1);
    if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0) _dup2(_fileno(stdout), 2);
    // Keeps iostream writes going through the reopened C streams.
    std::ios::sync_with_stdio(true);
}

ComApartment::ComApartment() {
    // Already in an apartment or not, the process goes on; only a call that
    // succeeded (S_FALSE included: it still counts) is balanced on the way out.
    m_entered = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

ComApartment::~ComApartment() {
    if (m_entered) CoUninitialize();
}

void ExcludeFromCapture(HWND window) {
    // Where WDA_EXCLUDEFROMCAPTURE is refused, WDA_MONITOR is tried instead; its own result is
    // ignored.
    if (!SetWindowDisplayAffinity(window, WDA_EXCLUDEFROMCAPTURE)) (void)SetWindowDisplayAffinity(window, WDA_MONITOR);
}

std::optional<DWORD> ReadAppsUseLightTheme() {
    DWORD value = 0;
    DWORD size = sizeof value;
    const LSTATUS status =
        RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    // A missing value, or one that is not a REG_DWORD (RRF_RT_REG_DWORD), gives nothing.
    if (status != ERROR_SUCCESS) return std::nullopt;
    return value;
}

std::optional<bool> DarkFrameFor(std::optional<DWORD> appsUseLightTheme) {
    if (!appsUseLightTheme) return std::nullopt;
    // 0 gives true (dark); 1, or any other non-zero value, gives false (light).
    return *appsUseLightTheme == 0;
}

void ApplySystemColorMode(HWND window) {
    const std::optional<bool> dark = DarkFrameFor(ReadAppsUseLightTheme());
    // With no readable setting the frame is left as the system drew it.
    if (!dark) return;
    const BOOL value = *dark ? TRUE : FALSE;
    (void)DwmSetWindowAttribute(window, DWMWA_USE_IMMERSIVE_DARK_MODE, &value, sizeof value);
}

} // namespace host::win

#endif
