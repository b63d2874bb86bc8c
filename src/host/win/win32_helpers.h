#pragma once

// The Windows side of start-up that Qt leaves to the program: the console,
// the COM apartment, the command line, the window frame's colour mode and
// capture exclusion. Plain Win32 and the standard library, no Qt, so that it
// builds and is tested with the Windows toolchain alone.

#ifdef _WIN32

#include <optional>
#include <string>
#include <vector>

#include <windows.h>

namespace host::win {

// UTF-8 of a NUL-terminated UTF-16 text. Null, empty and text that is not
// valid UTF-16 (an unpaired surrogate) give "".
std::string WideToUtf8(const wchar_t *wide);

// The arguments after the program name of `commandLine`, split as Windows
// splits a command line, each as UTF-8 ("" for one that cannot be
// converted). A line that cannot be split gives none.
std::vector<std::string> CollectCommandLineArgs(const wchar_t *commandLine);
// The same of this process's own command line.
std::vector<std::string> CollectCommandLineArgs();

// A console for the output: the parent's when the process was started from
// one; else, only under a debugger, a new one (AttachDebugConsole).
void AttachConsoleForOutput();
// Gives the process a new console and points stdout and stderr at it, each
// falling back to the descriptor of stdout when it cannot be reopened.
void AttachDebugConsole();

// The main thread's single-threaded COM apartment for the object's life.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment &) = delete;
    ComApartment &operator=(const ComApartment &) = delete;

private:
    bool m_entered = false;
};

// Keeps the window's content out of screen captures; where the system does
// not know that, captures show the window black.
void ExcludeFromCapture(HWND window);

// The user's "AppsUseLightTheme", a DWORD under HKEY_CURRENT_USER's key
// Software\Microsoft\Windows\CurrentVersion\Themes\Personalize; nothing
// when it cannot be read.
std::optional<DWORD> ReadAppsUseLightTheme();
// Whether the frame is dark for that value: exactly when it is 0. Nothing
// read, nothing changes.
std::optional<bool> DarkFrameFor(std::optional<DWORD> appsUseLightTheme);
// Sets the window frame dark or light after the user's setting.
void ApplySystemColorMode(HWND window);

} // namespace host::win

#endif
