/*
 * Tests the font table shared by the whole process: how records are found by their key, how they
 * share device fonts, and how paragraphs keep pointing at the right record when the table changes.
 * A test fills a record, lets ComputeDeviceRequest derive its device fields and passes it to
 * FindOrAddFont, in that order, because the derived fields take part in the lookup. The index that
 * comes back is what font runs store, so removing records means renumbering runs in the documents
 * of all live controls. Since the table outlives a single document, the main fixture empties it
 * before and after each test.
 */
#include "formats/ExtObj.h"
#include "model/Fonts.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"
#include "tests/EditTestSupport.h"

#include "tests/ParFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A paragraph of the given text whose font runs are {value, end} pairs.
TEXTPAR* FontTestPar(TEXT* doc, const char* text, const std::vector<TEXTRUN>& runs) {
    // A run starts where the one before it ends, so {first, 2}, {borrower, kParEnd} gives two
    // characters to the first record and the rest of the paragraph to the second.
    TestParRuns r;
    r.fonts = runs;
    return AppendTestPar(doc, text, r);
}

FONTREC FontTestRecord(const char* face, int32_t height, int32_t bold = 0) {
    FONTREC rec{};
    // At most kFaceSize - 1 characters are copied into a zeroed record, so the face always ends in
    // a 0.
    std::strncpy(rec.face, face, kFaceSize - 1);
    rec.height = height;
    rec.bold = bold;
    rec.charset = DEFAULT_CHARSET;
    return rec;
}

// Every test starts from an empty process-wide table and a document that
// measures on a memory device context.
class FontTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreeFontRecords(&g_fontTable);
        memoryDC_ = CreateCompatibleDC(nullptr);
        doc_ = NewDoc();
    }
    void TearDown() override {
        // The documents go first, then the records, and last the device context on which both
        // relied for measuring.
        for (TEXT* d : docs_) {
            FreeText(d);
            d->DeletingDtor(1);
        }
        FreeFontRecords(&g_fontTable);
        DeleteDC(memoryDC_);
    }
    // Each document made here uses the shared table and is remembered in docs_, which frees it at
    // the end of the test.
    TEXT* NewDoc() {
        TEXT* d = new TEXT();
        TEXT::Init(d, 11520, 70);
        d->fontTable = &g_fontTable;
        d->screenDC = memoryDC_;
        docs_.push_back(d);
        return d;
    }
    // Takes the record by value, so the derived device fields do not show up in the caller's copy.
    // Tests that inspect them call the two steps themselves.
    int32_t Add(TEXT* doc, FONTREC rec) {
        ComputeDeviceRequest(doc, &rec);
        return FindOrAddFont(doc, &rec, -1, -1);
    }
    // Gives access to the stored record itself, not a copy. Tests that want a variant copy it
    // first, since changing it in place would change its key.
    const FONTREC& Rec(int32_t i) { return g_fontTable.records[i]; }

    HDC memoryDC_ = nullptr;
    TEXT* doc_ = nullptr;
    std::vector<TEXT*> docs_;
};

// Stored heights are negative twips. Magnitudes below 30 become 40, those above 40000 are cut to
// 40000, and a positive height changes sign: 40010 is stored as -40000.
TEST_F(FontTableTest, SizeClampTable) {
    struct Case {
        int32_t height, stored;
    } cases[] = {{0, -40}, {-29, -40}, {-30, -30}, {-199, -199}, {-40000, -40000}, {-40010, -40000}, {40010, -40000}};
    for (const Case& c : cases) {
        FONTREC rec = FontTestRecord("Arial", c.height);
        ComputeDeviceRequest(doc_, &rec);
        int32_t i = FindOrAddFont(doc_, &rec, -1, -1);
        EXPECT_EQ(rec.height, c.stored) << c.height;
        EXPECT_EQ(Rec(i).height, c.stored) << c.height;
    }
    // 199 twips are 9.95 points and round to 10. The fixed heights are one twip short of the full
    // size: 9 points give 9 * 20 - 1 = 179, and 12 points give 239.
    EXPECT_EQ(FontHeightToPoints(-199), 10);
    EXPECT_EQ(FontPointsToHeight(12), -240);
    EXPECT_EQ(FontFixedHeight(9), -179);
    EXPECT_EQ(FontFixedHeight(12), -239);
}

TEST_F(FontTableTest, DefaultRecordIsFoundUnderTheKeyItHolds) {
    // The default asks for charset 1 and family 0x20; the device answers
    // charset 0, and the record is found again all the same.
    EXPECT_EQ(CreateDefaultFontRecord(doc_), 0);
    ASSERT_EQ(g_fontTable.count, 1);
    EXPECT_STREQ(Rec(0).face, "Arial");
    EXPECT_EQ(Rec(0).height, -199);
    EXPECT_EQ(Rec(0).charset, ANSI_CHARSET);
    EXPECT_EQ(Rec(0).pitchFamily, FF_SWISS);
    EXPECT_EQ(Rec(0).devCharset, ANSI_CHARSET);
    EXPECT_NE(Rec(0).refFont, nullptr);
    EXPECT_NE(Rec(0).displayFont, nullptr);
    EXPECT_EQ(CreateDefaultFontRecord(doc_), 0);
    // A copy of a stored record must lead back to the same index both as it is and after its
    // device fields are derived again. Otherwise each lookup would add a duplicate.
    FONTREC copy = Rec(0);
    EXPECT_EQ(FindOrAddFont(doc_, &copy, -1, -1), 0);
    // The key it holds is the one its own logical font asks for.
    ComputeDeviceRequest(doc_, &copy);
    EXPECT_EQ(FindOrAddFont(doc_, &copy, -1, -1), 0);
    EXPECT_EQ(g_fontTable.count, 1);

    // A rewritten face of its own.
    FONTREC times = FontTestRecord("Times New Roman", -240);
    int32_t t = Add(doc_, times);
    EXPECT_EQ(t, 1);
    EXPECT_EQ(Add(doc_, times), t);
    copy = Rec(t);
    EXPECT_EQ(FindOrAddFont(doc_, &copy, -1, -1), t);
    EXPECT_EQ(g_fontTable.count, 2);
    // Counts the two records that were created; the repeated lookups in between did not raise it.
    EXPECT_EQ(doc_->addedFonts, 2);
}

// Faces are compared with regard to case, so the two spellings do not merge. The cached index
// follows the latest result.
TEST_F(FontTableTest, FaceCaseMakesTwoRecords) {
    int32_t a = Add(doc_, FontTestRecord("Arial", -199));
    int32_t b = Add(doc_, FontTestRecord("ARIAL", -199));
    EXPECT_NE(a, b);
    EXPECT_EQ(g_fontTable.count, 2);
    EXPECT_EQ(doc_->cachedFontIndex, b);
}

TEST_F(FontTableTest, EqualShareKeysBorrowFonts) {
    int32_t owner = Add(doc_, FontTestRecord("Arial", -240));
    // Starting from the stored record keeps everything equal that decides about sharing, so the
    // changed device charset alone forces a second record.
    FONTREC other = Rec(owner);
    other.devCharset = SYMBOL_CHARSET;  // differs only outside the share key
    int32_t borrower = FindOrAddFont(doc_, &other, -1, -1);
    ASSERT_NE(borrower, owner);
    EXPECT_EQ(Rec(borrower).baseIndex, owner);
    EXPECT_EQ(Rec(borrower).refFont, Rec(owner).refFont);
    // The count on the owner is the number of records borrowing from it and does not include the
    // owner itself.
    EXPECT_EQ(FontRecCount(&Rec(owner)), 1);
    // The owner keeps its fonts while it is borrowed from.
    HFONT fonts = Rec(owner).refFont;
    // Releasing the owner while one borrower is left must not delete the fonts. Releasing the
    // borrower brings the count to 0, and only then does a further release of the owner delete
    // them and mark the record as released. GetObjectType returns 0 for a deleted handle.
    ReleaseFontRecord(&g_fontTable, owner);
    EXPECT_EQ(GetObjectType(fonts), static_cast<DWORD>(OBJ_FONT));
    ReleaseFontRecord(&g_fontTable, borrower);
    EXPECT_EQ(FontRecCount(&Rec(owner)), 0);
    ReleaseFontRecord(&g_fontTable, owner);
    EXPECT_EQ(GetObjectType(fonts), 0u);
    EXPECT_EQ(FontRecCount(&Rec(owner)), kFontReleased);
}

TEST_F(FontTableTest, GetAndPutThroughTheCInterface) {
    CreateDefaultFontRecord(doc_);
    TEXTCTX ctx(doc_);
    // Index 99 lies outside the table, so the record is appended behind the default one and gets
    // index 1.
    int32_t i = PutFontRecord(&ctx, 99, 2, 0, "Times New Roman and a face far too long", 40, -240, 0, 5, 1, -1,
                              1, 0, 0x1234, -20);
    EXPECT_EQ(i, 1);
    int32_t family = 7, charset = 7, height = 7, width = 7, bold = 7, italic = 7, under = 7, strike = 7, caps = 7,
            shadow = 7, subSup = 7;
    char face[kFaceSize] = "unchanged";
    // The index equal to the count is the first invalid one. The call returns 0 and must leave
    // each output alone: eleven values of 7 still add up to 77. Success is reported as -1.
    EXPECT_EQ(GetFontRecord(&ctx, g_fontTable.count, &family, &charset, face, &height, &width, &bold, &italic,
                            &under, &strike, &caps, &shadow, &subSup),
              0);
    EXPECT_STREQ(face, "unchanged");
    EXPECT_EQ(family + charset + height + width + bold + italic + under + strike + caps + shadow + subSup, 77);

    EXPECT_EQ(GetFontRecord(&ctx, i, &family, &charset, face, &height, &width, &bold, &italic, &under, &strike,
                            &caps, &shadow, &subSup),
              -1);
    // The face is cut to 31 characters, which leaves room for the closing 0.
    EXPECT_EQ(std::strlen(face), 31u);
    EXPECT_EQ(std::string(face), std::string("Times New Roman and a face far too long").substr(0, 31));
    EXPECT_EQ(family, 2);
    EXPECT_EQ(height, -240);
    // Switches are normalised on the way: bold went in as 5 and comes back as -1, and the
    // underline went in as -1 and comes back as 1024.
    EXPECT_EQ(bold, -1);
    EXPECT_EQ(italic, -1);
    EXPECT_EQ(under, 1024);
    EXPECT_EQ(strike, -1);
    EXPECT_EQ(caps, 0);
    EXPECT_EQ(shadow, 0x1234);
    EXPECT_EQ(subSup, -20);
}

TEST_F(FontTableTest, MeasureChunkTextOneCharacterAndAllCaps) {
    int32_t plain = Add(doc_, FontTestRecord("Arial", -240));
    FONTREC capsRec = FontTestRecord("Arial", -240);
    capsRec.allCaps = 1;
    int32_t caps = Add(doc_, capsRec);
    TEXTPAR* par = FontTestPar(doc_, "ab", {{plain, kParEnd}});
    // The expected widths are taken with the record's own reference font, so they can be compared
    // exactly with what MeasureChunkText returns.
    SelectObject(memoryDC_, Rec(plain).refFont);
    SIZE a{}, ab{}, upper{};
    GetTextExtentPoint32A(memoryDC_, "a", 1, &a);
    GetTextExtentPoint32A(memoryDC_, "ab", 2, &ab);
    GetTextExtentPoint32A(memoryDC_, "AB", 2, &upper);
    // If both spellings had the same width, the check of the all-caps run below would prove
    // nothing.
    ASSERT_NE(ab.cx, upper.cx);
    TEXTRUN plainRun{plain, kParEnd}, capsRun{caps, kParEnd};
    // Both positions are inclusive: 0 to 0 measures "a" and 0 to 1 measures "ab". A reversed
    // range, or one that starts behind the text, measures 0.
    EXPECT_EQ(MeasureChunkText(doc_, &plainRun, par, 0, 0), a.cx);
    EXPECT_EQ(MeasureChunkText(doc_, &plainRun, par, 0, 1), ab.cx);
    EXPECT_EQ(MeasureChunkText(doc_, &capsRun, par, 0, 1), upper.cx);
    EXPECT_EQ(MeasureChunkText(doc_, &plainRun, par, 1, 0), 0);
    EXPECT_EQ(MeasureChunkText(doc_, &plainRun, par, 5, 9), 0);
    // GDI does not delete a font that is still selected into a device context, so the record's
    // font is swapped out before the fixture releases the table.
    SelectObject(memoryDC_, GetStockObject(DEFAULT_GUI_FONT));
}

TEST_F(FontTableTest, SymbolTest) {
    FONTREC rec = FontTestRecord("Symbol", -240);
    EXPECT_EQ(IsSymbolFont(nullptr), 0);
    // The charset decides, not the face name: "Symbol" with the default charset does not count.
    EXPECT_EQ(IsSymbolFont(&rec), 0);
    rec.charset = SYMBOL_CHARSET;
    EXPECT_EQ(IsSymbolFont(&rec), 1);
}

// Two live controls, each with its document, share the table.
class FontCompactionTest : public FontTableTest {
protected:
    void SetUp() override {
        FontTableTest::SetUp();
        for (CQLT32Ctrl*& c : controls_) {
            c = new CQLT32Ctrl();
            TEXT* d = EnsureControlDocument(c);
            d->fontTable = &g_fontTable;
            d->screenDC = memoryDC_;
            // Registering the controls lets a compaction started from one document reach the runs
            // of the other as well.
            AddLiveControl(c);
        }
    }
    void TearDown() override {
        for (CQLT32Ctrl* c : controls_) {
            // The device context belongs to the base fixture, so the document lets go of it before
            // the control is deleted. The base teardown comes last because it empties the table
            // these documents use.
            c->GetControlData()->doc->screenDC = nullptr;
            delete c;
        }
        FontTableTest::TearDown();
    }
    TEXT* Doc(int i) { return controls_[i]->GetControlData()->doc; }
    CQLT32Ctrl* controls_[2] = {};
};

// Eight records are made, and two of them, unused and gone, are referred to by no run. Compaction
// has to drop just these, give the others new indexes and write those into the runs of both
// documents.
TEST_F(FontCompactionTest, KeepsUsedRecordsAndRenumbersRuns) {
    CreateDefaultFontRecord(Doc(0));
    int32_t unused = Add(Doc(0), FontTestRecord("Arial", -300));
    // A record that borrows the unused one's fonts and is itself used.
    FONTREC sharer = Rec(unused);
    sharer.devCharset = SYMBOL_CHARSET;
    int32_t borrower = FindOrAddFont(Doc(0), &sharer, -1, -1);
    ASSERT_EQ(Rec(borrower).baseIndex, unused);
    HFONT borrowed = Rec(borrower).refFont;
    int32_t first = Add(Doc(0), FontTestRecord("Times New Roman", -240));
    int32_t second = Add(Doc(1), FontTestRecord("Courier New", -200));
    int32_t crowd = Add(Doc(1), FontTestRecord("Arial", -400, 1));
    int32_t hiddenOnly = Add(Doc(1), FontTestRecord("Times New Roman", -480));
    int32_t gone = Add(Doc(1), FontTestRecord("Courier New", -480));
    ASSERT_EQ(g_fontTable.count, 8);

    FontTestPar(Doc(0), "abcd", {{first, 2}, {borrower, kParEnd}});
    FontTestPar(Doc(1), "xy", {{second, kParEnd}});
    // 256 runs of one record.
    std::vector<TEXTRUN> many;
    // Gives 255 runs of one character each; the run added after the loop makes it 256, a number
    // that no longer fits into one byte.
    for (int32_t i = 1; i < 256; ++i) many.push_back({crowd, i});
    many.push_back({crowd, kParEnd});
    FontTestPar(Doc(1), std::string(256, 'm').c_str(), many);
    // A record used only inside a hidden-text block that stands in a paragraph.
    TEXTPAR* holder = FontTestPar(Doc(1), "\n", {{second, kParEnd}});
    // The block is put together by hand: a zeroed paragraph with a single font run, hung into the
    // object array of the holder. The record hiddenOnly is referred to from nowhere else, so it
    // survives only if compaction looks inside such blocks.
    auto* block = new LISTELEMENT();
    block->paragraph = static_cast<TEXTPAR*>(std::calloc(1, sizeof(TEXTPAR)));
    block->paragraph->text = static_cast<char*>(std::calloc(4, 1));
    DAConstruct__(8, &block->paragraph->fontRuns, 2, 1);
    *block->paragraph->fontRuns.At<TEXTRUN>(0) = TEXTRUN{hiddenOnly, kParEnd};
    DAConstruct__(kPtrElemSize, &holder->objects, 2, 1);
    *holder->objects.At<EXTOBJ*>(0) = block;
    // One cached index points to a record that will vanish and must become -1; the other points to
    // a survivor and must follow it to its new place.
    Doc(1)->cachedFontIndex = gone;
    Doc(0)->cachedFontIndex = first;
    Doc(0)->addedFonts = 25;

    CompactFontTable(Doc(0), 0);

    ASSERT_EQ(g_fontTable.count, 6);
    EXPECT_STREQ(Rec(0).face, "Arial");
    EXPECT_EQ(Rec(0).height, -199);
    // The old indexes mean nothing after the compaction, so the new ones are read back from the
    // runs and checked by what their records contain.
    const DYNARR& runs0 = ParAt(Doc(0), 0)->fontRuns;
    int32_t newFirst = runs0.At<TEXTRUN>(0)->value;
    int32_t newBorrower = runs0.At<TEXTRUN>(1)->value;
    EXPECT_STREQ(Rec(newFirst).face, "Times New Roman");
    EXPECT_EQ(Rec(newFirst).height, -240);
    EXPECT_EQ(Rec(newBorrower).devCharset, SYMBOL_CHARSET);
    int32_t newSecond = ParAt(Doc(1), 0)->fontRuns.At<TEXTRUN>(0)->value;
    EXPECT_STREQ(Rec(newSecond).face, "Courier New");
    const DYNARR& crowdRuns = ParAt(Doc(1), 1)->fontRuns;
    int32_t newCrowd = crowdRuns.At<TEXTRUN>(0)->value;
    EXPECT_EQ(Rec(newCrowd).height, -400);
    for (unsigned i = 0; i < crowdRuns.count; ++i) EXPECT_EQ(crowdRuns.At<TEXTRUN>(i)->value, newCrowd);
    int32_t newHidden = block->paragraph->fontRuns.At<TEXTRUN>(0)->value;
    EXPECT_EQ(newHidden, 5);  // after every record the paragraphs use
    EXPECT_EQ(Rec(newHidden).height, -480);
    EXPECT_EQ(Doc(0)->cachedFontIndex, newFirst);
    EXPECT_EQ(Doc(1)->cachedFontIndex, -1);
    EXPECT_EQ(Doc(0)->addedFonts, 0);

    // The borrower outlived the record it borrowed from, and its fonts too.
    EXPECT_EQ(Rec(newBorrower).baseIndex, -1);
    EXPECT_EQ(Rec(newBorrower).refFont, borrowed);
    EXPECT_EQ(GetObjectType(borrowed), static_cast<DWORD>(OBJ_FONT));

    // Every survivor is found again under its key.
    for (int32_t i = 0; i < g_fontTable.count; ++i) {
        FONTREC copy = Rec(i);
        // A lookup that missed would add a record, which the count below would show.
        EXPECT_EQ(FindOrAddFont(Doc(0), &copy, -1, -1), i);
    }
    EXPECT_EQ(g_fontTable.count, 6);
}

// Mode 0 passes the request through. Mode 1 asks for Arial at 9 points without bold or capitals.
// Mode 2 keeps the face but limits the size to 14 points, 14 * 20 - 1 = 279, so -400 becomes -279
// while -239 stays. Mode 3 asks for Courier New at 12 points without bold. Only the device fields
// change; face and height stay as requested.
TEST_F(FontTableTest, TextEditModesMapTheDeviceRequest) {
    struct Case {
        int16_t mode;
        int32_t height, bold;
        const char* devFace;
        int32_t devHeight, devBold;
    } cases[] = {
        {0, -400, 1, "Times New Roman", -400, 1}, {1, -400, 1, "Arial", -179, 0},
        {2, -400, 1, "Times New Roman", -279, 1}, {2, -239, 0, "Times New Roman", -239, 0},
        {3, -400, 1, "Courier New", -239, 0},
    };
    for (const Case& c : cases) {
        doc_->textEditMode = c.mode;
        doc_->fontSizeDisplayLimit = 14;
        doc_->formatFlag = 3;
        FONTREC rec = FontTestRecord("Times New Roman", c.height, c.bold);
        rec.allCaps = 1;
        ComputeDeviceRequest(doc_, &rec);
        EXPECT_STREQ(rec.devFace, c.devFace) << c.mode;
        EXPECT_EQ(rec.devHeight, c.devHeight) << c.mode;
        EXPECT_EQ(rec.devBold, c.devBold) << c.mode;
        EXPECT_EQ(rec.devAllCaps, c.mode == 1 ? 0 : 1) << c.mode;
        EXPECT_EQ(rec.formatFlag, 3);
        EXPECT_STREQ(rec.face, "Times New Roman");
        EXPECT_EQ(rec.height, c.height);
    }
    // A realised mode-1 record keeps its logical font.
    doc_->textEditMode = 1;
    int32_t i = Add(doc_, FontTestRecord("Times New Roman", -400, 1));
    EXPECT_STREQ(Rec(i).face, "Times New Roman");
    EXPECT_EQ(Rec(i).bold, 1);
    EXPECT_STREQ(Rec(i).realFace, "Arial");
}

TEST_F(FontTableTest, MissingFaceTakesTheDevicesSubstitute) {
    int32_t i = Add(doc_, FontTestRecord("No Such Face Anywhere", -240));
    EXPECT_STREQ(Rec(i).face, "No Such Face Anywhere");
    EXPECT_STREQ(Rec(i).realFace, "Arial");
    ASSERT_NE(Rec(i).refFont, nullptr);
    LOGFONTA lf{};
    // Reads back the description the font was created from, which shows that the substitute was
    // asked for by name and not merely chosen by GDI while drawing.
    GetObjectA(Rec(i).refFont, sizeof lf, &lf);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    // A second face of the same kind borrows what the first was given.
    FONTREC bold = FontTestRecord("No Such Face Anywhere", -240, 1);
    // The stored record may hold another charset than the one requested, so it is taken from there
    // to make the two requests alike except for bold.
    bold.charset = Rec(i).charset;
    int32_t j = Add(doc_, bold);
    EXPECT_STREQ(Rec(j).realFace, "Arial");
}

TEST_F(FontTableTest, ReferenceDeviceMeasuresInTwips) {
    // An information context is enough for measuring. The test depends on a printer of this name
    // being installed.
    HDC printer = CreateICA(nullptr, "Print to PDF", nullptr, nullptr);
    ASSERT_NE(printer, nullptr);
    doc_->refDC = printer;
    int32_t i = Add(doc_, FontTestRecord("Arial", -240));
    // 12 points: about 0.9 em of ascent and 0.2 em of descent, in twips.
    EXPECT_GT(Rec(i).refAscent, 180);
    EXPECT_LT(Rec(i).refAscent, 260);
    EXPECT_GT(Rec(i).refDescent, 30);
    EXPECT_LT(Rec(i).refDescent, 80);
    EXPECT_NE(Rec(i).trueType, 0);
    EXPECT_EQ(Rec(i).refOverhang, 0);
    EXPECT_NEAR(Rec(i).displayAscent, Rec(i).refAscent, 30);
    // The same record on the screen device only.
    doc_->refDC = nullptr;
    HDC screen = GetDC(nullptr);
    doc_->screenDC = screen;
    RecreateDeviceFonts(doc_);
    EXPECT_NEAR(Rec(i).refAscent, 216, 40);
    // The document gets its own device context back before the screen's is released, so it does
    // not keep a handle that is no longer valid.
    doc_->screenDC = memoryDC_;
    ReleaseDC(nullptr, screen);
    DeleteDC(printer);
}

TEST_F(FontTableTest, UnderlineAndShadowReserveRoom) {
    FONTREC plain = FontTestRecord("Arial", -240);
    FONTREC effects = plain;
    effects.shadow = 0x0A50;  // 10 twips above, 5 below
    effects.subSup = 40;
    int32_t p = Add(doc_, plain);
    int32_t e = Add(doc_, effects);
    EXPECT_EQ(Rec(e).spaceAbove, 10);
    // The room above the shadow and the raised position both add to the ascent. The descent gains
    // 5 and loses 40 but does not go below 6: a plain descent of 50 gives 15, and one of 30 gives
    // 6.
    EXPECT_EQ(Rec(e).refAscent, Rec(p).refAscent + 10 + 40);
    EXPECT_EQ(Rec(e).refDescent, std::max(Rec(p).refDescent + 5 - 40, 6));
    EXPECT_EQ(Rec(e).refHeight, Rec(e).refAscent + Rec(e).refDescent);
}

// An index at or beyond the count, or a negative one, selects record 0 instead of failing, for the
// display font as well as the reference font.
TEST_F(FontTableTest, SelectFontOutsideTheTableSelectsRecordZero) {
    CreateDefaultFontRecord(doc_);
    int32_t other = Add(doc_, FontTestRecord("Courier New", -240));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ original = GetCurrentObject(dc, OBJ_FONT);
    {
        // The inner block ends the life of the context before the device context is checked,
        // because its destructor is what selects the original font again.
        TEXTCTX ctx(doc_, dc);
        EXPECT_EQ(ctx.SelectFont(other), original);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), Rec(other).displayFont);
        ctx.SelectFont(g_fontTable.count);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), Rec(0).displayFont);
        ctx.SelectReferenceFont(-3);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), Rec(0).refFont);
    }
    // The context gives the device context its font back.
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), original);
    DeleteDC(dc);
}

// The record in slot a is replaced by a copy of the one in slot b. The two are then equal but must
// not be merged, since runs refer to records by index. A lookup may therefore return either of
// them.
TEST_F(FontTableTest, RebuildKeepsEveryIndex) {
    CreateDefaultFontRecord(doc_);
    int32_t a = Add(doc_, FontTestRecord("Times New Roman", -240));
    int32_t b = Add(doc_, FontTestRecord("Courier New", -240));
    FONTREC same = Rec(b);
    RebuildFontTable(doc_, &same, a);
    ASSERT_EQ(g_fontTable.count, 3);
    EXPECT_STREQ(Rec(a).face, "Courier New");
    EXPECT_STREQ(Rec(b).face, "Courier New");
    EXPECT_NE(Rec(a).refFont, nullptr);
    EXPECT_NE(Rec(b).refFont, nullptr);
    EXPECT_EQ(doc_->addedFonts, 0);
    FONTREC copy = Rec(b);
    int32_t found = FindOrAddFont(doc_, &copy, -1, -1);
    EXPECT_TRUE(found == a || found == b);
    EXPECT_EQ(g_fontTable.count, 3);
}

// Replacing a record through the C interface lays the document out again.
class FontTableEditTest : public EditFixture {};

TEST_F(FontTableEditTest, PutOverARecordRelaysTheText) {
    Build({"abc", "def"});
    int32_t before = ParAt(doc_, 0)->height;
    ASSERT_GT(before, 0);
    // Index 0 exists, so the record is replaced in its place and the count stays 1. The text has
    // to be laid out again within the call: the larger font makes the first paragraph taller, and
    // the second one has to move down by the same amount.
    EXPECT_EQ(PutFontRecord(ctx_, 0, 2, 0, "Courier New", 11, -400, 0, 1, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(g_fontTable.count, 1);
    EXPECT_STREQ(g_fontTable.records[0].face, "Courier New");
    EXPECT_EQ(g_fontTable.records[0].bold, 1);
    EXPECT_GT(ParAt(doc_, 0)->height, before);
    EXPECT_EQ(ParAt(doc_, 1)->top, ParAt(doc_, 0)->top + ParAt(doc_, 0)->height);
    EXPECT_NE(ParAt(doc_, 0)->layoutFlags & kParLinesValid, 0);
}

}  // namespace
