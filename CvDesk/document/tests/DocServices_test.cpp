// The document's services: the character formats its texts use by font
// class and their application back, font class names, the owner and the
// Name section, and the advice to spell check before output.
#include <gtest/gtest.h>

#include <CharFormatEx98.h>
#include <RTFEngine.h>
#include <RichQlt.h>
#include <TemplateMap.h>

#include <memory>
#include <string>

#include "DocumentTestSupport.h"
#include "document/SectionKinds.h"
#include "document/SubSectionKinds.h"

namespace {

using namespace doc_test;

// Checks what a document offers on top of its sections: collecting and applying character formats
// by font class, turning plain text into rich text, naming font classes, finding the owner, and
// asking about a spell check. The first fixture loads a resume's default content; its tests put a
// style in the font table or rich text in a field, call the document, and read the format back
// from the result. The second fixture ties a resume to a registered template, queues answers for
// the message boxes and counts how often the supplied check runs.
CCharFormatEx98 Styled(const char* face, int height, COLORREF color) {
    CCharFormatEx98 format;
    format.SetAllMasksOn();
    format.SetFaceName(CTriStateString(CString(face)), ANSI_CHARSET);
    format.SetHeight(CTriStateInt(height));
    format.SetTextColor(CTriStateCOLORREF(color));
    return format;
}

// Upper-cases the face so that comparisons do not depend on the letter case a name comes back in;
// expected names must therefore be written in capitals.
std::string Face(const CCharFormatEx98& format) {
    CString face = format.GetFaceName().GetString();
    face.MakeUpper();
    return std::string(face);
}

class DocServicesTest : public DocumentTest {
protected:
    // The base set-up comes first because the sections convert their texts in the pool's editors.
    // A failed ASSERT here keeps the test body from running, so the tests use experience_ without
    // checking it.
    void SetUp() override {
        DocumentTest::SetUp();
        doc_ = std::make_unique<CResumeDoc>();
        ASSERT_TRUE(doc_->LoadDefaultContent());
        experience_ = doc_->FindSection(CSectionBase::ST_EXPERIENCE);
        ASSERT_NE(experience_, nullptr);
    }
    // Destroys the document while the pool is still up, the reverse of the set-up order;
    // experience_ must not be used after this.
    void TearDown() override {
        doc_.reset();
        DocumentTest::TearDown();
    }
    CSubSection* Job() { return experience_->GetFirstSubSection(); }

    std::unique_ptr<CResumeDoc> doc_;
    // Points into doc_ and is valid only as long as that document lives.
    CSection* experience_ = nullptr;
};

// A class with no text at all (no publications in a blank resume) reads
// the font table's own style, not the editor's default.
TEST_F(DocServicesTest, AClassWithoutTextGetsTheFontTableStyle) {
    const CCharFormatEx98 style = Styled("Courier New", 480, RGB(0, 128, 0));
    doc_->GetFontTable()[CXFontTable::FC_PUBLICATIONS].CopyFrom(&style);
    CCharFormatEx98Array formats(CXFontTable::FC_COUNT);
    // TRUE asks for each class's dominant format; FALSE, used in the next test, asks for the
    // format a selection over the text would report.
    doc_->GetCharFormats(formats, TRUE);
    const CCharFormatEx98& got = formats[CXFontTable::FC_PUBLICATIONS];
    EXPECT_EQ(Face(got), "COURIER NEW");
    EXPECT_EQ(got.GetHeight().GetValue(), 480);
    EXPECT_EQ(static_cast<COLORREF>(got.GetTextColor().GetValue()), RGB(0, 128, 0));
    // The full mask shows that the style comes back complete, with no attribute left undefined.
    EXPECT_EQ(got.GetMask() & CCharFormatEx98::MASK_ALL, CCharFormatEx98::MASK_ALL);
}

// An employer mostly in Courier New with two letters in Arial: the dominant
// format is Courier New; the selection's format leaves the face undefined.
TEST_F(DocServicesTest, DominantFormatVersusTheSelectionsFormat) {
    CString mixed;
    {
        // The block ends the engine's life once the rich text has been copied to mixed, before the
        // document works on it.
        CRTFEngineQlt engine;
        CRichQlt& qlt = engine.Get();
        qlt.SetText("Acme Industrial Works");
        // The order matters: the whole text (0, -1) is styled first, then the first two letters.
        // The other way round, Courier New would overwrite the Arial. Of the 21 characters, 19
        // stay in Courier New, which makes it dominant.
        qlt.SetSel(0, -1);
        Styled("Courier New", 240, 0).SetCharFormatEx(&qlt);
        qlt.SetSel(0, 2);
        Styled("Arial", 240, 0).SetCharFormatEx(&qlt);
        mixed = qlt.GetFText();
    }
    Job()->SetFieldText(CSubSectionExperience::F_EMPLOYER, mixed);

    CCharFormatEx98Array dominant(CXFontTable::FC_COUNT);
    doc_->GetCharFormats(dominant, TRUE);
    EXPECT_EQ(Face(dominant[CXFontTable::FC_EMPLOYER]), "COURIER NEW");

    CCharFormatEx98Array selection(CXFontTable::FC_COUNT);
    doc_->GetCharFormats(selection, FALSE);
    EXPECT_FALSE(selection[CXFontTable::FC_EMPLOYER].GetFaceName().IsDefined());
    // Both runs are 240 high, so the height stays defined although the face does not.
    EXPECT_EQ(selection[CXFontTable::FC_EMPLOYER].GetHeight().GetValue(), 240);
}

TEST_F(DocServicesTest, ApplyingWithAMaskChangesOnlyThatAttributeAndResetMakesBlack) {
    Job()->SetFieldText(CSubSectionExperience::F_EMPLOYER, doc_->TextToRTF("Acme", CXFontTable::FC_EMPLOYER, FALSE));
    const std::string faceBefore = Face(FirstCharFormat(Job()->GetFieldText(CSubSectionExperience::F_EMPLOYER)));
    // Guards the test: if the text were in Courier New already, an unchanged face would prove
    // nothing about the mask.
    ASSERT_NE(faceBefore, "COURIER NEW");

    CCharFormatEx98Array formats(CXFontTable::FC_COUNT);
    // The new format differs from the text in face, height and colour, so anything applied beyond
    // the mask shows up in the checks below.
    for (int i = 0; i < formats.GetSize(); ++i) formats[i] = Styled("Courier New", 600, RGB(255, 0, 0));
    doc_->ApplyCharFormats(formats, CCharFormatEx98::MASK_COLOR, 0);
    const CCharFormatEx98 employer = FirstCharFormat(Job()->GetFieldText(CSubSectionExperience::F_EMPLOYER));
    EXPECT_EQ(static_cast<COLORREF>(employer.GetTextColor().GetValue()), RGB(255, 0, 0));
    EXPECT_EQ(Face(employer), faceBefore);
    EXPECT_NE(employer.GetHeight().GetValue(), 600);
    CSubSection* pName = doc_->GetNameSubSection();
    ASSERT_NE(pName, nullptr);
    // The name changes too, because the array carries a format for each font class and applying it
    // reaches beyond the experience section.
    EXPECT_EQ(static_cast<COLORREF>(FirstCharFormat(pName->GetFieldText(0)).GetTextColor().GetValue()), RGB(255, 0, 0));

    doc_->ResetFontColours();
    // Each text is fetched again after the reset, since the colour is part of the field's rich
    // text and an earlier copy would still be red.
    EXPECT_EQ(static_cast<COLORREF>(
                  FirstCharFormat(Job()->GetFieldText(CSubSectionExperience::F_EMPLOYER)).GetTextColor().GetValue()),
              COLORREF(0));
    EXPECT_EQ(static_cast<COLORREF>(FirstCharFormat(pName->GetFieldText(0)).GetTextColor().GetValue()), COLORREF(0));
}

TEST_F(DocServicesTest, TextToRtfTakesTheClassStyleAndCanDropTheUnderline) {
    CCharFormatEx98 style = Styled("Courier New", 360, 0);
    style.SetUnderlineType(CTriStateUnderlineType(CTriStateUnderlineType::UNDERLINE_SINGLE));
    doc_->GetFontTable()[CXFontTable::FC_HEADING].CopyFrom(&style);
    const CString underlined = doc_->TextToRTF("Skills", CXFontTable::FC_HEADING, FALSE);
    // The last argument drops the underline; face and height must still come from the class style,
    // as the checks on the plain text show.
    const CString plain = doc_->TextToRTF("Skills", CXFontTable::FC_HEADING, TRUE);
    EXPECT_EQ(CRTFEngine::RTFToASCII(plain), CString("Skills"));
    EXPECT_EQ(Face(FirstCharFormat(plain)), "COURIER NEW");
    EXPECT_EQ(FirstCharFormat(plain).GetHeight().GetValue(), 360);
    EXPECT_NE(FirstCharFormat(underlined).GetUnderlineType().GetValue(), CTriStateUnderlineType::UNDERLINE_NONE);
    EXPECT_EQ(FirstCharFormat(plain).GetUnderlineType().GetValue(), CTriStateUnderlineType::UNDERLINE_NONE);
}

TEST_F(DocServicesTest, FontClassNamesSplitAtTheLineFeed) {
    CString name, description;
    EXPECT_TRUE(doc_->GetFontClassName(CXFontTable::FC_HEADING, name, description));
    EXPECT_EQ(name, CString("Heading"));
    EXPECT_EQ(description, CString("Font used for section headings, e.g 'Objective', 'Experience', etc"));

    CLetterDoc letter;
    // Filled beforehand so that the empty results below prove a failed call clears both texts
    // instead of leaving them alone.
    name = "x";
    description = "y";
    EXPECT_FALSE(letter.GetFontClassName(CXFontTable::FC_HEADING, name, description));
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_TRUE(description.IsEmpty());
    // The values just outside the valid range on either side, -1 and FC_COUNT, must be refused.
    EXPECT_FALSE(doc_->GetFontClassName(-1, name, description));
    EXPECT_FALSE(doc_->GetFontClassName(CXFontTable::FC_COUNT, name, description));
}

TEST_F(DocServicesTest, NameSectionAndOwner) {
    EXPECT_EQ(doc_->FindSection(CSectionBase::ST_NAME), doc_->GetSectionList().GetHead());
    EXPECT_EQ(doc_->GetNameSubSection(), doc_->FindSection(CSectionBase::ST_NAME)->GetFirstSubSection());
    EXPECT_EQ(doc_->GetOwnerName(), CString("Your Name"));
    // The default content has no publications section, which is the condition the font table test
    // above depends on.
    EXPECT_EQ(doc_->FindSection(CSectionBase::ST_PUBLICATIONS), nullptr);

    CLetterDoc letter;
    // The letter gets a section, so the missing name comes from the lack of a Name section and not
    // from an empty list.
    letter.GetSectionList().AddTail(CSection::CreateByType(&letter, CSectionBase::ST_LETTER_BODY));
    EXPECT_EQ(letter.GetNameSubSection(), nullptr);
    EXPECT_TRUE(letter.GetOwnerName().IsEmpty());
}

// The advice before output: documents of the resume (or letter) template
// that changed since their last completed spell check.
class SpellCheckAdviceTest : public DocumentTest {
protected:
    // Two links are made: the map says which template is the resume one, and AddDocument ties the
    // document to it. A document without such a tie is never asked about, as the last test shows.
    void SetUp() override {
        DocumentTest::SetUp();
        resumes_ = std::make_unique<CMultiDocTemplate>(0, RUNTIME_CLASS(CResumeDoc), RUNTIME_CLASS(CFrameWnd),
                                                       RUNTIME_CLASS(CView));
        CTemplateMap::GetTemplateMap().Add(CTemplateMap::tagResume, resumes_.get());
        resume_ = std::make_unique<CResumeDoc>();
        resumes_->AddDocument(resume_.get());
        platform::testing::ClearMessageBoxAnswers();
    }
    // The document leaves the template before either is destroyed, and the map entry is cleared so
    // that the next test cannot find a pointer to a dead template.
    void TearDown() override {
        resumes_->RemoveDocument(resume_.get());
        resume_.reset();
        resumes_.reset();
        CTemplateMap::GetTemplateMap().Add(CTemplateMap::tagResume, nullptr);
        platform::testing::ClearMessageBoxAnswers();
        DocumentTest::TearDown();
    }
    // Runs the advice with a spell check that counts its runs and answers
    // checkResult.
    BOOL Ask(CVtDoc& doc, BOOL checkResult = FALSE) {
        // A TRUE result means the output may go ahead.
        return doc.GetSpellCheckAdvisor().AskBeforeOutput(&doc, [this, checkResult] {
            ++checks_;
            return checkResult;
        });
    }

    std::unique_ptr<CMultiDocTemplate> resumes_;
    std::unique_ptr<CResumeDoc> resume_;
    int checks_ = 0;
};

TEST_F(SpellCheckAdviceTest, AChangedResumeAsksAndTheAnswerDecides) {
    // A new document needs a check from the start, without any change being flagged.
    EXPECT_TRUE(resume_->GetSpellCheckAdvisor().NeedsCheck());
    platform::testing::PushMessageBoxAnswer(IDYES);
    EXPECT_FALSE(Ask(*resume_, FALSE));  // the check's own result
    EXPECT_EQ(checks_, 1);
    platform::testing::PushMessageBoxAnswer(IDYES);
    EXPECT_TRUE(Ask(*resume_, TRUE));
    EXPECT_EQ(checks_, 2);
    platform::testing::PushMessageBoxAnswer(IDNO);
    // The check would answer FALSE here, so TRUE together with an unchanged count shows that No
    // skips the check and lets the output proceed.
    EXPECT_TRUE(Ask(*resume_));
    EXPECT_EQ(checks_, 2);

    const auto boxes = platform::testing::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "Spell check your document first?");
    EXPECT_EQ(boxes[0].type & MB_TYPEMASK, UINT(MB_YESNO));
    // The second button of a Yes/No box is No, so pressing Enter at once goes on without a check.
    EXPECT_EQ(boxes[0].type & MB_DEFMASK, UINT(MB_DEFBUTTON2));
}

TEST_F(SpellCheckAdviceTest, ACompletedCheckSilencesTheAdviceUntilTheNextChange) {
    resume_->GetSpellCheckAdvisor().ClearNeedsCheck();
    // No answer is queued and a check would return FALSE, so TRUE means that neither the question
    // nor the check took place.
    EXPECT_TRUE(Ask(*resume_));
    EXPECT_TRUE(platform::testing::RecordedMessageBoxes().empty());
    resume_->SetModifiedFlag(FALSE);  // saving clears the modified flag only
    EXPECT_FALSE(resume_->GetSpellCheckAdvisor().NeedsCheck());
    resume_->SetModifiedFlag(TRUE);
    EXPECT_TRUE(resume_->GetSpellCheckAdvisor().NeedsCheck());
    platform::testing::PushMessageBoxAnswer(IDNO);
    EXPECT_TRUE(Ask(*resume_));
    EXPECT_EQ(platform::testing::RecordedMessageBoxes().size(), 1u);
}

// A document of neither template (an envelope) never asks.
TEST_F(SpellCheckAdviceTest, OtherDocumentsNeverAsk) {
    CVtDoc envelope;
    // The need for a check is set here as well, so the silence comes from the missing template and
    // not from an unchanged document.
    EXPECT_TRUE(envelope.GetSpellCheckAdvisor().NeedsCheck());
    EXPECT_TRUE(Ask(envelope));
    EXPECT_TRUE(platform::testing::RecordedMessageBoxes().empty());
    EXPECT_EQ(checks_, 0);
}

}  // namespace
