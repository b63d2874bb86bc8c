// A stand-in for the media module that the loader must refuse: built once
// answering with another interface version whatever it is asked
// (NORVELANTA_OTHER_VERSION), once needing a function nobody defines
// (NORVELANTA_UNRESOLVED), which only a lazy load would let through.
#include "core/modules/module_entry.h"

namespace {
int standIn = 0;
}

#ifdef NORVELANTA_UNRESOLVED
extern "C" int norvelanta_nowhere_defined(int);
// Called by nothing: only its reference matters.
NORVELANTA_MODULE_ENTRY int norvelanta_stand_in_needs(int value) {
    return norvelanta_nowhere_defined(value);
}
#endif

NORVELANTA_MODULE_ENTRY ModuleOffer norvelanta_media_module(int) {
#ifdef NORVELANTA_OTHER_VERSION
    return {kModuleInterfaceVersion + 1, &standIn};
#else
    return {kModuleInterfaceVersion, &standIn};
#endif
}
