#pragma once

#include <future>

namespace host {

// The application's first screen draws text, and reading the system's font
// configuration and caches, then Qt's database of those fonts, takes longer
// than loading the application image. So the host starts both on threads of
// their own and goes on meanwhile; Qt's font database serves every thread.
class FontWarmUp {
public:
    // Starts reading the font configuration (fontconfig, where Qt uses it),
    // which needs no application yet.
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp &) = delete;
    FontWarmUp &operator=(const FontWarmUp &) = delete;

    // Once the application exists: fills Qt's font database on a thread
    // after the configuration is read.
    void fillFontDatabase();

    // Waits for both; the application must not go before this returns.
    void finish();

private:
    std::shared_future<void> m_configuration;
    std::future<void> m_database;
};

} // namespace host
