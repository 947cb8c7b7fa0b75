// The character formats of a section's texts by font class: collected into
// an editor to be read, and applied back from a set of formats.
#include <gtest/gtest.h>

#include <CharFormatEx98.h>
#include <RTFEngine.h>
#include <RichQlt.h>

#include <memory>
#include <string>

#include "DocumentTestSupport.h"
#include "document/SectionHeading.h"
#include "document/SectionKinds.h"
#include "document/SubSectionKinds.h"

namespace {

using namespace doc_test;

// The face, height and colour of the first character.
struct Look {
    std::string face;
    int height;
    COLORREF color;
};

// Formats after the first character are not looked at. The face is put in capitals, so expected
// names are written that way; the height is in twips.
Look LookOf(const CString& rtf) {
    const CCharFormatEx98 format = FirstCharFormat(rtf);
    CString face = format.GetFaceName().GetString();
    face.MakeUpper();
    return {std::string(face), format.GetHeight().GetValue(), static_cast<COLORREF>(format.GetTextColor().GetValue())};
}

class SectionFormatsTest : public DocumentTest {
protected:
    // Builds one Experience section of three items whose employers are "Acme", an empty text and
    // "Beta". The section comes with its first item; CreateSubSection makes further ones but does
    // not add them, hence the AddTail calls.
    void SetUp() override {
        DocumentTest::SetUp();
        doc_ = std::make_unique<CResumeDoc>();
        experience_ = CSection::CreateByType(doc_.get(), CSectionBase::ST_EXPERIENCE);
        doc_->GetSectionList().AddTail(experience_);
        CSubSection* pFirst = experience_->GetFirstSubSection();
        pFirst->SetFieldText(CSubSectionExperience::F_EMPLOYER, "Acme");
        pFirst->SetFieldText(CSubSectionExperience::F_TITLE, "Engineer");
        // Blanks are not the same as empty here: they are collected as a paragraph of their own,
        // yet applying formats turns the field into an empty one.
        pFirst->SetFieldText(CSubSectionExperience::F_CITY, "   ");
        CSubSection* pSecond = experience_->CreateSubSection();
        experience_->GetSubSectionList().AddTail(pSecond);
        pSecond->SetFieldText(CSubSectionExperience::F_EMPLOYER, "");
        CSubSection* pThird = experience_->CreateSubSection();
        experience_->GetSubSectionList().AddTail(pThird);
        pThird->SetFieldText(CSubSectionExperience::F_EMPLOYER, "Beta");
    }
    void TearDown() override {
        // The document goes before the base fixture is taken down, the reverse of the set-up. It
        // owns the section that experience_ points to, so that pointer must not be used
        // afterwards.
        doc_.reset();
        DocumentTest::TearDown();
    }
    // A new engine for each call, as the section's text is appended to whatever the engine already
    // holds.
    std::string Collected(const CSection& section, int fontClass) {
        CRTFEngineQlt engine;
        section.AppendFieldClassText(engine.Get(), fontClass);
        return std::string(engine.Get().GetText());
    }
    CString Field(int item, int field) { return experience_->GetSubSectionList().GetItem(item)->GetFieldText(field); }

    std::unique_ptr<CResumeDoc> doc_;
    CSection* experience_ = nullptr;
};

// Employer and city are both of the Employer class; each text ends up in a
// paragraph of its own, the empty second employer left out.
TEST_F(SectionFormatsTest, TextsOfAClassAreCollectedParagraphByParagraph) {
    // Items come in list order and fields in order within an item: "Acme", then the blank city,
    // then "Beta".
    EXPECT_EQ(Collected(*experience_, CXFontTable::FC_EMPLOYER), "Acme\r\n   \r\nBeta\r\n");
    EXPECT_EQ(Collected(*experience_, CXFontTable::FC_HEADING), "Experience\r\n");
    // This section is not added to the document's list, so the test has to delete it.
    std::unique_ptr<CSection> name(CSection::CreateByType(doc_.get(), CSectionBase::ST_NAME));
    // A name section gives no heading text, and the next class but one has no field in an
    // Experience item; both leave the engine empty.
    EXPECT_EQ(Collected(*name, CXFontTable::FC_HEADING), "");
    EXPECT_EQ(Collected(*experience_, CXFontTable::FC_PUBLICATIONS), "");
}

TEST_F(SectionFormatsTest, FormatsApplyByClassAndBlankTextsEmpty) {
    // One entry for each font class, indexed by the class constant.
    CCharFormatEx98Array formats(CXFontTable::FC_COUNT);
    for (int i = 0; i < formats.GetSize(); ++i) {
        // Marks every attribute as set, so that the mask passed to ApplyFieldFormats decides what
        // is applied.
        formats[i].SetAllMasksOn();
        formats[i].SetFaceName(CTriStateString(CString("Arial")), ANSI_CHARSET);
        formats[i].SetHeight(CTriStateInt(200));
        formats[i].SetTextColor(CTriStateCOLORREF(RGB(0, 0, 255)));
    }
    // Employer gets 20 points, the heading 16 and the other classes 10, so a text formatted by the
    // wrong class shows in its height or face.
    formats[CXFontTable::FC_EMPLOYER].SetFaceName(CTriStateString(CString("Courier New")), ANSI_CHARSET);
    formats[CXFontTable::FC_EMPLOYER].SetHeight(CTriStateInt(400));
    formats[CXFontTable::FC_HEADING].SetHeight(CTriStateInt(320));
    const DWORD faceAndSize = CCharFormatEx98::MASK_FACE | CCharFormatEx98::MASK_SIZE;
    // Taken before any change, as the reference for attributes that must stay.
    const Look title = LookOf(Field(0, CSubSectionExperience::F_TITLE));

    // Marking only changes no attribute.
    experience_->ApplyFieldFormats(formats, CCharFormatEx98::MASK_ALL, CSection::APPLY_NOT_SYMBOL_ONLY);
    // APPLY_NOT_SYMBOL_ONLY wins over the full mask: face and height stay although the set carries
    // values for both.
    EXPECT_EQ(LookOf(Field(0, CSubSectionExperience::F_TITLE)).face, title.face);
    EXPECT_EQ(LookOf(Field(0, CSubSectionExperience::F_TITLE)).height, title.height);

    experience_->ApplyFieldFormats(formats, faceAndSize, 0);
    // Item 2 is the third one, "Beta", so the formats went past the empty employer in between.
    const Look employer = LookOf(Field(2, CSubSectionExperience::F_EMPLOYER));
    EXPECT_EQ(employer.face, "COURIER NEW");
    EXPECT_EQ(employer.height, 400);
    EXPECT_EQ(LookOf(Field(0, CSubSectionExperience::F_TITLE)).face, "ARIAL");
    EXPECT_EQ(LookOf(Field(0, CSubSectionExperience::F_TITLE)).color, title.color);  // not in the mask
    EXPECT_EQ(LookOf(experience_->GetHeading()->GetText(FALSE)).height, 320);
    EXPECT_EQ(CRTFEngine::RTFToASCII(Field(0, CSubSectionExperience::F_EMPLOYER)).Left(4), CString("Acme"));
    // The three blanks are gone, and the field is an empty string, not RTF without text.
    EXPECT_EQ(Field(0, CSubSectionExperience::F_CITY), CString());

    experience_->ApplyFieldFormats(formats, CCharFormatEx98::MASK_COLOR, 0);
    EXPECT_EQ(LookOf(Field(0, CSubSectionExperience::F_TITLE)).color, RGB(0, 0, 255));
    experience_->ApplyFieldFormats(formats, CCharFormatEx98::MASK_COLOR, CSection::APPLY_RESET_COLOR);
    // The reset flag gives black, 0, although the set still asks for blue.
    EXPECT_EQ(LookOf(Field(0, CSubSectionExperience::F_TITLE)).color, COLORREF(0));
}

}  // namespace
