#pragma once

#include <filesystem>

// libmpv's hwdec option for this machine: copy-back hardware decoding where
// the machine has a device to decode on (a DRM render node, which VA-API and
// VDPAU drivers use, or NVIDIA's device), none elsewhere. Without a device
// every method would only fail, and some (libvdpau) say so on stderr each
// time a video opens.
const char *hardwareDecodingOption(const std::filesystem::path &devices = "/dev");
