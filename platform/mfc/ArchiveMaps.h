// The object maps of one CArchive (internal to the class library).
//
// A store archive numbers every object and class it writes so that a second
// reference is written as its number; a load archive keeps what each number
// stands for.  Number 0 is the null object; numbering starts at 1 and is
// shared by objects and classes.
#pragma once
#include <unordered_map>
#include <vector>
#include <afx.h>

namespace platform::mfc {

// Tags of the persistent-object format.
inline constexpr WORD kNullTag = 0x0000;
inline constexpr WORD kNewClassTag = 0xFFFF;
inline constexpr WORD kClassTag = 0x8000;
inline constexpr WORD kBigObjectTag = 0x7FFF;
inline constexpr DWORD kBigClassTag = 0x80000000;
// The largest number the map hands out.
inline constexpr DWORD kMaxMapCount = 0x3FFFFFFE;

struct ArchiveStoreMap {
    std::unordered_map<const void*, DWORD> indexes;
};

struct ArchiveLoadMap {
    struct Entry {
        void* p;        // a CObject* or, for a class, a CRuntimeClass*
        UINT nSchema;   // the schema stored with a class
        bool bClass;
    };
    std::vector<Entry> entries;
};

}  // namespace platform::mfc
