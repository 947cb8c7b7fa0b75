// The collection templates and the afxcoll.h collections: boundaries,
// element lifetimes, hashing and their archive forms.
#include <afx.h>
#include <afxcoll.h>
#include <afxtempl.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ArchiveTestSupport.h"

using namespace archive_test;

namespace {

// Counts the live instances, so that a collection that forgets to construct
// or destroy an element shows.
struct Counted {
    static int live;
    int value;
    Counted() : value(0) { ++live; }
    Counted(int v) : value(v) { ++live; }
    Counted(const Counted& other) : value(other.value) { ++live; }
    Counted& operator=(const Counted& other) = default;
    ~Counted() { --live; }
    bool operator==(const Counted& other) const { return value == other.value; }
};
int Counted::live = 0;

template <class ARRAY>
std::vector<int> Values(const ARRAY& array) {
    std::vector<int> values;
    for (INT_PTR i = 0; i < array.GetSize(); ++i) {
        values.push_back(static_cast<int>(array[i]));
    }
    return values;
}

template <class LIST>
std::vector<int> ListValues(const LIST& list) {
    std::vector<int> values;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        values.push_back(list.GetNext(pos).value);
    }
    return values;
}

template <class F>
bool ThrowsInvalidArg(F action) {
    try {
        action();
    } catch (CInvalidArgException* e) {
        e->Delete();
        return true;
    }
    return false;
}

}  // namespace

TEST(CArrayTest, SizeInsertRemoveAndBounds) {
    CArray<int, int> a;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.GetUpperBound(), -1);
    a.SetSize(3);
    EXPECT_EQ(Values(a), (std::vector<int>{0, 0, 0}));  // new elements start at zero
    a[0] = 1;
    a.SetAt(2, 3);
    EXPECT_EQ(a.Add(4), 3);
    a.InsertAt(0, 9, 2);
    EXPECT_EQ(Values(a), (std::vector<int>{9, 9, 1, 0, 3, 4}));
    a.InsertAt(8, 7);  // beyond the end: the array grows to hold it
    EXPECT_EQ(Values(a), (std::vector<int>{9, 9, 1, 0, 3, 4, 0, 0, 7}));
    a.RemoveAt(0, 2);
    a.RemoveAt(a.GetUpperBound());
    EXPECT_EQ(Values(a), (std::vector<int>{1, 0, 3, 4, 0, 0}));
    a.SetAtGrow(7, 8);
    EXPECT_EQ(a.GetCount(), 8);
    EXPECT_EQ(a.GetData()[7], 8);

    EXPECT_TRUE(ThrowsInvalidArg([&] { a.GetAt(8); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a[-1]; }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.RemoveAt(7, 2); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.SetSize(-1); }));
    EXPECT_EQ(a.GetSize(), 8);

    a.FreeExtra();
    a.RemoveAll();
    EXPECT_EQ(a.GetSize(), 0);
    EXPECT_EQ(a.GetData(), nullptr);
}

TEST(CArrayTest, ElementsOfTheArrayItselfAreSafeToPassIn) {
    CArray<CString, const CString&> a;
    a.Add("zero");
    for (int i = 0; i < 40; ++i) {
        a.Add(a[0]);  // growth moves the element being added
    }
    EXPECT_EQ(a.GetSize(), 41);
    EXPECT_EQ(a[40], "zero");
    a.SetAt(1, "one");
    a.InsertAt(0, a[1]);  // the insertion moves it too
    EXPECT_EQ(a[0], "one");
    EXPECT_EQ(a[2], "one");

    CArray<int, int> b;
    b.Add(1);
    b.Add(2);
    EXPECT_EQ(b.Append(b), 2);
    EXPECT_EQ(Values(b), (std::vector<int>{1, 2, 1, 2}));
    b.InsertAt(1, &b);
    EXPECT_EQ(Values(b), (std::vector<int>{1, 1, 2, 1, 2, 2, 1, 2}));
    CArray<int, int> c;
    c.Copy(b);
    EXPECT_EQ(Values(c), Values(b));
}

TEST(CArrayTest, ElementsAreConstructedAndDestroyedExactlyOnce) {
    Counted::live = 0;
    {
        CArray<Counted, const Counted&> a;
        a.SetSize(10, 3);
        EXPECT_EQ(Counted::live, 10);
        for (int i = 0; i < 100; ++i) {
            a.Add(Counted(i));
        }
        EXPECT_EQ(Counted::live, 110);
        a.RemoveAt(5, 50);
        EXPECT_EQ(Counted::live, 60);
        a.InsertAt(3, Counted(-1), 4);
        EXPECT_EQ(Counted::live, 64);
        a.SetSize(20);
        EXPECT_EQ(Counted::live, 20);
        a.FreeExtra();
        EXPECT_EQ(Counted::live, 20);
        EXPECT_EQ(a[3].value, -1);
    }
    EXPECT_EQ(Counted::live, 0);
}

TEST(CListTest, PositionsInsertRemoveAndFind) {
    Counted::live = 0;
    {
        CList<Counted, const Counted&> list(2);
        EXPECT_TRUE(ThrowsInvalidArg([&] { list.GetHead(); }));
        EXPECT_TRUE(ThrowsInvalidArg([&] { list.RemoveTail(); }));
        POSITION two = list.AddTail(Counted(2));
        list.AddHead(Counted(1));
        POSITION four = list.AddTail(Counted(4));
        list.InsertBefore(four, Counted(3));
        list.InsertAfter(four, Counted(5));
        list.InsertBefore(NULL, Counted(0));
        list.InsertAfter(NULL, Counted(6));
        EXPECT_EQ(ListValues(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(Counted::live, 7);

        std::vector<int> backwards;
        for (POSITION pos = list.GetTailPosition(); pos != NULL;) {
            backwards.push_back(list.GetPrev(pos).value);
        }
        EXPECT_EQ(backwards, (std::vector<int>{6, 5, 4, 3, 2, 1, 0}));

        EXPECT_EQ(list.Find(Counted(2)), two);
        EXPECT_EQ(list.Find(Counted(2), two), nullptr);
        EXPECT_EQ(list.FindIndex(4), four);
        EXPECT_EQ(list.FindIndex(7), nullptr);
        EXPECT_EQ(list.FindIndex(-1), nullptr);

        list.SetAt(two, Counted(20));
        list.RemoveAt(four);
        EXPECT_EQ(list.RemoveHead().value, 0);
        EXPECT_EQ(list.RemoveTail().value, 6);
        EXPECT_EQ(ListValues(list), (std::vector<int>{1, 20, 3, 5}));
        EXPECT_EQ(list.GetHead().value, 1);
        EXPECT_EQ(list.GetTail().value, 5);
        EXPECT_EQ(Counted::live, 4);

        list.AddTail(&list);  // a list may append itself
        list.AddHead(&list);
        EXPECT_EQ(ListValues(list), (std::vector<int>{1, 20, 3, 5, 1, 20, 3, 5, 1, 20, 3, 5, 1, 20, 3, 5}));
        EXPECT_EQ(Counted::live, 16);
        POSITION null = NULL;
        EXPECT_TRUE(ThrowsInvalidArg([&] { list.GetNext(null); }));
        list.RemoveAll();
        EXPECT_EQ(Counted::live, 0);
        list.AddTail(Counted(1));
    }
    EXPECT_EQ(Counted::live, 0);
}

TEST(CMapTest, LookupSetRemoveAndIterate) {
    CMap<int, int, CString, LPCSTR> map;
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    map.SetAt(1, "one");
    map[2] = "two";
    map[3];  // added with an empty value
    CString value;
    EXPECT_TRUE(map.Lookup(2, value));
    EXPECT_EQ(value, "two");
    EXPECT_TRUE(map.Lookup(3, value));
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_FALSE(map.Lookup(4, value));
    EXPECT_EQ(map.PLookup(1)->value, "one");
    EXPECT_EQ(map.PLookup(9), nullptr);
    map.SetAt(1, "uno");
    EXPECT_EQ(map.GetCount(), 3);
    EXPECT_TRUE(map.RemoveKey(3));
    EXPECT_FALSE(map.RemoveKey(3));

    std::map<int, std::string> seen;
    for (POSITION pos = map.GetStartPosition(); pos != NULL;) {
        int key;
        map.GetNextAssoc(pos, key, value);
        seen[key] = value.GetString();
    }
    EXPECT_EQ(seen, (std::map<int, std::string>{{1, "uno"}, {2, "two"}}));
    int nPairs = 0;
    for (auto* pPair = map.PGetFirstAssoc(); pPair != NULL; pPair = map.PGetNextAssoc(pPair)) {
        ++nPairs;
    }
    EXPECT_EQ(nPairs, 2);
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
}

TEST(CMapTest, TableGrowsAndInitHashTableRedistributes) {
    Counted::live = 0;
    {
        CMap<int, int, Counted, const Counted&> map;
        map.InitHashTable(7);
        EXPECT_EQ(map.GetHashTableSize(), 7u);
        for (int i = 0; i < 1000; ++i) {
            map.SetAt(i * 16, Counted(i));  // keys that share their low bits
        }
        EXPECT_GT(map.GetHashTableSize(), 1000u / 2);
        EXPECT_EQ(Counted::live, 1000);
        map.InitHashTable(101);
        EXPECT_EQ(map.GetHashTableSize(), 101u);
        for (int i = 0; i < 1000; ++i) {
            Counted value;
            ASSERT_TRUE(map.Lookup(i * 16, value));
            EXPECT_EQ(value.value, i);
        }
        for (int i = 0; i < 1000; i += 2) {
            map.RemoveKey(i * 16);
        }
        EXPECT_EQ(Counted::live, 500);
        EXPECT_EQ(map.GetCount(), 500);
    }
    EXPECT_EQ(Counted::live, 0);
}

TEST(CMapTest, StringKeysHashByTheirCharacters) {
    CMapStringToString map;
    std::string key = "key";
    map.SetAt(key.c_str(), "value");
    CString found;
    EXPECT_TRUE(map.Lookup(CString("key"), found));  // another pointer, same text
    EXPECT_EQ(found, "value");
    LPCSTR lpszKey = NULL;
    EXPECT_TRUE(map.LookupKey("key", lpszKey));
    EXPECT_STREQ(lpszKey, "key");
    EXPECT_FALSE(map.Lookup("Key", found));

    CMap<CString, const CString&, int, int> byString;
    byString[CString("a")] = 1;
    EXPECT_EQ(byString[CString("a")], 1);
    EXPECT_EQ(HashKey<LPCSTR>("abc"), HashKey<const CString&>(CString("abc")));
}

// Outside the anonymous namespace: DECLARE_SERIAL declares the class's
// extraction operator, which an internal class would leave unused.
class CCollectionsTestItem : public CObject {
    DECLARE_SERIAL(CCollectionsTestItem)
public:
    CCollectionsTestItem() = default;
    explicit CCollectionsTestItem(int n) : m_n(n) {}
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << m_n;
        } else {
            ar >> m_n;
        }
    }
    int m_n = 0;
};
IMPLEMENT_SERIAL(CCollectionsTestItem, CObject, 1)

TEST(TypedPtrCollections, HandOutTheirOwnPointerType) {
    CCollectionsTestItem one(1), two(2);
    CTypedPtrArray<CObArray, CCollectionsTestItem*> array;
    array.Add(&one);
    array.InsertAt(0, &two);
    EXPECT_EQ(array[0]->m_n, 2);
    EXPECT_EQ(array.GetAt(1), &one);
    array.ElementAt(1) = &two;
    EXPECT_EQ(array[1], &two);

    CTypedPtrList<CObList, CCollectionsTestItem*> list;
    list.AddTail(&one);
    list.AddHead(&two);
    EXPECT_EQ(list.GetHead()->m_n, 2);
    EXPECT_EQ(list.RemoveTail(), &one);

    CTypedPtrMap<CMapStringToPtr, CString, CCollectionsTestItem*> map;
    map.SetAt("one", &one);
    map["two"] = &two;
    CCollectionsTestItem* pFound = NULL;
    EXPECT_TRUE(map.Lookup("one", pFound));
    EXPECT_EQ(pFound, &one);
    POSITION pos = map.GetStartPosition();
    CString key;
    map.GetNextAssoc(pos, key, pFound);
    EXPECT_TRUE((key == "one" && pFound == &one) || (key == "two" && pFound == &two));
    EXPECT_TRUE(map.RemoveKey("two"));
}

TEST(CollectionArchive, NumberArraysWriteCountThenLittleEndianElements) {
    CByteArray bytes;
    bytes.Add(1);
    bytes.Add(0xFF);
    CWordArray words;
    words.Add(0x1234);
    CDWordArray dwords;
    dwords.Add(0x89ABCDEF);
    CArray<int, int> ints;
    ints.Add(-2);
    Bytes stored = Store([&](CArchive& ar) {
        bytes.Serialize(ar);
        words.Serialize(ar);
        dwords.Serialize(ar);
        ints.Serialize(ar);
    });
    EXPECT_EQ(stored, (Bytes{2, 0, 1, 0xFF, 1, 0, 0x34, 0x12, 1, 0, 0xEF, 0xCD, 0xAB, 0x89, 1, 0, 0xFE, 0xFF, 0xFF,
                             0xFF}));
    Load(stored, [&](CArchive& ar) {
        CByteArray bytesBack;
        CWordArray wordsBack;
        CDWordArray dwordsBack;
        CArray<int, int> intsBack;
        bytesBack.Serialize(ar);
        wordsBack.Serialize(ar);
        dwordsBack.Serialize(ar);
        intsBack.Serialize(ar);
        EXPECT_EQ(Values(bytesBack), (std::vector<int>{1, 0xFF}));
        EXPECT_EQ(Values(wordsBack), (std::vector<int>{0x1234}));
        EXPECT_EQ(dwordsBack[0], 0x89ABCDEFu);
        EXPECT_EQ(Values(intsBack), (std::vector<int>{-2}));
    });
}

TEST(CollectionArchive, StringAndObjectCollectionsRoundTrip) {
    CStringArray strings;
    strings.Add("alpha");
    strings.Add("");
    Bytes stored = Store([&](CArchive& ar) { strings.Serialize(ar); });
    EXPECT_EQ(stored, Concat({{2, 0, 5}, Text("alpha"), {0}}));

    CCollectionsTestItem one(1), two(2);
    CObArray objects;
    objects.Add(&one);
    objects.Add(&two);
    objects.Add(&one);
    objects.Add(NULL);
    CObList objectList;
    objectList.AddTail(&two);
    CStringList stringList;
    stringList.AddTail("x");
    stringList.AddTail("y");
    CMapStringToString names;
    names["k1"] = "v1";
    names["k2"] = "v2";
    CMapStringToOb namedObjects;
    namedObjects["first"] = &one;
    CMapWordToOb numberedObjects;
    numberedObjects[7] = &two;
    CList<int, int> numbers;
    numbers.AddTail(5);
    numbers.AddTail(6);
    CMap<WORD, WORD, CString, LPCSTR> templated;
    templated[3] = "three";

    stored = Store([&](CArchive& ar) {
        objects.Serialize(ar);
        objectList.Serialize(ar);
        stringList.Serialize(ar);
        names.Serialize(ar);
        namedObjects.Serialize(ar);
        numberedObjects.Serialize(ar);
        numbers.Serialize(ar);
        templated.Serialize(ar);
    });
    std::vector<std::unique_ptr<CObject>> owned;
    Load(stored, [&](CArchive& ar) {
        CObArray objectsBack;
        CObList objectListBack;
        CStringList stringListBack;
        CMapStringToString namesBack;
        CMapStringToOb namedObjectsBack;
        CMapWordToOb numberedObjectsBack;
        CList<int, int> numbersBack;
        CMap<WORD, WORD, CString, LPCSTR> templatedBack;
        objectsBack.Serialize(ar);
        objectListBack.Serialize(ar);
        stringListBack.Serialize(ar);
        namesBack.Serialize(ar);
        namedObjectsBack.Serialize(ar);
        numberedObjectsBack.Serialize(ar);
        numbersBack.Serialize(ar);
        templatedBack.Serialize(ar);

        ASSERT_EQ(objectsBack.GetSize(), 4);
        owned.emplace_back(objectsBack[0]);
        owned.emplace_back(objectsBack[1]);
        EXPECT_EQ(static_cast<CCollectionsTestItem*>(objectsBack[0])->m_n, 1);
        EXPECT_EQ(static_cast<CCollectionsTestItem*>(objectsBack[1])->m_n, 2);
        EXPECT_EQ(objectsBack[2], objectsBack[0]);  // shared, not copied
        EXPECT_EQ(objectsBack[3], nullptr);
        EXPECT_EQ(objectListBack.GetHead(), objectsBack[1]);
        EXPECT_EQ(stringListBack.GetTail(), "y");
        CString value;
        EXPECT_TRUE(namesBack.Lookup("k2", value));
        EXPECT_EQ(value, "v2");
        CObject* pOb = NULL;
        EXPECT_TRUE(namedObjectsBack.Lookup("first", pOb));
        EXPECT_EQ(pOb, objectsBack[0]);
        EXPECT_TRUE(numberedObjectsBack.Lookup(7, pOb));
        EXPECT_EQ(pOb, objectsBack[1]);
        EXPECT_EQ(numbersBack.GetTail(), 6);
        EXPECT_EQ(templatedBack[3], "three");
        EXPECT_TRUE(ar.IsBufferEmpty());
    });
}

TEST(CollectionArchive, ClassesAreTheDocumentedRunTimeClasses) {
    CStringArray strings;
    CPtrArray pointers;
    CMapStringToOb objects;
    EXPECT_TRUE(strings.IsKindOf(RUNTIME_CLASS(CStringArray)));
    EXPECT_TRUE(strings.IsSerializable());
    EXPECT_FALSE(pointers.IsSerializable());
    EXPECT_STREQ(objects.GetRuntimeClass()->m_lpszClassName, "CMapStringToOb");
    std::unique_ptr<CObject> created(CRuntimeClass::CreateObject("CObList"));
    EXPECT_NE(dynamic_cast<CObList*>(created.get()), nullptr);
}
