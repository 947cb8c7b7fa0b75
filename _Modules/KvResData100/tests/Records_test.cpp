// Records, contacts and the record list: saved forms byte for byte, the
// display lines, the selection, the salutations, and damaged lists.
#include <Records.h>
#include <afxcmn.h>
#include <gtest/gtest.h>
#include <platform/testing.h>

#include <string>

#include "ArchiveBytes.h"

namespace {

using namespace archive_bytes;

CContact* MakeContact(const char* company, const char* last, const char* first = "", const char* phone = "") {
    auto* c = new CContact;
    c->SetAt(CContact::FIELD_COMPANY, company);
    c->SetAt(CContact::FIELD_LAST, last);
    c->SetAt(CContact::FIELD_FIRST, first);
    c->SetAt(CContact::FIELD_PHONE, phone);
    return c;
}

// A contact's saved form with `fields` strings, field i holding "f<i>".
Bytes ContactFields(int fields) {
    Builder b;
    b.Word((WORD)fields);
    for (int i = 0; i < fields; ++i) b.Str("f" + std::to_string(i));
    return b;
}

TEST(Records, AContactSavesAsItsTwentySixStrings) {
    CContact contact;
    for (int i = 0; i < CContact::FIELD_COUNT; ++i) contact.SetAt(i, ("f" + std::to_string(i)).c_str());
    contact.MultiSelect(1);
    EXPECT_EQ(Store(contact), ContactFields(26));

    CContact loaded;
    ASSERT_EQ(Load(loaded, Store(contact)), kLoaded);
    for (int i = 0; i < CContact::FIELD_COUNT; ++i) EXPECT_EQ(loaded.GetAt(i), contact.GetAt(i));
    EXPECT_EQ(loaded.IsMultiSelected(), 0);  // the mark is not saved

    // Stored field counts other than 26 load as 26 fields.
    struct Row {
        int stored;
        const char* last;  // field 25 after loading
    } rows[] = {{30, "f25"}, {20, ""}, {0, ""}};
    for (const Row& r : rows) {
        CContact c;
        ASSERT_EQ(Load(c, ContactFields(r.stored)), kLoaded) << r.stored;
        EXPECT_EQ(c.GetSize(), 26) << r.stored;
        EXPECT_STREQ(c.GetAt(25), r.last) << r.stored;
    }

    // A plain record keeps whatever count it was saved with.
    CRecord record;
    ASSERT_EQ(Load(record, ContactFields(3)), kLoaded);
    EXPECT_STREQ(record.AsString(0), "f0,f1,f2,");
    record.Clear();
    EXPECT_EQ(record.GetSize(), 3);
    EXPECT_STREQ(record.AsString(7), ",,,");
}

TEST(Records, ContactLines) {
    struct Row {
        int mode;
        const char* title;
        const char* first;
        const char* last;
        const char* company;
        const char* phone;
        const char* line;
    } rows[] = {
        {1, "", "", "Doe", "Acme", "555", "Acme\tDoe\t555"},
        {1, "", "Jo", "Doe", "Acme", "555", "Acme\tDoe, Jo\t555"},
        {0, "", "", "Doe", "", "", "Doe "},
        {0, "Dr.", "", "Doe", "", "", "Dr. Doe "},
        {0, "Dr.", "Jo", "Doe", "Acme", "", "Dr. Jo Doe Acme"},
        {0, "", "Jo", "", "Acme", "", "Jo Acme"},
        {2, "", "", "", "", "", ""},
    };
    for (const Row& r : rows) {
        CContact c;
        c.SetAt(CContact::FIELD_TITLE, r.title);
        c.SetAt(CContact::FIELD_FIRST, r.first);
        c.SetAt(CContact::FIELD_LAST, r.last);
        c.SetAt(CContact::FIELD_COMPANY, r.company);
        c.SetAt(CContact::FIELD_PHONE, r.phone);
        EXPECT_STREQ(c.AsString(r.mode), r.line) << r.line;
    }
    CContact a;
    a.SetAt(CContact::FIELD_NOTES, "note");
    CContact b;
    b = a;
    EXPECT_STREQ(b.GetAt(CContact::FIELD_NOTES), "note");
}

TEST(Records, ListSavedForm) {
    CRecordList empty;
    EXPECT_EQ(Store(empty), (Bytes)Builder().IntBag({{0, 1}}).Word(0));

    CRecordList list;
    list.AddTail(MakeContact("Acme", "Doe"));
    list.AddTail(MakeContact("Bolt", "Roe"));
    Bytes bytes = Store(list);
    Bytes contact1 = Store(*static_cast<CContact*>(list.GetHead()));
    Bytes contact2 = Store(*static_cast<CContact*>(list.GetTail()));
    Bytes expected = Builder()
                         .IntBag({{0, 1}})
                         .Word(2)
                         .Word(0xFFFF).Word(1).Word(8).Text("CContact")
                         .Raw(contact1)
                         .Word(0x8001)
                         .Raw(contact2);
    EXPECT_EQ(bytes, expected);

    CRecordList loaded;
    ASSERT_EQ(Load(loaded, bytes), kLoaded);
    ASSERT_EQ(loaded.GetCount(), 2);
    EXPECT_TRUE(loaded.GetTail()->IsKindOf(RUNTIME_CLASS(CContact)));
    EXPECT_STREQ(static_cast<CContact*>(loaded.GetTail())->AsString(1), "Bolt\tRoe\t");
}

TEST(Records, LoadingReplacesTheListInsteadOfAppending) {
    CRecordList source;
    source.AddTail(MakeContact("Acme", "Doe"));
    const Bytes bytes = Store(source);

    CRecordList list;
    list.AddTail(MakeContact("Old", "One"));
    list.SingleSelect(static_cast<CRecord*>(list.GetHead()));
    ASSERT_EQ(Load(list, bytes), kLoaded);
    ASSERT_EQ(Load(list, bytes), kLoaded);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_STREQ(static_cast<CContact*>(list.GetHead())->AsString(1), "Acme\tDoe\t");
    EXPECT_EQ(list.GetSingleSelected(), nullptr);
}

TEST(Records, Selection) {
    CRecordList list;
    CContact* a = MakeContact("A", "a");
    CContact* b = MakeContact("B", "b");
    list.AddTail(a);
    list.AddTail(b);
    EXPECT_EQ(list.GetSingleSelected(), nullptr);
    EXPECT_TRUE(list.SingleSelect(a));
    CContact outsider;
    EXPECT_FALSE(list.SingleSelect(&outsider));
    EXPECT_EQ(list.GetSingleSelected(), a);
    list.RemoveAt(list.Find(a));
    delete a;
    EXPECT_EQ(list.GetSingleSelected(), nullptr);
    EXPECT_TRUE(list.SingleSelect(b));
    EXPECT_TRUE(list.SingleSelect(nullptr));
    EXPECT_EQ(list.GetSingleSelected(), nullptr);
}

TEST(Records, DamagedListsRaiseTheArchiveException) {
    CRecordList source;
    source.AddTail(MakeContact("Acme", "Doe"));
    source.AddTail(MakeContact("Bolt", "Roe"));
    const Bytes good = Store(source);
    const Bytes head = Builder().IntBag({{0, 1}}).Word(2);
    const Bytes contactClass = Builder().Word(0xFFFF).Word(1).Word(8).Text("CContact");
    struct Row {
        const char* name;
        Bytes bytes;
        int cause;
    } rows[] = {
        {"unknown class", Builder().Raw(head).Word(0xFFFF).Word(1).Word(5).Text("CNope").Raw(ContactFields(26)),
         CArchiveException::badClass},
        {"class not a record", Builder().Raw(head).Word(0xFFFF).Word(1).Word(9).Text("CByteArray").Word(0),
         CArchiveException::badClass},
        {"other schema", Builder().Raw(head).Word(0xFFFF).Word(2).Word(8).Text("CContact").Raw(ContactFields(26)),
         CArchiveException::badSchema},
        {"null record", Builder().Raw(head).Word(0).Zeros(8), CArchiveException::badIndex},
        {"record read twice", Builder().Raw(head).Raw(contactClass).Raw(ContactFields(26)).Word(2),
         CArchiveException::badIndex},
        {"class index unknown", Builder().Raw(head).Word(0x8005).Zeros(8), CArchiveException::badIndex},
        {"huge record count", Builder().IntBag({{0, 1}}).Word(0xFFFF).Dword(0x7FFFFFFF),
         CArchiveException::endOfFile},
        {"huge field count", Builder().Raw(head).Raw(contactClass).Word(0xFFFF).Dword(0x10000000),
         CArchiveException::endOfFile},
        {"bad bag", Builder().Word(9), CArchiveException::genericException},
    };
    for (const Row& r : rows) {
        CRecordList list;
        EXPECT_EQ(Load(list, r.bytes), r.cause) << r.name;
    }
    for (const Bytes& cut : Truncations(good)) {
        CRecordList list;
        EXPECT_EQ(Load(list, cut), CArchiveException::endOfFile) << cut.size();
    }
}

class GreetingsTest : public testing::Test {
protected:
    void SetUp() override {
        owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0);
        ASSERT_TRUE(box.Create(WS_CHILD | CBS_DROPDOWN | CBS_HASSTRINGS, CRect(0, 0, 300, 200), &owner, 1));
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(edits[i].Create(WS_CHILD, CRect(0, 0, 10, 10), &owner, 10 + i));
    }
    void TearDown() override { owner.DestroyWindow(); }

    std::vector<CString> Entries() {
        std::vector<CString> out;
        for (int i = 0; i < box.GetCount(); ++i) {
            CString text;
            box.GetLBText(i, text);
            out.push_back(text);
        }
        return out;
    }

    CWnd owner;
    CComboBox box;
    CEdit edits[3];
};

TEST_F(GreetingsTest, SalutationsFromTheNameFields) {
    box.AddString("stale");
    CContact::LoadGreetingsComboBox(&box, &edits[0], &edits[1], &edits[2]);
    std::vector<CString> entries = Entries();
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_STREQ(entries[0], "Dear ____ ____:");
    EXPECT_STREQ(entries[1], "Dear ____ ____ ____:");
    EXPECT_EQ(box.GetCurSel(), 0);

    edits[0].SetWindowText("Ms.");
    edits[1].SetWindowText("Jo");
    edits[2].SetWindowText("Doe");
    CContact::LoadGreetingsComboBox(&box, &edits[0], &edits[1], &edits[2]);
    entries = Entries();
    const char* expected[] = {"Dear Ms. Doe:", "Dear Ms. Jo Doe:", "Dear Jo:", "Dear Sir:", "Dear Madam:"};
    ASSERT_EQ(entries.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(entries[i], expected[i]);
}

TEST(Records, LongBinaryAsText) {
    CLongBinary2 column;
    CString text = "stale";
    column.CopyToString(&text);
    EXPECT_TRUE(text.IsEmpty());

    column.CopyFromString("phrase");
    EXPECT_EQ(column.m_dwDataLength, 6u);
    column.CopyToString(&text);
    EXPECT_STREQ(text, "phrase");

    // The text ends at the first zero byte, or at the data's length.
    memcpy(GlobalLock(column.m_hData), "ph\0ase", 6);
    GlobalUnlock(column.m_hData);
    column.CopyToString(&text);
    EXPECT_STREQ(text, "ph");
    column.CopyFromString("abcdef");
    column.m_dwDataLength = 3;
    column.CopyToString(&text);
    EXPECT_STREQ(text, "abc");
}

}  // namespace
