// Files of the first program version: hand-made chunked bodies read into
// documents, the conversions on the way, and damaged or cut files that
// fail as invalid files and leave nothing behind when opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>

#include <RTFEngine.h>

#include "DocumentTestSupport.h"
#include "document/SectionHeading.h"
#include "document/SectionKinds.h"
#include "render/FmtPage.h"

namespace {

using namespace doc_test;

namespace v1_test {

// Low byte first, as the file stores its numbers. The vector must already reach past at + 1, since
// operator[] does not check or grow it.
void PutWord(Bytes& b, size_t at, WORD value) {
    b[at] = (BYTE)(value & 0xFF);
    b[at + 1] = (BYTE)(value >> 8);
}

void PutDword(Bytes& b, size_t at, DWORD value) {
    for (int i = 0; i < 4; ++i) b[at + i] = (BYTE)(value >> (8 * i));
}

// Writes no terminating zero. In a zero-filled record a shorter text is ended by the next byte,
// and one that fills its field has no end mark.
void PutText(Bytes& b, size_t at, const std::string& text) { std::memcpy(&b[at], text.data(), text.size()); }

// The common header: a resume written by `writer`, readable by 1.0.
Bytes FileHeader(float writer, WORD kind = 37) {
    // The 14 bytes are the header's own length, the word 1, the document kind, the writer version
    // at 6 and the oldest version able to read the file at 10. The floats are copied as they lie
    // in memory, which matches the file on a low-byte-first machine.
    Bytes h(14);
    const float oldest = 1.0f;
    PutWord(h, 0, 14);
    PutWord(h, 2, 1);
    PutWord(h, 4, kind);
    std::memcpy(&h[6], &writer, 4);
    std::memcpy(&h[10], &oldest, 4);
    return h;
}

// Zero-terminated strings, one after the other.
Bytes Strings(std::initializer_list<std::string> texts) {
    Bytes b;
    // An empty text becomes a lone zero and so keeps its place in the sequence.
    for (const std::string& t : texts) {
        b.insert(b.end(), t.begin(), t.end());
        b.push_back(0);
    }
    return b;
}

// A 586-byte format record: a Letter page, five character styles "Face0"
// to "Face4", bullet code 3, headings not chronological, and the two
// second-page heading switches.
Bytes FormatRecord(DWORD firstSwitch, DWORD secondSwitch) {
    Bytes r(586, 0);
    // In twips, 1440 to the inch: 12240 by 15840 is 8.5 by 11 inches. The margins follow as left,
    // right, top and bottom, then the right end of the heading column measured from the paper's
    // edge and the spacing.
    const WORD page[] = {12240, 15840, 1440, 1080, 720, 900, 3600, 12};
    for (size_t i = 0; i < 8; ++i) PutWord(r, 2 * i, page[i]);
    for (int i = 0; i < 5; ++i) {
        // The styles are 51 bytes each, starting at 34, so they lie at 34, 85, 136, 187 and 238.
        // The face name begins 2 bytes in and has 32 bytes up to the word at 34.
        const size_t at = 34 + 51 * i;
        PutWord(r, at, (WORD)(20 + 2 * i));
        PutText(r, at + 2, "Face" + std::to_string(i));
        PutWord(r, at + 34, i == 0 ? 700 : 400);
        r[at + 40] = 0x22;
    }
    PutWord(r, 564, 3);
    PutDword(r, 566, firstSwitch);
    PutDword(r, 570, secondSwitch);
    // Here 1 means not chronological, and the reader has to turn it round for GetChronological.
    PutWord(r, 584, 1);
    return r;
}

// A 98-byte section or item record; `items` item records follow a section
// record, or, with none, its own data.
Bytes Record(WORD type, WORD style, const std::string& heading, WORD items, BYTE bullet, BYTE newPage,
             const Bytes& data) {
    // Type at 0, style at 2, heading at 4, item count at 64, bullet at 66, new page at 67 and data
    // length at 96. The data follows the fixed 98 bytes and is not part of them.
    Bytes r(98, 0);
    PutWord(r, 0, type);
    PutWord(r, 2, style);
    // The heading field has 60 bytes. A longer text would run into the item count and the fields
    // after it.
    PutText(r, 4, heading);
    PutWord(r, 64, items);
    r[66] = bullet;
    r[67] = newPage;
    PutWord(r, 96, (WORD)data.size());
    r.insert(r.end(), data.begin(), data.end());
    return r;
}

// Items use the layout of a section record, with type, style, heading and item count left at zero.
Bytes ItemRecord(BYTE bullet, BYTE newPage, const Bytes& data) { return Record(0, 0, "", 0, bullet, newPage, data); }

// A version-1 file put together chunk by chunk.
struct File {
    Bytes bytes;
    explicit File(float writer = 1.0f) : bytes(FileHeader(writer)) {}
    explicit File(Bytes start) : bytes(std::move(start)) {}
    // Type 2 is the format record and type 4 a section. `extra` adds filler bytes behind the body
    // that the length includes, as in a chunk longer than the record its reader knows. Returning
    // the file lets calls be chained.
    File& Chunk(WORD type, const Bytes& body, WORD extra = 0) {
        Bytes head(4);
        // The length counts the four bytes of the chunk head as well: a bare 98-byte section
        // record gives 102, and with 30 extra bytes 132.
        PutWord(head, 0, (WORD)(4 + body.size() + extra));
        PutWord(head, 2, type);
        bytes.insert(bytes.end(), head.begin(), head.end());
        bytes.insert(bytes.end(), body.begin(), body.end());
        bytes.insert(bytes.end(), extra, 0xEE);
        return *this;
    }
    // Adds bytes without a chunk head, for files whose next head is itself cut or wrong.
    File& Raw(const Bytes& raw) {
        bytes.insert(bytes.end(), raw.begin(), raw.end());
        return *this;
    }
    File& Section(const Bytes& record) { return Chunk(4, record); }
};

CString V1Text(const CString& rtf) { return CRTFEngine::RTFToASCII(rtf); }

// Copies the pointers in list order for access by index. The sections still belong to the
// document, so the result must not outlive it.
std::vector<CSection*> V1Sections(CVtDoc& doc) {
    std::vector<CSection*> list;
    for (POSITION pos = doc.GetSectionList().GetHeadPosition(); pos;)
        list.push_back(doc.GetSectionList().GetNext(pos));
    return list;
}

}  // namespace v1_test

using namespace v1_test;

class Version1FileTest : public DocumentTest {
protected:
    std::string WriteFile(const char* name, const Bytes& bytes) {
        const std::string path = (dir_ / name).string();
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete when its path is returned.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }
};

// Types 14, 7 and 10 become ST_OTHER and keep their style. Style 2 becomes 4 for Objective and
// References, but stays 2 for Experience, so the conversion depends on both numbers.
TEST_F(Version1FileTest, SectionsComeBackInTheirCurrentTypesAndStyles) {
    struct Row {
        WORD type, style;
        const char* heading;
        int expectedType, expectedStyle;
    } rows[] = {
        {14, 0, "Publications", CSectionBase::ST_OTHER, 0},
        {7, 1, "Personal", CSectionBase::ST_OTHER, 1},
        {10, 3, "Languages", CSectionBase::ST_OTHER, 3},
        {1, 2, "Objective", CSectionBase::ST_OBJECTIVE, 4},
        {19, 2, "References", CSectionBase::ST_REFERENCES, 4},
        {1, 3, "Goal", CSectionBase::ST_OBJECTIVE, 3},
        {3, 2, "Experience", CSectionBase::ST_EXPERIENCE, 2},
        {6, 1, "Schools", CSectionBase::ST_EDUCATION, 1},
    };
    File file;
    for (const Row& row : rows) file.Section(Record(row.type, row.style, row.heading, 0, 0, 0, {}));
    CResumeDoc doc;
    ASSERT_EQ(Load(doc, file.bytes).outcome, Outcome::Loaded);
    // The document remembers the version of the file it came from, even though its content has
    // been converted.
    EXPECT_EQ(doc.GetFileVersion(), 1.0f);
    // Saved again, the document keeps what the conversion made of it.
    CResumeDoc saved;
    ASSERT_EQ(Load(saved, Store(doc)).outcome, Outcome::Loaded);
    // The second document has been through the current file format. Equal results show that a
    // converted style, such as 4 for the Objective, is stored as it is and not converted again.
    // The casts give both list entries one type.
    for (CVtDoc* pDoc : {(CVtDoc*)&doc, (CVtDoc*)&saved}) {
        const std::vector<CSection*> sections = V1Sections(*pDoc);
        ASSERT_EQ(sections.size(), std::size(rows));
        for (size_t i = 0; i < sections.size(); ++i) {
            EXPECT_EQ((int)sections[i]->GetType(), rows[i].expectedType) << rows[i].heading;
            EXPECT_EQ(sections[i]->GetStyle(), rows[i].expectedStyle) << rows[i].heading;
            EXPECT_EQ(sections[i]->GetHeading()->GetTextASCII(FALSE), CString(rows[i].heading)) << rows[i].heading;
        }
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(Version1FileTest, TheNameSectionKeepsItsHeadingAndAFullHeadingFieldIsCut) {
    File file;
    // For type 0 the heading in the record is ignored, while the first string of the data becomes
    // the owner's name.
    file.Section(Record(0, 1, "Not a heading", 0, 0, 0, Strings({"Ana Lima"})));
    Bytes full = Record(18, 0, "", 0, 0, 0, {});
    // Fills bytes 4 to 63, the whole field. All 60 characters must come back and nothing of the
    // item count behind them.
    std::memset(&full[4], 'H', 60);  // no terminating zero in the record
    file.Section(full);
    CResumeDoc doc;
    ASSERT_EQ(Load(doc, file.bytes).outcome, Outcome::Loaded);
    const std::vector<CSection*> sections = V1Sections(doc);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_NE(sections[0]->GetHeading()->GetTextASCII(FALSE), CString("Not a heading"));
    EXPECT_EQ(doc.GetOwnerName(), CString("Ana Lima"));
    EXPECT_EQ(sections[1]->GetHeading()->GetTextASCII(FALSE), CString(std::string(60, 'H').c_str()));
}

// The first switch governs field 0 of the second-page heading and the second switch field 1; a
// switch of 0 empties its field, 1 leaves it.
TEST_F(Version1FileTest, TheFormatRecordSetsPageFontsBulletAndHeadings) {
    struct Row {
        DWORD first, second;
        bool leftKept, rightKept;
    } rows[] = {{0, 1, false, true}, {1, 0, true, false}, {0, 0, false, false}};
    for (const Row& row : rows) {
        CResumeDoc doc;
        CSubSection* pBand = doc.GetPageHeading().GetFirstSubSection();
        ASSERT_NE(pBand, nullptr);
        // Set before loading, because the record carries no texts for the heading; it can merely
        // keep or empty those already there.
        pBand->SetFieldText(0, "Left");
        pBand->SetFieldText(1, "Right");
        LOGFONTA superBefore = {};
        // Taken before loading, since the record has no style for this class and its font must
        // come through unchanged.
        doc.GetFontTable()[CXFontTable::FC_SUPERTEXT].GetLogfont(&superBefore);
        File file;
        file.Chunk(2, FormatRecord(row.first, row.second));
        ASSERT_EQ(Load(doc, file.bytes).outcome, Outcome::Loaded);
        EXPECT_EQ(V1Text(pBand->GetFieldText(0)).IsEmpty(), !row.leftKept) << row.first << row.second;
        EXPECT_EQ(V1Text(pBand->GetFieldText(1)).IsEmpty(), !row.rightKept) << row.first << row.second;
        // The three records differ in the two switches alone, so page, fonts and bullet are
        // checked once.
        if (row.first != 0 || row.second != 1) continue;

        const CFmtPage& page = doc.GetFmtPage();
        EXPECT_EQ(page.GetPaperWidth(), 12240);
        EXPECT_EQ(page.GetPaperHeight(), 15840);
        EXPECT_EQ(page.GetMarginLeft(), 1440);
        EXPECT_EQ(page.GetMarginRight(), 1080);
        EXPECT_EQ(page.GetMarginTop(), 720);
        EXPECT_EQ(page.GetMarginBottom(), 900);
        // The record gives the column's right end from the paper's edge. Less the left margin of
        // 1440 that leaves a width of 2160.
        EXPECT_EQ(page.GetHeadingWidth(), 3600 - 1440);
        // The record holds 12 and the page ten times that.
        EXPECT_EQ(page.GetSpacing(), 120);
        // Character style entry by font class.
        const int from[CXFontTable::FC_COUNT - 1] = {4, 0, 4, 1, 2, 2, 2, 3, 3, 4, 1, 4};
        // Five styles are spread over all classes but the last, so several classes share one:
        // class 1 gets "Face0", and classes 4, 5 and 6 all get "Face2".
        for (int c = 0; c < CXFontTable::FC_COUNT - 1; ++c) {
            LOGFONTA font = {};
            doc.GetFontTable()[c].GetLogfont(&font);
            EXPECT_EQ(std::string(font.lfFaceName), "Face" + std::to_string(from[c])) << c;
        }
        LOGFONTA super = {};
        doc.GetFontTable()[CXFontTable::FC_SUPERTEXT].GetLogfont(&super);
        EXPECT_EQ(std::string(super.lfFaceName), std::string(superBefore.lfFaceName));
        // The record does not ask for capitals in a field of its own here; the conversion has to
        // leave this class capitalized.
        EXPECT_TRUE(doc.GetFontTable()[CXFontTable::FC_CVHEADING].IsCapitalized());
        EXPECT_EQ(doc.GetBulletStyle().GetBulletChar(), CBulletStyle::GetPredefinedChar(3));
        EXPECT_EQ(doc.GetBulletStyle().GetBulletTypeFace(), CString(CBulletStyle::GetPredefinedTypeFace(3)));
        EXPECT_FALSE(doc.GetFmtHeadings().GetChronological());
    }
}

TEST_F(Version1FileTest, ItemRecordsTheirDataAndBullets) {
    File file;
    // Two item records follow the Experience record; its own bullet,
    // new-page and data-length bytes are not used.
    Bytes experience = Record(3, 0, "Experience", 2, 1, 1, {});
    // Claims 500 bytes of data that are not there. A reader that went by this length would skip
    // the item records that follow.
    PutWord(experience, 96, 500);
    Bytes jobs = experience;
    // The strings fill the item's fields in order: "Acme" is field 0, "Engineer" field 2 and the
    // sixth, "Built bridges", field 5, which the bullet flag applies to.
    const Bytes first = ItemRecord(1, 1, Strings({"Acme", "Boston", "Engineer", "1990", "1994", "Built bridges"}));
    // The bullet flag is set but there is no data, so there is no text that could take a bullet.
    const Bytes second = ItemRecord(1, 0, {});
    jobs.insert(jobs.end(), first.begin(), first.end());
    jobs.insert(jobs.end(), second.begin(), second.end());
    file.Section(jobs);
    // Without item records the section record is the one item record.
    file.Section(Record(1, 0, "Objective", 0, 1, 1, {}));
    file.Section(Record(18, 0, "Other", 0, 0, 0, Strings({"one", "two", "three"})));
    file.Section(Record(18, 0, "Bulleted", 0, 1, 0, Strings({"First\r\nSecond"})));
    CResumeDoc doc;
    ASSERT_EQ(Load(doc, file.bytes).outcome, Outcome::Loaded);
    const std::vector<CSection*> sections = V1Sections(doc);
    ASSERT_EQ(sections.size(), 4u);

    CSubSectionList& items = sections[0]->GetSubSectionList();
    // The count of 2 includes the item a new section starts with; that one takes the first record
    // and is not left in front of it.
    ASSERT_EQ(items.GetCount(), 2);
    CSubSection* pJob = items.GetItem(0);
    EXPECT_EQ(V1Text(pJob->GetFieldText(0)), CString("Acme"));
    EXPECT_EQ(V1Text(pJob->GetFieldText(2)), CString("Engineer"));
    // The description now starts with the document's bullet.
    const CString description = V1Text(pJob->GetFieldText(5));
    // "Built bridges" has 13 characters. Comparing from the right leaves out the bullet and
    // whatever separates it from the text.
    EXPECT_EQ(description.Right(13), CString("Built bridges")) << (LPCSTR)description;
    // The record has no string for field 6, which keeps its default.
    EXPECT_EQ(V1Text(pJob->GetFieldText(6)), CString("to"));
    EXPECT_TRUE(pJob->GetStartOnNewPage());
    EXPECT_TRUE(pJob->HasBullet());
    CSubSection* pEmpty = items.GetItem(1);
    EXPECT_TRUE(V1Text(pEmpty->GetFieldText(0)).IsEmpty());
    EXPECT_FALSE(pEmpty->GetStartOnNewPage());
    EXPECT_FALSE(pEmpty->HasBullet()) << "an item without data gets no bullet";

    // The Objective's own item keeps its default text; only the flag changes.
    ASSERT_EQ(sections[1]->GetSubSectionList().GetCount(), 1);
    CSubSection* pObjective = sections[1]->GetFirstSubSection();
    EXPECT_EQ(V1Text(pObjective->GetFieldText(0)), CString("An interesting position with a growing company"));
    EXPECT_TRUE(pObjective->GetStartOnNewPage());
    // The record's bullet flag was 1, but with no data in the record the default text is left
    // without a bullet.
    EXPECT_FALSE(pObjective->HasBullet());

    // Strings beyond the item's fields are dropped.
    CSubSection* pOther = sections[2]->GetFirstSubSection();
    // A free-form item has one field, so "two" and "three" have nowhere to go.
    EXPECT_EQ(pOther->GetFields().GetSize(), 1);
    EXPECT_EQ(V1Text(pOther->GetFieldText(0)), CString("one"));
    EXPECT_FALSE(pOther->HasBullet());
    // Every paragraph of a bulleted item gets the bullet.
    CSubSection* pBulleted = sections[3]->GetFirstSubSection();
    EXPECT_TRUE(pBulleted->HasBullet());
    const CString lines = V1Text(pBulleted->GetFieldText(0));
    const char bullet = doc.GetBulletStyle().GetBulletChar();
    // The "\r\n" in the data makes two paragraphs, each with the bullet character once.
    EXPECT_EQ(std::count(lines.GetString(), lines.GetString() + lines.GetLength(), bullet), 2) << (LPCSTR)lines;
}

TEST_F(Version1FileTest, ChunksOtherThanFormatAndSectionAreSkippedByTheirLength) {
    const Bytes objective = Record(1, 0, "Objective", 0, 0, 0, {});
    // A reader must move on by the length in each chunk head. The third file holds a section with
    // 30 bytes of filler behind it; going by the record's own 98 bytes would take the filler for
    // the next chunk head and lose the second section.
    struct Row {
        const char* name;
        Bytes bytes;
        size_t sections;
    } rows[] = {
        {"empty body", File().bytes, 0},
        {"unknown chunk", File().Chunk(3, Bytes(40, 0xAB)).Section(objective).bytes, 1},
        {"chunk longer than its record", File().Chunk(4, objective, 30).Section(objective).bytes, 2},
        {"writer 1.01", File(1.01f).Section(objective).bytes, 1},
        {"writer 0.5", File(0.5f).Section(objective).bytes, 1},
    };
    for (const Row& row : rows) {
        CResumeDoc doc;
        // None of these files has a format record, so the page width set here must still be there
        // after loading.
        doc.GetFmtPage().SetDefaults();
        const int width = doc.GetFmtPage().GetPaperWidth();
        EXPECT_EQ(Load(doc, row.bytes).outcome, Outcome::Loaded) << row.name;
        EXPECT_EQ(V1Sections(doc).size(), row.sections) << row.name;
        EXPECT_EQ(doc.GetFmtPage().GetPaperWidth(), width) << row.name;
    }
    // A newer writer version is not read as a version-1 body.
    CResumeDoc newer;
    // 1.01 is still read as a version-1 body and 1.02 is not, which puts the limit between the
    // two.
    EXPECT_NE(Load(newer, File(1.02f).Section(objective).bytes).outcome, Outcome::Loaded);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(Version1FileTest, DamagedAndCutFilesFailAsInvalidFilesAndOpenNothing) {
    const Bytes objective = Record(1, 0, "Objective", 0, 0, 0, {});
    // Each damaged file starts with this sound part, so the failure comes after a format record
    // and a section have already been read.
    const Bytes good = File().Chunk(2, FormatRecord(1, 1)).Section(objective).bytes;
    // Works on its own copy. The comparison keeps the unsigned subtraction from wrapping when more
    // is to be cut than there is.
    auto cut = [](Bytes bytes, size_t less) {
        bytes.resize(less < bytes.size() ? bytes.size() - less : 0);
        return bytes;
    };
    // The section announces two items, but one item record follows.
    Bytes twoItems = Record(3, 0, "Experience", 2, 0, 0, {});
    const Bytes item = ItemRecord(0, 0, Strings({"Acme"}));
    twoItems.insert(twoItems.end(), item.begin(), item.end());
    // The damage is placed at each step of reading. A length of 0 does not even cover the
    // four-byte head. Cutting 1 byte leaves 585 of 586 for the format record, cutting 40 leaves 58
    // of 98 for the section, and cutting 3 leaves 4 of the 7 bytes of "abcdef" and its zero.
    struct Row {
        const char* name;
        Bytes bytes;
    } rows[] = {
        {"chunk head of two bytes", File(good).Raw({8, 0}).bytes},
        {"chunk length 0", File(good).Raw({0, 0, 4, 0}).bytes},
        {"cut format record", cut(File(good).Chunk(2, FormatRecord(1, 1)).bytes, 1)},
        {"cut section record", cut(File(good).Section(objective).bytes, 40)},
        {"missing item record", File(good).Section(twoItems).bytes},
        {"cut item data", cut(File(good).Section(Record(18, 0, "X", 0, 0, 0, Strings({"abcdef"}))).bytes, 3)},
    };
    for (const Row& row : rows) {
        CResumeDoc doc;
        const LoadResult result = Load(doc, row.bytes);
        EXPECT_EQ(result.outcome, Outcome::FileException) << row.name;
        EXPECT_EQ(result.cause, CFileException::invalidFile) << row.name;
        // Reading by itself shows no message; it throws, and the report is left to whoever opened
        // the file.
        EXPECT_EQ(Messages(), std::vector<std::string>{}) << row.name;

        // Opened from disk, the framework reports it and keeps nothing.
        const std::string path = WriteFile("damaged.rsm", row.bytes);
        // A fresh document, so that the empty list checked below cannot come from the failed read
        // above.
        CResumeDoc opened;
        EXPECT_FALSE(opened.OnOpenDocument(path.c_str())) << row.name;
        EXPECT_TRUE(opened.GetSectionList().IsEmpty()) << row.name;
        // The text is the framework's own for the cause invalidFile, which is why the cause
        // matters. A single entry shows that the failure is reported once.
        EXPECT_EQ(Messages(), std::vector<std::string>{"An incorrect file handle was associated with " + path + "."})
            << row.name;
    }
}

// Both types are known numbers, but neither may stand in the section list. A valid Objective comes
// first, so one section has been read by the time the open fails, and the list still has to end up
// empty.
TEST_F(Version1FileTest, SectionTypesThatCannotBeInTheListFailTheOpen) {
    for (WORD type : {CSectionBase::ST_SECOND_PAGE_HEADING, CSectionBase::ST_PAGE}) {
        const Bytes bytes =
            File().Section(Record(1, 0, "Objective", 0, 0, 0, {})).Section(Record(type, 0, "", 0, 0, 0, {})).bytes;
        CResumeDoc doc;
        // The kind of failure is left open here; it is enough that the file does not load.
        EXPECT_NE(Load(doc, bytes).outcome, Outcome::Loaded) << type;
        // Empties the collected messages, so that the count below covers OnOpenDocument alone.
        Messages();
        const std::string path = WriteFile("odd.rsm", bytes);
        CResumeDoc opened;
        EXPECT_FALSE(opened.OnOpenDocument(path.c_str())) << type;
        EXPECT_TRUE(opened.GetSectionList().IsEmpty()) << type;
        EXPECT_EQ(Messages().size(), 1u) << type;
    }
}

TEST_F(Version1FileTest, AVersion1FileOpensFromDisk) {
    // A format record, a name section and a type 14 section in one file, so that page, owner's
    // name and type conversion are all checked by both ways of opening it.
    const Bytes bytes = File()
                            .Chunk(2, FormatRecord(1, 1))
                            .Section(Record(0, 0, "", 0, 0, 0, Strings({"Ana Lima"})))
                            .Section(Record(14, 0, "Publications", 0, 0, 0, Strings({"Bridges of Boston"})))
                            .bytes;
    const std::string path = WriteFile("old.rsm", bytes);
    // Through the document framework (a file that cannot be duplicated) ...
    CResumeDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    // ... and through a plain file, whose duplicate the reader reads.
    CResumeDoc direct;
    {
        CFile file(path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        // OnOpenDocument sets this on the archive it makes; an archive made by hand needs it set
        // before Serialize is called.
        ar.m_pDocument = &direct;
        direct.Serialize(ar);
        ar.Close();
    }
    // Both ways of reading must give the same document, so one set of checks serves for the two.
    for (CVtDoc* pDoc : {(CVtDoc*)&opened, (CVtDoc*)&direct}) {
        const std::vector<CSection*> sections = V1Sections(*pDoc);
        ASSERT_EQ(sections.size(), 2u);
        EXPECT_EQ(pDoc->GetOwnerName(), CString("Ana Lima"));
        EXPECT_EQ((int)sections[1]->GetType(), CSectionBase::ST_OTHER);
        EXPECT_EQ(sections[1]->GetHeading()->GetTextASCII(FALSE), CString("Publications"));
        EXPECT_EQ(V1Text(sections[1]->GetFirstSubSection()->GetFieldText(0)), CString("Bridges of Boston"));
        // The width comes from the format record, which shows that it was read and not passed over
        // as an unknown chunk.
        EXPECT_EQ(pDoc->GetFmtPage().GetPaperWidth(), 12240);
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

}  // namespace
