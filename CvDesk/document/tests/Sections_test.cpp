// Sections and items: the class table, defaults of the kinds, titles,
// the live-item registry, heading separators, dates and the "&n" token.
#include <gtest/gtest.h>

#include <KvMapWordToThings.h>
#include <RTFEngine.h>
#include <SectionTypeLookup.h>

#include <memory>
#include <string>

#include "DocumentTestSupport.h"
#include "document/SectionHeading.h"
#include "document/SectionKinds.h"
#include "document/SubSectionKinds.h"

namespace {

using namespace doc_test;

CString Plain(const CString& rtf) { return CRTFEngine::RTFToASCII(rtf); }

// Several types share a class: employment uses the Experience classes, and references and keywords
// the free-form ones. A number outside the known types, here 99, falls back to free form, while
// ST_PAGE has no classes at all and gives null.
TEST_F(DocumentTest, TheTableGivesEachTypeItsClasses) {
    struct Row {
        CSectionBase::SECTIONTYPE type;
        CRuntimeClass* section;
        CRuntimeClass* item;
    } rows[] = {
        {CSectionBase::ST_NAME, RUNTIME_CLASS(CSectionName), RUNTIME_CLASS(CSubSectionName)},
        {CSectionBase::ST_EMPLOYMENT, RUNTIME_CLASS(CSectionExperience), RUNTIME_CLASS(CSubSectionExperience)},
        {CSectionBase::ST_REFERENCES, RUNTIME_CLASS(CSectionFreeform), RUNTIME_CLASS(CSubSectionFreeForm)},
        {CSectionBase::ST_KEYWORDS, RUNTIME_CLASS(CSectionFreeform), RUNTIME_CLASS(CSubSectionFreeForm)},
        {(CSectionBase::SECTIONTYPE)99, RUNTIME_CLASS(CSectionFreeform), RUNTIME_CLASS(CSubSectionFreeForm)},
        {CSectionBase::ST_ENVELOPE_DELIVERY, RUNTIME_CLASS(CSectionEnvelope), RUNTIME_CLASS(CSubSectionEnvelope)},
        {CSectionBase::ST_PAGE, nullptr, nullptr},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(GetSectionClassForType(row.type), row.section) << row.type;
        EXPECT_EQ(GetSubSectionClassForType(row.type), row.item) << row.type;
    }
}

TEST_F(DocumentTest, DefaultsOfTheKinds) {
    CResumeDoc doc;
    std::unique_ptr<CSection> name(CSection::CreateByType(&doc, CSectionBase::ST_NAME));
    const char* lines[] = {"Your Name", "Your Street", "Your City", "Your Home Phone", "Your Work Phone"};
    // Five lines have sample texts and fields 5 to 11 are empty; the condition also keeps the
    // index inside the five-entry array. Field 12, the bullet, is left out.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Plain(name->GetFirstSubSection()->GetFieldText(i)), CString(i < 5 ? lines[i] : "")) << i;
    std::unique_ptr<CSection> references(CSection::CreateByType(&doc, CSectionBase::ST_REFERENCES));
    EXPECT_EQ(Plain(references->GetFirstSubSection()->GetFieldText(0)), CString("Available upon request"));
    std::unique_ptr<CSection> delivery(CSection::CreateByType(&doc, CSectionBase::ST_ENVELOPE_DELIVERY));
    // The position is the field number, so the first name is field 2 and the last name field 3,
    // the two that are filled from a letter's addressee.
    const char* address[] = {"", "Mr.", "John", "Smith", "Human Resource Manager", "Target Company",
                             "Department", "Street Address", "City, ST Zip/Postal Code", ""};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Plain(delivery->GetFirstSubSection()->GetFieldText(i)), CString(address[i])) << i;
    std::unique_ptr<CSection> experience(CSection::CreateByType(&doc, CSectionBase::ST_EXPERIENCE));
    // Field 6 is the word between the start date, field 3, and the end date, field 4.
    EXPECT_EQ(Plain(experience->GetFirstSubSection()->GetFieldText(6)), CString("to"));
    EXPECT_EQ(experience->GetHeading()->GetTextASCII(FALSE),
              CSectionTypeLookup::GetDefaultHeadingASCII(CSectionBase::ST_EXPERIENCE));
    EXPECT_EQ(doc.GetPageHeading().GetFirstSubSection()->GetFieldText(1).IsEmpty(), FALSE);
    // The default keeps its "&p" token as typed; nothing is put in its place when the field is
    // read.
    EXPECT_EQ(Plain(doc.GetPageHeading().GetFirstSubSection()->GetFieldText(1)), CString("Page &p"));
}

// The separator is a setting of the document that is added when a heading is read with TRUE. The
// stored heading stays "Schools", so reading with FALSE gives the same text whatever the setting.
TEST_F(DocumentTest, HeadingSeparators) {
    CResumeDoc doc;
    std::unique_ptr<CSection> section(CSection::CreateByType(&doc, CSectionBase::ST_EDUCATION));
    section->GetHeading()->SetText("Schools");
    struct Row {
        CFmtHeadings::Separator separator;
        const char* text;
    } rows[] = {{CFmtHeadings::SEPARATOR_NONE, "Schools"},
                {CFmtHeadings::SEPARATOR_COLON, "Schools:"},
                {CFmtHeadings::SEPARATOR_SPACE_COLON, "Schools :"}};
    for (const Row& row : rows) {
        // The heading is not set again after this, so a change of the setting shows at the next
        // read.
        doc.GetFmtHeadings().SetSeparator(row.separator);
        EXPECT_EQ(section->GetHeading()->GetTextASCII(TRUE), CString(row.text));
        EXPECT_EQ(section->GetHeading()->GetTextASCII(FALSE), CString("Schools"));
    }
    // The blank ends the control word and is not text. RTF without any text has to count as an
    // empty heading, not as a string of markup.
    section->GetHeading()->SetText("{\\rtf1\\ansi }");
    EXPECT_TRUE(section->GetHeading()->GetText(FALSE).IsEmpty());
}

// The label joins employer, title and start date with commas. The dash appears once there is an
// end date: "2019" becomes "2019 - 2021" when field 4 is set.
TEST_F(DocumentTest, TitlesAndTreeLabels) {
    CResumeDoc doc;
    std::unique_ptr<CSection> experience(CSection::CreateByType(&doc, CSectionBase::ST_EXPERIENCE));
    CSubSection* pJob = experience->GetFirstSubSection();
    pJob->SetFieldText(0, "Acme");
    pJob->SetFieldText(2, "Engineer");
    pJob->SetFieldText(3, "2019");
    EXPECT_EQ(pJob->GetTreeLabel(), CString("Acme, Engineer, 2019"));
    pJob->SetFieldText(4, "2021");
    EXPECT_EQ(pJob->GetTreeLabel(), CString("Acme, Engineer, 2019 - 2021"));
    std::unique_ptr<CSection> items(CSection::CreateByType(&doc, CSectionBase::ST_PERSONAL));
    items->GetFirstSubSection()->SetFieldText(1, "Description");
    // A text in field 1 does not give this item a label.
    EXPECT_EQ(items->GetFirstSubSection()->GetTreeLabel(), CString("<empty>"));
}

// Deleting an item takes it out of its section's list, so the section, deleted later by its
// unique_ptr, does not meet it again.
TEST_F(DocumentTest, DeletedItemsAreNoLongerLive) {
    CResumeDoc doc;
    std::unique_ptr<CSection> section(CSection::CreateByType(&doc, CSectionBase::ST_OBJECTIVE));
    CSubSection* pItem = section->GetFirstSubSection();
    EXPECT_TRUE(CSubSection::IsLive(pItem));
    delete pItem;
    // The pointer no longer points to an object. IsLive has to answer from the address alone,
    // without reading through it.
    EXPECT_FALSE(CSubSection::IsLive(pItem));
    EXPECT_TRUE(section->GetSubSectionList().IsEmpty()) << "the item left its section";
}

// The zero goes from "05" but not from "10", so stripping must look at the front of the day alone.
TEST_F(DocumentTest, LetterDatesDropLeadingZeros) {
    EXPECT_EQ(CSectionLetterContact::FormatDate(CTime(2024, 3, 5, 12, 0, 0)), CString("March 5, 2024"));
    EXPECT_EQ(CSectionLetterContact::FormatDate(CTime(2024, 3, 10, 12, 0, 0)), CString("March 10, 2024"));
}

// Both tokens of the text are replaced, but the inserted name is not searched again. With the name
// "B&nB" a second look at the result would find a new token after each replacement and never
// finish.
TEST_F(DocumentTest, NameTokenIsReplacedOnceEvenWhenTheNameHoldsIt) {
    CResumeDoc doc;
    CSubSectionFieldRTF field(&doc.GetFontTable(), CXFontTable::FC_TEXT, 0);
    field.Set("&n and &n");
    EXPECT_EQ(Plain(CSectionPageHeading::ReplaceNameToken(field.Get(), "Ann")), CString("Ann and Ann"));
    EXPECT_EQ(Plain(CSectionPageHeading::ReplaceNameToken(field.Get(), "B&nB")), CString("B&nB and B&nB"));
}

TEST_F(DocumentTest, SecondPageHeadingRecord) {
    CResumeDoc doc;
    CSectionPageHeading& heading = doc.GetPageHeading();
    // Writes a map of WORD keys and ints to memory and lets the heading read it as its record. The
    // result is the cause of the archive exception, or -1 if there was none.
    auto load = [&](std::initializer_list<std::pair<WORD, int>> ints) {
        CKvMapWordToThings map;
        for (auto [key, value] : ints) map.SetAt(key, value);
        CMemFile file;
        {
            // The storing archive has its own block and is closed there, so that its buffer is in
            // the file before the file is rewound and read.
            CArchive ar(&file, CArchive::store);
            map.Serialize(ar);
            ar.Close();
        }
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        int cause = -1;
        try {
            heading.Serialize(ar);
        } catch (CArchiveException* e) {
            cause = e->m_cause;
            e->Delete();
        }
        // Abort closes the archive without throwing, which suits a read that stopped half-way as
        // well as a complete one.
        ar.Abort();
        return cause;
    };
    // The value 4 under key 0 is refused, while 3 is accepted; key 3 then sets the space before
    // the heading.
    EXPECT_EQ(load({{0, 4}}), CArchiveException::genericException);
    EXPECT_EQ(load({{0, 3}, {3, 100}}), -1);
    EXPECT_EQ(heading.GetSpaceBefore(), 100);
    // The token is stored as such; a name takes its place through ReplaceNameToken.
    EXPECT_EQ(Plain(heading.GetFirstSubSection()->GetFieldText(0)), CString("&n"));
}

// Each item covers three years, counted back from the one before. In 2024 the first becomes 2021
// to Present and the second 2018 to 2021.
TEST_F(DocumentTest, SampleDatesFollowTheRunningYear) {
    CResumeDoc doc;
    std::unique_ptr<CSection> experience(CSection::CreateByType(&doc, CSectionBase::ST_EXPERIENCE));
    experience->GetSubSectionList().AddTail(experience->CreateSubSection());
    const int thisYear = CTime::GetCurrentTime().GetYear();
    CSubSection* pFirst = experience->GetSubSectionList().GetItem(0);
    CSubSection* pSecond = experience->GetSubSectionList().GetItem(1);
    pFirst->SetFieldText(3, "1990");
    // The blanks around the word must not keep it from being recognised: an end date of "Present"
    // stays and is not replaced by a year.
    pFirst->SetFieldText(4, " Present ");
    pSecond->SetFieldText(3, "1980");
    // Passed by reference and moved back three years by each item, so after two items it is
    // thisYear - 6, where a further section could go on.
    int year = thisYear;
    static_cast<CSectionExperience*>(experience.get())->RefreshSampleDates(year);
    EXPECT_EQ(Plain(pFirst->GetFieldText(3)), CString(std::to_string(thisYear - 3).c_str()));
    EXPECT_EQ(Plain(pFirst->GetFieldText(4)).Trim(), CString("Present"));
    EXPECT_EQ(Plain(pSecond->GetFieldText(3)), CString(std::to_string(thisYear - 6).c_str()));
    EXPECT_EQ(Plain(pSecond->GetFieldText(4)), CString(std::to_string(thisYear - 3).c_str()));
    EXPECT_EQ(year, thisYear - 6);
}

TEST_F(DocumentTest, SetStyleMarksOnlyAChange) {
    CResumeDoc doc;
    std::unique_ptr<CSection> section(CSection::CreateByType(&doc, CSectionBase::ST_OBJECTIVE));
    // A new section already has style 0, so this is no change. The check also shows that creating
    // a section does not mark the document.
    section->SetStyle(0);
    EXPECT_FALSE(doc.IsModified());
    section->SetStyle(1);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocumentTest, UndoKeepsSixStepsAndRestoresTheDocument) {
    CResumeDoc doc;
    // Seven changes are one more than the undo list keeps, so the oldest step is dropped. Six
    // undos then take seven sections back to one, not to none.
    for (int i = 0; i < 7; ++i) {
        CUndoableChange change(&doc);
        CSection* pSection = CSection::CreateByType(&doc, CSectionBase::ST_OBJECTIVE);
        doc.GetSectionList().AddTail(pSection);
    }
    EXPECT_EQ(doc.GetUndoDoc().GetStepCount(), 6);
    for (int i = 0; i < 6; ++i) doc.GetUndoDoc().Undo();
    EXPECT_EQ(doc.GetSectionList().GetCount(), 1);
    EXPECT_FALSE(doc.GetUndoDoc().CanUndo());
    {
        // While this object exists, SaveUndoState records nothing.
        CSuspendUndo suspend(&doc);
        doc.SaveUndoState();
        EXPECT_FALSE(doc.GetUndoDoc().CanUndo());
    }
    // Fetched from the list again, because the undo steps above have restored the document and
    // older section pointers may no longer hold.
    CSection* pSection = doc.GetSectionList().GetHead();
    doc.PushSectionUndo(pSection);
    doc.SaveUndoState();
    EXPECT_EQ(doc.GetUndoDoc().GetStepCount(), 1) << "a document step drops the section steps before it";
}

}  // namespace
