// CArchive: the persistent-object format byte for byte, and loading damaged
// or hostile archives.
#include <afx.h>
#include <afxcoll.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "ArchiveTestSupport.h"

using namespace archive_test;

// A serialisable node: a name and a link to another node (not owned).
class CArchiveTestNode : public CObject {
    // The macro also declares the typed operator>> that Serialize and the tests use to load a
    // CArchiveTestNode*; it asks the archive for this class, so an object of an unrelated class is
    // refused.
    DECLARE_SERIAL(CArchiveTestNode)
public:
    // Loading creates nodes through this constructor and only then calls Serialize, so a node
    // whose data turns out to be cut short is already in Live().
    CArchiveTestNode() { Live().insert(this); }
    explicit CArchiveTestNode(LPCSTR name, CArchiveTestNode* link = NULL) : m_strName(name), m_pLink(link) {
        Live().insert(this);
    }
    // Leaving the set here is what ends the clean-up loops below: they delete the first entry
    // until the set is empty. The destructor does not touch m_pLink, which may point to a node
    // that is already gone.
    ~CArchiveTestNode() override { Live().erase(this); }
    // Every node that exists, so that a test can free what an abandoned
    // load left behind.
    static std::set<CArchiveTestNode*>& Live() {
        static std::set<CArchiveTestNode*> live;
        return live;
    }
    // Name first, then link, in both directions, because the stream has no field markers. The link
    // is handled inside its owner's data: a new linked node is stored or loaded in full,
    // recursively, before the owner's Serialize returns. A chain of links therefore costs stack
    // depth.
    void Serialize(CArchive& ar) override {
        CObject::Serialize(ar);
        if (ar.IsStoring()) {
            ar << m_strName;
            ar << m_pLink;
        } else {
            ar >> m_strName;
            ar >> m_pLink;
        }
    }
    CString m_strName;
    CArchiveTestNode* m_pLink = NULL;
};
IMPLEMENT_SERIAL(CArchiveTestNode, CObject, 1)

// A class that accepts every stored schema and records the one it saw.
class CArchiveTestVersioned : public CObject {
    DECLARE_SERIAL(CArchiveTestVersioned)
public:
    // Storing writes nothing, so the stored form of such an object is just its class tag. The
    // schema test relies on this when it uses the bytes of NewClass as a complete object.
    void Serialize(CArchive& ar) override {
        if (ar.IsLoading()) {
            m_nSchemaSeen = ar.GetObjectSchema();
            // The second call is deliberate: the first one uses the schema up, and the test checks
            // what is answered afterwards.
            m_nSchemaAgain = ar.GetObjectSchema();
        }
    }
    UINT m_nSchemaSeen = 0;
    UINT m_nSchemaAgain = 0;
};
// The flag lets loading hand an older schema to Serialize instead of raising badSchema. It is not
// part of the stored number, which is plain 2.
IMPLEMENT_SERIAL(CArchiveTestVersioned, CObject, VERSIONABLE_SCHEMA | 2)

class CArchiveTestOther : public CObject {
    DECLARE_SERIAL(CArchiveTestOther)
};
IMPLEMENT_SERIAL(CArchiveTestOther, CObject, 1)

namespace {

// Low byte first: Word(0x8001) gives 01 80.
Bytes Word(WORD w) { return {static_cast<BYTE>(w), static_cast<BYTE>(w >> 8)}; }
// Low word first, so Dword(0x80008001) gives 01 80 00 80.
Bytes Dword(DWORD d) { return Concat({Word(static_cast<WORD>(d)), Word(static_cast<WORD>(d >> 16))}); }
// The new-class tag of a class: 0xFFFF, schema, name length, name.
Bytes NewClass(WORD schema, const char* name) {
    // The name is stored without a terminating NUL. For schema 1 and "CArchiveTestNode" that makes
    // FF FF, 01 00, 10 00 and 16 characters, 22 bytes in total.
    return Concat({Word(0xFFFF), Word(schema), Word(static_cast<WORD>(std::strlen(name))), Text(name)});
}

}  // namespace

TEST(ArchiveValues, AreLittleEndianInTheirWindowsWidths) {
    Bytes bytes = Store([](CArchive& ar) {
        ar << static_cast<BYTE>(0x12) << static_cast<WORD>(0x3456) << static_cast<LONG>(-2)
           << static_cast<DWORD>(0x89ABCDEF) << static_cast<short>(-3) << 'c' << true << 1.5f << -2.0
           << static_cast<LONGLONG>(-4) << static_cast<ULONGLONG>(0x0102030405060708ULL) << u'\u20AC';
    });
    // The widths are fixed: LONG and DWORD take 4 bytes, bool takes 1 and WCHAR takes 2, which
    // makes 45 bytes here. The floating-point values are their IEEE bits, low byte first: 1.5f is
    // 0x3FC00000 and -2.0 is 0xC000000000000000.
    Bytes expected = {0x12, 0x56, 0x34, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xCD, 0xAB, 0x89, 0xFD, 0xFF, 'c', 0x01,
                      0x00, 0x00, 0xC0, 0x3F, 0, 0, 0, 0, 0, 0, 0x00, 0xC0, 0xFC, 0xFF, 0xFF, 0xFF, 0xFF,
                      0xFF, 0xFF, 0xFF, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0xAC, 0x20};
    EXPECT_EQ(bytes, expected);

    Load(bytes, [](CArchive& ar) {
        BYTE by;
        WORD w;
        LONG l;
        DWORD dw;
        short s;
        char ch;
        bool b;
        float f;
        double d;
        LONGLONG ll;
        ULONGLONG ull;
        WCHAR wch;
        // The stream carries no type information, so the variables must have the same types and
        // order as the values stored above. After this line the 45 bytes are used up, which is why
        // one more BYTE must throw.
        ar >> by >> w >> l >> dw >> s >> ch >> b >> f >> d >> ll >> ull >> wch;
        EXPECT_EQ(by, 0x12);
        EXPECT_EQ(w, 0x3456);
        EXPECT_EQ(l, -2);
        EXPECT_EQ(dw, 0x89ABCDEFu);
        EXPECT_EQ(s, -3);
        EXPECT_EQ(ch, 'c');
        EXPECT_TRUE(b);
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(d, -2.0);
        EXPECT_EQ(ll, -4);
        EXPECT_EQ(ull, 0x0102030405060708ULL);
        EXPECT_EQ(wch, u'\u20AC');
        // Past the end.
        EXPECT_TRUE(Throws<CArchiveException>([&] { ar >> by; }));
    });
}

// A length below 0xFF takes one byte. From 255 on, FF announces a WORD, and a WORD of FFFF
// announces a DWORD. 65533 is the last length in the WORD form, since FFFE is taken; 65534 becomes
// FF, FF FF, FE FF 00 00.
TEST(ArchiveString, LengthPrefixEscalatesAtTheDocumentedLengths) {
    struct Case {
        int length;
        Bytes prefix;
    } cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        // 0xFFFE as a WORD would read as the wide marker.
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {65536, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        CString text(std::string_view(std::string(static_cast<size_t>(c.length), 'x')));
        Bytes bytes = Store([&](CArchive& ar) { ar << text; });
        // This must be an ASSERT: with fewer bytes than the prefix, the slice on the next line
        // would run past the end of the vector.
        ASSERT_EQ(bytes.size(), c.prefix.size() + static_cast<size_t>(c.length));
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())), c.prefix);
        Load(bytes, [&](CArchive& ar) {
            CString back;
            ar >> back;
            EXPECT_EQ(back, text);
            EXPECT_TRUE(ar.IsBufferEmpty());
        });
    }
}

TEST(ArchiveString, WideFormCarriesTheMarkerAndReadsIntoEitherType) {
    CStringW wide(u"h\u00E9\u20AC");
    Bytes bytes = Store([&](CArchive& ar) { ar << wide; });
    // FF and the WORD FFFE mark the wide form, and then an ordinary length follows. It counts
    // UTF-16 units, not bytes: 03 here stands for six bytes of text.
    EXPECT_EQ(bytes, (Bytes{0xFF, 0xFE, 0xFF, 0x03, 'h', 0, 0xE9, 0, 0xAC, 0x20}));

    struct Case {
        const char* name;
        Bytes stored;
        // Characters are converted to code page 1252, where the euro sign is 0x80. U+4E2D has no
        // place in that page and becomes '?'. The "WORD length" case stores the length 2 in a
        // longer form than needed, and the reader must accept that as well.
        const char* ansi;   // read into CString (1252)
        std::u16string wide;  // read into CStringW
    } cases[] = {
        {"wide", bytes, "h\xE9\x80", u"h\u00E9\u20AC"},
        {"wide without 1252 form", Concat({{0xFF, 0xFE, 0xFF, 0x01}, Word(0x4E2D)}), "?", u"\u4E2D"},
        {"wide, WORD length", Concat({{0xFF, 0xFE, 0xFF, 0xFF}, Word(2), Text("a"), {0}, Text("b"), {0}}), "ab",
         u"ab"},
        {"8-bit", {0x02, 'h', 0xE9}, "h\xE9", u"h\u00E9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.stored, [&](CArchive& ar) {
            CString ansi;
            ar >> ansi;
            EXPECT_EQ(ansi, c.ansi);
        });
        Load(c.stored, [&](CArchive& ar) {
            CStringW back;
            ar >> back;
            EXPECT_EQ(back.str(), c.wide);
        });
    }
}

// Counts start with a WORD, unlike string lengths. FFFF escapes to a DWORD, and a DWORD of
// FFFFFFFF escapes to 64 bits. A count equal to an escape value has to use the next wider form, so
// 0xFFFF is stored as FF FF, FF FF 00 00.
TEST(ArchiveCount, EscapesToWiderFormsAndReadsBack) {
    struct Case {
        // Has to be 64 bits wide for the last case, 0x100000000.
        DWORD_PTR count;
        Bytes stored;
    } cases[] = {
        {0, {0x00, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0xFFFFFFFE, {0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}},
        {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
        {0x100000000, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteCount(c.count); }), c.stored);
        Load(c.stored, [&](CArchive& ar) { EXPECT_EQ(ar.ReadCount(), c.count); });
    }
}

TEST(ArchiveObject, GraphWithSharedObjectHasTheDocumentedBytesAndStaysShared) {
    CArchiveTestNode shared("s");
    CArchiveTestNode first("a", &shared);
    CArchiveTestNode second("b", &shared);
    Bytes bytes = Store([&](CArchive& ar) { ar << &first << &second; });

    // Classes and objects draw their numbers from one sequence, in the order they are first met.
    // "s" gets #3, before "b", because it is written while "a" is still being stored. A class
    // reference is the number with 0x8000 set, and an object reference is the bare number.
    Bytes expected = Concat({
        NewClass(1, "CArchiveTestNode"),  // class #1, then object #2 ("a")
        {0x01, 'a'},
        Word(0x8001), {0x01, 's'},        // old class #1: object #3 ("s")
        Word(0x0000),                     // s has no link
        Word(0x8001), {0x01, 'b'},        // object #4 ("b")
        Word(0x0003),                     // back-reference to #3
    });
    EXPECT_EQ(bytes, expected);

    Load(bytes, [](CArchive& ar) {
        CArchiveTestNode* pFirst = NULL;
        CArchiveTestNode* pSecond = NULL;
        ar >> pFirst >> pSecond;
        // Both nodes are owned before the assertions, since a failing ASSERT returns from the
        // lambda at once.
        std::unique_ptr<CArchiveTestNode> first(pFirst), second(pSecond);
        ASSERT_NE(pFirst, nullptr);
        ASSERT_NE(pSecond, nullptr);
        EXPECT_EQ(pFirst->m_strName, "a");
        EXPECT_EQ(pSecond->m_strName, "b");
        ASSERT_NE(pFirst->m_pLink, nullptr);
        EXPECT_EQ(pFirst->m_pLink, pSecond->m_pLink);
        EXPECT_EQ(pFirst->m_pLink->m_strName, "s");
        EXPECT_EQ(pFirst->m_pLink->m_pLink, nullptr);
        // Nodes do not own their links, so the shared node is deleted by hand, and only once
        // although both nodes point to it.
        delete pFirst->m_pLink;
    });
}

TEST(ArchiveObject, IndexesFromTheBigTagOnUseTheDwordForms) {
    // Numbers 1..0x8000 go to mapped objects; the class becomes #0x8001.
    std::vector<std::unique_ptr<CArchiveTestNode>> nodes;
    for (int i = 0; i < 0x8000; ++i) {
        nodes.push_back(std::make_unique<CArchiveTestNode>());
    }
    auto mapAll = [&](CArchive& ar) {
        for (auto& node : nodes) {
            // MapObject gives the object the next number and writes nothing, so nodes[i] becomes
            // #i + 1 without adding any bytes to the stream.
            ar.MapObject(node.get());
        }
    };
    Bytes bytes = Store([&](CArchive& ar) {
        mapAll(ar);
        ar.WriteObject(nodes[0x7FFD].get());  // #0x7FFE: still a WORD
        ar.WriteObject(nodes[0x7FFE].get());  // #0x7FFF: the escape
        // The first call defines the class as #0x8001. The second refers back to it, and as that
        // number does not fit the WORD form, the tag is 7FFF followed by the DWORD 0x80000000 |
        // 0x8001.
        ar.WriteClass(RUNTIME_CLASS(CArchiveTestNode));
        ar.WriteClass(RUNTIME_CLASS(CArchiveTestNode));
    });
    Bytes expected = Concat({Word(0x7FFE), Word(0x7FFF), Dword(0x7FFF), NewClass(1, "CArchiveTestNode"),
                             Word(0x7FFF), Dword(0x80008001)});
    EXPECT_EQ(bytes, expected);

    Load(bytes, [&](CArchive& ar) {
        // The numbers given by MapObject are not in the stream, so the loading side has to map the
        // same objects in the same order first. The reads then return those very pointers and
        // create nothing that would need deleting.
        mapAll(ar);
        EXPECT_EQ(ar.ReadObject(NULL), nodes[0x7FFD].get());
        EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(CArchiveTestNode)), nodes[0x7FFE].get());
        EXPECT_EQ(ar.ReadClass(), RUNTIME_CLASS(CArchiveTestNode));
        EXPECT_EQ(ar.ReadClass(), RUNTIME_CLASS(CArchiveTestNode));
    });
}

TEST(ArchiveObject, DamagedInputRaisesTheMatchingCause) {
    const Bytes node = NewClass(1, "CArchiveTestNode");
    // In the cases that start with a complete node, the class is #1 and the node "a" is #2; the
    // tag after the name is its link. So 0x0001 names a class where an object is due, and 0x8002
    // names an object where a class is due. In the NUL case the length 18 covers 16 letters, the
    // NUL and 'x'; a comparison that stopped at the NUL would wrongly find the class.
    struct Case {
        const char* name;
        Bytes stored;
        int cause;
    } cases[] = {
        {"empty", {}, CArchiveException::endOfFile},
        {"half a tag", {0xFF}, CArchiveException::endOfFile},
        {"class cut after its schema", Concat({Word(0xFFFF), Word(1)}), CArchiveException::endOfFile},
        {"class name cut short", Concat({Word(0xFFFF), Word(1), Word(16), Text("CArchive")}),
         CArchiveException::endOfFile},
        {"object cut short", Concat({node, {0x05, 'a'}}), CArchiveException::endOfFile},
        {"unknown class", NewClass(1, "CNoSuchClassAnywhere"), CArchiveException::badClass},
        {"name with a NUL inside",
         Concat({Word(0xFFFF), Word(1), Word(18), Text("CArchiveTestNode"), {0, 'x'}}),
         CArchiveException::badClass},
        {"class that is not serialisable", NewClass(0xFFFF, "CFile"), CArchiveException::badClass},
        {"abstract root class", NewClass(0xFFFF, "CObject"), CArchiveException::badClass},
        {"other schema", NewClass(2, "CArchiveTestNode"), CArchiveException::badSchema},
        {"old class never defined", Word(0x8005), CArchiveException::badIndex},
        {"old class #0", Word(0x8000), CArchiveException::badIndex},
        {"object never read", Word(0x0007), CArchiveException::badIndex},
        {"big tag past the end", Concat({Word(0x7FFF), Dword(0x80001234)}), CArchiveException::badIndex},
        {"object reference to a class", Concat({node, {0x01, 'a'}, Word(0x0001)}),
         CArchiveException::badIndex},
        {"class reference to an object", Concat({node, {0x01, 'a'}, Word(0x8002)}),
         CArchiveException::badIndex},
        {"object of an unrelated class", Concat({node, {0x01, 'a'}, NewClass(1, "CArchiveTestOther")}),
         CArchiveException::badClass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadFailure(c.stored, [](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(CArchiveTestNode)); }),
                  c.cause);
        // The objects created before the failure belong to the caller's
        // abandoned graph.
        while (!CArchiveTestNode::Live().empty()) {
            // The destructor removes the node from the set, so begin() has to be fetched again for
            // each round.
            delete *CArchiveTestNode::Live().begin();
        }
    }
}

TEST(ArchiveObject, ReadObjectChecksTheRequestedClass) {
    CArchiveTestNode node("n");
    Bytes bytes = Store([&](CArchive& ar) { ar << &node << &node; });
    EXPECT_EQ(LoadFailure(bytes, [](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(CArchiveTestOther)); }),
              CArchiveException::badClass);
    // A back-reference is checked too.
    Load(bytes, [](CArchive& ar) {
        // NULL accepts an object of any class. The node is #2 after its class #1, so the second
        // read meets just the reference to #2, and the class check has to look at the object
        // already loaded.
        std::unique_ptr<CObject> first(ar.ReadObject(NULL));
        EXPECT_TRUE(Throws<CArchiveException>([&] { ar.ReadObject(RUNTIME_CLASS(CArchiveTestOther)); }));
    });
}

TEST(ArchiveObject, VersionableSchemaHandsTheStoredSchemaOutOnce) {
    // Schema 1 is older than the class's own 2; without VERSIONABLE_SCHEMA this input would raise
    // badSchema.
    Bytes bytes = NewClass(1, "CArchiveTestVersioned");
    Load(bytes, [](CArchive& ar) {
        std::unique_ptr<CObject> object(ar.ReadObject(RUNTIME_CLASS(CArchiveTestVersioned)));
        auto* versioned = static_cast<CArchiveTestVersioned*>(object.get());
        EXPECT_EQ(versioned->m_nSchemaSeen, 1u);
        EXPECT_EQ(versioned->m_nSchemaAgain, static_cast<UINT>(-1));
    });
    // Written with the flag masked off.
    CArchiveTestVersioned object;
    EXPECT_EQ(Store([&](CArchive& ar) { ar << &object; }), NewClass(2, "CArchiveTestVersioned"));
}

TEST(ArchiveObject, NullMapObjectAndSerializeClass) {
    CArchiveTestNode external("x");
    Bytes bytes = Store([&](CArchive& ar) {
        // The cast selects the operator for object pointers; a bare NULL could be taken as a
        // number.
        ar << static_cast<CObject*>(NULL);
        // The mapped object is #1, so storing it gives the WORD 1 with no class tag or contents.
        // The class written next is therefore #2, and its second mention is 0x8002.
        ar.MapObject(&external);
        ar << &external;
        ar.SerializeClass(RUNTIME_CLASS(CArchiveTestNode));
        ar.SerializeClass(RUNTIME_CLASS(CArchiveTestNode));
    });
    EXPECT_EQ(bytes, Concat({Word(0), Word(1), NewClass(1, "CArchiveTestNode"), Word(0x8002)}));
    Load(bytes, [&](CArchive& ar) {
        // Starts out non-null, so that the check for nullptr shows the load really assigned it.
        CObject* pOb = &external;
        ar >> pOb;
        EXPECT_EQ(pOb, nullptr);
        ar.MapObject(&external);
        ar >> pOb;
        EXPECT_EQ(pOb, &external);
        ar.SerializeClass(RUNTIME_CLASS(CArchiveTestNode));
        EXPECT_EQ(ar.GetObjectSchema(), 1u);
        ar.SerializeClass(RUNTIME_CLASS(CArchiveTestNode));
    });
    // Classes without a schema cannot be written.
    CFile notSerialisable;
    EXPECT_TRUE(Throws<CNotSupportedException>([&] { Store([&](CArchive& ar) { ar << &notSerialisable; }); }));
}

TEST(ArchiveLimits, OverLongLengthsAndCountsAreRefusedBeforeAllocating) {
    // Had any of these been allocated first, the result would be a
    // CMemoryException (or worse), not endOfFile.
    struct Case {
        const char* name;
        Bytes stored;
        // The sizes announced far exceed the few bytes supplied: the first string claims
        // 0x7FFFFFFE characters and has one. CDWordArray shows that the element size counts too:
        // 0x1000 elements need 16384 bytes, and four are there.
        std::function<void(CArchive&)> read;
    } cases[] = {
        {"string, DWORD length", {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0x7F, 'x'},
         [](CArchive& ar) { CString s; ar >> s; }},
        {"string, 64-bit length", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 1, 0, 0},
         [](CArchive& ar) { CString s; ar >> s; }},
        {"wide string", {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F},
         [](CArchive& ar) { CStringW s; ar >> s; }},
        {"CArray<int>", {0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}, [](CArchive& ar) { CArray<int, int> a; a.Serialize(ar); }},
        {"CStringArray", {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x40}, [](CArchive& ar) { CStringArray a; a.Serialize(ar); }},
        {"CObArray", {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x40}, [](CArchive& ar) { CObArray a; a.Serialize(ar); }},
        {"CDWordArray", {0x00, 0x10, 1, 2, 3, 4}, [](CArchive& ar) { CDWordArray a; a.Serialize(ar); }},
        {"CByteArray, 64-bit count",
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
         [](CArchive& ar) { CByteArray a; a.Serialize(ar); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadFailure(c.stored, c.read), CArchiveException::endOfFile);
    }
}

namespace {
// A file that cannot tell its length, like a stream from a socket.
class CLengthlessFile : public CMemFile {
public:
    using CMemFile::CMemFile;
    // The base class knows its length, so only this override puts the archive in the position of
    // having nothing to compare a stored length with.
    ULONGLONG GetLength() const override { AfxThrowNotSupportedException(); }
};
}  // namespace

TEST(ArchiveLimits, FilesWithoutALengthStillGetASaneCap) {
    BYTE stored[] = {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0x7F, 'x'};
    CLengthlessFile file(stored, sizeof(stored));
    CArchive ar(&file, CArchive::load);
    CString s;
    try {
        ar >> s;
        ADD_FAILURE() << "no exception";
    } catch (CArchiveException* e) {
        // The cause differs from the endOfFile of the test above: the length 0x7FFFFFFE is refused
        // by a fixed limit, not by comparison with the bytes that remain.
        EXPECT_EQ(e->m_cause, CArchiveException::genericException);
        e->Delete();
    }
    // Abort lets go of the file without throwing, which suits an archive whose last read has
    // failed.
    ar.Abort();
}

TEST(ArchiveMode, WrongDirectionThrowsReadOnlyOrWriteOnly) {
    EXPECT_EQ(LoadFailure({1, 2}, [](CArchive& ar) { ar << static_cast<BYTE>(1); }), CArchiveException::readOnly);
    EXPECT_EQ(LoadFailure({1, 2}, [](CArchive& ar) { ar.WriteString("x"); }), CArchiveException::readOnly);
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    EXPECT_TRUE(ar.IsStoring());
    EXPECT_FALSE(ar.IsLoading());
    EXPECT_FALSE(ar.IsByteSwapping());
    EXPECT_EQ(ar.GetFile(), &file);
    BYTE by;
    try {
        ar >> by;
        ADD_FAILURE();
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
        e->Delete();
    }
}

TEST(ArchiveText, ReadStringSplitsAtLfAndCrLf) {
    Bytes bytes = Text("one\r\ntwo\nthr\ree\n\nlast");
    Load(bytes, [](CArchive& ar) {
        CString line;
        // A lone CR is ordinary text and stays in "thr\ree". The empty line counts as a line, and
        // "last" is returned although no line end follows it. Only the call after that returns
        // FALSE, and it also empties the string.
        const char* expected[] = {"one", "two", "thr\ree", "", "last"};
        for (const char* e : expected) {
            ASSERT_TRUE(ar.ReadString(line));
            EXPECT_EQ(line, e);
        }
        EXPECT_FALSE(ar.ReadString(line));
        EXPECT_TRUE(line.IsEmpty());
    });
    Load(bytes, [](CArchive& ar) {
        char buffer[3];
        EXPECT_STREQ(ar.ReadString(buffer, 3), "on");  // nMax - 1 characters
        // The rest of a line too long for the buffer stays for the next call. The line end is
        // consumed but not copied, so the third call starts at "two".
        EXPECT_STREQ(ar.ReadString(buffer, 3), "e");
        EXPECT_STREQ(ar.ReadString(buffer, 3), "tw");
    });
    Load({}, [](CArchive& ar) {
        char buffer[8];
        EXPECT_EQ(ar.ReadString(buffer, 8), nullptr);
    });
    // Unlike operator<< for a CString, WriteString stores the bare characters: no length prefix,
    // and no line end added.
    EXPECT_EQ(Store([](CArchive& ar) { ar.WriteString("a\nb"); }), Text("a\nb"));
}

TEST(ArchiveBuffer, UserBufferShortReadsAndFlushOnDelete) {
    // A tiny caller-owned buffer: values and blocks straddle it.
    BYTE buffer[3];
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store, sizeof(buffer), buffer);
        // 19 bytes pass through the 3-byte buffer: 4 for the DWORD, 1 for the length and 14
        // characters.
        ar << static_cast<DWORD>(0x01020304) << CString("hello, archive");
    }  // the destructor flushes
    // Storing left the position at the end of the file, where the load archive would find nothing
    // to read.
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load, sizeof(buffer), buffer);
        DWORD dw;
        CString s;
        ar >> dw >> s;
        EXPECT_EQ(dw, 0x01020304u);
        EXPECT_EQ(s, "hello, archive");
        BYTE rest[4];
        EXPECT_EQ(ar.Read(rest, sizeof(rest)), 0u);  // Read reports the count, never throws at the end
    }

    CMemFile dropped;
    {
        CArchive ar(&dropped, CArchive::store | CArchive::bNoFlushOnDelete);
        // The four bytes are still in the archive's buffer when it is destroyed without Close, and
        // the flag makes the destructor drop them.
        ar << static_cast<DWORD>(1);
    }
    EXPECT_EQ(dropped.GetLength(), 0u);
}

TEST(ArchiveBuffer, ClosingALoadArchiveLeavesTheFileAtTheFirstUnreadByte) {
    BYTE stored[] = {1, 2, 3, 4, 5, 6};
    CMemFile file(stored, sizeof(stored));
    CArchive ar(&file, CArchive::load);
    WORD w;
    ar >> w;
    EXPECT_FALSE(ar.IsBufferEmpty());
    // The archive has read ahead of the WORD it handed out. Close moves the file back over the
    // unused bytes, to position 2, so that other code can go on reading there.
    ar.Close();
    EXPECT_EQ(file.GetPosition(), 2u);
    EXPECT_EQ(ar.GetFile(), nullptr);
}

TEST(ArchiveLimits, DeepNestingIsRefusedRatherThanExhaustingTheStack) {
    // Each node links to a new node: 100000 levels in 400 KB of input.
    Bytes stored = NewClass(1, "CArchiveTestNode");
    for (int i = 0; i < 100000; ++i) {
        // One level is the name "n" and the tag 0x8001, which starts another node of class #1 as
        // its link. The loader would recurse once for each level, so it has to stop by its own
        // limit, reported as genericException.
        stored.insert(stored.end(), {0x01, 'n', 0x01, 0x80});
    }
    EXPECT_EQ(LoadFailure(stored, [](CArchive& ar) { ar.ReadObject(NULL); }), CArchiveException::genericException);
    // The nodes made before the refusal have no owner. Since a node's destructor does not follow
    // its link, they are deleted one by one, without the deep recursion this test is about.
    while (!CArchiveTestNode::Live().empty()) {
        delete *CArchiveTestNode::Live().begin();
    }
}
