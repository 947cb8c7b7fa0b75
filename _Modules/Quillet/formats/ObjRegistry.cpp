#include "formats/ObjRegistry.h"

#include "formats/ExtObj.h"
#include "model/Diagnostics.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void RegistryTrace(const char* text, const char* detail) {
    std::string line(text);
    if (!line.empty() && line.back() != ' ') line += ' ';
    line += detail ? detail : "";
    DiagnosticTrace(line.c_str());
}

// A library handle of 32 or below is a failed load.
bool IsLoadedHandle(HINSTANCE handle) { return reinterpret_cast<uintptr_t>(handle) > 32; }

// With a folder in the path the file is opened for reading; a bare file
// name is looked for along the standard search paths.
bool ModuleFileExists(const char* path, bool hasFolder, const char* fileName) {
    if (!hasFolder) {
        OFSTRUCT of = {};
        return OpenFile(fileName, &of, OF_EXIST) != HFILE_ERROR;
    }
    HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR) return false;
    _lclose(file);
    return true;
}

template <typename Fn>
Fn LookUpEntry(HINSTANCE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Hands a module's destination word to the RTF destination table; false when
// the table did not take it.
bool OfferModuleWord(const char* word, NewExtObjFn creator) {
    if (std::strlen(word) >= kModuleWordLimit) {
        RegistryTrace("TOO long RTF WORD.", word);
        return false;
    }
    if (!g_compoundWordIntake || !g_compoundWordIntake(word, creator)) {
        RegistryTrace("No RTF destination table for", word);
        return false;
    }
    return true;
}

// The current module becomes the previous one.
void ShiftCurrentToPrevious() {
    OBJREGISTRY& r = g_objRegistry;
    r.prevModuleHandle = r.moduleHandle;
    r.prevNewObject = r.current.newObject;
    r.prevSetOldCreator = r.current.setOldCreator;
    r.prevItsI = r.current.itsI;
    r.moduleHandle = nullptr;
}

}  // namespace

int RegisterModule(int quietCheck, const char* path) {
    if (!path) return 1;
    OBJREGISTRY& r = g_objRegistry;
    char drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath(path, drive, dir, name, ext);
    const std::string fileName = std::string(name) + ext;
    const bool hasFolder = drive[0] != 0 || dir[0] != 0;

    if (r.current.itsI && r.current.itsI(fileName.c_str()) == 1) {
        if (!quietCheck) RegistryTrace("Module already registred", path);
        return 0;
    }

    // A registration that fails puts the registry back as it was, so that a
    // missing or broken module leaves the modules registered before it (and
    // its library is not kept loaded).
    const OBJREGISTRY before = r;
    HINSTANCE loaded = nullptr;
    auto fail = [&]() {
        if (loaded) FreeLibrary(loaded);
        r = before;
        return 1;
    };

    ShiftCurrentToPrevious();
    if (quietCheck && !ModuleFileExists(path, hasFolder, fileName.c_str())) return fail();

    loaded = LoadLibraryA(path);
    if (!IsLoadedHandle(loaded)) {
        loaded = nullptr;
        if (!quietCheck) RegistryTrace("Imposible Load module:", path);
        return fail();
    }

    OBJMODULEENTRIES entries = {};
    entries.newObject = LookUpEntry<NewExtObjFn>(loaded, "New_EXTOBJ");
    if (!entries.newObject) {
        RegistryTrace("No found New_EXTOBJ in", path);
        return fail();
    }
    entries.setOldCreator = LookUpEntry<SetOldCreatorFn>(loaded, "SET_OLDCREATOR");
    if (!entries.setOldCreator) {
        RegistryTrace("No found SET_OLDCREATOR in", path);
        return fail();
    }
    entries.itsI = LookUpEntry<ItsIFn>(loaded, "ITS_I");
    if (!entries.itsI) {
        RegistryTrace("No found ITS_I in", path);
        return fail();
    }
    entries.extObjVersion = LookUpEntry<ExtObjVersionFn>(loaded, "GET_EXTOBJ_VERSION");
    if (!entries.extObjVersion) {
        RegistryTrace("No found GET_EXTOBJ_VERSION in", path);
        return fail();
    }
    r.current = entries;
    if (entries.extObjVersion() != kExtObjInterfaceVersion) {
        RegistryTrace("This application requires an updated copy of ", path);
        return fail();
    }

    // The module's instance handle is the handle its load answered.
    r.moduleHandle = loaded;

    const char* word = nullptr;
    if (entries.setOldCreator(ControlModuleHandle, r.prevModuleHandle, &word) != 1) {
        RegistryTrace("SET_OLDCREATOR return FALSE in", path);
        return fail();
    }
    if (word && *word) {
        if (!OfferModuleWord(word, entries.newObject)) return fail();
        // The destination table calls this creator for the life of the
        // process: it keeps a reference of its own to the library, so that
        // unregistering the module never leaves the table calling into an
        // unloaded library.
        LoadLibraryA(path);
    }
    return 0;
}

HINSTANCE UnregisterModule() {
    OBJREGISTRY& r = g_objRegistry;
    r.current.newObject = r.prevNewObject;
    r.current.setOldCreator = r.prevSetOldCreator;
    r.current.itsI = r.prevItsI;
    // Both handles null (built-in modules) or the same library: nothing to
    // go back to.
    if (r.moduleHandle == r.prevModuleHandle) {
        r.current.newObject = nullptr;
        r.current.setOldCreator = nullptr;
        r.current.itsI = nullptr;
    }
    if (IsLoadedHandle(r.moduleHandle)) FreeLibrary(r.moduleHandle);
    r.moduleHandle = nullptr;
    return r.prevModuleHandle;
}

EXTOBJ* CreateExternalObject(HWND window, const char* description) {
    const OBJREGISTRY& r = g_objRegistry;
    if (r.objectsEnabled == 0 || !description || !r.current.newObject) return nullptr;
    EXTOBJ* object = r.current.newObject(window, description, kNewObjectMode);
    if (!object) {
        DiagnosticTrace("New Object Create ERROR");
        return nullptr;
    }
    object->x = kExtObjNotPlaced;
    object->y = kExtObjNotPlaced;
    return object;
}

void RegisterBuiltinModule(const OBJMODULEENTRIES& entries, const char* name) {
    OBJREGISTRY& r = g_objRegistry;
    ShiftCurrentToPrevious();
    r.current = entries;
    // A module whose entry points are not filled in refuses, as a module
    // whose SET_OLDCREATOR answers 0 does.
    const char* word = nullptr;
    const int accepted =
        entries.setOldCreator ? entries.setOldCreator(ControlModuleHandle, r.prevModuleHandle, &word) : 0;
    if (accepted != 1) {
        RegistryTrace("SET_OLDCREATOR return FALSE in", name);
        return;
    }
    r.objectsEnabled = -1;
    if (word && *word) OfferModuleWord(word, entries.newObject);
}

void RegisterBuiltinModules() {
    if (g_builtinModulesRegistered) return;
    g_builtinModulesRegistered = 1;
    RegisterBuiltinModule(g_oleModuleEntries, "QLT_OLE");
    RegisterBuiltinModule(g_pictureModuleEntries, "QLT_PIC");
}

// ---- exports

int16_t QLT_REGNEWEXTERN(int16_t flag, const char* path) {
    if (!path) return 2;
    return static_cast<int16_t>(RegisterModule(flag, path));
}

CQLT32Ctrl* QLT_GETHWNDCONTROL(HWND window) { return FindControlByWindow(window); }

BSTR GET_OLESERV(int32_t n) {
    constexpr DWORD kBufferSize = 22000;
    constexpr DWORD kFilled = 4400;
    if (n <= 0) return SysAllocStringByteLen("", 0);
    char* keys = static_cast<char*>(std::calloc(kBufferSize, 1));
    if (!keys) return SysAllocStringByteLen("", 0);
    const DWORD length = GetProfileStringA("embedding", nullptr, "", keys, kFilled);
    // The keys follow one another, each ended by a zero byte.
    DWORD at = 0;
    for (int32_t k = 1; k < n && at < length; ++k) at += static_cast<DWORD>(std::strlen(keys + at)) + 1;
    BSTR answer = at < length ? SysAllocStringByteLen(keys + at, static_cast<UINT>(std::strlen(keys + at)))
                              : SysAllocStringByteLen("", 0);
    std::free(keys);
    return answer;
}

int32_t _OCXVBX_CALLABLE(int32_t n) { return n == 2 ? 1 : 0; }

BSTR TEST001(BSTR* text) {
    BSTR fresh = SysAllocStringByteLen("1234", 4);
    if (text) {
        SysFreeString(*text);
        *text = fresh;
    }
    return fresh;
}

void WINAPI QLT_UNREGOLE() { UnregisterModule(); }

int16_t WINAPI QLT_QLTOLELOADED() { return static_cast<int16_t>(g_objRegistry.objectsEnabled); }
