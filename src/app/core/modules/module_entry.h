#pragma once

// What a module exports: one C function per module. The loader hands it the
// interface version libapp was built with; it answers with the version the
// module was built with and, only when the two are the same, its interface
// (a WebModule, PdfModule or MediaModule, living as long as the process).
// The loader checks the version it is answered with as well, so a module
// that gives its interface to any loader is still refused. Both sides
// compile this one definition.
struct ModuleOffer {
    int version;
    void *interface;
};

extern "C" {
using ModuleEntryFunction = ModuleOffer (*)(int loaderVersion);
}

// Raised whenever a module interface (or a type it hands over) changes;
// 2: the entry's offer, the video engine's volume and mute; 3: the media
// module says when it holds nothing.
inline constexpr int kModuleInterfaceVersion = 3;
inline constexpr char kWebModuleEntry[] = "norvelanta_web_module";
inline constexpr char kPdfModuleEntry[] = "norvelanta_pdf_module";
inline constexpr char kMediaModuleEntry[] = "norvelanta_media_module";

// Every entry's answer: `module` as the interface the loader casts it back to.
template <typename Interface> ModuleOffer offerModule(int loaderVersion, Interface &module) {
    return {kModuleInterfaceVersion, loaderVersion == kModuleInterfaceVersion ? static_cast<void *>(&module) : nullptr};
}

#define NORVELANTA_MODULE_ENTRY extern "C" __attribute__((visibility("default")))
