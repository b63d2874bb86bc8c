#pragma once

// What a module exports: one C function per module, handed the interface
// version libapp was built with; it returns the module's interface (a
// WebModule, PdfModule or MediaModule, living as long as the process) or
// null when the versions differ.
extern "C" {
using ModuleEntryFunction = void *(*)(int version);
}

// 2: the video engine takes a volume and a mute.
inline constexpr int kModuleInterfaceVersion = 2;
inline constexpr char kWebModuleEntry[] = "norvelanta_web_module";
inline constexpr char kPdfModuleEntry[] = "norvelanta_pdf_module";
inline constexpr char kMediaModuleEntry[] = "norvelanta_media_module";

#define NORVELANTA_MODULE_ENTRY extern "C" __attribute__((visibility("default")))
