// Fuzz target over the program's stored classes as the class library's
// archive reads them: its collections (CObArray, CStringArray,
// CMapStringToOb, ...), the content model's classes (fonts, records and
// contacts, the property bags, character attributes, heading formats,
// bullet styles, item fields, pictures) and the character formats.
//
// The first input byte picks the class, the rest is the archive.  A class
// the archive can create is read as a pointer to it is, so that the input
// names the class and collections of object pointers hold objects of any
// class by name; the others are read by their own Serialize.  Every input
// must be refused with one of the class library's exceptions, or give an
// object that stores and loads again from what it stored.  Every object
// the archive created is deleted after the input (see CreatedObjects.h):
// none of these classes owns the objects it loads through the archive.
#include "ObjectsFuzz.h"

#include <cstdio>
#include <cstdlib>

#include "../../tests/ArchiveBytes.h"
#include "BulletStyle.h"
#include "CharAtt.h"
#include "CreatedObjects.h"
#include "FmtHeadings.h"
#include "FontTable.h"
#include "KvCharFormat.h"
#include "KvCharFormat2.h"
#include "KvMapWordToThings.h"
#include "MultiFmtImage.h"
#include "Records.h"
#include "SubSectionFields.h"

namespace objects_fuzz {
namespace {

[[noreturn]] void Broken(const char* name, const char* what) {
    std::fprintf(stderr, "objects fuzz: %s: %s\n", name, what);
    std::abort();
}

bool Loads(const Bytes& bytes, const auto& read) { return archive_bytes::LoadWith(bytes, read) == archive_bytes::kLoaded; }

// Creatable classes: ReadObject with the class asked for.
template <class T>
void CheckPointer(const Bytes& input) {
    CRuntimeClass* const pClass = T::GetThisClass();
    CObject* loaded = nullptr;
    if (!Loads(input, [&](CArchive& ar) { loaded = ar.ReadObject(pClass); }) || loaded == nullptr) return;
    if (!loaded->IsKindOf(pClass)) Broken(pClass->m_lpszClassName, "object of another class");
    const Bytes stored = archive_bytes::StoreWith([&](CArchive& ar) { ar << loaded; });
    if (!Loads(stored, [&](CArchive& ar) { ar.ReadObject(pClass); }))
        Broken(pClass->m_lpszClassName, "what was loaded does not load again once stored");
}

template <class T>
Bytes SamplePointer(const T& object) {
    return archive_bytes::StoreWith([&](CArchive& ar) { ar << &object; });
}

// The others: Serialize into a fresh object.
template <class T>
void CheckSerialized(const char* name, const Bytes& input) {
    T object;
    if (!Loads(input, [&](CArchive& ar) { object.Serialize(ar); })) return;
    const Bytes stored = archive_bytes::Store(object);
    T again;
    if (!Loads(stored, [&](CArchive& ar) { again.Serialize(ar); }))
        Broken(name, "what was loaded does not load again once stored");
}

// ---- samples ------------------------------------------------------------

Bytes ObArray() {
    CStringArray strings;
    strings.Add("one");
    CContact contact;
    CObArray array;
    array.Add(&strings);
    array.Add(&contact);
    array.Add(nullptr);
    array.Add(&strings);  // a reference to an object stored before
    return SamplePointer(array);
}

Bytes ObList() {
    CDWordArray numbers;
    numbers.Add(7);
    CKvMapWordToThings bag;
    bag.SetAt(1, CString("text"));
    CObList list;
    list.AddTail(&numbers);
    list.AddTail(&bag);
    list.AddTail(&list);  // itself
    return SamplePointer(list);
}

Bytes MapStringToOb() {
    CByteArray bytes;
    bytes.Add(1);
    CXFontTable fonts;
    CMapStringToOb map;
    map.SetAt("bytes", &bytes);
    map.SetAt("fonts", &fonts);
    map.SetAt("none", nullptr);
    return SamplePointer(map);
}

Bytes MapWordToOb() {
    CStringList strings;
    strings.AddTail("a");
    CCharAtt attributes;
    CMapWordToOb map;
    map.SetAt(1, &strings);
    map.SetAt(2, &attributes);
    return SamplePointer(map);
}

Bytes StringArray() {
    CStringArray array;
    array.Add("a");
    array.Add("bc");
    return SamplePointer(array);
}

Bytes ByteArray() {
    CByteArray array;
    array.Add(1);
    array.Add(255);
    return SamplePointer(array);
}

Bytes WordArray() {
    CWordArray array;
    array.Add(1);
    array.Add(0xFFFF);
    return SamplePointer(array);
}

Bytes DWordArray() {
    CDWordArray array;
    array.Add(1);
    array.Add(0xFFFFFFFF);
    return SamplePointer(array);
}

Bytes StringList() {
    CStringList list;
    list.AddTail("first");
    list.AddTail(CString());
    return SamplePointer(list);
}

Bytes MapStringToString() {
    CMapStringToString map;
    map.SetAt("key", "value");
    map.SetAt("", "empty key");
    return SamplePointer(map);
}

Bytes Record() {
    CRecord record;
    record.Add("field");
    return SamplePointer(record);
}

Bytes WordToStr() {
    CKvMapWordToStr map;
    map.SetAt(3, "three");
    return SamplePointer(map);
}

Bytes WordToThings() {
    CKvMapWordToThings bag;
    bag.SetAt(0, 1);
    bag.SetAt(1, CString("text"));
    bag.SetAt(2, 0.5f);
    return SamplePointer(bag);
}

template <class T>
Bytes Default() {
    const T object;
    return SamplePointer(object);
}

template <class T>
Bytes DefaultSerialized() {
    T object;
    return archive_bytes::Store(object);
}

}  // namespace

const std::vector<StoredClass>& StoredClasses() {
#define POINTER(T, sample) StoredClass{#T, CheckPointer<T>, sample}
#define SERIALIZED(T) \
    StoredClass{#T, [](const Bytes& input) { CheckSerialized<T>(#T, input); }, DefaultSerialized<T>}
    static const std::vector<StoredClass> classes = {
        POINTER(CObArray, ObArray),
        POINTER(CObList, ObList),
        POINTER(CMapStringToOb, MapStringToOb),
        POINTER(CMapWordToOb, MapWordToOb),
        POINTER(CStringArray, StringArray),
        POINTER(CStringList, StringList),
        POINTER(CMapStringToString, MapStringToString),
        POINTER(CByteArray, ByteArray),
        POINTER(CWordArray, WordArray),
        POINTER(CDWordArray, DWordArray),
        POINTER(CXFontTable, Default<CXFontTable>),
        POINTER(CRecord, Record),
        POINTER(CContact, Default<CContact>),
        POINTER(CKvMapWordToStr, WordToStr),
        POINTER(CKvMapWordToThings, WordToThings),
        POINTER(CCharAtt, Default<CCharAtt>),
        SERIALIZED(CFmtHeadings),
        SERIALIZED(CBulletStyle),
        SERIALIZED(CSubSectionFields),
        SERIALIZED(CMultiFmtImage),
        SERIALIZED(CKvCharFormat),
        SERIALIZED(CKvCharFormat2),
    };
#undef POINTER
#undef SERIALIZED
    return classes;
}

}  // namespace objects_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace objects_fuzz;
    static const bool watching = [] {
        platform::fuzz::WatchClassLibraryClasses();
        for (CRuntimeClass* pClass : {RUNTIME_CLASS(CXFontTable), RUNTIME_CLASS(CRecord), RUNTIME_CLASS(CContact),
                                      RUNTIME_CLASS(CKvMapWordToStr), RUNTIME_CLASS(CKvMapWordToThings),
                                      RUNTIME_CLASS(CCharAtt)})
            platform::fuzz::CreatedObjects::Watch(pClass);
        return true;
    }();
    (void)watching;
    // The stored forms are small.
    if (size < 1 || size > (1u << 20)) return 0;
    const auto& classes = StoredClasses();
    classes[data[0] % classes.size()].check(Bytes(data + 1, data + size));
    platform::fuzz::CreatedObjects::DeleteAll();
    return 0;
}
