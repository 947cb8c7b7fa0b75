// Bullets and justification of items, and the copies by which a new
// document takes names and addresses from the document the user works on.
#include <gtest/gtest.h>

#include <CharAtt.h>
#include <RTFEngine.h>
#include <RichQlt.h>
#include <TemplateMap.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "DocumentTestSupport.h"
#include "document/SectionKinds.h"
#include "document/SubSectionKinds.h"
#include "render/RenderNoOutput.h"

namespace {

using namespace doc_test;

// The words without bullets and the last paragraph end.
std::string PlainWords(const CString& rtf) {
    // The trim takes off a whole run of CR and LF, so two texts that differ in trailing empty
    // paragraphs compare equal. Trailing blanks stay.
    CString text = CRenderNoOutput::RtfToAsciiText(rtf);
    text.TrimRight("\r\n");
    return std::string(text);
}

// The section stays in the document's list, and callers use the returned pointer without deleting
// it.
CSection* AddSection(CVtDoc& doc, CSectionBase::SECTIONTYPE type) {
    CSection* pSection = CSection::CreateByType(&doc, type);
    doc.GetSectionList().AddTail(pSection);
    return pSection;
}

// Heights are in twips, 20 to the point, so 200 is 10 points and 400 is 20. The tests change the
// table before they add the sections concerned, so that the texts made afterwards use the changed
// entry.
void SetClassFace(CVtDoc& doc, int fontClass, const char* face, int twips) {
    CCharAtt& att = doc.GetFontTable()[fontClass];
    att.SetTypeface(face, ANSI_CHARSET);
    att.SetHeightTwips(twips);
}

// Field 5 of an experience item is its bulleted text and field 0 the employer. Bullet and
// justification are switched on and off in overlapping order, to show that neither takes the other
// with it.
TEST_F(DocumentTest, BulletsAndJustificationChangeOnlyTheBulletField) {
    CResumeDoc doc;
    CSection* pExperience = AddSection(doc, CSectionBase::ST_EXPERIENCE);
    CSubSection* pJob = pExperience->GetFirstSubSection();
    pJob->SetFieldText(5, "Led the team\nCut costs");
    // Kept as raw RTF, so the comparison after the four changes would notice a changed format as
    // well as changed words.
    const CString employer = pJob->GetFieldText(0);

    pJob->SetBullet(TRUE);
    EXPECT_TRUE(pJob->HasBullet());
    // The '\n' given to SetFieldText comes back as a paragraph end, "\r\n", and the bullets are
    // not part of the words.
    EXPECT_EQ(PlainWords(pJob->GetFieldText(5)), "Led the team\r\nCut costs");
    pJob->SetJustified(TRUE);
    EXPECT_TRUE(pJob->HasJustifiedText());
    EXPECT_TRUE(pJob->HasBullet());
    pJob->SetJustified(FALSE);
    EXPECT_FALSE(pJob->HasJustifiedText());
    pJob->SetBullet(FALSE);
    EXPECT_FALSE(pJob->HasBullet());
    EXPECT_EQ(pJob->GetFieldText(0), employer);

    // An empty bullet field, and items without one, stay as they are.
    pJob->SetFieldText(5, "");
    pJob->SetBullet(TRUE);
    pJob->SetJustified(TRUE);
    EXPECT_EQ(pJob->GetFieldText(5), CString());
    // A name item has no field that these two calls bullet or justify, so its text has to come
    // back unchanged to the letter.
    CSubSection* pName = AddSection(doc, CSectionBase::ST_NAME)->GetFirstSubSection();
    const CString name = pName->GetFieldText(0);
    pName->SetBullet(TRUE);
    pName->SetJustified(TRUE);
    EXPECT_EQ(pName->GetFieldText(0), name);
}

// Sections of files up to 4.0 that asked for bullets (key 3 of the section
// bag) bullet every item as it is read; later files keep items as stored.
TEST_F(DocumentTest, OldFilesBulletTheItemsOfSectionsThatAskedForIt) {
    CResumeDoc source;
    CSection* pExperience = AddSection(source, CSectionBase::ST_EXPERIENCE);
    // The style is set to 3 to give the stored section bag a byte sequence that the search below
    // can find.
    pExperience->SetStyle(3);
    pExperience->GetFirstSubSection()->SetFieldText(5, "Led the team");
    Bytes bytes = Store(source);
    // Style (key 2) 3, then auto-bullet (key 3) 0.
    const BYTE pattern[] = {2, 0, 3, 0, 0, 0, 3, 0, 0, 0, 0, 0};
    // Each bag entry is a two-byte key and a four-byte value, low byte first. The 12 bytes
    // searched for are therefore key 2, value 3, key 3, value 0.
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(pattern), std::end(pattern));
    ASSERT_NE(at, bytes.end());
    // Offset 8 is 2 + 4 + 2, the low byte of the second value, so this turns key 3 from 0 to 1.
    at[8] = 1;
    for (float writer : {4.0f, 4.5f}) {
        Bytes old = bytes;
        // The writer version is the float at offset 6 of the file header. Changing it in a copy
        // gives two files that differ in nothing else.
        std::memcpy(&old[6], &writer, 4);
        CResumeDoc doc;
        ASSERT_EQ(Load(doc, old).outcome, Outcome::Loaded) << writer;
        const CSection* pRead = doc.GetSectionList().FindByType(CSectionBase::ST_EXPERIENCE);
        ASSERT_NE(pRead, nullptr);
        // The limit is inclusive: a file written by 4.0 still gets its bullets, one written by 4.5
        // does not.
        EXPECT_EQ(pRead->GetFirstSubSection()->HasBullet(), writer <= 4.0f) << writer;
    }
}

class SectionCopyTest : public DocumentTest {
protected:
    // The template map has to know the two templates before a test calls FillFromDocument, which
    // goes by the template of the source document.
    void SetUp() override {
        DocumentTest::SetUp();
        CTemplateMap::GetTemplateMap().Add(CTemplateMap::tagResume, &resumeTemplate_);
        CTemplateMap::GetTemplateMap().Add(CTemplateMap::tagLetter, &letterTemplate_);
    }
    // The map is given null again while the templates still exist. They are members of this
    // fixture and go with it, and the map would otherwise keep pointers to them.
    void TearDown() override {
        CTemplateMap::GetTemplateMap().Add(CTemplateMap::tagResume, nullptr);
        CTemplateMap::GetTemplateMap().Add(CTemplateMap::tagLetter, nullptr);
        DocumentTest::TearDown();
    }
    // A letter whose name block and addressee are the user's.
    void FillLetter(CLetterDoc& letter) {
        // Set before the name section is added, and different from the faces the target documents
        // use, so that a copied format can be told from a kept one.
        SetClassFace(letter, CXFontTable::FC_NAME, "Arial", 200);
        CSubSection* pName = AddSection(letter, CSectionBase::ST_NAME)->GetFirstSubSection();
        // The literal is split because a hex escape takes in every hex digit that follows: "\xeda"
        // would be read as one escape. "Li\xe8ge" needs no split, since g is not a hex digit.
        pName->SetFieldText(0, "Jos\xe9 Garc\xed" "a");
        pName->SetFieldText(1, "12 Rue Haute");
        pName->SetFieldText(2, "Li\xe8ge");
        CSubSection* pContact = AddSection(letter, CSectionBase::ST_LETTER_CONTACT)->GetFirstSubSection();
        // The trailing blanks are there for the envelope test, which expects them trimmed, and the
        // empty last name for its check that the matching field is emptied.
        pContact->SetFieldText(2, "Ren\xe9" "e   ");
        pContact->SetFieldText(3, "");
    }

    // Without document, frame and view classes these templates cannot create documents. They serve
    // as identities that the map and AddDocument tie a document to.
    CMultiDocTemplate resumeTemplate_{3990, nullptr, nullptr, nullptr};
    CMultiDocTemplate letterTemplate_{3991, nullptr, nullptr, nullptr};
};

TEST_F(SectionCopyTest, ANameTakesTheWordsInItsOwnFormat) {
    CLetterDoc from;
    FillLetter(from);
    CResumeDoc to;
    SetClassFace(to, CXFontTable::FC_NAME, "Courier New", 400);
    auto* pName = static_cast<CSectionName*>(AddSection(to, CSectionBase::ST_NAME));
    CSubSection* pItem = pName->GetFirstSubSection();
    // Taken before the copy, as the format the words have to end up in.
    const std::string nameFace = FaceAndHeight(pItem->GetFieldText(0));
    pItem->SetFieldText(2, "");  // a line the user emptied
    pItem->SetFieldText(5, "Second line");
    // Field 12 is the bullet of the name block. It is copied as RTF and not as words, which is why
    // the check at the end compares the field texts themselves.
    pItem->GetFields()[12]->Set(CBulletStyle().GetBulletAsRTF());

    pName->CopyTextFrom(*static_cast<CSectionName*>(from.GetSectionList().FindByType(CSectionBase::ST_NAME)));
    // FillLetter adds the name section first, so the head of the list is the name block.
    const CSubSection* pFrom = from.GetSectionList().GetHead()->GetFirstSubSection();
    EXPECT_EQ(PlainWords(pItem->GetFieldText(0)), "Jos\xe9 Garc\xed" "a");
    EXPECT_EQ(FaceAndHeight(pItem->GetFieldText(0)), nameFace);
    EXPECT_NE(FaceAndHeight(pItem->GetFieldText(0)), FaceAndHeight(pFrom->GetFieldText(0)));
    EXPECT_EQ(PlainWords(pItem->GetFieldText(2)), "Li\xe8ge");
    // Lines the other block leaves empty are emptied; the bullet is its.
    EXPECT_EQ(pItem->GetFieldText(5), CString());
    EXPECT_EQ(pItem->GetFieldText(12).CompareNoCase(pFrom->GetFieldText(12)), 0);
}

TEST_F(SectionCopyTest, ANewEnvelopeTakesTheLettersAddresses) {
    CLetterDoc from;
    // Belonging to the letter template is what makes this document a source. The last test of the
    // file fills from a letter without a template and expects nothing to change.
    letterTemplate_.AddDocument(&from);
    FillLetter(from);
    CResumeDoc envelope;
    AddSection(envelope, CSectionBase::ST_ENVELOPE_RETURN);
    CSection* pDelivery = AddSection(envelope, CSectionBase::ST_ENVELOPE_DELIVERY);
    CSubSection* pAddress = pDelivery->GetFirstSubSection();
    // Taken before the fill, since the addressee's words have to arrive in this format.
    const std::string deliveryFace = FaceAndHeight(pAddress->GetFieldText(2));

    envelope.FillFromDocument(&from);
    const CSubSection* pReturn = envelope.GetSectionList().GetHead()->GetFirstSubSection();
    const CSubSection* pName = from.GetSectionList().GetHead()->GetFirstSubSection();
    // Each pair is a field of the name block and the return address field that receives it: name 0
    // to 3, street 1 to 6, city 2 to 8 and the bullet 12 to 10. These come over with their RTF,
    // unlike the delivery fields below.
    const int pairs[][2] = {{0, 3}, {1, 6}, {2, 8}, {12, 10}};
    for (const auto& pair : pairs)
        EXPECT_EQ(pReturn->GetFieldText(pair[1]).CompareNoCase(pName->GetFieldText(pair[0])), 0) << pair[0];
    // The addressee's first name, trimmed, in the delivery field's format;
    // the emptied last name leaves the field empty.
    EXPECT_EQ(PlainWords(pAddress->GetFieldText(2)), "Ren\xe9" "e");
    EXPECT_EQ(FaceAndHeight(pAddress->GetFieldText(2)), deliveryFace);
    EXPECT_EQ(pAddress->GetFieldText(3), CString());
    // Taken out while both exist, so the template does not keep a pointer to a local document.
    letterTemplate_.RemoveDocument(&from);
}

TEST_F(SectionCopyTest, ANewLetterTakesTheNameAndThePlainAddressee) {
    CLetterDoc from;
    letterTemplate_.AddDocument(&from);
    FillLetter(from);
    CLetterDoc to;
    // This differs from the Arial of the source name block and gives the height of 240 twips, 12
    // points, that the addressee has to show after the fill.
    SetClassFace(to, CXFontTable::FC_TEXT, "Courier New", 240);
    AddSection(to, CSectionBase::ST_NAME);
    CSection* pContact = AddSection(to, CSectionBase::ST_LETTER_CONTACT);

    to.FillFromDocument(&from);
    CSubSection* pItem = pContact->GetFirstSubSection();
    const CSubSection* pFrom = from.GetSectionList().FindByType(CSectionBase::ST_LETTER_CONTACT)->GetFirstSubSection();
    // The trailing blanks of field 2 are part of this comparison, as PlainWords trims line ends
    // alone. The envelope copy trims them, the letter copy does not have to.
    for (int i = 0; i < CSubSectionLetterContact::FIELD_COUNT; ++i)
        EXPECT_EQ(PlainWords(pItem->GetFieldText(i)), PlainWords(pFrom->GetFieldText(i))) << i;
    EXPECT_EQ(FaceAndHeight(pItem->GetFieldText(2)), "COURIER NEW 240");
    // The owner's name is read from the name section, so this shows that the section was filled
    // too.
    EXPECT_EQ(PlainWords(to.GetOwnerName()), "Jos\xe9 Garc\xed" "a");
    letterTemplate_.RemoveDocument(&from);
}

TEST_F(SectionCopyTest, DocumentsOfOtherKindsFillNothing) {
    CLetterDoc from;  // not of the letter template
    FillLetter(from);
    CResumeDoc to;
    CSubSection* pName = AddSection(to, CSectionBase::ST_NAME)->GetFirstSubSection();
    const CString before = pName->GetFieldText(0);
    // Three sources that must change nothing: a letter outside the letter template, no document,
    // and the document itself.
    to.FillFromDocument(&from);
    to.FillFromDocument(nullptr);
    to.FillFromDocument(&to);
    EXPECT_EQ(pName->GetFieldText(0), before);
}

}  // namespace
