// The clipboard: what a copy leaves there (CF_TEXT, and RTF with
// FormatPaste), paste of text and of RTF of any length over the selection,
// and the shell's ClipboardAction (cut, copy, paste, delete).
#include "layout/Chunks.h"
#include "shell/Clipboard.h"
#include "tests/RtfTestSupport.h"

#include <optional>
#include <string>

namespace {

// Adds a real system clipboard to the RTF reading fixture. A test builds a document, selects part
// of it, puts data on the clipboard or copies to it, and then checks the paragraphs, the cursor
// and the clipboard formats. FormatPaste starts switched on, as -1, and the clipboard starts empty
// so that nothing from another test or program is found there.
class ClipboardTest : public RtfReadTest {
protected:
    void SetUp() override {
        RtfReadTest::SetUp();
        doc_->editScaleNum = doc_->editScaleDen = 1;
        // Registering the same name gives the same number throughout a Windows session, so the
        // copying code and the tests agree on the format.
        if (!g_rtfClipboardFormat)
            g_rtfClipboardFormat = static_cast<uint16_t>(RegisterClipboardFormatA("Rich Text Format"));
        data_ = control_->GetControlData();
        data_->formatPaste = -1;
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        CloseClipboard();
    }
    // Reads the body as RTF and lays out each paragraph. The undo list is cleared afterwards, so
    // undoing in a test cannot go back past the built text. A failed ASSERT in here ends the
    // helper but not the calling test.
    void Build(const std::string& body) {
        ASSERT_EQ(Read("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}" + body + "}"), 1);
        for (int32_t p = 0; p < doc_->parCount; ++p) ASSERT_EQ(EnsureParLayout(doc_, ParAt(doc_, p)), 1);
        doc_->undo.Clear();
        Select(0, 0, 0, 0);
    }
    // The cursor goes to the second position and the anchor to the first. The null chunks mean
    // that no cached layout pointer is carried along.
    void Select(int32_t p1, int32_t c1, int32_t p2, int32_t c2) {
        doc_->selStart = doc_->anchor = TEXTPOS{p1, c1, nullptr};
        doc_->selEnd = doc_->cursor = TEXTPOS{p2, c2, nullptr};
    }
    // Leaves other formats in place, so a test can offer RTF and plain text side by side. The
    // block must be movable memory and includes the terminating zero; once SetClipboardData
    // succeeds it belongs to the system and must not be freed here.
    static void Put(UINT format, const std::string& bytes) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
        std::memcpy(GlobalLock(h), bytes.c_str(), bytes.size() + 1);
        GlobalUnlock(h);
        SetClipboardData(format, h);
        CloseClipboard();
    }
    // The text of a format up to its terminating zero; none when absent.
    static std::optional<std::string> Get(UINT format) {
        if (!OpenClipboard(nullptr)) return std::nullopt;
        std::optional<std::string> out;
        if (HANDLE h = GetClipboardData(format)) {
            const char* bytes = static_cast<const char*>(GlobalLock(h));
            // The size of the block bounds the search, because the data may lack a zero and a
            // block may be larger than was asked for. The bytes are copied out before the
            // clipboard closes, as the handle is not ours.
            if (bytes) out = std::string(bytes, strnlen(bytes, GlobalSize(h)));
            GlobalUnlock(h);
        }
        CloseClipboard();
        return out;
    }
    // The run value at a character is an index into the global font table, where the bold flag is
    // kept.
    bool BoldAt(int32_t p, int32_t c) const { return g_fontTable.records[RunValueAt(&ParAt(doc_, p)->fontRuns, c)].bold != 0; }
    bool Collapsed(int32_t p, int32_t c) const {
        return TextPosEqual(doc_->cursor, TEXTPOS{p, c, nullptr}) && TextPosEqual(doc_->selStart, doc_->cursor) &&
               TextPosEqual(doc_->selEnd, doc_->cursor);
    }

    CONTROLDATA* data_ = nullptr;
};

TEST_F(ClipboardTest, CopyPutsTheSelectionAsTextAndAsRtfOnlyWithFormatPaste) {
    Build("one {\\b two} three\\par second");
    for (int32_t formatPaste : {0, -1}) {
        SCOPED_TRACE(formatPaste);
        data_->formatPaste = formatPaste;
        Put(CF_TEXT, "before");
        // From character 4 of the first paragraph to character 3 of the second: the paragraph
        // break between them becomes a carriage return and a line feed in the plain text.
        Select(0, 4, 1, 3);
        ctx_->CopyToClipboard();
        EXPECT_EQ(Get(CF_TEXT), std::optional<std::string>("two three\r\nsec"));
        const std::optional<std::string> rtf = Get(g_rtfClipboardFormat);
        ASSERT_EQ(rtf.has_value(), formatPaste != 0);
        if (rtf) {
            EXPECT_EQ(rtf->rfind("{\\rtf1", 0), 0u);
            EXPECT_NE(rtf->find("\\b"), std::string::npos);
        }
    }
}

TEST_F(ClipboardTest, CopyOrCutOfAnEmptySelectionLeavesTheClipboardAlone) {
    Build("one two");
    Put(CF_TEXT, "before");
    // The sequence number changes with the clipboard's contents, so an equal number proves that
    // nothing was written, not even the same text again.
    const DWORD sequence = GetClipboardSequenceNumber();
    Select(0, 3, 0, 3);
    ctx_->CopyToClipboard();
    EXPECT_EQ(ClipboardAction(ctx_, 2), 0);
    EXPECT_EQ(ClipboardAction(ctx_, 1), 0);
    EXPECT_EQ(GetClipboardSequenceNumber(), sequence);
    EXPECT_EQ(Get(CF_TEXT), std::optional<std::string>("before"));
    EXPECT_FALSE(Get(g_rtfClipboardFormat).has_value());
    EXPECT_EQ(Paragraphs(), "one two");
}

TEST_F(ClipboardTest, CopiedRtfPastesBackWithItsFormatting) {
    Build("one {\\b two} three");
    // The text has 13 characters, so the pasted copy starts at 13: its "two" is at 17 to 19, its
    // "three" starts at 21, and the cursor ends at 26.
    Select(0, 0, 0, 13);
    ctx_->CopyToClipboard();
    Select(0, 13, 0, 13);
    EXPECT_EQ(ctx_->PasteFromClipboard(), 0);
    EXPECT_EQ(Paragraphs(), "one two threeone two three");
    EXPECT_FALSE(BoldAt(0, 14));
    EXPECT_TRUE(BoldAt(0, 17));
    EXPECT_FALSE(BoldAt(0, 21));
    EXPECT_TRUE(Collapsed(0, 26));
}

TEST_F(ClipboardTest, PastedTextReplacesTheSelectionAndLeavesTheCursorAfterIt) {
    Build("one two three");
    data_->formatPaste = 0;
    // With FormatPaste off this RTF must be passed over in favour of the plain text. The line
    // break in that text splits the paragraph, and the cursor ends after the six letters of
    // "second".
    Put(g_rtfClipboardFormat, "{\\rtf1 not this}");
    Put(CF_TEXT, "first\r\nsecond");
    Select(0, 4, 0, 7);
    EXPECT_EQ(ctx_->PasteFromClipboard(), 0);
    EXPECT_EQ(Paragraphs(), "one first|second three");
    EXPECT_TRUE(Collapsed(1, 6));
}

TEST_F(ClipboardTest, WithNothingToPasteTheSelectionStays) {
    Build("one two three");
    Select(0, 4, 0, 7);
    EXPECT_EQ(ctx_->PasteFromClipboard(), 0);
    EXPECT_EQ(Paragraphs(), "one two three");
    EXPECT_TRUE(TextPosEqual(doc_->selStart, TEXTPOS{0, 4, nullptr}));
    EXPECT_TRUE(TextPosEqual(doc_->selEnd, TEXTPOS{0, 7, nullptr}));
    // RTF alone is not pasted while FormatPaste is off.
    data_->formatPaste = 0;
    Put(g_rtfClipboardFormat, "{\\rtf1 rtf}");
    EXPECT_EQ(ctx_->PasteFromClipboard(), 0);
    EXPECT_EQ(Paragraphs(), "one two three");
}

TEST_F(ClipboardTest, LongRtfPastesAsRtfWhateverItsSize) {
    // Around the 30000 bytes below which RTF used to be taken, and well
    // past them; the plain text beside it is never used.
    for (size_t size : {29990u, 30000u, 30001u, 30010u, 90000u}) {
        SCOPED_TRACE(size);
        Build("x");
        std::string rtf = "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}{\\b bold}";
        const std::string line = "\\par " + std::string(990, 'a');
        while (rtf.size() + line.size() + 20 < size) rtf += line;
        // The fill brings the RTF to size - 1 characters: five for the paragraph word and its
        // space, size - length - 7 letters, and one brace. For 29990 the loop stops at 44 + 30 *
        // 995 = 29894, so 89 letters are added and the total is 29989. The margin of 20 in the
        // loop keeps the letter count above zero.
        rtf += "\\par " + std::string(size - rtf.size() - 7, 'z') + "}";
        ASSERT_EQ(rtf.size(), size - 1);  // the block holds its zero too
        Put(g_rtfClipboardFormat, rtf);
        Put(CF_TEXT, "plain");
        Select(0, 0, 0, 1);
        EXPECT_EQ(ctx_->PasteFromClipboard(), 0);
        EXPECT_EQ(Text(0), "bold");
        EXPECT_TRUE(BoldAt(0, 1));
        EXPECT_GT(doc_->parCount, 2);
        // The last letter shows that the end of the RTF arrived too, not just its beginning.
        EXPECT_EQ(Text(doc_->parCount - 1).back(), 'z');
        // Empties the document before the next size is built.
        FreeText(doc_);
    }
}

TEST_F(ClipboardTest, ClipboardActionCutsCopiesPastesAndDeletes) {
    Build("one two three");
    data_->formatPaste = 0;
    // The actions run from 1 to 4; the numbers on either side return 1.
    EXPECT_EQ(ClipboardAction(ctx_, 0), 1);
    EXPECT_EQ(ClipboardAction(ctx_, 5), 1);

    Select(0, 4, 0, 8);
    EXPECT_EQ(ClipboardAction(ctx_, 2), 0);  // copy
    EXPECT_EQ(Paragraphs(), "one two three");
    EXPECT_EQ(Get(CF_TEXT), std::optional<std::string>("two "));

    Select(0, 0, 0, 4);
    EXPECT_EQ(ClipboardAction(ctx_, 1), 0);  // cut
    EXPECT_EQ(Paragraphs(), "two three");
    EXPECT_EQ(Get(CF_TEXT), std::optional<std::string>("one "));

    Select(0, 9, 0, 9);
    EXPECT_EQ(ClipboardAction(ctx_, 3), 0);  // paste
    EXPECT_EQ(Paragraphs(), "two threeone ");

    Select(0, 0, 0, 4);
    EXPECT_EQ(ClipboardAction(ctx_, 4), 0);  // delete: the clipboard keeps its text
    EXPECT_EQ(Paragraphs(), "threeone ");
    EXPECT_EQ(Get(CF_TEXT), std::optional<std::string>("one "));

    // Each step is undone on its own, the cut last.
    for (const char* before : {"two threeone ", "two three", "one two three"}) {
        // Replay takes the newest step first: the delete, then the paste, then the cut. The copy
        // left no step, so three calls restore the built text.
        doc_->undo.Replay(ctx_);
        EXPECT_EQ(Paragraphs(), before);
    }
}

// A host that destroys the control while the pasted RTF is read (at the
// parse error it is told of): the paste stops without touching it.
TEST(ClipboardGoneTest, AControlDestroyedDuringThePastedRtfIsLeftAlone) {
    if (!g_rtfClipboardFormat)
        g_rtfClipboardFormat = static_cast<uint16_t>(RegisterClipboardFormatA("Rich Text Format"));
    // There is no fixture here, so the global font table is emptied before and after the test by
    // hand.
    FreeFontRecords(&g_fontTable);
    HDC dc = CreateCompatibleDC(nullptr);
    // The control lives on the heap because the error callback deletes it while the paste is still
    // running.
    auto* control = new CQLT32Ctrl();
    TEXT* doc = EnsureControlDocument(control);
    doc->fontTable = &g_fontTable;
    doc->screenDC = dc;
    CreateDefaultFontRecord(doc);
    AddLiveControl(control);
    RecordingEvents events;
    // The control leaves the list of live controls before it is deleted, and NoteWindowDestroyed
    // then lets the running paste find out that it is gone.
    events.onError = [&](int32_t) {
        RemoveLiveControl(control);
        delete control;
        NoteWindowDestroyed();
    };
    control->SetEvents(&events);
    const std::string rtf = "{\\rtf1{\\colortbl;\\ctint255\\red1;}after}";
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, rtf.size() + 1);
    std::memcpy(GlobalLock(h), rtf.c_str(), rtf.size() + 1);
    GlobalUnlock(h);
    SetClipboardData(g_rtfClipboardFormat, h);
    CloseClipboard();
    {
        TEXTCTX ctx(control);
        // The paste reports -1 once the control is gone, and the single recorded error below shows
        // that reading did not go on to raise another.
        EXPECT_EQ(ctx.PasteFromClipboard(), -1);
        // Cleared before the block ends, so that the context's destructor finds no pointer to the
        // freed document.
        ctx.text = nullptr;  // the document went with the control
    }
    EXPECT_EQ(events.errors.size(), 1u);
    // The clipboard was closed again.
    EXPECT_TRUE(OpenClipboard(nullptr));
    CloseClipboard();
    FreeFontRecords(&g_fontTable);
    DeleteDC(dc);
}

}  // namespace
