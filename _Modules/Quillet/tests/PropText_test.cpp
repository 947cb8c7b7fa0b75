// The selection, text, position, tag and switch numbers of the property
// engine, called as the dispatch layer calls them: through the control
// procedure with the private messages 4101 (set) and 4099 (get).  Values
// are engine numbers and engine values, not dispatch property values.
#include "layout/Chunks.h"
#include "layout/PageBreaks.h"
#include "layout/Units.h"
#include "model/HeadFoot.h"
#include "model/Paragraph.h"
#include "model/Selection.h"
#include "shell/CtlProc.h"
#include "shell/TextCtx.h"
#include "tests/RtfTestSupport.h"

#include <platform/text.h>

#include <climits>
#include <string>

namespace {

class PropTextTest : public RtfLaidOutTest {
protected:
    void SetUp() override {
        RtfLaidOutTest::SetUp();
        SetPixelFactors(96, 96);
        static bool registered = false;
        if (!registered) {
            WNDCLASSA wc{};
            wc.lpfnWndProc = DefWindowProcA;
            wc.lpszClassName = "PropTextWindow";
            RegisterClassA(&wc);
            registered = true;
        }
        window_ = CreateWindowExA(0, "PropTextWindow", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                                  nullptr);
        ASSERT_NE(window_, nullptr);
        control_->SetWindow(window_);
        doc_->window = window_;
        data_ = control_->GetControlData();
        data_->clientWidth = 400;
        data_->clientHeight = 300;
    }
    void TearDown() override {
        control_->SetWindow(nullptr);
        DestroyWindow(window_);
        RtfLaidOutTest::TearDown();
    }
    void Build(const std::string& body) {
        FreeText(doc_);
        BuildLaidOut("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}" + body + "}");
    }

    int32_t Set(int32_t number, LPARAM value) {
        return MCTRCtlProc(control_, window_, QLTM_SETPROPERTY, static_cast<WPARAM>(number), value);
    }
    int32_t SetText(int32_t number, const char* text) { return Set(number, reinterpret_cast<LPARAM>(text)); }
    // A 16-bit result read into a slot whose upper half must stay as it was.
    int32_t Get16(int32_t number, int32_t* rc = nullptr) {
        int32_t slot = 0x5A5A0000;
        const int32_t r = MCTRCtlProc(control_, window_, QLTM_GETPROPERTY, static_cast<WPARAM>(number),
                                      reinterpret_cast<LPARAM>(&slot));
        if (rc) *rc = r;
        EXPECT_EQ(slot & ~0xFFFF, 0x5A5A0000) << "number " << number << " wrote more than 16 bits";
        return static_cast<int16_t>(slot & 0xFFFF);
    }
    int32_t Get32(int32_t number, int32_t* rc = nullptr) {
        int32_t slot = 0x5A5A5A5A;
        const int32_t r = MCTRCtlProc(control_, window_, QLTM_GETPROPERTY, static_cast<WPARAM>(number),
                                      reinterpret_cast<LPARAM>(&slot));
        if (rc) *rc = r;
        return slot;
    }
    // A text result as 8-bit text; "<none>" when nothing was written.
    std::string GetText(int32_t number, int32_t* rc = nullptr) {
        BSTR text = nullptr;
        const int32_t r = MCTRCtlProc(control_, window_, QLTM_GETPROPERTY, static_cast<WPARAM>(number),
                                      reinterpret_cast<LPARAM>(&text));
        if (rc) *rc = r;
        if (!text) return "<none>";
        std::string out = platform::Utf16ToAnsi(
            std::u16string_view(reinterpret_cast<const char16_t*>(text), SysStringLen(text)));
        SysFreeString(text);
        return out;
    }
    std::string Selection() const {
        return std::to_string(doc_->selStart.par) + "," + std::to_string(doc_->selStart.chr) + "-" +
               std::to_string(doc_->selEnd.par) + "," + std::to_string(doc_->selEnd.chr);
    }

    HWND window_ = nullptr;
    CONTROLDATA* data_ = nullptr;
};

// ---- the selection setters and the selection cache

TEST_F(PropTextTest, SelectionSettersMoveTheSelectionOrRefuse) {
    struct Case {
        int32_t p1, c1, p2, c2;  // the selection before
        int32_t number, value;
        int32_t result;
        const char* after;
    };
    // abc | defgh | ij: a paragraph break counts two characters.
    const Case cases[] = {
        {0, 1, 1, 2, 25, 0, 0, "0,1-0,1"},     // Select 0: collapsed at the start
        {0, 1, 1, 2, 25, 1, 0, "1,2-1,2"},     // Select 1: at the end
        {0, 1, 1, 2, 25, -1, 1, "0,1-1,2"},    // a dispatch True is refused
        {0, 1, 1, 2, 26, 1, 0, "1,1-1,2"},     // CurPar keeps the end
        {0, 1, 1, 2, 26, 2, 1, "0,1-1,2"},     // CurPar past the end of a selection
        {0, 1, 0, 1, 26, 2, 0, "2,1-2,1"},     // without a selection the caret moves
        {0, 1, 0, 1, 26, 9, 0, "2,2-2,2"},     // beyond the last paragraph: the document end
        {1, 0, 1, 0, 27, 3, 0, "1,3-1,3"},     // CurChar
        {1, 1, 1, 3, 27, 4, 1, "1,1-1,3"},     // CurChar past the selection end
        {0, 1, 0, 1, 31, 2, 0, "0,1-2,1"},     // SelToPar from a caret
        {1, 2, 1, 2, 31, 0, 1, "1,2-1,2"},     // SelToPar before the start
        {0, 1, 1, 2, 32, 4, 0, "0,1-1,4"},     // SelToChar
        {1, 2, 1, 4, 32, 1, 1, "1,2-1,4"},     // SelToChar before the start
        {0, 1, 1, 2, 67, 0, 0, "0,1-0,1"},     // SelLength 0 collapses at the start
        {0, 1, 1, 2, 67, -1, 0, "0,1-1,2"},    // a negative length changes nothing
        {0, 1, 0, 1, 67, 4, 0, "0,1-1,0"},     // bc + the break
        {0, 3, 0, 3, 67, 10, 0, "0,3-2,1"},    // break, defgh, break, i
        {0, 0, 0, 0, 74, 5, 0, "1,0-1,0"},     // SelStart: abc + break
        {0, 0, 0, 0, 74, 8, 0, "1,3-1,3"},
        {0, 1, 1, 2, 74, 100, 1, "0,1-1,2"},   // past the end of a selection
        {0, 0, 0, 0, 74, 100, 0, "2,2-2,2"},   // clamped to the document end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "number " << c.number << " value " << c.value);
        Build("abc\\par defgh\\par ij");
        Select(c.p1, c.c1, c.p2, c.c2);
        EXPECT_EQ(Set(c.number, c.value), c.result);
        EXPECT_EQ(Selection(), c.after);
        // The cursor stands at the selection's active end.
        EXPECT_TRUE(TextPosEqual(doc_->cursor, doc_->selEnd) || TextPosEqual(doc_->cursor, doc_->selStart));
    }
}

TEST_F(PropTextTest, SelectionReadersAnswerFromTheSyncedCache) {
    Build("abc\\par defgh\\par ij");
    Select(0, 1, 2, 1);
    EXPECT_EQ(Get16(25), -1);
    EXPECT_EQ(Get32(26), 0);
    EXPECT_EQ(Get16(27), 1);
    EXPECT_EQ(Get32(31), 2);
    EXPECT_EQ(Get16(32), 1);
    EXPECT_EQ(data_->selMode, -1);
    // Without a selection the end reads as the start.
    Select(1, 3, 1, 3);
    EXPECT_EQ(Get16(25), 0);
    EXPECT_EQ(Get32(31), 1);
    EXPECT_EQ(Get16(32), 3);
}

TEST_F(PropTextTest, LinearOffsetsCountAParagraphBreakAsTwo) {
    struct Case {
        int32_t p1, c1, p2, c2;
        int32_t selLength, selStart;
    };
    const Case cases[] = {
        {0, 3, 1, 0, 2, 3},    // end of one paragraph to the start of the next
        {1, 1, 1, 4, 3, 6},    // within one paragraph
        {0, 0, 2, 2, 14, 0},   // everything
        {1, 2, 1, 2, 0, 7},    // no selection
        {0, 1, 2, 1, 12, 1},
        {1, 1, 1, 99, 4, 6},   // an end past the paragraph counts to its end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p1 << "," << c.c1 << "-" << c.p2 << "," << c.c2);
        Build("abc\\par defgh\\par ij");
        Select(c.p1, c.c1, c.p2, c.c2);
        EXPECT_EQ(Get32(67), c.selLength);
        EXPECT_EQ(Get32(74), c.selStart);
        EXPECT_EQ(Get32(73), 14);
    }
}

TEST_F(PropTextTest, ABusyDocumentRefusesAndStaysAsItWas) {
    Build("abc\\par defgh");
    Select(0, 1, 0, 2);
    doc_->streamBusy = 1;
    for (int32_t number : {16, 20, 21, 25, 26, 27, 31, 32, 67, 74, 104, 117, 118, 120, 121}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(Set(number, 1), 1);
    }
    for (int32_t number : {29, 30, 75, 136}) EXPECT_EQ(SetText(number, "new"), 1);
    EXPECT_EQ(Paragraphs(), "abc|defgh");
    EXPECT_EQ(Selection(), "0,1-0,2");
    int32_t rc = 0;
    for (int32_t number : {29, 30, 75, 136}) {
        EXPECT_EQ(GetText(number, &rc), "<none>");
        EXPECT_EQ(rc, 1);
    }
    Get16(19, &rc);  // ClearAll
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(Paragraphs(), "abc|defgh");
    doc_->streamBusy = 0;
}

// ---- text replacement and the text readers

TEST_F(PropTextTest, PlainTextRoundTripsThroughText) {
    Build("old");
    EXPECT_EQ(SetText(75, "one\r\ntwo\r\n\r\nthree"), 0);
    EXPECT_EQ(Paragraphs(), "one|two||three");
    EXPECT_EQ(Selection(), "0,0-0,0");
    EXPECT_EQ(data_->selMode, 0);
    EXPECT_EQ(GetText(75), "one\r\ntwo\r\n\r\nthree");
    EXPECT_EQ(Get32(73), 17);
    EXPECT_EQ(Get32(135), -1);  // everything is laid out
    // The whole text is read whatever the selection, which stays.
    Select(1, 1, 1, 2);
    EXPECT_EQ(GetText(75), "one\r\ntwo\r\n\r\nthree");
    EXPECT_EQ(GetText(29), "w");
    EXPECT_EQ(Selection(), "1,1-1,2");
    // A null text selects everything and changes nothing.
    EXPECT_EQ(Set(75, 0), 0);
    EXPECT_EQ(Paragraphs(), "one|two||three");
    EXPECT_EQ(Selection(), "0,0-0,0");
}

TEST_F(PropTextTest, SelTextReplacesTheSelectionSelectsTheInsertionAndUndoesInOneStep) {
    Build("hello world");
    Select(0, 6, 0, 11);
    EXPECT_EQ(SetText(29, "there\r\nand more"), 0);
    EXPECT_EQ(Paragraphs(), "hello there|and more");
    EXPECT_EQ(Selection(), "0,6-1,8");
    EXPECT_EQ(GetText(29), "there\r\nand more");
    EXPECT_EQ(Get16(140), 1);
    EXPECT_EQ(Set(140, 1), 0);
    EXPECT_EQ(Paragraphs(), "hello world");
    // UnDoAction 0 empties the undo list; other values are refused.
    Select(0, 0, 0, 5);
    EXPECT_EQ(SetText(29, "bye"), 0);
    EXPECT_EQ(Set(140, 2), 1);
    EXPECT_EQ(Get16(140), 1);
    EXPECT_EQ(Set(140, 0), 0);
    EXPECT_EQ(Get16(140), 0);
    EXPECT_EQ(Paragraphs(), "bye world");
}

TEST_F(PropTextTest, FormattedTextRoundTripsAsRtfWhenSelFTypeIsSet) {
    Build("x");
    control_->m_selFType = 0x51;  // frame, font table, text
    EXPECT_EQ(SetText(136, "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}{\\b bold} plain\\par next}"), 0);
    EXPECT_EQ(Paragraphs(), "bold plain|next");
    EXPECT_NE(FontAt(0, 1).bold, 0);
    EXPECT_EQ(FontAt(0, 6).bold, 0);
    const std::string rtf = GetText(136);
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u) << rtf;
    EXPECT_NE(rtf.find("\\b"), std::string::npos) << rtf;
    // What was read back reads in as the same document.
    EXPECT_EQ(SetText(136, rtf.c_str()), 0);
    EXPECT_EQ(Paragraphs(), "bold plain|next");
    EXPECT_NE(FontAt(0, 1).bold, 0);
    // SelFText: the selection only, the inserted text selected.
    Select(0, 5, 0, 10);
    EXPECT_EQ(SetText(30, "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}{\\i it}}"), 0);
    EXPECT_EQ(Paragraphs(), "bold it|next");
    EXPECT_EQ(Selection(), "0,5-0,7");
    EXPECT_NE(GetText(30).find("it"), std::string::npos);
    // A reader failure: the selection is gone; the engine answers 10, which
    // the control procedure passes on as 1.
    Select(0, 0, 0, 5);
    {
        TEXTCTX ctx(control_, window_);
        const std::string nested = "{\\rtf1 " + std::string(201, '{');
        EXPECT_EQ(ctx.SetProperty(30, reinterpret_cast<LPARAM>(nested.c_str())), 10);
    }
    Select(0, 0, 0, 0);
    EXPECT_EQ(SetText(30, ("{\\rtf1 " + std::string(201, '{')).c_str()), 1);
    EXPECT_EQ(Text(1), "next");
    EXPECT_EQ(doc_->streamBusy, 0);
}

TEST_F(PropTextTest, SelFTypeChoosesPlainTextAndHtml) {
    Build("x");
    control_->m_selFType = 0;  // plain text both ways
    EXPECT_EQ(SetText(136, "{\\rtf1 x}"), 0);
    EXPECT_EQ(Paragraphs(), "{\\rtf1 x}");
    EXPECT_EQ(GetText(136), "{\\rtf1 x}");
    // With nothing selected no plain text is written: SelFText answers
    // nothing and refuses, SelText answers an empty text.
    Select(0, 2, 0, 2);
    int32_t rc = 0;
    EXPECT_EQ(GetText(30, &rc), "<none>");
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(GetText(29, &rc), "");
    EXPECT_EQ(rc, 0);

    control_->m_selFType = 0x200 | 0x40;  // the HTML writer, text only
    Build("{\\b bold}\\par two");
    const std::string html = GetText(136);
    EXPECT_NE(html.find("<b>"), std::string::npos) << html;
    EXPECT_NE(html.find("bold"), std::string::npos) << html;
    EXPECT_NE(html.find("<br>"), std::string::npos) << html;
    EXPECT_EQ(html.find("{\\rtf"), std::string::npos) << html;
}

TEST_F(PropTextTest, ClearAllEmptiesTheDocumentAndTextCanBeSetAgain) {
    Build("abc\\par def");
    Select(0, 1, 1, 2);
    data_->vPosition = 300;
    EXPECT_EQ(Get16(19), -1);
    // The document reset leaves one empty paragraph.
    ASSERT_EQ(doc_->parCount, 1);
    EXPECT_EQ(ParAt(doc_, 0)->charCount, 0);
    EXPECT_EQ(Get32(73), 0);
    EXPECT_EQ(Get32(21), 0);
    EXPECT_EQ(data_->selMode, 0);
    EXPECT_EQ(Selection(), "0,0-0,0");
    EXPECT_NE(doc_->headFoot, nullptr);
    EXPECT_EQ(SetText(75, "new"), 0);
    EXPECT_EQ(Paragraphs(), "new");
}

// ---- headers and footers

TEST_F(PropTextTest, HeadersAndFootersTakeIndexFourButReadOnlyZeroToThree) {
    Build("x");
    for (int32_t number : {141, 142}) {
        for (int32_t index : {-1, 0, 3, 4, 5}) {
            SCOPED_TRACE(testing::Message() << number << " index " << index);
            const std::string text = "{\\par text " + std::to_string(index) + "}";
            INDEXEDVALUE rec{reinterpret_cast<LPARAM>(text.c_str()), 0, index};
            const bool settable = index >= 0 && index <= 4;
            EXPECT_EQ(Set(number, reinterpret_cast<LPARAM>(&rec)), settable ? 0 : 1);
            if (settable) {
                const char* stored = number == 141 ? doc_->headFoot->Header(index) : doc_->headFoot->Footer(index);
                ASSERT_NE(stored, nullptr);
                EXPECT_EQ(std::string(stored), text);
            }
            INDEXEDVALUE out{0, 0, index};
            const int32_t rc = MCTRCtlProc(control_, window_, QLTM_GETPROPERTY, static_cast<WPARAM>(number),
                                           reinterpret_cast<LPARAM>(&out));
            const bool readable = index >= 0 && index <= 3;
            EXPECT_EQ(rc, readable ? 0 : 1);
            if (!readable) {
                EXPECT_EQ(out.value, 0);
                continue;
            }
            BSTR read = reinterpret_cast<BSTR>(out.value);
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(platform::Utf16ToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(read), SysStringLen(read))),
                      text);
            SysFreeString(read);
        }
    }
    // An unset text reads empty, a missing record is refused.
    INDEXEDVALUE out{0, 0, 1};
    doc_->headFoot->SetFooter(1, nullptr);
    EXPECT_EQ(MCTRCtlProc(control_, window_, QLTM_GETPROPERTY, 142, reinterpret_cast<LPARAM>(&out)), 0);
    EXPECT_EQ(SysStringLen(reinterpret_cast<BSTR>(out.value)), 0u);
    SysFreeString(reinterpret_cast<BSTR>(out.value));
    EXPECT_EQ(Set(141, 0), 1);
}

// ---- tags

TEST_F(PropTextTest, TagsAreSetOnTheSelectionAndReadBack) {
    Build("abcdef\\par ghi");
    EXPECT_EQ(Set(104, static_cast<int32_t>(0x80000000)), 1);
    EXPECT_EQ(Set(118, static_cast<int32_t>(0x80000000)), 1);
    EXPECT_EQ(Set(117, static_cast<int32_t>(0x80000000)), 1);
    Select(0, 1, 0, 3);
    EXPECT_EQ(Set(104, 7), 0);
    EXPECT_EQ(Runs(ParAt(doc_, 0)->hTagRuns), (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {7, 3}, {0, kParEnd}}));
    EXPECT_EQ(Get32(120), 7);
    Select(0, 0, 1, 1);
    EXPECT_EQ(Set(121, 9), 0);
    EXPECT_EQ(Runs(ParAt(doc_, 1)->nTagRuns), (std::vector<std::pair<int32_t, int32_t>>{{9, 1}, {0, kParEnd}}));
    EXPECT_EQ(Get32(121), 9);
    EXPECT_EQ(Set(117, 4), 0);
    EXPECT_EQ(ParAt(doc_, 0)->parTag, 4);
    EXPECT_EQ(ParAt(doc_, 1)->parTag, 4);
    EXPECT_EQ(Get32(117), 4);
}

TEST_F(PropTextTest, ReadingTheHTagSelectsItsStretchOnlyWithTagReadSelect) {
    Build("ab{\\QLTht5 cde}fg");
    for (int32_t readSelect : {0, 1}) {
        SCOPED_TRACE(readSelect);
        doc_->tagReadSelect = readSelect;
        Select(0, 3, 0, 3);
        ctx_->SetCursor(0, 3, 0, 1, 0);
        ASSERT_EQ(doc_->newHTag, 5);
        EXPECT_EQ(Get32(104), 5);
        EXPECT_EQ(Selection(), readSelect ? "0,2-0,5" : "0,3-0,3");
    }
}

TEST_F(PropTextTest, NewTagsAreTheSmallestUnused) {
    Build("{\\QLTht1 a}{\\QLTht2 b}{\\QLTht4 c}{\\QLTnt1 d}");
    EXPECT_EQ(Get32(105), 3);
    EXPECT_EQ(Get32(119), 2);
}

// ---- positions, width, switches

TEST_F(PropTextTest, LineNumbersMoveTheCursorAndCollapseTheSelection) {
    Build("one\\par two\\par three\\par four");
    Select(0, 1, 1, 2);
    EXPECT_EQ(Set(131, 2), 0);
    // At the caret's x, which stood after the first character.
    EXPECT_EQ(Selection(), "2,1-2,1");
    EXPECT_EQ(Get32(131), 2);
    EXPECT_EQ(Set(131, -5), 0);  // negative: the first line
    EXPECT_EQ(doc_->cursor.par, 0);
    EXPECT_EQ(Set(129, 3), 0);   // one page: the page lines are the document's
    EXPECT_EQ(doc_->cursor.par, 3);
    EXPECT_EQ(Get32(129), 3);
    EXPECT_EQ(Set(128, -1), 0);  // negative: the last page, here the only one
    EXPECT_EQ(Get16(128), 0);
    EXPECT_EQ(doc_->cursor.par, 3);
}

TEST_F(PropTextTest, PageNumbersMoveTheCursorToTheSameLineOfAnotherPage) {
    Build("p0\\par p1\\par p2\\par p3\\par p4\\par p5");
    doc_->refDC = dc_;
    SetDocPageHeight(doc_, 2 * ParAt(doc_, 0)->height);
    RecalcParPositions(doc_, 0, 0);
    ASSERT_EQ(doc_->pageList.count, 3);
    Select(1, 0, 1, 1);  // the second line of page 0
    EXPECT_EQ(Set(128, 2), 0);
    EXPECT_EQ(Selection(), "5,0-5,0");
    EXPECT_EQ(Get16(128), 2);
    EXPECT_EQ(Get32(129), 1);
    EXPECT_EQ(Get32(131), 5);
    EXPECT_EQ(Set(129, 0), 0);  // the first line of the cursor's page
    EXPECT_EQ(doc_->cursor.par, 4);
    EXPECT_EQ(Set(128, 0), 0);
    EXPECT_EQ(doc_->cursor.par, 0);
    EXPECT_EQ(Set(128, -1), 0);  // negative: the last page
    EXPECT_EQ(Get16(128), 2);
    EXPECT_EQ(Set(128, 99), 0);  // clamped to the pages there are
    EXPECT_EQ(Get16(128), 2);
    doc_->refDC = nullptr;
}

TEST_F(PropTextTest, DocWidthTakesOnlyWidthsFrom720) {
    Build("text");
    const int32_t before = doc_->docWidth;
    EXPECT_EQ(Set(16, 719), 0);
    EXPECT_EQ(doc_->docWidth, before);
    EXPECT_EQ(Set(16, 3200001), 0);
    EXPECT_EQ(doc_->docWidth, before);
    EXPECT_EQ(Set(16, 720), 0);
    EXPECT_EQ(doc_->docWidth, 720);
    EXPECT_EQ(Get32(16), 720);
    EXPECT_EQ(data_->docWidth, 720);
    // 0: the client width (400 pixels) less the bar and the caret, in twips.
    data_->scrollBarV = 2;
    doc_->caret.width = 1;
    EXPECT_EQ(Set(16, 0), 0);
    EXPECT_EQ(doc_->docWidth, PixelsToTwipsX(400 - 2 - 1));
}

TEST_F(PropTextTest, SwitchesAreStoredAndRangeChecked) {
    Build("text");
    struct Case {
        int32_t number, value, result, read;
    };
    const Case cases[] = {
        {62, 2, 0, 2}, {62, 3, 1, 2}, {62, -1, 1, 2}, {62, 0, 0, 0}, {63, 1, 0, 1},
        {64, -1, 0, -1}, {65, 0, 0, 0}, {69, 5, 0, -1}, {69, 0, 0, 0}, {15, 1, 0, 1}, {15, 0, 0, 0},
        {112, 1, 0, -1}, {112, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "number " << c.number << " value " << c.value);
        EXPECT_EQ(Set(c.number, c.value), c.result);
        EXPECT_EQ(Get16(c.number), c.read);
    }
    EXPECT_EQ(Set(62, 2), 0);
    EXPECT_EQ(data_->vBarShown, 1);
    EXPECT_EQ(Set(62, 1), 0);
    EXPECT_EQ(data_->vBarShown, 0);
}

TEST_F(PropTextTest, TextFormattedLaysOutUpToTheParagraphGiven) {
    Build("a\\par b\\par c\\par d");
    for (int32_t p = 0; p < doc_->parCount; ++p) {
        PARITER it{};
        it.Init(doc_, p);
        DiscardParLayout(doc_, &it);
    }
    doc_->backgroundLayoutPar = 1;
    doc_->firstDirtyTop = kNoParagraph;
    EXPECT_EQ(Get32(135), 1);
    EXPECT_EQ(Set(135, 3), 0);
    EXPECT_EQ(Get32(135), 3);
    EXPECT_NE(ParAt(doc_, 2)->layoutFlags & kParLinesValid, 0);
    EXPECT_EQ(ParAt(doc_, 3)->layoutFlags & kParLinesValid, 0);
    EXPECT_EQ(Set(135, -1), 0);
    EXPECT_EQ(Get32(135), -1);
    EXPECT_NE(ParAt(doc_, 3)->layoutFlags & kParLinesValid, 0);
}

TEST_F(PropTextTest, ClipboardActionCopiesAndCutsTheSelectionOnly) {
    Build("one two");
    data_->formatPaste = 0;
    EXPECT_EQ(Set(139, 0), 1);
    Select(0, 1, 0, 1);
    EXPECT_EQ(Set(139, 1), 0);  // nothing selected: nothing cut
    EXPECT_EQ(Paragraphs(), "one two");
    Select(0, 0, 0, 4);
    EXPECT_EQ(Set(139, 2), 0);
    EXPECT_EQ(Paragraphs(), "one two");
    EXPECT_EQ(Set(139, 1), 0);
    EXPECT_EQ(Paragraphs(), "two");
}

}  // namespace
