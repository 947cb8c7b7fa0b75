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
// nothing, whatever leases of it are still open.  false when the object had
// no number.
PLATFORM_API bool Handle32Forget(const Handle32Kind& kind, const void* object);

template <class T>
T* Handle32LookupAs(const Handle32Kind& kind, uint32_t number) {
    return static_cast<T*>(Handle32Lookup(kind, number));
}

// The kind of records a caller lends another module by number for the
// duration of a call: a structure or buffer whose address an interface
// passes as a long.  The one kind object lives in the platform library, so
// that a module and its hosts, each a shared library of its own, agree on it.
PLATFORM_API const Handle32Kind& Handle32LentRecords();

// Lends a record for as long as the lease lives: the record gets a number of
// the lent kind, and the number finds nothing once the lease is gone.
// Leases of one record may nest (a callee lending on what it was lent); the
// number stays until the last of them ends.
//
//     platform::Handle32Lease lease(&record);
//     control.SetFontCharFormat(lease.Number());
class PLATFORM_API Handle32Lease {
public:
    explicit Handle32Lease(const void* record);
    ~Handle32Lease();
    Handle32Lease(const Handle32Lease&) = delete;
    Handle32Lease& operator=(const Handle32Lease&) = delete;

    // The number as the interface's long; 0 for a null record.
    int32_t Number() const { return static_cast<int32_t>(number_); }

private:
    const void* record_;
    uint32_t number_;
};

// The record a caller lent under the number, or null for 0, a number whose
// lease ended, or a number of another kind.
template <class T>
T* Handle32Lent(int32_t number) {
    return Handle32LookupAs<T>(Handle32LentRecords(), static_cast<uint32_t>(number));
}

// The layer's window, GDI and kernel handles are numbers of its own handle
// tables, all below 2^31, so a handle crosses a 32-bit value whole: these
// convert without loss, and the layer refuses a number that names no live
// object when the handle is used.  A value that would not fit gives 0.
inline int32_t HandleNumber(const void* handle) {
    const auto value = reinterpret_cast<uintptr_t>(handle);
    return value <= 0x7FFFFFFFu ? static_cast<int32_t>(value) : 0;
}

template <class Handle>
Handle HandleFromNumber(int32_t number) {
    return number > 0 ? reinterpret_cast<Handle>(static_cast<uintptr_t>(number)) : Handle{};
}

}  // namespace platform
