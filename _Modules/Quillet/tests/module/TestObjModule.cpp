// An object module for the registry tests, built in several forms from this
// one source: OBJMOD_PREFIX is the description prefix its creator takes,
// OBJMOD_FILE the file name its ownership test answers and OBJMOD_VERSION
// its interface version; with OBJMOD_HAS_WORD it asks for an RTF destination
// word, and without OBJMOD_HAS_ITS_I it lacks its ownership test.
// Descriptions it does not take go to the module registered before it.
#include "formats/ExtObj.h"
#include "formats/ObjRegistry.h"

#include <platform/export.h>
#include <windows.h>

#include <cstring>
#include <strings.h>

namespace {

NewExtObjFn g_previousCreator = nullptr;

struct TestModuleObject : EXTOBJ {
    const char* GetName() override { return OBJMOD_PREFIX " 1"; }
};

}  // namespace

extern "C" PLATFORM_EXPORT EXTOBJ* New_EXTOBJ(HWND window, const char* description, int mode) {
    if (mode != kNewObjectMode || !description) return nullptr;
    if (std::strncmp(description, OBJMOD_PREFIX, std::strlen(OBJMOD_PREFIX)) == 0) return new TestModuleObject;
    return g_previousCreator ? g_previousCreator(window, description, mode) : nullptr;
}

extern "C" PLATFORM_EXPORT int SET_OLDCREATOR(HINSTANCE, HINSTANCE previous, const char** word) {
    g_previousCreator = previous ? reinterpret_cast<NewExtObjFn>(
                                       reinterpret_cast<void*>(GetProcAddress(previous, "New_EXTOBJ")))
                                 : nullptr;
#ifdef OBJMOD_HAS_WORD
    *word = "\\modobja";
#else
    *word = nullptr;
#endif
    return 1;
}

#ifdef OBJMOD_HAS_ITS_I
extern "C" PLATFORM_EXPORT int ITS_I(const char* fileName) {
    return fileName && strcasecmp(fileName, OBJMOD_FILE) == 0 ? 1 : 0;
}
#endif

extern "C" PLATFORM_EXPORT int GET_EXTOBJ_VERSION() { return OBJMOD_VERSION; }
