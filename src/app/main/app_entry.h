#pragma once

// The application image's one entry point. The host does not link the image:
// it loads libapp.so at run time and resolves kAppEntrySymbol, so this header
// declares only the function, its pointer type and its name.

#include <type_traits>

#include <QtGlobal>

class QWidget;

// Makes the root widget for the host to embed. argv holds the argc UTF-8
// arguments that followed the program name; argv[argc] is null, as in main.
// A QApplication must exist. The caller owns the widget; nullptr when it
// cannot be made. Never throws: no exception may cross this C boundary.
extern "C" Q_DECL_EXPORT QWidget *norvelanta_app_main(int argc, const char *const *argv);

namespace norvelanta {

using AppEntryFunction = QWidget *(*)(int argc, const char *const *argv);

inline constexpr char kAppEntrySymbol[] = "norvelanta_app_main";

static_assert(std::is_same_v<decltype(&norvelanta_app_main), AppEntryFunction>,
              "the host calls the entry point through AppEntryFunction");

} // namespace norvelanta
