// The objects an archive makes while a fuzz target loads, freed after each
// input.
//
// CArchive::ReadObject creates an object of the class the archive names
// and numbers it before reading its contents, so that they may refer back
// to it; when the contents throw, the object stays unfreed, as with the
// class library the layer stands in for: it already belongs to the graph
// being loaded, and objects read inside it may point at it.  Nor does a
// collection of object pointers own its elements.  Freeing what was loaded
// is the application's part, so a target plays it: for every class it
// watches, the class's creation function is wrapped so that each object the
// archive creates is noted, and DeleteAll() deletes them all once the input
// is done, whether the load succeeded or not.  A watched class's objects
// must therefore be created only by the archive, never by an owner that
// deletes them itself.
#pragma once
#include <afx.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace platform::fuzz {

class CreatedObjects {
public:
    // Wraps the creation function of `pClass` (once; a class without one,
    // which the archive refuses to load, is left alone).
    static void Watch(CRuntimeClass* pClass) {
        if (pClass == nullptr || pClass->m_pfnCreateObject == nullptr) return;
        for (Slot& slot : Slots()) {
            if (slot.pClass == pClass) return;
            if (slot.pClass != nullptr) continue;
            const std::size_t index = static_cast<std::size_t>(&slot - Slots().data());
            slot = Slot{pClass, pClass->m_pfnCreateObject};
            pClass->m_pfnCreateObject = Wrappers()[index];
            return;
        }
        std::fprintf(stderr, "CreatedObjects: more than %zu classes\n", kMaxClasses);
        std::abort();
    }

    // Deletes every object created since the last call.
    static void DeleteAll() {
        std::vector<CObject*> objects;
        objects.swap(Live());
        for (CObject* pObject : objects) delete pObject;
    }

private:
    static constexpr std::size_t kMaxClasses = 48;
    using CreateFunction = CObject*(PASCAL*)();
    struct Slot {
        CRuntimeClass* pClass = nullptr;
        CreateFunction pfnOriginal = nullptr;
    };

    static std::array<Slot, kMaxClasses>& Slots() {
        static std::array<Slot, kMaxClasses> slots;
        return slots;
    }
    static std::vector<CObject*>& Live() {
        static std::vector<CObject*> live;
        return live;
    }
    template <std::size_t I>
    static CObject* PASCAL Create() {
        CObject* pObject = Slots()[I].pfnOriginal();
        if (pObject != nullptr) Live().push_back(pObject);
        return pObject;
    }
    template <std::size_t... I>
    static constexpr std::array<CreateFunction, sizeof...(I)> WrapperTable(std::index_sequence<I...>) {
        return {&Create<I>...};
    }
    static const std::array<CreateFunction, kMaxClasses>& Wrappers() {
        static constexpr auto wrappers = WrapperTable(std::make_index_sequence<kMaxClasses>());
        return wrappers;
    }
};

// The class library's classes that an archive can create by name.
inline void WatchClassLibraryClasses() {
    static const char* const kNames[] = {"CByteArray", "CWordArray",     "CDWordArray",    "CObArray",
                                         "CStringArray", "CObList",      "CStringList",    "CMapWordToOb",
                                         "CMapStringToOb", "CMapStringToString"};
    for (const char* name : kNames) {
        CRuntimeClass* pClass = CRuntimeClass::FromName(name);
        if (pClass == nullptr) {
            std::fprintf(stderr, "CreatedObjects: no class %s\n", name);
            std::abort();
        }
        CreatedObjects::Watch(pClass);
    }
}

}  // namespace platform::fuzz
