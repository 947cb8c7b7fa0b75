// The C interface for hosts: format words, the control found behind a
// host's dispatch pointer (and refused for stale or foreign numbers), the
// cursor buffer, coordinates, tags, case, the font table, the colour table
// and the switches; the exports found by name in the program.
#include "formats/ExtObj.h"
#include "formats/ObjRegistry.h"
#include "layout/PageBreaks.h"
#include "layout/TextOut.h"
#include "model/Notify.h"
#include "model/Tags.h"
#include "shell/CExports.h"
#include "shell/CursorRecord.h"
#include "shell/EngineState.h"
#include "tests/RtfTestSupport.h"

#include <platform/handle32.h>

#include <cstddef>
#include <cstring>
#include <string>

namespace {

// A byte BSTR's text.
std::string Bytes(BSTR text) {
    return text ? std::string(reinterpret_cast<const char*>(text), SysStringByteLen(text)) : std::string("<null>");
}

// ---- format words (no control involved)

TEST(CExportsWords, UnderlineWords) {
    // The style sits from bit 10 up, the double flag is 0x100 and the colour takes the low bits.
    // Style 2, double, colour 5 gives 0x800 + 0x100 + 5 = 0x905. Style 0x12 keeps its low four
    // bits, 2, so with colour 3 the word is 0x803.
    struct Make {
        int16_t style, isDouble, colour;
        int32_t word;
    } makes[] = {
        {2, 1, 5, 0x905},
        {0, 1, 5, 0},       // no style: no underline
        {1, 0, 0, 0x400},
        {0x12, 0, 3, 0x803},  // only the low four bits of the style count
    };
    for (const Make& m : makes)
        EXPECT_EQ(MAKE_UNDERLINE(m.style, m.isDouble, m.colour), m.word) << m.style << " " << m.isDouble << " " << m.colour;

    // Reading back splits the same fields, with two special inputs. -1 is taken as 1024, which is
    // 0x400 and so style 1. For 0xF000 and -4096 the style and double outs are not written at all.
    struct Split {
        int32_t word;
        int16_t style, isDouble, colour;
    } splits[] = {
        {-1, 1, 0, 0},        // -1 reads as 1024
        {0x905, 2, 1, 5},
        {0xF000, 99, 99, 16},  // not given: only the colour, 16
        {-4096, 99, 99, 16},
        {0, 0, 0, 0},
    };
    for (const Split& s : splits) {
        // 99 is a marker: an out that still holds 99 after the call was left alone, which is what
        // the two "not given" rows expect.
        int16_t style = 99, isDouble = 99, colour = 99;
        GET_UNDERLINE(s.word, &style, &isDouble, &colour);
        EXPECT_EQ(style, s.style) << std::hex << s.word;
        EXPECT_EQ(isDouble, s.isDouble) << std::hex << s.word;
        EXPECT_EQ(colour, s.colour) << std::hex << s.word;
    }
    GET_UNDERLINE(0x905, nullptr, nullptr, nullptr);  // null outs are skipped
}

TEST(CExportsWords, BorderWords) {
    // Sides are the low four bits, the style starts at bit 8 and the shadow is 0x800. So 15, 2, 1
    // gives 0xF + 0x200 + 0x800 = 0xA0F. The last three columns are what reading the word gives
    // back, which differs from the input where a value did not fit: sides 0x1F return as 15, style
    // 9 as 1 and shadow 7 as 1.
    struct Case {
        int16_t sides, style, shadow;
        int32_t word;
        int16_t backSides, backStyle, backShadow;
    } cases[] = {
        {15, 2, 1, 0xA0F, 15, 2, 1},
        {1, 0, 0, 0x001, 1, 0, 0},
        {0x1F, 9, 7, 0x90F, 15, 1, 1},  // sides and style keep their bits, any shadow is 1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MAKE_BORDER(c.sides, c.style, c.shadow), c.word) << c.sides << " " << c.style << " " << c.shadow;
        // Started at -1, a value no row expects, so a field that is not written shows up as a
        // failure.
        int16_t sides = -1, style = -1, shadow = -1;
        GET_BORDER(c.word, &sides, &style, &shadow);
        EXPECT_EQ(sides, c.backSides) << std::hex << c.word;
        EXPECT_EQ(style, c.backStyle) << std::hex << c.word;
        EXPECT_EQ(shadow, c.backShadow) << std::hex << c.word;
    }
}

TEST(CExportsWords, ShadowWords) {
    // Four fields of four bits, the first one highest: 1, 2, 3, 4 gives 0x1234. Unlike the border
    // word, a value out of range is not masked; it turns the whole word into 0, as 16 in the
    // second field or -1 in the last does.
    struct Case {
        int16_t a, b, c, d;
        int32_t word;
    } cases[] = {
        {15, 0, 0, 0, 0},  // the first field stops at 14
        {14, 15, 15, 15, 0xEFFF},
        {1, 2, 3, 4, 0x1234},
        {0, 16, 0, 0, 0},
        {0, 0, 0, -1, 0},
        {-1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(MAKE_SHADOW(c.a, c.b, c.c, c.d), c.word) << c.a << c.b << c.c << c.d;
    int16_t a = -1, b = -1, c = -1, d = -1;
    GET_SHADOW(0xEFFF, &a, &b, &c, &d);
    EXPECT_EQ(a, 14);
    EXPECT_EQ(b, 15);
    EXPECT_EQ(c, 15);
    EXPECT_EQ(d, 15);
    // Null outs in the middle are skipped without shifting the others: the last out still receives
    // the lowest field, 4.
    GET_SHADOW(0x1234, &a, nullptr, nullptr, &d);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(d, 4);
}

TEST(CExportsWords, ColourIndexOfTheFixedTable) {
    // The lookup wants an exact match and answers 16, one past the last index 15, when there is
    // none. The row 0xFF000003 matters because a run colour with 0xFF in its top byte stands for a
    // table index elsewhere; here it is not decoded to 3 but counts as not found.
    struct Case {
        COLORREF colour;
        int32_t index;
    } cases[] = {
        {RGB(0, 0, 0), 0},
        {RGB(128, 0, 0), 1},
        {RGB(192, 192, 192), 8},
        {RGB(255, 255, 255), 15},
        {RGB(1, 2, 3), 16},       // not one of the table
        {RGB(200, 0, 0), 16},     // near red is not red
        {0xFF000003u, 16},        // no COLORREF of the table
    };
    for (const Case& c : cases) EXPECT_EQ(COLOR_INDEX(c.colour), c.index) << std::hex << c.colour;
}

// ---- exports on a control

const char kThreeParagraphs[] = "{\\rtf1 alpha Beta\\par gamma delta\\par Epsilon zeta}";

// Gives the exports a control with three laid out paragraphs and a host object through which that
// control can be found. Positions in the tests are paragraph:character, both counted from 0, in
// the text of kThreeParagraphs.
class CExportsTest : public RtfLaidOutTest {
protected:
    void SetUp() override {
        // GoogleTest calls just the most derived SetUp, so the base one has to be run from here,
        // before the control's number is asked for.
        RtfLaidOutTest::SetUp();
        host_.SetI4(u"QltStruct", ControlStructValue(control_));
        BuildLaidOut(kThreeParagraphs);
    }
    // Writes the stored start and end as they are, without sorting them and without the anchor or
    // cursor. A selection made backwards therefore looks the same as one made forwards; tests that
    // care about direction look at doc_->anchor and doc_->cursor as well.
    std::string Sel() const {
        return std::to_string(doc_->selStart.par) + ":" + std::to_string(doc_->selStart.chr) + "-" +
               std::to_string(doc_->selEnd.par) + ":" + std::to_string(doc_->selEnd.chr);
    }

    FakeDispatch host_;
};

// What each export answers for a pointer that resolves to no control, and
// that it leaves the outs and the document alone.
void ExpectUnresolved(IUnknown* host, TEXT* doc, const std::string& what) {
    SCOPED_TRACE(what);
    const int32_t protectBefore = doc->writeProtect;
    // Copied into a string because the paragraph's text is a plain character pointer; the content
    // has to be compared after the case conversions below were attempted.
    const std::string textBefore = ParAt(doc, 0)->text;
    EXPECT_EQ(QLT_GETLoadedRTFFT(host), nullptr);
    EXPECT_EQ(QLT_SETWRITEPROTECT(host, 1), 0);
    EXPECT_EQ(QLT_TABLESTATUS(host, 0), -1);
    EXPECT_EQ(QLT_COLOR_CONTROL(host, 1), 0);
    EXPECT_EQ(QLT_TOUPPER(host), 0);
    EXPECT_EQ(QLT_TOLOWER(host), 0);
    // The same six variables serve as outs for several calls. That works because none of the calls
    // may write to them, and the loop near the end checks that 7 survived in each.
    int32_t a = 7, b = 7, c = 7, d = 7, e = 7, f = 7;
    EXPECT_EQ(GET_PARDET(host, 0, &a, &b, &c, &d, &e, &f), 0);
    EXPECT_EQ(GET_LINETOPHEIGHT(host, 0, 0, &a, &b), 0);
    EXPECT_EQ(FIND_HTAG(host, 5, 0), 0);
    EXPECT_EQ(FIND_NTAG(host, 5, 0), 0);
    EXPECT_EQ(FIND_PTAG(host, 5, 0), 0);
    EXPECT_EQ(QLT_CURTOXY(host, 0, 1, &a, &b), 0);
    EXPECT_EQ(QLT_XYTOCUR(host, 100, 100, &c, &d), 0);
    EXPECT_EQ(FontTablePut(host, -1, 0, 0, "COURIER NEW", 12.0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    BSTR face = nullptr;
    EXPECT_EQ(FontTableGet(host, 0, &a, &b, &face, &c, &d, &e, &f, &a, &b, &c, &d, &e), 0);
    EXPECT_EQ(face, nullptr);
    QLTCURSORREC buffer{};
    // For the two cursor calls 1 means refused and 0 means done, the reverse of most of the other
    // exports.
    EXPECT_EQ(QLT_SAVECURSOR(host, &buffer), 1);
    EXPECT_EQ(QLT_RESTORECURSOR(host, &buffer), 1);
    EXPECT_EQ(GET_FontColor(host, 1), 0u);
    // These two return nothing, so their effect can be seen only from outside: the caller that
    // tests foreign pointers checks afterwards that no change event was recorded.
    SET_FontColor(host, 1, RGB(1, 2, 3));
    QLT_USERCHANGE(host, 1, 2);
    for (int32_t* out : {&a, &b, &c, &d, &e, &f}) EXPECT_EQ(*out, 7);
    EXPECT_EQ(doc->writeProtect, protectBefore);
    EXPECT_EQ(std::string(ParAt(doc, 0)->text), textBefore);
}

TEST_F(CExportsTest, TheControlIsFoundThroughItsNumberWhateverItsMode) {
    // Engine level: the number stands for the control while it exists, in
    // design mode as well, off the live list.
    const int32_t number = ControlStructValue(control_);
    EXPECT_NE(number, 0);
    // Asking again must not hand out a second number, since a host may keep the first one.
    EXPECT_EQ(ControlStructValue(control_), number);
    control_->SetRunMode(1);
    // -1 says the control is not on the live list, yet the next lines still resolve it and set its
    // write protection. Resolving must therefore not depend on that list.
    EXPECT_EQ(FindLiveControl(control_), -1);
    EXPECT_EQ(ResolveControlFromDispatch(&host_), control_);
    // The answer is the level before the call, 0, and not a success flag; the field on the next
    // line shows that the call took effect.
    EXPECT_EQ(QLT_SETWRITEPROTECT(&host_, 1), 0);
    EXPECT_EQ(doc_->writeProtect, 1);

    // Another control has another number.
    auto* other = new CQLT32Ctrl();
    const int32_t otherNumber = ControlStructValue(other);
    EXPECT_NE(otherNumber, number);
    FakeDispatch stale;
    stale.SetI4(u"QltStruct", otherNumber);
    EXPECT_EQ(ResolveControlFromDispatch(&stale), other);
    // Deleting the control has to retire its number, as the stale host object below goes on
    // answering with it.
    delete other;
    // Its number is stale once it is gone, also when a new control comes.
    auto* next = new CQLT32Ctrl();
    // The new control may be allocated at the address the deleted one had. A number derived from
    // the address, or one handed out again, would make the stale host reach the wrong control.
    EXPECT_NE(ControlStructValue(next), otherNumber);
    EXPECT_EQ(ResolveControlFromDispatch(&stale), nullptr);
    ExpectUnresolved(&stale, doc_, "stale number");
    delete next;
    // 0 is the answer for no control, which is why a real control's number is checked to be
    // nonzero at the start.
    EXPECT_EQ(ControlStructValue(nullptr), 0);
}

TEST_F(CExportsTest, ForeignDispatchPointersGetTheNeutralAnswers) {
    // A number the table gave for an object of another kind.
    static const platform::Handle32Kind kOtherKind{"not a control"};
    // Its value is of no interest; the variable just provides an address to register under the
    // other kind.
    int object = 0;
    FakeDispatch foreign;
    // The number is genuine and currently registered, so it is the kind that has to make the
    // lookup fail, not a missing entry.
    foreign.SetI4(u"QltStruct", static_cast<int32_t>(platform::Handle32Register(kOtherKind, &object)));
    ExpectUnresolved(&foreign, doc_, "another kind's number");
    // Taken out again because the table would otherwise keep the address of a local variable after
    // the test returns.
    platform::Handle32Forget(kOtherKind, &object);

    // The control's number plus a small offset, a result of another type, no
    // such method, no pointer at all.
    FakeDispatch offset;
    // The lookup must match the number exactly; a value close to a valid one is not rounded or
    // mapped to the control.
    offset.SetI4(u"QltStruct", ControlStructValue(control_) + 4);
    ExpectUnresolved(&offset, doc_, "offset number");
    FakeDispatch wrongType;
    wrongType.SetBool(u"QltStruct", true);
    ExpectUnresolved(&wrongType, doc_, "not a 32-bit integer");
    FakeDispatch nameless;
    ExpectUnresolved(&nameless, doc_, "no QltStruct");
    ExpectUnresolved(nullptr, doc_, "null pointer");
    // Back at the one reference it was created with: whatever the exports added while asking the
    // pointer for its method they also released.
    EXPECT_EQ(foreign.refs, 1u);
    // Covers the QLT_USERCHANGE calls made inside each ExpectUnresolved run.
    EXPECT_EQ(events_.changes.size(), 0u);
}

TEST_F(CExportsTest, TheCursorBufferHoldsFourPositionsOfThreeWords) {
    // Hosts pass this record as plain memory, so its layout is part of the interface: four
    // positions of 12 bytes, 48 in total. As 32-bit words, 0 to 2 are the selection start, 3 to 5
    // its end, 6 to 8 the anchor and 9 to 11 the cursor. Reordering or widening a field breaks the
    // word indexes used below.
    static_assert(offsetof(QLTCURSORREC, selStart) == 0 && offsetof(QLTCURSORREC, selEnd) == 12 &&
                  offsetof(QLTCURSORREC, anchor) == 24 && offsetof(QLTCURSORREC, cursor) == 36);
    // A selection made backwards: the anchor at its end, the cursor at its start.
    doc_->selStart = doc_->cursor = TEXTPOS{0, 2, nullptr};
    doc_->selEnd = doc_->anchor = TEXTPOS{1, 3, nullptr};
    int32_t words[12];
    // Fills the buffer with a pattern so that a word the call leaves out cannot pass for a saved
    // 0.
    std::memset(words, 0x55, sizeof words);
    ASSERT_EQ(QLT_SAVECURSOR(&host_, reinterpret_cast<QLTCURSORREC*>(words)), 0);
    EXPECT_EQ(words[0], 0);
    EXPECT_EQ(words[1], 2);
    EXPECT_EQ(words[2], -1);  // no chunk cached
    EXPECT_EQ(words[3], 1);
    EXPECT_EQ(words[4], 3);
    EXPECT_EQ(words[6], 1);
    EXPECT_EQ(words[7], 3);
    EXPECT_EQ(words[9], 0);
    EXPECT_EQ(words[10], 2);

    // Restoring collapses onto the anchor and extends to the cursor.
    ctx_->SetCursor(2, 4, 0);
    ASSERT_EQ(Sel(), "2:4-2:4");
    ASSERT_EQ(QLT_RESTORECURSOR(&host_, reinterpret_cast<const QLTCURSORREC*>(words)), 0);
    EXPECT_EQ(Sel(), "0:2-1:3");
    // The direction is kept: the anchor is at the later position and the cursor at the earlier, as
    // when the buffer was saved.
    EXPECT_EQ(doc_->anchor.par, 1);
    EXPECT_EQ(doc_->anchor.chr, 3);
    EXPECT_EQ(doc_->cursor.par, 0);
    EXPECT_EQ(doc_->cursor.chr, 2);

    // Positions past the document are held to it; no buffer is refused.
    QLTCURSORREC beyond{};
    beyond.anchor = QLTCURSORPOS{0, 0, 0};
    // Paragraph 40 does not exist, so the cursor goes to the end of the document, 2:12. It does
    // not become character 9 of the last paragraph. The third word, 12345, has no influence on the
    // result.
    beyond.cursor = QLTCURSORPOS{40, 9, 12345};
    ASSERT_EQ(QLT_RESTORECURSOR(&host_, &beyond), 0);
    EXPECT_EQ(Sel(), "0:0-2:12");
    EXPECT_EQ(QLT_SAVECURSOR(&host_, nullptr), 1);
    EXPECT_EQ(QLT_RESTORECURSOR(&host_, nullptr), 1);
}

TEST_F(CExportsTest, CoordinatesBothWays) {
    // Copies to compare with later: asking for coordinates is a query, and moving the cursor or
    // caret on the way would be a visible side effect for the host.
    const TEXTPOS cursorBefore = doc_->cursor;
    const CARETREC caretBefore = doc_->caret;
    struct Case {
        int32_t par, chr;
        char character;
    } cases[] = {{0, 0, 'a'}, {0, 6, 'B'}, {1, 3, 'm'}, {2, 8, 'z'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.par) + ":" + std::to_string(c.chr));
        int32_t x = -1, y = -1;
        // On success the answer is the character itself at that position, so one call checks both
        // the position and the text: paragraph 0, character 6 is the B of "Beta".
        EXPECT_EQ(QLT_CURTOXY(&host_, c.par, c.chr, &x, &y), c.character);
        EXPECT_GE(x, 0);
        EXPECT_GE(y, ParAt(doc_, c.par)->top);
        EXPECT_LT(y, ParAt(doc_, c.par)->top + ParAt(doc_, c.par)->height);
        // The cursor and its caret stay where they were.
        EXPECT_TRUE(TextPosEqual(doc_->cursor, cursorBefore));
        EXPECT_EQ(doc_->caret.x, caretBefore.x);
        EXPECT_EQ(doc_->caret.y, caretBefore.y);
        EXPECT_EQ(doc_->fontSelectionSwitch, 0);
        // The point just inside the character's cell gives the position back.
        int32_t par = -1, chr = -1;
        // One unit inside the cell, because the exact x is the border shared with the character
        // before it.
        EXPECT_EQ(QLT_XYTOCUR(&host_, x + 1, y + 1, &par, &chr), c.character);
        EXPECT_EQ(par, c.par);
        EXPECT_EQ(chr, c.chr);
    }
    // A negative paragraph is the first, a character with bit 15 set is 0.
    int32_t x0 = 0, y0 = 0, x = -1, y = -1;
    QLT_CURTOXY(&host_, 0, 0, &x0, &y0);
    // Paragraph -3 becomes 0 and character 0x8003 becomes 0, not 3, so the result is the first
    // letter and the same point as for 0:0.
    EXPECT_EQ(QLT_CURTOXY(&host_, -3, 0x8003, &x, &y), 'a');
    EXPECT_EQ(x, x0);
    EXPECT_EQ(y, y0);
    // Past a paragraph's end there is no character.
    EXPECT_EQ(QLT_CURTOXY(&host_, 0, 10, &x, &y), -1);
    int32_t par = -1, chr = -1;
    // Far to the right of the first line. The answer is -1 for no character, but the outs are
    // still filled with the nearest position, 0:10, the end of "alpha Beta".
    EXPECT_EQ(QLT_XYTOCUR(&host_, x + 2000, y + 1, &par, &chr), -1);
    EXPECT_EQ(par, 0);
    EXPECT_EQ(chr, 10);
}

TEST_F(CExportsTest, TagSearchForwardBackwardAndNone) {
    // The end of a range is exclusive: 6 to 10 covers the four letters of "Beta".
    ASSERT_EQ(SetHTagRange(doc_, 0, 6, 10, 5), 0);  // "Beta"
    ASSERT_EQ(SetHTagRange(doc_, 2, 0, 7, 5), 0);   // "Epsilon"
    ASSERT_EQ(SetNTagRange(doc_, 1, 0, 5, 4), 0);   // "gamma"
    // Two neighbouring paragraphs with the same tag count as one block, which is why the P search
    // below selects from 1:0 to 2:12 in a single hit.
    ParAt(doc_, 1)->parTag = 9;
    ParAt(doc_, 2)->parTag = 9;
    // The sign of count is the direction and its size says which hit to take. With count 2 from
    // 0:0 the search passes "Beta" and selects "Epsilon"; with -2 from 2:9 it passes "Epsilon" and
    // selects "Beta". A hit answers the count, a miss kNoTag. "N none" looks for 5, which exists
    // as an H tag, so the kinds are searched separately.
    struct Case {
        const char* what;
        int32_t (*find)(IUnknown*, int32_t, int32_t);
        int32_t startPar, startChr, tag, count;
        int32_t result;
        const char* selection;
    } cases[] = {
        {"H forward", FIND_HTAG, 0, 0, 5, 1, 1, "0:6-0:10"},
        {"H forward past one", FIND_HTAG, 0, 0, 5, 2, 2, "2:0-2:7"},
        {"H backward", FIND_HTAG, 2, 9, 5, -1, -1, "2:0-2:7"},
        {"H backward past one", FIND_HTAG, 2, 9, 5, -2, -2, "0:6-0:10"},
        {"H none", FIND_HTAG, 0, 0, 6, 1, kNoTag, "0:0-0:0"},
        {"N forward", FIND_NTAG, 0, 0, 4, 1, 1, "1:0-1:5"},
        {"N none", FIND_NTAG, 0, 0, 5, 1, kNoTag, "0:0-0:0"},
        {"P forward", FIND_PTAG, 0, 0, 9, 1, 1, "1:0-2:12"},
        {"P none", FIND_PTAG, 0, 0, 3, 1, kNoTag, "0:0-0:0"},
    };
    for (const Case& c : cases) {
        // The search starts from the selection, so each row collapses it to its own start; a miss
        // must leave it exactly there.
        Select(c.startPar, c.startChr, c.startPar, c.startChr);
        EXPECT_EQ(c.find(&host_, c.tag, c.count), c.result) << c.what;
        EXPECT_EQ(Sel(), c.selection) << c.what;
    }
    // Fixes the bit pattern hosts compare with. It also differs from 0, the answer when the host
    // pointer resolves to no control.
    EXPECT_EQ(static_cast<uint32_t>(kNoTag), 0x80000000u);
}

TEST_F(CExportsTest, CaseConversionOfTheSelection) {
    // The rows build on each other: the text is not reset, so each expected text starts from the
    // row before. "over three" lowers from 0:7 to 2:3, which changes the E of "BEta" and the E of
    // "Epsilon". The result is 1 only if a letter really changed, so raising "LP" again gives 0.
    // Adding or moving a row changes the ones after it.
    struct Case {
        const char* what;
        int32_t p1, c1, p2, c2;
        bool upper;
        int16_t result;
        const char* paragraphs;
    } cases[] = {
        {"collapsed", 1, 2, 1, 2, true, 0, "alpha Beta|gamma delta|Epsilon zeta"},
        {"within one", 0, 1, 0, 8, true, 1, "aLPHA BEta|gamma delta|Epsilon zeta"},
        {"nothing to change", 0, 1, 0, 3, true, 0, "aLPHA BEta|gamma delta|Epsilon zeta"},
        {"over three", 0, 7, 2, 3, false, 1, "aLPHA Beta|gamma delta|epsilon zeta"},
        {"over three, up", 0, 9, 2, 9, true, 1, "aLPHA BetA|GAMMA DELTA|EPSILON Zeta"},
        {"end before start", 2, 12, 2, 7, false, 1, "aLPHA BetA|GAMMA DELTA|EPSILON zeta"},
    };
    for (const Case& c : cases) {
        // Written straight into the document so that the last row can store an end, 2:7, that lies
        // before its start, 2:12. The conversion has to put the two in order itself.
        doc_->selStart = TEXTPOS{c.p1, c.c1, nullptr};
        doc_->selEnd = TEXTPOS{c.p2, c.c2, nullptr};
        EXPECT_EQ(c.upper ? QLT_TOUPPER(&host_) : QLT_TOLOWER(&host_), c.result) << c.what;
        EXPECT_EQ(Paragraphs(), c.paragraphs) << c.what;
    }
    // No undo step, and the touched paragraphs are laid out afresh.
    EXPECT_EQ(doc_->undo.head, nullptr);
    // No lines means that the old layout was thrown away; the letters changed, so widths measured
    // for the old ones no longer hold.
    EXPECT_EQ(ParAt(doc_, 1)->lines.count, 0);
    PARITER it{};
    it.Init(doc_, 1);
    EXPECT_EQ(ctx_->EnsureLayout(&it), 1);
}

TEST_F(CExportsTest, ParagraphAndLineGeometry) {
    // The fields are set directly, without a new layout, so top and height are still those of the
    // layout made in SetUp.
    TEXTPAR* second = ParAt(doc_, 1);
    second->firstIndent = 120;
    second->lineSpacing = 240;
    second->spaceAfter = 60;
    second->spaceBefore = 91;  // 90 twips stored plus 1
    int32_t top = 0, height = 0, first = 0, spacing = 0, bottom = 0, above = 0;
    EXPECT_EQ(GET_PARDET(&host_, 1, &top, &height, &first, &spacing, &bottom, &above), 1);
    EXPECT_EQ(top, second->top);
    EXPECT_EQ(height, second->height);
    EXPECT_EQ(first, 120);
    EXPECT_EQ(spacing, 240);
    EXPECT_EQ(bottom, 60);
    EXPECT_EQ(above, 90);
    // One before the first and one past the last paragraph. With a valid host a bad index writes
    // -1 to the outs, whereas a host that resolves to no control leaves them untouched.
    for (int32_t par : {-1, 3}) {
        EXPECT_EQ(GET_PARDET(&host_, par, &top, &height, &first, &spacing, &bottom, &above), 0);
        for (int32_t value : {top, height, first, spacing, bottom, above}) EXPECT_EQ(value, -1) << par;
    }

    // A narrow paragraph breaks into two lines.
    TEXTPAR* third = ParAt(doc_, 2);
    third->textWidth = 700;
    PARITER it{};
    it.Init(doc_, 2);
    // Changing the width does not by itself remove lines already made. After this the paragraph
    // has none, and GET_LINETOPHEIGHT has to produce them before it can answer.
    DiscardParLayout(doc_, &it);
    int32_t lineTop = 0, lineHeight = 0;
    EXPECT_EQ(GET_LINETOPHEIGHT(&host_, 2, 0, &lineTop, &lineHeight), 1);
    // Must stop the test if it fails, because lines[1] is read below. The pointer to the lines is
    // taken after the call, once they have been rebuilt.
    ASSERT_GE(third->lines.count, 2);
    const TEXTLINE* lines = third->lines.At<TEXTLINE>(0);
    EXPECT_EQ(lineTop, third->top);
    EXPECT_EQ(lineHeight, lines[0].height);
    EXPECT_EQ(GET_LINETOPHEIGHT(&host_, 2, 1, &lineTop, &lineHeight), 1);
    // A line's top is measured from the same origin as the paragraph's top, with the heights of
    // the lines before it added, not from the paragraph itself.
    EXPECT_EQ(lineTop, third->top + lines[0].height);
    EXPECT_EQ(lineHeight, lines[1].height);
    // The first row uses the line count as index, which is one past the last line; the others are
    // a negative line, a paragraph past the end and a negative paragraph.
    struct Missing {
        int32_t par, line;
    } missing[] = {{2, third->lines.count}, {2, -1}, {5, 0}, {-1, 0}};
    for (const Missing& m : missing) {
        // Reset in each round, so the -1 checked afterwards must come from this call and not from
        // the one before.
        lineTop = lineHeight = 0;
        EXPECT_EQ(GET_LINETOPHEIGHT(&host_, m.par, m.line, &lineTop, &lineHeight), 0) << m.par << " " << m.line;
        EXPECT_EQ(lineTop, -1);
        EXPECT_EQ(lineHeight, -1);
    }
}

TEST_F(CExportsTest, FontTablePutAndGet) {
    // Engine level: a new record is added and read back in the host's units.
    const int16_t index = FontTablePut(&host_, -1, 2, ANSI_CHARSET, "ARIAL", 13.0, 0, 1, 0, -1, 1, 0, 0, 0);
    ASSERT_GT(index, 0);
    // The size is stored in twentieths of a point and negative: 13.0 * 20 = 260.
    EXPECT_EQ(g_fontTable.records[index].height, -260);
    // Underline -1 is stored as 1024, the same reading of -1 as in GET_UNDERLINE.
    EXPECT_EQ(g_fontTable.records[index].underline, 1024);
    // The same values find the same record.
    EXPECT_EQ(FontTablePut(&host_, 9999, 2, ANSI_CHARSET, "ARIAL", 13.0, 0, 1, 0, -1, 1, 0, 0, 0), index);

    int32_t family = 0, charset = -1, size = 0, width = -1, bold = 0, italic = 7, underline = 0, strike = 0;
    int32_t caps = 7, shadow = 7, subSup = 7;
    // The face is both input and output: the caller may hand in a string, and the call puts the
    // record's face in its place.
    BSTR face = SysAllocStringByteLen("old", 3);
    // Success is -1 here, not 1. The flags come back in the same form: bold and strike were put as
    // 1 and are read as -1.
    EXPECT_EQ(FontTableGet(&host_, index, &family, &charset, &face, &size, &width, &bold, &italic, &underline,
                           &strike, &caps, &shadow, &subSup),
              -1);
    EXPECT_EQ(Bytes(face), "ARIAL");
    EXPECT_EQ(family, 2);
    EXPECT_EQ(charset, ANSI_CHARSET);
    EXPECT_EQ(size, 13);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(bold, -1);
    EXPECT_EQ(italic, 0);
    EXPECT_EQ(underline, 1024);
    EXPECT_EQ(strike, -1);
    EXPECT_EQ(caps, 0);
    EXPECT_EQ(shadow, 0);
    EXPECT_EQ(subSup, 0);

    // An index equal to the table size: 0, and the outs stay as they were.
    const int32_t count = g_fontTable.count;
    size = 77;
    family = 77;
    BSTR before = face;
    EXPECT_EQ(FontTableGet(&host_, count, &family, &charset, &face, &size, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr),
              0);
    EXPECT_EQ(size, 77);
    EXPECT_EQ(family, 77);
    // Compares the pointers, not the text: a refused call must leave the caller's string in place,
    // since the caller still frees it.
    EXPECT_EQ(face, before);
    SysFreeString(face);

    // An index inside the table replaces the record; the text is laid out
    // with it again.
    for (int32_t p = 0; p < doc_->parCount; ++p) {
        // Points the first font run of each paragraph at the record, so that replacing the record
        // affects text in the document.
        ParAt(doc_, p)->fontRuns.At<TEXTRUN>(0)->value = index;
    }
    const int32_t heightBefore = ParAt(doc_, 0)->height;
    EXPECT_EQ(FontTablePut(&host_, index, 2, ANSI_CHARSET, "ARIAL", 26.0, 0, 0, 0, 0, 0, 0, 0, 0), index);
    EXPECT_EQ(g_fontTable.records[index].height, -520);
    // No layout is asked for between the put and this line, so the greater height shows that
    // FontTablePut itself brought the text up to date with the 26 point record.
    EXPECT_GT(ParAt(doc_, 0)->height, heightBefore);
}

TEST_F(CExportsTest, SetFontGivesTheSelectionTheFaceAndAnswersTheRecord) {
    Select(0, 0, 0, 5);
    BSTR face = SysAllocStringByteLen("courier new", 11);
    int16_t charset = ANSI_CHARSET, family = -3;
    // The three arguments go in as a wish and come out as what the record holds: the face in
    // capitals and the family 3 in place of -3.
    SET_FONT(&host_, &face, &charset, &family);
    EXPECT_EQ(Bytes(face), "COURIER NEW");
    EXPECT_EQ(family, 3);  // the record's own family: a modern face, whatever was asked
    EXPECT_EQ(charset, ANSI_CHARSET);
    const FONTREC& rec = FontOfRun(0, 0);
    EXPECT_STREQ(rec.face, "COURIER NEW");
    // The selection covers "alpha", characters 0 to 4; character 6 is in "Beta" and must still
    // refer to another record.
    EXPECT_NE(FontIndexAt(0, 0), FontIndexAt(0, 6));  // the rest of the paragraph kept its font
    SysFreeString(face);

    // A face longer than 31 characters is cut.
    face = SysAllocStringByteLen("abcdefghijklmnopqrstuvwxyz0123456789", 36);
    family = 1;
    SET_FONT(&host_, &face, &charset, &family);
    EXPECT_EQ(Bytes(face), "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
    SysFreeString(face);
}

TEST_F(CExportsTest, TheColourTableAndTheSwitches) {
    // The control's colour table starts as the fixed one.
    EXPECT_EQ(GET_FontColor(&host_, 9), kFixedColourTable[9]);
    SET_FontColor(&host_, 9, RGB(10, 20, 30));
    EXPECT_EQ(GET_FontColor(&host_, 9), RGB(10, 20, 30));
    EXPECT_EQ(GET_FontColor(&host_, 8), kFixedColourTable[8]);
    // A run colour with 0xFF in the top byte is an index into the control's table, here 9.
    // Resolving it gives the new colour, so a change made through the export reaches text that
    // refers to the entry.
    EXPECT_EQ(ResolveRunColour(doc_, static_cast<int32_t>(0xFF000009u)), RGB(10, 20, 30));  // what painting uses
    SET_FontColor(&host_, 16, RGB(1, 1, 1));
    SET_FontColor(&host_, -1, RGB(1, 1, 1));
    // Outside 0 to 15 the answer is 0, even after the attempts to set 16 and -1. 0x8009 is refused
    // too and not cut down to 9. As 0 is also black, a host cannot tell a refused index from a
    // black entry.
    for (int32_t index : {16, -1, 0x8009}) EXPECT_EQ(GET_FontColor(&host_, index), 0u) << index;

    // Write protection: the level that was set before.
    doc_->writeProtect = 0;
    EXPECT_EQ(QLT_SETWRITEPROTECT(&host_, 2), 0);
    // Each call answers the level it replaces, so the 2 set a line earlier comes back here and a
    // host can restore it later.
    EXPECT_EQ(QLT_SETWRITEPROTECT(&host_, 1), 2);
    EXPECT_EQ(doc_->writeProtect, 1);

    // Colour control: 0 (in the low 16 bits) only reads.
    doc_->colourControl = 2;
    EXPECT_EQ(QLT_COLOR_CONTROL(&host_, 0), 2);
    // 0x10000 has nothing in its low 16 bits, so it counts as 0 and just reads, although the value
    // as a whole is not zero.
    EXPECT_EQ(QLT_COLOR_CONTROL(&host_, 0x10000), 2);
    EXPECT_EQ(doc_->colourControl, 2);
    EXPECT_EQ(QLT_COLOR_CONTROL(&host_, 1), 2);
    EXPECT_EQ(QLT_COLOR_CONTROL(&host_, 0), 1);

    EXPECT_EQ(QLT_TABLESTATUS(&host_, 5), -1);

    // The host's own change: code 0x80000000 with its two values.
    events_.changes.clear();
    QLT_USERCHANGE(&host_, 11, 22);
    ASSERT_EQ(events_.changes.size(), 1u);
    EXPECT_EQ(events_.changes[0].kind, static_cast<int32_t>(0x80000000u));
    // The host's first value arrives as newValue and its second as oldValue; swapping them would
    // still compile.
    EXPECT_EQ(events_.changes[0].newValue, 11);
    EXPECT_EQ(events_.changes[0].oldValue, 22);

    // Outside a read there is no RTF font table.
    BSTR table = QLT_GETLoadedRTFFT(&host_);
    // An allocated empty string, not a null pointer: Bytes would turn null into "<null>". A null
    // pointer is the answer when the control is not found.
    EXPECT_EQ(Bytes(table), "");
    SysFreeString(table);
}

TEST_F(CExportsTest, TheRtfFontTableIsHandedOutDuringARead) {
    // Stands in for the state during a read by placing a table in the document directly. It comes
    // from calloc, with room for the text and its terminating zero, and is released with free
    // below.
    doc_->rtfFontTable = static_cast<char*>(std::calloc(64, 1));
    std::strcpy(doc_->rtfFontTable, "{\\fonttbl{\\f0\\fswiss Arial;}}");
    BSTR table = QLT_GETLoadedRTFFT(&host_);
    EXPECT_EQ(Bytes(table), "{\\fonttbl{\\f0\\fswiss Arial;}}");
    SysFreeString(table);
    std::free(doc_->rtfFontTable);
    // Cleared so that the document does not keep a pointer to freed memory when the fixture takes
    // it down.
    doc_->rtfFontTable = nullptr;
}

// An object whose drawing and destruction are recorded.
struct DrawProbe : EXTOBJ {
    // The records are static because the object is gone by the time OLETEST returns; they have to
    // outlive it.
    static inline HDC drawnOn = nullptr;
    static inline int drawnX = 0, drawnY = 0, destroyed = 0;
    // Starts as a non-null marker that is not dereferenced, so finding null afterwards proves that
    // DrawAt ran and was given no target.
    static inline const RECT* drawnTarget = reinterpret_cast<const RECT*>(1);
    void DrawAt(HDC dc, int x, int y, const RECT* target) override {
        drawnOn = dc;
        drawnX = x;
        drawnY = y;
        drawnTarget = target;
    }

protected:
    // Protected, so code outside the class hierarchy cannot delete the probe directly; it has to
    // go through the way EXTOBJ offers. The counter shows whether that happened, and how often.
    ~DrawProbe() override { ++destroyed; }
};

// Takes the place of the registry's object factory. It answers null for a description other than
// "probe:", which lets one registration serve both the found and the not found case.
EXTOBJ* WINAPI NewDrawProbe(HWND, const char* description, int) {
    return std::strcmp(description, "probe:") == 0 ? new DrawProbe : nullptr;
}

TEST_F(CExportsTest, OleTestDrawsANewObjectAndDestroysIt) {
    // The registry is global, so it is copied here and put back at the end. The checks in between
    // are EXPECTs, which carry on after a failure and so still reach the restore.
    const OBJREGISTRY saved = g_objRegistry;
    g_objRegistry.objectsEnabled = -1;
    g_objRegistry.current.newObject = NewDrawProbe;
    // Not a real device context; the probe merely records the value, and nothing is drawn with it.
    HDC dc = reinterpret_cast<HDC>(0x1234);
    OLETEST(&host_, dc, "probe:");
    EXPECT_EQ(DrawProbe::drawnOn, dc);
    EXPECT_EQ(DrawProbe::drawnX, 32);
    EXPECT_EQ(DrawProbe::drawnY, 33);
    EXPECT_EQ(DrawProbe::drawnTarget, nullptr);
    // Exactly one destruction: the export creates the object, draws it and gives it up within the
    // same call.
    EXPECT_EQ(DrawProbe::destroyed, 1);
    OLETEST(&host_, dc, "other:");  // no object: nothing
    OLETEST(nullptr, dc, "probe:");
    EXPECT_EQ(DrawProbe::destroyed, 1);
    g_objRegistry = saved;
}

TEST_F(CExportsTest, TaggedBlockEntriesOfTheDispatchMethods) {
    ParAt(doc_, 1)->parTag = 4;
    ParAt(doc_, 2)->parTag = 4;
    RecalcPageBreaks(doc_, 0);
    // -9 is a marker no real edge has here, used to see which rectangles were written.
    RECT rect{-9, -9, -9, -9};
    ASSERT_EQ(GetPTagBlockRect(control_, 4, 4, 0, &rect), 1);
    EXPECT_EQ(rect.left, 0);
    // The block spans the full document width, from the top of its first paragraph to the bottom
    // of its last, however short the text is.
    EXPECT_EQ(rect.right, doc_->docWidth);
    EXPECT_EQ(rect.top, ParAt(doc_, 1)->top);
    EXPECT_EQ(rect.bottom, ParAt(doc_, 2)->top + ParAt(doc_, 2)->height);
    RECT untouched{-9, -9, -9, -9};
    // No paragraph carries 6 or 7, so the answer is 0 and the caller's rectangle keeps its
    // contents.
    EXPECT_EQ(GetPTagBlockRect(control_, 6, 7, 0, &untouched), 0);
    EXPECT_EQ(untouched.top, -9);
    EXPECT_EQ(GetPTagBlockRect(nullptr, 4, 4, 0, &untouched), 0);
    EXPECT_EQ(SelectPTagBlock(control_, 4, 4, 0), 1);
    // The selection ends at the start of the paragraph after the block, and so takes in the last
    // paragraph's end. Here that is paragraph 3, equal to the paragraph count. FIND_PTAG ends the
    // same kind of block at 2:12 instead.
    EXPECT_EQ(Sel(), "1:0-3:0");
    EXPECT_EQ(SelectPTagBlock(nullptr, 4, 4, 0), 0);
}

TEST(CExportsDesktopFonts, FamiliesAndSizes) {
    // No control is needed for the desktop's fonts. The returned string belongs to the caller, so
    // its text is copied before it is freed.
    BSTR first = GET_FONTNAME(0);
    const std::string face = Bytes(first);
    SysFreeString(first);
    EXPECT_FALSE(face.empty());
    // An index past the last font, or a negative one, gives an allocated empty string, which can
    // be freed like a real name.
    BSTR none = GET_FONTNAME(100000);
    EXPECT_EQ(Bytes(none), "");
    SysFreeString(none);
    BSTR negative = GET_FONTNAME(-1);
    EXPECT_EQ(Bytes(negative), "");
    SysFreeString(negative);
    // The desktop's fonts are outline fonts: any size.
    EXPECT_EQ(GET_FONTSIZE(0, face.c_str()), -1);
    // 0 marks the end of the sizes, and it is also the answer for an empty or null face name, so a
    // host counting up from 0 stops at it.
    EXPECT_EQ(GET_FONTSIZE(100000, face.c_str()), 0);
    EXPECT_EQ(GET_FONTSIZE(0, ""), 0);
    EXPECT_EQ(GET_FONTSIZE(0, nullptr), 0);
}

// ---- the exports by name

TEST(CExportsNames, EveryExportIsFoundByItsName) {
    // The list is kept by hand, so a new export needs a row here to be covered. Addresses are held
    // as untyped pointers because the functions have different signatures.
    struct Export {
        const char* name;
        const void* address;
    } exports[] = {
        {"QLT_GETLoadedRTFFT", reinterpret_cast<const void*>(&QLT_GETLoadedRTFFT)},
        {"QLT_UNREGOLE", reinterpret_cast<const void*>(&QLT_UNREGOLE)},
        {"QLT_SETWRITEPROTECT", reinterpret_cast<const void*>(&QLT_SETWRITEPROTECT)},
        {"QLT_TABLESTATUS", reinterpret_cast<const void*>(&QLT_TABLESTATUS)},
        {"OLETEST", reinterpret_cast<const void*>(&OLETEST)},
        {"GET_FONTNAME", reinterpret_cast<const void*>(&GET_FONTNAME)},
        {"GET_FONTSIZE", reinterpret_cast<const void*>(&GET_FONTSIZE)},
        {"QLT_USERCHANGE", reinterpret_cast<const void*>(&QLT_USERCHANGE)},
        {"QLT_QLTOLELOADED", reinterpret_cast<const void*>(&QLT_QLTOLELOADED)},
        {"QLT_TOUPPER", reinterpret_cast<const void*>(&QLT_TOUPPER)},
        {"QLT_TOLOWER", reinterpret_cast<const void*>(&QLT_TOLOWER)},
        {"MAKE_BORDER", reinterpret_cast<const void*>(&MAKE_BORDER)},
        {"GET_BORDER", reinterpret_cast<const void*>(&GET_BORDER)},
        {"GET_PARDET", reinterpret_cast<const void*>(&GET_PARDET)},
        {"GET_LINETOPHEIGHT", reinterpret_cast<const void*>(&GET_LINETOPHEIGHT)},
        {"MAKE_SHADOW", reinterpret_cast<const void*>(&MAKE_SHADOW)},
        {"GET_SHADOW", reinterpret_cast<const void*>(&GET_SHADOW)},
        {"MAKE_UNDERLINE", reinterpret_cast<const void*>(&MAKE_UNDERLINE)},
        {"GET_UNDERLINE", reinterpret_cast<const void*>(&GET_UNDERLINE)},
        {"COLOR_INDEX", reinterpret_cast<const void*>(&COLOR_INDEX)},
        {"FIND_HTAG", reinterpret_cast<const void*>(&FIND_HTAG)},
        {"FIND_NTAG", reinterpret_cast<const void*>(&FIND_NTAG)},
        {"FIND_PTAG", reinterpret_cast<const void*>(&FIND_PTAG)},
        {"SET_FONT", reinterpret_cast<const void*>(&SET_FONT)},
        {"QLT_CURTOXY", reinterpret_cast<const void*>(&QLT_CURTOXY)},
        {"QLT_XYTOCUR", reinterpret_cast<const void*>(&QLT_XYTOCUR)},
        {"FontTablePut", reinterpret_cast<const void*>(&FontTablePut)},
        {"FontTableGet", reinterpret_cast<const void*>(&FontTableGet)},
        {"QLT_SAVECURSOR", reinterpret_cast<const void*>(&QLT_SAVECURSOR)},
        {"QLT_RESTORECURSOR", reinterpret_cast<const void*>(&QLT_RESTORECURSOR)},
        {"SET_FontColor", reinterpret_cast<const void*>(&SET_FontColor)},
        {"GET_FontColor", reinterpret_cast<const void*>(&GET_FontColor)},
        {"QLT_COLOR_CONTROL", reinterpret_cast<const void*>(&QLT_COLOR_CONTROL)},
    };
    // Looks each name up in the running program, as a host would, and compares addresses, so a
    // name bound to another function fails as well. The lookup after the loop shows that case
    // matters: "qlt_toupper" does not find QLT_TOUPPER.
    for (const Export& e : exports)
        EXPECT_EQ(reinterpret_cast<const void*>(GetProcAddress(nullptr, e.name)), e.address) << e.name;
    // Undecorated C names only: a C++ name is not found.
    EXPECT_EQ(GetProcAddress(nullptr, "qlt_toupper"), nullptr);
}

}  // namespace
