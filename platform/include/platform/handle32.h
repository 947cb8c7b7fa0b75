// The table that gives live objects 32-bit numbers.
//
// Pointers and handles are 64 bits here, but the program passes some of them
// through 32-bit values (a LONG property, an OLE_HANDLE, a VT_I4 result, a
// host's long).  Such a value is never a truncated pointer: the object is
// registered in this table under a kind and the number stands for it.
//
// - A registered object keeps its number until it is forgotten; an object
//   registered under two kinds has two numbers.
// - Numbers are never 0 and always positive as 32-bit signed values; a
//   number once given is not given again in the process's life (the table
//   runs through about two thousand million numbers before it would wrap,
//   and even then skips the numbers still in use).
// - Numbers are spread over the whole range, so that a number plus or minus
//   a small offset does not name a neighbour.
// - A lookup answers null for any number that does not stand for a live
//   object of the kind asked for: 0, a forgotten number, another kind's
//   number, or any other 32-bit value.  The table is safe to use from any
//   thread.
#pragma once

#include <platform/export.h>

#include <cstdint>

namespace platform {

// A kind of object.  Each kind is one object with static storage, told apart
// from the others by its address; the name only labels it.
struct Handle32Kind {
    const char* name;
};

// The object's number for the kind, registering it when it has none yet;
// 0 for a null object.
PLATFORM_API uint32_t Handle32Register(const Handle32Kind& kind, const void* object);
// The number the object has for the kind, or 0 when it is not registered.
PLATFORM_API uint32_t Handle32Find(const Handle32Kind& kind, const void* object);
// The object registered under that number for the kind, or null.
PLATFORM_API void* Handle32Lookup(const Handle32Kind& kind, uint32_t number);
// Forgets the object's number for the kind: from then on the number finds
// nothing.  false when the object had no number.
PLATFORM_API bool Handle32Forget(const Handle32Kind& kind, const void* object);

template <class T>
T* Handle32LookupAs(const Handle32Kind& kind, uint32_t number) {
    return static_cast<T*>(Handle32Lookup(kind, number));
}

}  // namespace platform
