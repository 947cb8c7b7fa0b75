// The built-in blank documents that new documents are read from, and the
// document sources docgen makes them from: sources and documents convert
// into each other without loss.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "DocumentTestSupport.h"
#include <DocSource.h>
#include <RTFEngine.h>
#include <platform/test_paths.h>

#include "document/Background.h"
#include "document/SectionHeading.h"
#include "document/SectionKinds.h"
#include "document/SubSectionKinds.h"
#include "render/FmtPage.h"

// Named, as the tests compile in batches.
namespace blank_docs {

using namespace doc_test;

CString Plain(const CString& rtf) {
    CString text = CRTFEngine::RTFToASCII(rtf);
    text.TrimRight("\r\n");
    return text;
}

// Lists the types in document order, so a comparison with an expected vector also fails when the
// right sections stand in the wrong order.
std::vector<int> SectionTypes(CVtDoc& doc) {
    std::vector<int> types;
    for (POSITION pos = doc.GetSectionList().GetHeadPosition(); pos;)
        types.push_back((int)doc.GetSectionList().GetNext(pos)->GetType());
    return types;
}

// Reads in binary, so line ends reach the comparison untouched. A file that cannot be opened gives
// an empty string, which the caller has to check for.
std::string ReadSource(const char* kind) {
    std::ifstream in(platform::testing::BuildPath("CVDESK_BLANK_SOURCES", std::string("/") + kind + ".txt"),
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The envelope document's blank is read under type 24, with the resume's
// file kind.
class EnvelopeDoc : public CResumeDoc {
public:
    int GetBuiltInResourceType() const override { return 24; }
};

CTime FifthOfMarch2024() { return CTime(2024, 3, 5, 9, 30, 0); }

class BlankDocumentTest : public DocumentTest {
protected:
    // The clock is set on the class and not on a document, so it would outlive the test that set
    // it. Resetting it here also covers a test that an ASSERT ended early.
    void TearDown() override {
        CSectionLetterContact::SetClock(nullptr);
        DocumentTest::TearDown();
    }
};

TEST_F(BlankDocumentTest, ANewResumeHasTheDefaultSectionsTextsAndFonts) {
    CResumeDoc doc;
    ASSERT_TRUE(doc.LoadDefaultContent());
    EXPECT_TRUE(doc.IsAutoCreated());
    using S = CSectionBase;
    EXPECT_EQ(SectionTypes(doc), (std::vector<int>{S::ST_NAME, S::ST_OBJECTIVE, S::ST_HIGHLIGHTS, S::ST_EXPERIENCE,
                                                   S::ST_EDUCATION, S::ST_REFERENCES}));
    CSubSection* pName = doc.GetSectionList().FindByType(S::ST_NAME)->GetFirstSubSection();
    EXPECT_EQ(Plain(pName->GetFieldText(0)), CString("Your Name"));
    EXPECT_EQ(Plain(pName->GetFieldText(4)), CString("Your Work Phone"));
    EXPECT_EQ(Plain(doc.GetSectionList().FindByType(S::ST_REFERENCES)->GetFirstSubSection()->GetFieldText(0)),
              CString("Available upon request"));
    // Every section holds what its kind starts with.
    for (POSITION pos = doc.GetSectionList().GetHeadPosition(); pos;) {
        CSection* pSection = doc.GetSectionList().GetNext(pos);
        // The fresh section is never added to the document's list, so it stays owned here and does
        // not disturb the loop over that list.
        std::unique_ptr<CSection> fresh(CSection::CreateByType(&doc, pSection->GetType()));
        EXPECT_EQ(pSection->GetHeading()->GetText(FALSE), fresh->GetHeading()->GetText(FALSE));
        // Exactly one item is required before the fields are compared, because the loop below
        // looks at the first item only.
        ASSERT_EQ(pSection->GetSubSectionList().GetCount(), 1);
        for (int i = 0; i < fresh->GetFirstSubSection()->GetFields().GetSize(); ++i)
            EXPECT_EQ(Plain(pSection->GetFirstSubSection()->GetFieldText(i)),
                      Plain(fresh->GetFirstSubSection()->GetFieldText(i)))
                << "section " << (int)pSection->GetType() << " field " << i;
    }
    // The designed font table: faces the layer has, name 20 pt bold,
    // headings 12 pt bold, text 11 pt.
    struct Expected {
        int fontClass;
        const char* face;
        int twips;
        int weight;
    };
    const Expected fonts[] = {{CXFontTable::FC_TEXT, "Times New Roman", 220, 400},
                              {CXFontTable::FC_NAME, "Arial", 400, 700},
                              {CXFontTable::FC_HEADING, "Arial", 240, 700},
                              {CXFontTable::FC_EMPLOYER, "Times New Roman", 220, 700}};
    for (const Expected& e : fonts) {
        LOGFONTA font{};
        doc.GetFontTable()[e.fontClass].GetLogfont(&font);
        EXPECT_STREQ(font.lfFaceName, e.face) << e.fontClass;
        // A negative lfHeight asks for a character height, hence the sign change. The table's unit
        // is a twentieth of a point: 220 is 11 pt, 240 is 12 pt and 400 is 20 pt.
        EXPECT_EQ(-font.lfHeight, e.twips) << e.fontClass;
        EXPECT_EQ(font.lfWeight, e.weight) << e.fontClass;
    }
}

TEST_F(BlankDocumentTest, ANewLetterIsDatedToday) {
    // The clock goes in before the content is loaded, so the contact section's date can be
    // compared with a fixed text whatever day the test runs on.
    CSectionLetterContact::SetClock(&FifthOfMarch2024);
    CLetterDoc doc;
    ASSERT_TRUE(doc.LoadDefaultContent());
    using S = CSectionBase;
    EXPECT_EQ(SectionTypes(doc), (std::vector<int>{S::ST_NAME, S::ST_LETTER_CONTACT, S::ST_LETTER_BODY}));
    CSection* pContact = doc.GetSectionList().FindByType(S::ST_LETTER_CONTACT);
    EXPECT_EQ(Plain(pContact->GetFirstSubSection()->GetFieldText(0)), CString("March 5, 2024"));
    // The expected body text is taken from a new section of the same kind, so rewording the
    // default text needs no change here as long as the blank letter follows it.
    std::unique_ptr<CSection> fresh(CSection::CreateByType(&doc, S::ST_LETTER_BODY));
    EXPECT_EQ(Plain(doc.GetSectionList().FindByType(S::ST_LETTER_BODY)->GetFirstSubSection()->GetFieldText(0)),
              Plain(fresh->GetFirstSubSection()->GetFieldText(0)));
}

TEST_F(BlankDocumentTest, EveryKindHasBothBlankIds) {
    using S = CSectionBase;
    CResumeDoc resume;
    CLetterDoc letter;
    EnvelopeDoc envelope;
    const std::pair<CVtDoc*, std::vector<int>> kinds[] = {
        {&resume, {S::ST_NAME, S::ST_OBJECTIVE, S::ST_HIGHLIGHTS, S::ST_EXPERIENCE, S::ST_EDUCATION, S::ST_REFERENCES}},
        {&letter, {S::ST_NAME, S::ST_LETTER_CONTACT, S::ST_LETTER_BODY}},
        {&envelope, {S::ST_ENVELOPE_RETURN, S::ST_ENVELOPE_DELIVERY}}};
    for (const auto& [pDoc, types] : kinds) {
        for (UINT id : {CVtDoc::IDR_BLANK_DOCUMENT, CVtDoc::IDR_BLANK_DOCUMENT_ALT}) {
            // The same document object is loaded twice, once for each id. Emptying it first makes
            // sure that the sections counted belong to the present load.
            pDoc->DeleteContents();
            ASSERT_TRUE(pDoc->LoadFromResource(id, AfxGetResourceHandle())) << pDoc->GetBuiltInResourceType() << "/" << id;
            EXPECT_EQ(SectionTypes(*pDoc), types) << pDoc->GetBuiltInResourceType() << "/" << id;
        }
    }
    // The loop leaves the envelope holding the last blank it loaded, so this looks at the text of
    // the alternate id.
    EXPECT_EQ(Plain(CSectionEnvelope::GetDeliveryAddressItem(&envelope)->GetFieldText(4)),
              CString("Human Resource Manager"));
}

// A source of the blank documents gives itself back through the bytes.
TEST_F(BlankDocumentTest, BlankSourcesRoundTrip) {
    for (const char* kind : {"resume", "letter", "envelope"}) {
        const std::string source = ReadSource(kind);
        ASSERT_FALSE(source.empty()) << kind;
        const docgen::Bytes bytes = docgen::Compile(source);
        EXPECT_EQ(docgen::Decompile(bytes, kind), source) << kind;
    }
}

// A document with headings, RTF, several items, a section left as it starts,
// a password, properties and a page background.
void FillRich(CVtDoc& doc) {
    auto add = [&](CSectionBase::SECTIONTYPE type) {
        CSection* pSection = CSection::CreateByType(&doc, type);
        doc.GetSectionList().AddTail(pSection);
        return pSection;
    };
    // Covers characters a source line cannot hold plainly: bytes above 127, a line break, and the
    // percent sign that starts a hexadecimal escape there. The literal is split before the "a"
    // because the compiler would otherwise read it as one more digit of \xed.
    add(CSectionBase::ST_NAME)->GetFirstSubSection()->SetFieldText(0, "Jos\xe9 100% Garc\xed" "a\r\nline two");
    CSection* pExperience = add(CSectionBase::ST_EXPERIENCE);
    pExperience->SetStyle(2);
    pExperience->GetHeading()->SetText("Work History");
    pExperience->GetFirstSubSection()->SetFieldText(0, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b Acme\\b0  Corp.\\par}");
    // Creating an item does not put it into the section; it is filled first and appended below.
    CSubSection* pSecond = pExperience->CreateSubSection();
    pSecond->SetFieldText(2, "Engineer");
    pSecond->SetStartOnNewPage(TRUE);
    pExperience->GetSubSectionList().AddTail(pSecond);
    // Nothing is changed in this section, and it has to stay the last one added: the round-trip
    // test expects the source to end with its bare "section" and "item" lines.
    add(CSectionBase::ST_HOBBIES);
    doc.GetFontTable()[CXFontTable::FC_NAME].SetTypeface("Liberation Serif", 0);
    doc.GetFmtPage().SetMarginLeft(1000);
    doc.SetPassword("Secret");
    doc.GetDocumentProperties().SetValue(CDocumentProperties::COMMENTS, "notes");
    doc.GetBackground().GetBorder().SetOn(TRUE);
}

TEST_F(BlankDocumentTest, ADocumentRoundTripsThroughItsSource) {
    CResumeDoc doc;
    FillRich(doc);
    CResumeDoc read;
    Load(read, Store(doc));
    // The bytes under test come from a document that was itself read from a file, so they are what
    // a loaded document stores and not what the one built in memory does.
    const Bytes bytes = Store(read);
    const std::string source = docgen::Decompile(bytes, "resume");
    EXPECT_NE(source.find("heading text Work History\n"), std::string::npos) << source;
    EXPECT_NE(source.find("item newpage\n"), std::string::npos) << source;
    const std::string emptyLast = "section 11 style=0\nitem\n";
    // The size is compared first because the subtraction is unsigned and would wrap for a source
    // shorter than the expected ending. Ending in a bare "item" shows that no field line is
    // written for texts left at their start.
    EXPECT_TRUE(source.size() > emptyLast.size() &&
                source.compare(source.size() - emptyLast.size(), emptyLast.size(), emptyLast) == 0)
        << source;
    EXPECT_NE(source.find("password Secret\n"), std::string::npos);
    EXPECT_NE(source.find("part properties "), std::string::npos);
    // Checks bytes to source to bytes; the next line checks source to bytes to source.
    EXPECT_EQ(docgen::Compile(source), bytes);
    EXPECT_EQ(docgen::Decompile(docgen::Compile(source), "resume"), source);
}

TEST_F(BlankDocumentTest, WhatASourceCannotSayIsRefused) {
    CResumeDoc doc;
    CSection* pSection = CSection::CreateByType(&doc, CSectionBase::ST_OBJECTIVE);
    doc.GetSectionList().AddTail(pSection);
    pSection->GetOwnBackground()->GetBorder().SetOn(TRUE);
    CResumeDoc read;
    Load(read, Store(doc));
    EXPECT_THROW(docgen::Decompile(Store(read), "resume"), docgen::SourceError);
}

// The item record's key 2 says whether the bullet field's first paragraph
// is bulleted; the answer follows every change of the text.
TEST_F(BlankDocumentTest, ItemsTellWhetherTheirTextIsBulleted) {
    const char* bulleted =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fnil\\fcharset2 Symbol;}}"
        "\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent360{\\pntxtb\\'b7}}\\fi-360\\li360\\f0 "
        "Led the team\\par}";
    // Has the bullet control word in running text, outside any \pn group, so a mere search for
    // that word would wrongly answer TRUE.
    const char* numberedLooking = "{\\rtf1\\ansi\\pard\\li360 \\pnlvlblt alone is no list\\par}";
    CResumeDoc doc;
    std::unique_ptr<CSection> section(CSection::CreateByType(&doc, CSectionBase::ST_EXPERIENCE));
    CSubSection* pItem = section->GetFirstSubSection();
    const int field = section->GetBulletFieldIndex();
    // All cases run on the same item in this order, so an answer kept from the previous text would
    // show: the plain and the empty text each follow a bulleted one.
    const std::pair<const char*, BOOL> cases[] = {
        {bulleted, TRUE}, {"Plain words", FALSE}, {bulleted, TRUE}, {"", FALSE}, {numberedLooking, FALSE}};
    for (const auto& [text, expected] : cases) {
        pItem->SetFieldText(field, text);
        EXPECT_EQ(pItem->HasBullet(), expected) << text;
    }
}

TEST_F(BlankDocumentTest, SourceErrorsNameTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"section 1 style=0\n", "line 1: the source must begin with 'document <kind>'"},
        {"document memo\n", "line 1: unknown document kind 'memo'"},
        {"document resume\npage 1 2 3\n", "line 2: 'page' needs eight numbers"},
        {"document resume\nsection 27 style=0\n", "line 2: no section type 27"},
        {"document resume\nsection 1 style=0\nfield 0 text x\n", "line 3: 'field' outside an item"},
        {"document resume\nsection 1 style=0\nitem\nfield 40 text x\n", "line 4: the item has no field 40"},
        {"document resume\nsection 1 style=0\nitem\nfield 0 text 5%G0\n",
         "line 4: '%' must be followed by two hexadecimal digits"},
        {"document resume\nfont 13 size=1\n", "line 2: no font class 13"},
        {"document resume\nfont 1 size=220\n", "line 2: 'weight=' is missing"},
        {"document resume\npart bullet 0\n", "line 2: odd number of hexadecimal digits"},
        {"document resume\npart bullet 00\n", "line 2: the record of part 'bullet' does not read"},
        {"document resume\nsections 1\n", "line 2: unknown statement 'sections'"},
        {"", "the source is empty"},
    };
    for (const auto& [source, message] : cases) {
        try {
            docgen::Compile(source);
            // Reached only when Compile accepts the source. It records the failure without ending
            // the test, so the remaining cases still run.
            ADD_FAILURE() << "compiled: " << source;
        } catch (const docgen::SourceError& e) {
            EXPECT_STREQ(e.what(), message) << source;
        }
    }
}

}  // namespace blank_docs
