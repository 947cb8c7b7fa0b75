// The document file: header, property bag and the eight parts; every read
// failure with its message; and records that round-trip byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "DocumentTestSupport.h"
#include <KvMapWordToThings.h>

#include "document/Background.h"
#include "document/SectionHeading.h"
#include "document/SubSectionBackground.h"
#include "document/SectionKinds.h"
#include "document/SubSectionKinds.h"

namespace {

using namespace doc_test;

// Turns documents into bytes and back, checking both what survives the trip and where single
// values sit in the file. Store gives the bytes of a saved document, Load reports how a read ended
// instead of throwing, and Messages hands over the recorded boxes and empties the record. The
// failure cases start from a good file and alter one piece of it, so the outcome can be put down
// to that piece. Numbers are stored lowest byte first, and the property bag follows directly on
// the 14-byte header.
const std::string kNotCompatible =
    "The file you are trying to open is not compatible with this program.  It was probably created by another "
    "application.";

// Builds the header at fixed offsets: three WORDs at 0, 2 and 4, then two floats at 6 and 10.
// Copying with memcpy avoids both structure padding and unaligned access, since neither float lies
// on a four-byte boundary.
Bytes Header(WORD kind, float writer, float oldest) {
    Bytes h(14);
    const WORD length = 14, format = 1;
    std::memcpy(&h[0], &length, 2);
    std::memcpy(&h[2], &format, 2);
    std::memcpy(&h[4], &kind, 2);
    std::memcpy(&h[6], &writer, 4);
    std::memcpy(&h[10], &oldest, 4);
    return h;
}

// A resume with some content of every kind the file keeps.
void Fill(CVtDoc& doc) {
    // Adds a new section to the document's list and returns it for filling. The name and
    // experience sections come with a first item already in place, which the calls below use at
    // once.
    auto add = [&](CSectionBase::SECTIONTYPE type) {
        CSection* pSection = CSection::CreateByType(&doc, type);
        doc.GetSectionList().AddTail(pSection);
        return pSection;
    };
    // The literal is split because a hex escape takes in every hex digit that follows: written
    // together, the final "a" would become part of \xed.
    add(CSectionBase::ST_NAME)->GetFirstSubSection()->SetFieldText(0, "Jos\xe9 Garc\xed" "a");
    CSection* pExperience = add(CSectionBase::ST_EXPERIENCE);
    pExperience->SetStyle(2);
    pExperience->GetHeading()->SetText("Work History");
    pExperience->GetFirstSubSection()->SetFieldText(0, "Acme Corp.");
    CSubSection* pSecond = pExperience->CreateSubSection();
    pSecond->SetFieldText(2, "Engineer");
    pSecond->SetStartOnNewPage(TRUE);
    // CreateSubSection only makes the item; it joins the section when it is added to the list
    // here.
    pExperience->GetSubSectionList().AddTail(pSecond);
    add(CSectionBase::ST_REFERENCES);
    doc.SetPassword("Secret");
    // 300 characters are too many for a one-byte length, so this makes the file use the long
    // string form as well.
    doc.GetDocumentProperties().SetValue(CDocumentProperties::COMMENTS, std::string(300, 'c').c_str());
    doc.GetBackground().GetBorder().SetOn(TRUE);
    doc.GetBackground().GetSuperText().SetOn(TRUE);
    doc.GetBackground().GetSuperText().GetFirstText()->SetFieldText(0, "Top");
}

TEST_F(DocumentTest, HeaderOfAResumeAndALetter) {
    CResumeDoc resume;
    const Bytes bytes = Store(resume);
    ASSERT_GE(bytes.size(), 14u);
    const Bytes expected = {0x0E, 0, 0x01, 0, 0x25, 0, 0, 0, 0x30, 0x41, 0, 0, 0x30, 0x41};
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 14), expected);
    CLetterDoc letter;
    EXPECT_EQ(Store(letter)[4], 0x26);
}

TEST_F(DocumentTest, ADocumentRoundTripsByteForByte) {
    CResumeDoc first;
    Fill(first);
    // A file read and saved again gives the same bytes.  (The first save of
    // a built document may still differ: the bullet field spells its face
    // as the rich-text engine gives it back.)
    CResumeDoc second;
    ASSERT_EQ(Load(second, Store(first)).outcome, Outcome::Loaded);
    const Bytes bytes = Store(second);
    CResumeDoc third;
    ASSERT_EQ(Load(third, bytes).outcome, Outcome::Loaded);
    const Bytes again = Store(third);
    // Must hold before the comparison below, because std::mismatch is given no end for the second
    // range and would read past it if that were shorter.
    ASSERT_EQ(again.size(), bytes.size());
    const auto [mine, theirs] = std::mismatch(again.begin(), again.end(), bytes.begin());
    EXPECT_EQ(mine, again.end()) << "first difference at byte " << (mine - again.begin());
    EXPECT_EQ(second.GetPassword(), CString("Secret"));
    ASSERT_EQ(second.GetSectionList().GetCount(), 3);
    CSection* pExperience = second.GetSectionList().FindByType(CSectionBase::ST_EXPERIENCE);
    ASSERT_NE(pExperience, nullptr);
    EXPECT_EQ(pExperience->GetStyle(), 2);
    EXPECT_EQ(pExperience->GetHeading()->GetTextASCII(FALSE), CString("Work History"));
    ASSERT_EQ(pExperience->GetSubSectionList().GetCount(), 2);
    EXPECT_TRUE(pExperience->GetSubSectionList().GetItem(1)->GetStartOnNewPage());
    // Accented letters survive the plain-text conversion.
    EXPECT_EQ(second.GetOwnerName(), CString("Jos\xe9 Garc\xed" "a"));
    EXPECT_EQ(second.GetDocumentProperties().GetValue(CDocumentProperties::COMMENTS).GetLength(), 300);
}

TEST_F(DocumentTest, ReadFailuresAndTheirMessages) {
    CResumeDoc source;
    Fill(source);
    const Bytes good = Store(source);
    // Everything after the header, so that a row can put another header before an unchanged body.
    const Bytes body(good.begin() + 14, good.end());
    auto with = [&](const Bytes& header) {
        Bytes bytes = header;
        bytes.insert(bytes.end(), body.begin(), body.end());
        return bytes;
    };
    // One damaged or altered file with the way its read must end. An empty message list means that
    // no box may appear, as with the file that stops after its header: it raises an archive
    // exception silently.
    struct Row {
        const char* name;
        Bytes bytes;
        Outcome outcome;
        int cause;
        std::vector<std::string> messages;
    } rows[] = {
        {"short header", Bytes(good.begin(), good.begin() + 13), Outcome::FileException,
         CFileException::genericException, {kNotCompatible}},
        {"letter kind", with(Header(38, 11.0f, 11.0f)), Outcome::FileException, CFileException::genericException,
         {kNotCompatible}},
        {"newer file", with(Header(37, 11.5f, 11.5f)), Outcome::FileException, CFileException::invalidFile,
         {"Cannot read this file - it was created by a newer version."}},
        {"ends after the header", Header(37, 11.0f, 11.0f), Outcome::ArchiveException,
         CArchiveException::endOfFile, {}},
        {"first words unchecked", [&] {
             // Clears the length and format words only; the kind at byte 4 and the versions stay,
             // and the file still loads.
             Bytes bytes = good;
             std::memset(bytes.data(), 0, 4);
             return bytes;
         }(), Outcome::Loaded, 0, {}},
    };
    for (const Row& row : rows) {
        CResumeDoc doc;
        const LoadResult result = Load(doc, row.bytes);
        EXPECT_EQ(result.outcome, row.outcome) << row.name;
        EXPECT_EQ(result.cause, row.cause) << row.name;
        // Messages also empties the record, so each row sees only its own boxes.
        EXPECT_EQ(Messages(), row.messages) << row.name;
    }
    CLetterDoc letter;
    Bytes asLetter = with(Header(38, 11.0f, 11.0f));
    // The body is a resume's, so the read may still fail further on; only a file exception, which
    // is how a wrong kind is refused above, would mean the header was turned down.
    EXPECT_NE(Load(letter, asLetter).outcome, Outcome::FileException) << "a letter header reads as a letter";
    Messages();
}

TEST_F(DocumentTest, BodyFormatOfTheBag) {
    CResumeDoc source;
    const Bytes good = Store(source);
    // The bag opens at byte 14: WORD bag version, the string map (WORD 2,
    // WORD count, entries), then the integer count and key 0 first.
    size_t at = 14 + 2 + 2;
    WORD strings = 0;
    std::memcpy(&strings, &good[at], 2);
    at += 2;
    // The strings vary in length, so the position of the integers after them can only be found by
    // stepping over each entry.
    for (WORD i = 0; i < strings; ++i) {
        at += 2;  // key
        BYTE length = good[at];
        size_t n = length;
        at += 1;
        // A length byte of 0xFF says that the real length follows as a WORD; 300, for example, is
        // stored as FF 2C 01.
        if (length == 0xFF) {
            WORD wide = 0;
            std::memcpy(&wide, &good[at], 2);
            n = wide;
            at += 2;
        }
        at += n;
    }
    at += 2;  // integer count
    WORD key = 0xFFFF;
    std::memcpy(&key, &good[at], 2);
    // Makes sure the walk ended on key 0 before its value is overwritten; a wrong offset would
    // damage some other part of the file.
    ASSERT_EQ(key, 0);
    for (DWORD format : {1u, 2u, 3u}) {
        Bytes bytes = good;
        // The value follows its two-byte key. Formats 1 and 2 load, while 3 ends in an archive
        // exception without a message.
        std::memcpy(&bytes[at + 2], &format, 4);
        CResumeDoc doc;
        const LoadResult result = Load(doc, bytes);
        if (format == 3) {
            EXPECT_EQ(result.outcome, Outcome::ArchiveException);
            EXPECT_EQ(result.cause, CArchiveException::genericException);
        } else {
            EXPECT_EQ(result.outcome, Outcome::Loaded) << format;
        }
        EXPECT_TRUE(Messages().empty()) << format;
    }
}

TEST_F(DocumentTest, EmptyPropertiesAndLongComment) {
    auto store = [](CDocumentProperties& properties) {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        properties.Serialize(ar);
        // Closing flushes the archive's buffer into the file; until then the length read below
        // could be short.
        ar.Close();
        Bytes bytes((size_t)file.GetLength());
        file.SeekToBegin();
        file.Read(bytes.data(), (UINT)bytes.size());
        return bytes;
    };
    CDocumentProperties empty;
    // Version 1, a count of 5, then one zero length byte for each empty string: nine bytes.
    EXPECT_EQ(store(empty), (Bytes{0x01, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    CDocumentProperties comment;
    comment.SetValue(CDocumentProperties::COMMENTS, std::string(300, 'x').c_str());
    const Bytes bytes = store(comment);
    // The comment is the last of the five: 2 bytes of version, 2 of count and 4 empty strings put
    // it at byte 8. 0x012C is 300.
    EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.begin() + 11), (Bytes{0xFF, 0x2C, 0x01}));
}

TEST_F(DocumentTest, PageBackgroundWithNothingOnWritesOnlyItsVersion) {
    CResumeDoc doc;
    CKvMapWordToThings map;
    int version = 0;
    EXPECT_EQ(doc.GetBackground().ExchangeSettings(map, 0, TRUE, version), 11);
    int value = 0;
    EXPECT_TRUE(map.Lookup((WORD)0, value));
    EXPECT_EQ(value, 2);
    // The lookup has to fail: a setting that is off is left out, not stored as zero.
    EXPECT_FALSE(map.Lookup((WORD)1, value));
}

TEST_F(DocumentTest, EmptySectionListWritesItsBagAndAFileWithoutSectionsReadsEmpty) {
    CResumeDoc doc;
    CResumeDoc back;
    // The list's bag is present even with no sections, so the read finds what it expects instead
    // of running into the end of the file.
    ASSERT_EQ(Load(back, Store(doc)).outcome, Outcome::Loaded);
    EXPECT_TRUE(back.GetSectionList().IsEmpty());
}

TEST_F(DocumentTest, ItemListReusesTheDefaultItemAndCreatesTheRest) {
    CResumeDoc doc;
    CSection* pSection = CSection::CreateByType(&doc, CSectionBase::ST_EDUCATION);
    doc.GetSectionList().AddTail(pSection);
    // The section starts with one default item, so two more make three.
    for (int i = 0; i < 2; ++i) pSection->GetSubSectionList().AddTail(pSection->CreateSubSection());
    pSection->GetSubSectionList().GetItem(2)->SetFieldText(0, "State University");
    CResumeDoc back;
    ASSERT_EQ(Load(back, Store(doc)).outcome, Outcome::Loaded);
    CSection* pRead = back.GetSectionList().GetHead();
    // Reading must fill the new section's default item first; adding all three stored items behind
    // it would give four.
    ASSERT_EQ(pRead->GetSubSectionList().GetCount(), 3);
    EXPECT_EQ(CString(pRead->GetSubSectionList().GetItem(2)->GetTreeLabel()), CString("State University"));
}

}  // namespace
