/*
 * Builds empty files named as device entries in a temporary folder and checks which option
 * hardwareDecodingOption picks for each set: "auto-copy" with a render node or the nvidia pair,
 * "no" for none, for unrelated entries, for a display node alone, and for a folder that does not
 * exist.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "modules/media/hardware_decoding.h"

namespace {

// Hardware decoding is asked for only where a device to decode on exists.
TEST(HardwareDecodingTest, IsAskedForOnlyWhereTheMachineHasADevice) {
    struct Case {
        std::vector<std::string> entries;
        std::string option;
    };
    const Case cases[] = {
        {{}, "no"},
        {{"null", "video0"}, "no"},
        // A display node alone decodes nothing.
        {{"dri/card0"}, "no"},
        {{"dri/card0", "dri/renderD128"}, "auto-copy"},
        {{"nvidiactl", "nvidia0"}, "auto-copy"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::filesystem::path devices = dir.path().toStdString();
        std::string listed;
        for (const std::string &entry : c.entries) {
            // Entries like dri/card0 need their subfolder made first, or the file cannot be
            // created.
            std::filesystem::create_directories((devices / entry).parent_path());
            std::ofstream(devices / entry).put('\0');
            listed += entry + " ";
        }
        // The listed entries name the failing case in the message.
        EXPECT_EQ(hardwareDecodingOption(devices), c.option) << listed;
    }
    EXPECT_STREQ(hardwareDecodingOption(std::filesystem::path("/no/such/folder")), "no");
}

} // namespace
