// The host's Windows helpers with the real Win32 calls under them (run under
// wine), and the resources linked into this program from the host's own
// resource script.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "host/win/win32_helpers.h"

namespace {

using host::win::CollectCommandLineArgs;
using host::win::WideToUtf8;

// Null and empty input give an empty string, and a lone high surrogate makes the whole conversion
// give an empty string, not a partial one.
TEST(Win32HelpersTest, WideToUtf8) {
    // 0xD83D is a high surrogate with no low one after it; the trailing zero ends the C string.
    const wchar_t loneSurrogate[] = {0xD83D, L'a', 0};
    const struct {
        const char *name;
        const wchar_t *wide;
        std::string utf8;
    } cases[] = {
        {"null", nullptr, ""},
        {"empty", L"", ""},
        {"ascii", L"norvelanta://course/intro", "norvelanta://course/intro"},
        {"arabic", L"\u062f\u0648\u0631\u0629", "\xd8\xaf\xd9\x88\xd8\xb1\xd8\xa9"},
        {"surrogate pair", L"\xD83D\xDE00", "\xf0\x9f\x98\x80"},
        {"lone surrogate", loneSurrogate, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WideToUtf8(c.wide), c.utf8);
    }
}

// The first token is the program and never appears in the result; quotes group spaces, and an
// empty quoted pair gives one empty argument.
TEST(Win32HelpersTest, CollectCommandLineArgs) {
    const struct {
        const char *name;
        const wchar_t *line;
        std::vector<std::string> arguments;
    } cases[] = {
        {"none", L"C:\\Norvelanta\\norvelanta.exe", {}},
        {"quoted program, none", L"\"C:\\Program Files\\Norvelanta\\norvelanta.exe\"", {}},
        {"three, one with a quoted space and an empty one",
         L"norvelanta.exe norvelanta://course/intro \"a b\" \"\"",
         {"norvelanta://course/intro", "a b", ""}},
        // Backslashes count only before a quotation mark: an even number
        // halves and the mark quotes; an odd number halves and the mark stays.
        {"backslashes before quotes", L"norvelanta.exe a\\\"b \"c\\\\\" d\\\\\\\"e f\\g\\",
         {"a\"b", "c\\", "d\\\"e", "f\\g\\"}},
        {"arabic", L"norvelanta.exe \u062f\u0648\u0631\u0629", {"\xd8\xaf\xd9\x88\xd8\xb1\xd8\xa9"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CollectCommandLineArgs(c.line), c.arguments);
    }
}

// The value under the user's key for the duration of a test, put back after.
class PersonalizeValue {
public:
    static constexpr const wchar_t *kKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
    static constexpr const wchar_t *kName = L"AppsUseLightTheme";

    // Reads the current value before any test writes it, so the destructor can put it back.
    PersonalizeValue() { m_saved = read(); }
    // With nothing saved the value was absent or not a DWORD, so it is deleted rather than
    // written.
    ~PersonalizeValue() {
        if (m_saved)
            set(*m_saved);
        else
            remove();
    }

    // Writes a four-byte REG_DWORD under the user's key, creating the key if needed; true only on
    // ERROR_SUCCESS.
    static bool set(DWORD value) {
        return RegSetKeyValueW(HKEY_CURRENT_USER, kKey, kName, REG_DWORD, &value, sizeof value) == ERROR_SUCCESS;
    }
    // A failure, such as the value already being absent, is ignored.
    static void remove() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, kName); }

private:
    // RRF_RT_REG_DWORD restricts the read to DWORD values, so a value of any other type reads as
    // nullopt.
    static std::optional<DWORD> read() {
        DWORD value = 0;
        DWORD size = sizeof value;
        if (RegGetValueW(HKEY_CURRENT_USER, kKey, kName, RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
            return std::nullopt;
        return value;
    }
    std::optional<DWORD> m_saved;
};

// 0 asks for a dark frame and 1 for a light one; an absent value or one of another type is no
// setting, and DarkFrameFor then gives no preference.
TEST(Win32HelpersTest, AppsUseLightThemeDecidesTheFrame) {
    const PersonalizeValue keep;
    for (const DWORD value : {DWORD(0), DWORD(1)}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(PersonalizeValue::set(value));
        EXPECT_EQ(host::win::ReadAppsUseLightTheme(), std::optional<DWORD>(value));
        EXPECT_EQ(host::win::DarkFrameFor(host::win::ReadAppsUseLightTheme()), std::optional<bool>(value == 0));
    }
    PersonalizeValue::remove();
    EXPECT_EQ(host::win::ReadAppsUseLightTheme(), std::nullopt);
    EXPECT_EQ(host::win::DarkFrameFor(host::win::ReadAppsUseLightTheme()), std::nullopt);
    // Another type under the name is no setting either.
    const wchar_t text[] = L"0";
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, PersonalizeValue::kKey, PersonalizeValue::kName, REG_SZ, text,
                              sizeof text),
              ERROR_SUCCESS);
    EXPECT_EQ(host::win::ReadAppsUseLightTheme(), std::nullopt);
}

// A null module gives this program's own path; the returned length trims the MAX_PATH buffer to
// it.
std::wstring ownPath() {
    std::wstring path(MAX_PATH, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    return path;
}

// A version number's two halves as the version block packs them.
DWORD packed(WORD high, WORD low) { return (DWORD(high) << 16) | low; }

// Looks up a named string under the 040904e4 translation; a missing or empty value gives an empty
// string.
std::wstring versionString(const std::vector<BYTE> &block, const wchar_t *name) {
    void *value = nullptr;
    UINT length = 0;
    const std::wstring query = std::wstring(L"\\StringFileInfo\\040904e4\\") + name;
    if (!VerQueryValueW(block.data(), query.c_str(), &value, &length) || length == 0) return {};
    return std::wstring(static_cast<const wchar_t *>(value));
}

// On a thread already in the multithreaded apartment the single-threaded one
// cannot be entered; leaving must not end the apartment the thread was in.
TEST(Win32HelpersTest, TheComApartmentLeavesOnlyWhatItEntered) {
    // Both start as E_FAIL, so a thread that never ran fails both checks.
    struct Seen {
        HRESULT first = E_FAIL;
        HRESULT again = E_FAIL;
    } seen;
    // A fresh thread, so its apartment state starts empty and the test's own thread is left
    // untouched.
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID context) -> DWORD {
            auto *out = static_cast<Seen *>(context);
            // Joins the multithreaded apartment first; S_OK is expected for a thread new to COM.
            out->first = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            { const host::win::ComApartment apartment; }
            // Still in it: joining again only counts.
            out->again = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            // Two CoUninitialize calls balance the two successful CoInitializeEx calls, since
            // S_FALSE counts too.
            CoUninitialize();
            CoUninitialize();
            return 0;
        },
        &seen, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_EQ(seen.first, S_OK);
    // S_FALSE shows the thread was still in the multithreaded apartment after the ComApartment
    // ended; S_OK would mean it had been left.
    EXPECT_EQ(seen.again, S_FALSE);
}

// Reads this program's own resources: icon 101, the version block, and resource 1 of type 24, the
// application manifest.
TEST(Win32HelpersTest, TheResourceScriptGivesIconVersionAndManifest) {
    const HMODULE self = GetModuleHandleW(nullptr);
    EXPECT_NE(LoadIconW(self, MAKEINTRESOURCEW(101)), nullptr);

    const std::wstring path = ownPath();
    // Zero when the program carries no version resource.
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT fixedLength = 0;
    // The root query gives the fixed VS_FIXEDFILEINFO part of the block.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void **>(&fixed), &fixedLength));
    EXPECT_EQ(fixed->dwFileVersionMS, packed(1, 0));
    EXPECT_EQ(fixed->dwFileVersionLS, packed(0, 5));
    EXPECT_EQ(fixed->dwProductVersionMS, packed(1, 0));
    EXPECT_EQ(fixed->dwProductVersionLS, packed(0, 5));
    // The string values show the version as 1.0.0+5, while the fixed part holds 1.0.0.5.
    EXPECT_EQ(versionString(block, L"FileVersion"), L"1.0.0+5");
    EXPECT_EQ(versionString(block, L"ProductVersion"), L"1.0.0+5");
    EXPECT_EQ(versionString(block, L"FileDescription"), L"norvelanta");
    EXPECT_EQ(versionString(block, L"InternalName"), L"norvelanta");
    EXPECT_EQ(versionString(block, L"ProductName"), L"norvelanta");
    EXPECT_EQ(versionString(block, L"OriginalFilename"), L"norvelanta.exe");

    const HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(found, nullptr);
    const HGLOBAL loaded = LoadResource(self, found);
    ASSERT_NE(loaded, nullptr);
    // The manifest bytes carry no terminator, so the string is built from the resource's size.
    const std::string manifest(static_cast<const char *>(LockResource(loaded)), SizeofResource(self, found));
    EXPECT_NE(manifest.find("level=\"asInvoker\" uiAccess=\"false\""), std::string::npos);
    EXPECT_NE(manifest.find(">PerMonitorV2<"), std::string::npos);
    EXPECT_NE(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), std::string::npos);
}

} // namespace

// This program supplies its own main, which runs every registered test.
int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
