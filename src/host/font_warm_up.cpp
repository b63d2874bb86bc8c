/*
 * Runs font setup on background threads: the constructor starts fontconfig's initialisation,
 * fillFontDatabase starts Qt's database fill after it, and finish waits for both.
 */
#include "host/font_warm_up.h"

#include <QFontDatabase>

#ifdef NORVELANTA_HOST_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace host {

FontWarmUp::FontWarmUp() {
#ifdef NORVELANTA_HOST_FONTCONFIG
    m_configuration = std::async(std::launch::async, [] { (void)FcInit(); }).share();
#endif
}

FontWarmUp::~FontWarmUp() {
    finish();
}

void FontWarmUp::fillFontDatabase() {
    // A second call starts nothing more.
    if (m_database.valid()) return;
    m_database = std::async(std::launch::async, [configuration = m_configuration] {
        // Without fontconfig the configuration future is invalid, so the fill starts at once.
        if (configuration.valid()) configuration.wait();
        (void)QFontDatabase::families();
    });
}

void FontWarmUp::finish() {
    if (m_database.valid()) m_database.wait();
    if (m_configuration.valid()) m_configuration.wait();
}

} // namespace host
