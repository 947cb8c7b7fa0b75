// The interface identifier of an interface type (our extension): what the
// platform's compiler answers for __uuidof(Interface).  Each interface
// header specialises PlatformInterfaceId for its interfaces; a program's
// own interfaces add theirs the same way:
//
//   template <> struct PlatformInterfaceId<IMyThing> {
//       static constexpr const IID& value = IID_IMyThing;
//   };
#pragma once
#include <objidl.h>

#include <type_traits>

template <class Interface>
struct PlatformInterfaceId;

// The interface an interface derives from, when that is not IUnknown
// itself: QueryInterface for the base's identifier answers the derived
// interface (see <platform/com/ComObject.h>).  Interface headers
// specialise it where an interface extends another:
//
//   template <> struct PlatformInterfaceBase<IStream> { using type = ISequentialStream; };
template <class Interface>
struct PlatformInterfaceBase {
    using type = IUnknown;
};
template <> struct PlatformInterfaceBase<IStream> { using type = ISequentialStream; };

template <> struct PlatformInterfaceId<IUnknown> { static constexpr const IID& value = IID_IUnknown; };
template <> struct PlatformInterfaceId<ISequentialStream> { static constexpr const IID& value = IID_ISequentialStream; };
template <> struct PlatformInterfaceId<IStream> { static constexpr const IID& value = IID_IStream; };
template <> struct PlatformInterfaceId<ILockBytes> { static constexpr const IID& value = IID_ILockBytes; };
template <> struct PlatformInterfaceId<IEnumSTATSTG> { static constexpr const IID& value = IID_IEnumSTATSTG; };
template <> struct PlatformInterfaceId<IStorage> { static constexpr const IID& value = IID_IStorage; };
template <> struct PlatformInterfaceId<IMalloc> { static constexpr const IID& value = IID_IMalloc; };
template <> struct PlatformInterfaceId<IClassFactory> { static constexpr const IID& value = IID_IClassFactory; };
template <> struct PlatformInterfaceId<IEnumUnknown> { static constexpr const IID& value = IID_IEnumUnknown; };
template <> struct PlatformInterfaceId<IEnumString> { static constexpr const IID& value = IID_IEnumString; };
template <> struct PlatformInterfaceId<IDataObject> { static constexpr const IID& value = IID_IDataObject; };
template <> struct PlatformInterfaceId<IEnumFORMATETC> { static constexpr const IID& value = IID_IEnumFORMATETC; };
template <> struct PlatformInterfaceId<IAdviseSink> { static constexpr const IID& value = IID_IAdviseSink; };
template <> struct PlatformInterfaceId<IEnumSTATDATA> { static constexpr const IID& value = IID_IEnumSTATDATA; };

// __uuidof over a type name (the form the program writes).
#ifndef __uuidof
#define __uuidof(Interface) \
    (::PlatformInterfaceId<std::remove_cv_t<std::remove_pointer_t<Interface>>>::value)
#endif

template <> struct PlatformInterfaceId<IPersist> { static constexpr const IID& value = IID_IPersist; };
template <> struct PlatformInterfaceId<IPersistStream> { static constexpr const IID& value = IID_IPersistStream; };
template <> struct PlatformInterfaceId<IPersistStorage> { static constexpr const IID& value = IID_IPersistStorage; };
template <> struct PlatformInterfaceBase<IPersistStream> { using type = IPersist; };
template <> struct PlatformInterfaceBase<IPersistStorage> { using type = IPersist; };
template <> struct PlatformInterfaceId<IPersistFile> { static constexpr const IID& value = IID_IPersistFile; };
template <> struct PlatformInterfaceBase<IPersistFile> { using type = IPersist; };
