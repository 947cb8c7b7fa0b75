// The editor object: selection, the process defaults and ClearAll, the
// thesaurus word, the right button, the palette, pictures, the scope
// guards and the font preview.
#include "TestEditHost.h"

#include "FontSample_RichQlt.h"
#include "KvCharFormat2.h"
#include "PaletteHolder.h"
#include "RichQlt.h"
#include "TwipsPerPixel.h"

#include <olectl.h>
#include <platform/handle32.h>
#include <platform/test_paths.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using RichQltTest = EditorTest;

// Reaches the process defaults.
struct DefaultsAccess : CRichQlt {
    // The stream is a static member shared by the whole process, so the bytes can be read without
    // an editor. Reading moves the stream's position, which is why it is noted first and put back
    // afterwards: code that uses the stream later finds it where it was. An empty stream gives an
    // empty vector, which the defaults test rejects with its first assertion.
    static std::vector<BYTE> Bytes() {
        const auto length = static_cast<size_t>(m_defaults.GetLength());
        std::vector<BYTE> bytes(length);
        const ULONGLONG at = m_defaults.GetPosition();
        m_defaults.SeekToBegin();
        m_defaults.Read(bytes.data(), static_cast<UINT>(length));
        m_defaults.Seek(static_cast<LONGLONG>(at), CFile::begin);
        return bytes;
    }
};

std::pair<LONG, LONG> Selection(CRichQlt& editor) {
    // The start values of -7 match no expected selection, so a GetSel that fails to write its
    // outputs shows up as a mismatch instead of passing by chance.
    LONG start = -7, end = -7;
    editor.GetSel(start, end);
    return {start, end};
}

TEST_F(RichQltTest, SetSelOrdersAndClampsLikeAnEditControl) {
    CRichQlt& editor = Editor();
    editor.SetText("abcdefghijklmnopqrst");
    ASSERT_EQ(editor.GetTextLength(), 20);
    struct Case {
        LONG start, end, wantStart, wantEnd;
    };
    // The text has 20 characters. A start of -1 puts the caret at the end whatever the other value
    // is, so (-1, 4) gives 20, 20. An end of -1 means the end of the text, a reversed pair is
    // swapped, so (8, 3) gives 3, 8, and values past the text are cut to 20, so (30, 40) also
    // gives 20, 20.
    const Case cases[] = {
        {-1, 4, 20, 20}, {-1, -1, 20, 20}, {5, -1, 5, 20}, {8, 3, 3, 8},
        {2, 99, 2, 20},  {4, 7, 4, 7},     {0, 0, 0, 0},   {30, 40, 20, 20},
    };
    for (const Case& c : cases) {
        editor.SetSel(c.start, c.end);
        EXPECT_EQ(Selection(editor), std::make_pair(c.wantStart, c.wantEnd)) << c.start << "," << c.end;
        EXPECT_EQ(editor.GetSelLength(), c.wantEnd - c.wantStart);
    }
}

TEST_F(RichQltTest, HasSelectedTextAsksTheControlOnlyWhenThereIsOne) {
    // This object has no window because Create is not called on it, so the answer has to come
    // without asking a control.
    CRichQlt windowless;
    EXPECT_FALSE(windowless.HasSelectedText());

    CRichQlt& editor = Editor();
    editor.SetText("some text");
    editor.SetSel(2, 2);
    EXPECT_FALSE(editor.HasSelectedText());
    editor.SetSel(2, 5);
    EXPECT_TRUE(editor.HasSelectedText());
}

TEST_F(RichQltTest, ClearAllLeavesAnEmptyTextInTheDefaultFormat) {
    CRichQlt& editor = Editor();
    editor.SetText("Some text that goes");
    editor.SetSel(0, -1);
    // Each attribute set here differs from the default checked below: another face, 480 twips (24
    // points) instead of 200 (10 points), bold and a single underline. A format that survived the
    // clear would therefore fail at least one check.
    CKvCharFormat2 big;
    big.SetFaceName(CTriStateString("Courier New"));
    big.SetHeight(CTriStateInt(480));
    big.SetEffect(CKvCharFormatBase::EFFECT_BOLD, CTriStateBOOL(TRUE));
    big.SetUnderlineType(CTriStateUnderlineType(CTriStateUnderlineType::UNDERLINE_SINGLE));
    editor.SetCharFormat(big);

    editor.ClearAll();

    EXPECT_EQ(editor.GetTextLength(), 0);
    EXPECT_EQ(Selection(editor), std::make_pair(0, 0));
    CKvCharFormat2 cf;
    editor.GetCharFormat(&cf);
    // An attribute has a value to compare only when it is defined, so the assertion stops the test
    // before an undefined one is read.
    ASSERT_TRUE(cf.GetFaceName().IsDefined());
    EXPECT_STREQ(cf.GetFaceName().GetString(), "Arial");
    ASSERT_TRUE(cf.GetHeight().IsDefined());
    EXPECT_EQ(cf.GetHeight().GetValue(), 200);
    ASSERT_TRUE(cf.GetBold().IsDefined());
    EXPECT_FALSE(cf.GetBold().GetValue());
    // Unlike the other attributes, the weight may come back undefined here. It is compared only
    // when the control reports one.
    if (cf.GetWeight().IsDefined()) {
        EXPECT_EQ(cf.GetWeight().GetValue(), FW_NORMAL);
    }
    ASSERT_TRUE(cf.GetUnderlineType().IsDefined());
    EXPECT_EQ(cf.GetUnderlineType().GetValue(), CTriStateUnderlineType::UNDERLINE_NONE);

    // Typing after the clear uses that format.
    editor.SetSelText("typed");
    // GetCharFormat reports on the selection, so the typed text is selected first. The same cf
    // object is filled again and now describes the five typed characters.
    editor.SetSel(0, -1);
    editor.GetCharFormat(&cf);
    EXPECT_STREQ(cf.GetFaceName().GetString(), "Arial");
    EXPECT_EQ(cf.GetHeight().GetValue(), 200);
}

TEST_F(RichQltTest, TheDefaultsAreTheFirstEditorsAndClearAllRestoresThem) {
    CRichQlt& first = Editor(0);
    // Asking for editor 0 has to come first, because the defaults must exist by the time they are
    // read. The stream is static, so an earlier test in the same process may already have filled
    // it; the test needs only that it is filled now.
    const std::vector<BYTE> captured = DefaultsAccess::Bytes();
    ASSERT_FALSE(captured.empty());
    const short defaultCaret = first.GetCaretWidth();
    const BOOL defaultTabs = first.GetTabEnabled();

    // The new values are derived from the current ones, so they differ from the defaults whatever
    // those are. The second editor later gets other offsets (99 and 1 instead of 4321 and 3), so
    // the two editors do not agree by accident before they are cleared.
    first.SetDocWidth(first.GetDocWidth() + 4321);
    first.SetCaretWidth(static_cast<short>(defaultCaret + 3));
    first.SetTabEnabled(!defaultTabs);
    first.SetWriteProtect(CQLT32_Emulator::QLT_PROTECT_READONLY);

    // A second editor, made while the first is changed, captures nothing.
    CRichQlt& second = Editor(1);
    // The whole stored content is compared, so a capture that took in any changed setting would
    // show. The same comparison at the end shows that ClearAll reads the defaults without altering
    // them.
    EXPECT_EQ(DefaultsAccess::Bytes(), captured);
    second.SetDocWidth(second.GetDocWidth() + 99);
    second.SetCaretWidth(static_cast<short>(defaultCaret + 1));

    first.ClearAll();
    second.ClearAll();
    for (CRichQlt* editor : {&first, &second}) {
        EXPECT_EQ(editor->GetCaretWidth(), defaultCaret);
        EXPECT_EQ(editor->GetTabEnabled(), defaultTabs);
        EXPECT_EQ(editor->GetWriteProtect(), CQLT32_Emulator::QLT_PROTECT_NONE);
    }
    // The original width was not kept, so the two editors are compared with each other. Their
    // widths were moved by different amounts, and ending up equal means that both were reset from
    // the same source.
    EXPECT_EQ(first.GetDocWidth(), second.GetDocWidth());
    EXPECT_EQ(DefaultsAccess::Bytes(), captured);
}

TEST_F(RichQltTest, CharFormatRoundTripsThroughTheFormatLibrarysValue) {
    CRichQlt& editor = Editor();
    editor.ClearAll();
    editor.SetText("plain and bold");
    // Positions 10 to 14 cover the word "bold": "plain " takes 0 to 5 and "and " takes 6 to 9.
    // Only bold and height are set in the format, and they are the two attributes that turn
    // undefined once the selection spans both parts.
    editor.SetSel(10, 14);
    CKvCharFormat2 bold;
    bold.SetEffect(CKvCharFormatBase::EFFECT_BOLD, CTriStateBOOL(TRUE));
    bold.SetHeight(CTriStateInt(360));
    editor.SetCharFormat(bold);

    CKvCharFormat2 cf;
    editor.GetCharFormat(&cf);
    EXPECT_TRUE(cf.GetBold().IsDefined() && cf.GetBold().GetValue());
    EXPECT_EQ(cf.GetHeight().GetValue(), 360);
    // Across plain and bold text, bold and height are mixed.
    editor.SetSel(0, -1);
    editor.GetCharFormat(&cf);
    EXPECT_FALSE(cf.GetBold().IsDefined());
    EXPECT_FALSE(cf.GetHeight().IsDefined());
}

TEST_F(RichQltTest, AlignmentCommandAndItsUpdateRule) {
    // Records what the update handler asks for in place of changing a menu item. The fields start
    // at -1, which is neither TRUE nor FALSE, so a result of 0 proves that the handler made the
    // call and did not merely skip it.
    struct Probe : CCmdUI {
        int enabled = -1, checked = -1;
        void Enable(BOOL on) override { enabled = on; }
        void SetCheck(int check) override { checked = check; }
    };
    CRichQlt& editor = Editor();
    editor.SetText("a paragraph");
    editor.OnFormatAlignment(CQLT32_Emulator::QLT_PARAGRAPH_CENTER);
    EXPECT_EQ(editor.GetAlignment(), CQLT32_Emulator::QLT_PARAGRAPH_CENTER);

    Probe centre, left;
    editor.OnUpdateFormatAlignment(&centre, CQLT32_Emulator::QLT_PARAGRAPH_CENTER);
    editor.OnUpdateFormatAlignment(&left, CQLT32_Emulator::QLT_PARAGRAPH_LEFT);
    EXPECT_EQ(centre.enabled, TRUE);
    EXPECT_EQ(centre.checked, 1);
    EXPECT_EQ(left.enabled, TRUE);
    EXPECT_EQ(left.checked, 0);

    // Centre is still the alignment last applied, yet in single line mode the command must be both
    // disabled and unchecked. The update rule therefore cannot go by the alignment alone.
    editor.SetSingleLineEdit(TRUE);
    Probe single;
    editor.OnUpdateFormatAlignment(&single, CQLT32_Emulator::QLT_PARAGRAPH_CENTER);
    EXPECT_EQ(single.enabled, FALSE);
    EXPECT_EQ(single.checked, 0);
}

// ---- thesaurus

TEST_F(RichQltTest, TheContextWordIsLowerCaseAndTheSelectionStays) {
    CRichQlt& editor = Editor();
    editor.SetText("The Quick brown fox");
    struct Case {
        LONG start, end;
        const char* word;
    };
    // In this text "Quick" takes positions 4 to 8 and "brown" 10 to 14. The range 3 to 10 thus
    // covers " Quick " with both spaces, which must be trimmed off, while 10 to 15 is exactly
    // "brown".
    const Case cases[] = {
        {6, 6, "quick"},    // caret inside the word
        {4, 4, "quick"},    // caret at its start
        {3, 10, "quick"},   // selection with a space at each end
        {10, 15, "brown"},  // the selection itself
        {0, 0, "the"},
    };
    for (const Case& c : cases) {
        editor.SetSel(c.start, c.end);
        EXPECT_EQ(std::string(editor.GetThesaurusContextWord()), c.word) << c.start << "," << c.end;
        // Finding the word must leave no trace: the caret or range is the one set above, and no
        // write protection stays behind. Each case starts from the state the previous one left, so
        // a leftover would also disturb the next.
        EXPECT_EQ(Selection(editor), std::make_pair(c.start, c.end));
        EXPECT_EQ(editor.GetWriteProtect(), CQLT32_Emulator::QLT_PROTECT_NONE);
    }
    // The text itself is untouched.
    EXPECT_EQ(std::string(editor.GetText()), "The Quick brown fox");
}

TEST_F(RichQltTest, ReplacingTheContextWordPutsThePlainWordInItsPlace) {
    CRichQlt& editor = Editor();
    editor.SetText("The Quick brown fox");
    editor.SetSel(6, 6);
    // The caret at 6 is inside "Quick", and the whole word is replaced, not just the part after
    // the caret. The new word goes in as given, so the capital of the old word is not carried
    // over.
    EXPECT_TRUE(editor.ReplaceThesaurusContextWord("fast"));
    EXPECT_EQ(std::string(editor.GetText()), "The fast brown fox");
}

TEST_F(RichQltTest, WithoutTheThesaurusThereIsNoWordAndNothingIsReplaced) {
    CRichQlt& editor = Editor();
    editor.SetText("The Quick brown fox");
    // The feature is switched off after the editor has been made and filled, so the editor has to
    // ask the host when the word is wanted. A setting remembered from creation would still give
    // "quick".
    host_.EnableFeature(CKvEditHost::featureThesaurus, false);
    editor.SetSel(6, 6);
    EXPECT_EQ(std::string(editor.GetThesaurusContextWord()), "");
    EXPECT_FALSE(editor.ReplaceThesaurusContextWord("fast"));
    EXPECT_EQ(std::string(editor.GetText()), "The Quick brown fox");
    EXPECT_EQ(Selection(editor), std::make_pair(6, 6));
}

// ---- right button

std::vector<MSG> parentMessages;

// A window procedure has no access to the test object, so the release messages go into a vector at
// namespace scope. Everything, recorded or not, is still passed to DefWindowProcA so that the
// parent behaves like an ordinary window. The time and point of the record are left zero and are
// not compared.
LRESULT CALLBACK RecordingParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_RBUTTONUP) parentMessages.push_back(MSG{hwnd, message, wParam, lParam, 0, {}});
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(RichQltTest, TheRightButtonReleaseGoesToTheParentWithItsParameters) {
    platform::testing::ControlParent::Options options;
    options.className = "RichQltRecordingParent";
    options.proc = RecordingParentProc;
    platform::testing::ControlParent parent(options);
    ASSERT_TRUE(parent.Handle());
    // The vector outlives a single run of the test, so it is emptied before the editor exists and
    // the count of 1 below refers to this release alone.
    parentMessages.clear();
    {
        // The inner scope makes the editor go before its parent: its window is destroyed at the
        // end of the block, while the parent window still exists.
        CRichQlt editor;
        ASSERT_TRUE(editor.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), CWnd::FromHandle(parent.Handle()), 7));
        MSG up{editor.m_hWnd, WM_RBUTTONUP, MK_SHIFT, MAKELPARAM(12, 34), 0, {}};
        // The message is handed over directly, without a message loop. A result of TRUE tells MFC
        // that the message has been dealt with and must not be dispatched to the control as well.
        EXPECT_TRUE(editor.PreTranslateMessage(&up));
        ASSERT_EQ(parentMessages.size(), 1u);
        EXPECT_EQ(parentMessages[0].hwnd, parent.Handle());
        EXPECT_EQ(parentMessages[0].wParam, static_cast<WPARAM>(MK_SHIFT));
        // The point arrives unchanged at 12, 34. It is still relative to the editor, not converted
        // to the parent's client area.
        EXPECT_EQ(parentMessages[0].lParam, MAKELPARAM(12, 34));

        // Other messages are the control's.
        MSG move{editor.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(12, 34), 0, {}};
        editor.PreTranslateMessage(&move);
        EXPECT_EQ(parentMessages.size(), 1u);
        editor.DestroyWindow();
    }
}

// ---- palette

// The colours of the palette the control holds; empty without one.
std::vector<COLORREF> ControlPalette(CRichQlt& editor) {
    // Two COM references are taken on the way, one from GetPalette and one from QueryInterface,
    // and each is released here. A missing palette, a failed query and a null handle all end in an
    // empty vector, so callers can't tell these cases apart.
    std::vector<COLORREF> colors;
    LPDISPATCH dispatch = editor.GetPalette();
    if (!dispatch) return colors;
    IPicture* picture = nullptr;
    if (SUCCEEDED(dispatch->QueryInterface(IID_IPicture, reinterpret_cast<void**>(&picture))) && picture) {
        OLE_HANDLE number = 0;
        picture->get_hPal(&number);
        // OLE_HANDLE is a 32-bit number even where handles are wider, so it is converted back to a
        // handle. The palette belongs to the picture: it is not deleted here, and its entries must
        // be read before the picture is released.
        HPALETTE palette = platform::HandleFromNumber<HPALETTE>(static_cast<int32_t>(number));
        if (palette) {
            PALETTEENTRY entries[256];
            const UINT n = ::GetPaletteEntries(palette, 0, 256, entries);
            for (UINT i = 0; i < n; ++i)
                colors.push_back(RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue));
        }
        picture->Release();
    }
    dispatch->Release();
    return colors;
}

TEST_F(RichQltTest, TheControlHoldsTheHostsPaletteAndGetsItBackWhenAnotherWindowChangesIt) {
    const std::vector<COLORREF> expected(std::begin(edit_test::TestEditHost::kPaletteColors),
                                         std::end(edit_test::TestEditHost::kPaletteColors));
    CRichQlt& editor = Editor();
    EXPECT_EQ(ControlPalette(editor), expected);

    // Its own change leaves the control's palette alone.
    editor.SetPalette(nullptr);
    // Windows names the window that caused the change. Reacting to one's own change would set the
    // palette again and could start an endless round of notifications, so the editor passed as the
    // cause must do nothing.
    editor.OnPaletteChanged(&editor);
    EXPECT_TRUE(ControlPalette(editor).empty());
    // Another window's change gives it the host's palette again.
    editor.OnPaletteChanged(&parent_);
    EXPECT_EQ(ControlPalette(editor), expected);

    // The palette is taken away once more, so that the colours found afterwards can have come only
    // from OnQueryNewPalette.
    editor.SetPalette(nullptr);
    editor.OnQueryNewPalette();
    EXPECT_EQ(ControlPalette(editor), expected);
}

TEST_F(RichQltTest, AHostWithoutAPaletteStillGetsAnEditor) {
    // The palette has to be removed before Editor() is called, because the editor takes the host's
    // palette when it is made.
    host_.SetPalette(nullptr);
    CRichQlt& editor = Editor();
    EXPECT_TRUE(::IsWindow(editor.m_hWnd));
    EXPECT_TRUE(ControlPalette(editor).empty());
}

TEST_F(RichQltTest, APaletteHolderCopySharesThePicture) {
    CPaletteHolder empty;
    EXPECT_FALSE(empty.CopyFrom(nullptr));
    EXPECT_EQ(empty.m_pPict, nullptr);

    auto original = std::make_unique<CPaletteHolder>();
    ASSERT_TRUE(original->CopyFrom(&host_.Palette()));
    EXPECT_EQ(original->GetType(), PICTYPE_BITMAP);
    CPaletteHolder copy(*original);
    CPaletteHolder assigned;
    assigned = *original;
    // Equal pointers show that copying and assigning share one picture object and do not duplicate
    // it.
    EXPECT_EQ(copy.m_pPict, original->m_pPict);
    EXPECT_EQ(assigned.m_pPict, original->m_pPict);
    // Each holds its own reference: the picture outlives the original.
    original.reset();
    EXPECT_EQ(copy.GetType(), PICTYPE_BITMAP);
    CPaletteHolder& same = assigned;
    assigned = same;  // assigning itself keeps its reference
    EXPECT_EQ(assigned.GetType(), PICTYPE_BITMAP);
}

// ---- pictures

class RichQltPictureTest : public EditorTest {
protected:
    // Queued answers and recorded dialogs are held outside the fixture, so they would outlast the
    // test. A leftover answer could be given to the next test's dialog, and leftover records would
    // upset its counts.
    void TearDown() override {
        platform::testing::ClearCommonDialogAnswers();
        platform::testing::ClearRecordedCommonDialogs();
        platform::testing::ClearMessageBoxAnswers();
        platform::testing::ClearRecordedMessageBoxes();
        EditorTest::TearDown();
    }

    // A 2 x 2 24-bit bitmap file.
    std::string WriteBitmap(const char* name) {
        const std::string path = (dir_ / name).string();
        // The headers take 54 bytes, 14 for the file and 40 for the bitmap. Each row has 2 pixels
        // of 3 bytes, 6 in all, and rows are padded to a multiple of 4, so 2 rows of 8 bytes give
        // the 16 bytes of pixels.
        std::vector<BYTE> file(54 + 16, 0);
        // Writes a number with its lowest byte first, as the bitmap format requires. The file size
        // of 70, for example, becomes 46 00 00 00 in hexadecimal.
        auto put32 = [&](size_t at, DWORD v) {
            for (int i = 0; i < 4; ++i) file[at + i] = static_cast<BYTE>(v >> (8 * i));
        };
        file[0] = 'B';
        file[1] = 'M';
        put32(2, static_cast<DWORD>(file.size()));
        put32(10, 54);
        put32(14, 40);
        put32(18, 2);
        put32(22, 2);
        file[26] = 1;
        file[28] = 24;
        put32(34, 16);
        for (size_t i = 54; i < file.size(); ++i) file[i] = 0x80;
        // The stream is a temporary, so it is flushed and closed at the end of this statement. The
        // file is complete before its path is returned and can be opened at once.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                    static_cast<std::streamsize>(file.size()));
        return path;
    }
};

TEST_F(RichQltPictureTest, TheChosenPictureIsInsertedAtTheCaret) {
    CRichQlt& editor = Editor();
    editor.SetText("ab");
    editor.SetSel(1, 1);
    const std::string path = WriteBitmap("dot.bmp");
    // The answer must be queued before DoInsertPicture, which opens the file dialog inside the
    // call and returns only when it has been answered.
    platform::testing::PushFileDialogAnswer(path);
    editor.DoInsertPicture(&parent_);

    // An inserted picture counts as one character, so the two letters and the picture make 3.
    EXPECT_EQ(editor.GetTextLength(), 3);
    EXPECT_TRUE(platform::testing::RecordedMessageBoxes().empty());
    const auto dialogs = platform::testing::RecordedCommonDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].kind, platform::testing::CommonDialogKind::Open);
    EXPECT_EQ(dialogs[0].title, "Insert Picture");
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // filter begins with the group of all pictures. What follows it is left open.
    EXPECT_EQ(dialogs[0].filter.rfind("All Pictures (*.bmp; *.dib; *.wmf; *.jpg; *.ico)|", 0), 0u);
    EXPECT_TRUE(dialogs[0].flags & OFN_FILEMUSTEXIST);
    EXPECT_TRUE(dialogs[0].flags & OFN_HIDEREADONLY);
    EXPECT_EQ(::GetFocus(), editor.m_hWnd);
}

TEST_F(RichQltPictureTest, AFileThatIsNoPictureIsReportedAndTheTextStays) {
    CRichQlt& editor = Editor();
    editor.SetText("ab");
    const std::string path = (dir_ / "notes.bmp").string();
    // The file exists and has a picture's extension, so it gets through the dialog. It is the
    // content that has to be refused.
    std::ofstream(path) << "not a picture at all";
    platform::testing::PushFileDialogAnswer(path);
    editor.DoInsertPicture(&parent_);

    EXPECT_EQ(std::string(editor.GetText()), "ab");
    const auto boxes = platform::testing::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The message is checked in two pieces because the directory between them differs from run to
    // run.
    EXPECT_NE(boxes[0].text.find("Cannot read file "), std::string::npos);
    EXPECT_NE(boxes[0].text.find("notes.bmp or the file is not valid."), std::string::npos);
    // The type also carries the button bits, so the mask leaves just the icon for the comparison.
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
}

TEST_F(RichQltPictureTest, CancellingTheDialogChangesNothing) {
    CRichQlt& editor = Editor();
    editor.SetText("ab");
    platform::testing::PushFileDialogCancel();
    editor.DoInsertPicture(&parent_);
    EXPECT_EQ(std::string(editor.GetText()), "ab");
    EXPECT_TRUE(platform::testing::RecordedMessageBoxes().empty());
}

// ---- scope guards

TEST_F(RichQltTest, TheEventMaskGuardRestoresBothMasks) {
    CRichQlt& editor = Editor();
    // The two masks get different values, so a guard that swapped them on the way back would be
    // noticed. The guard takes the event mask first and the change event mask second.
    editor.SetEventMask(0x11);
    editor.SetChangeEventMask(0x22);
    {
        CRichQltSetTempEventMasks guard(&editor, 0, 0x4);
        EXPECT_EQ(editor.GetEventMask(), 0);
        EXPECT_EQ(editor.GetChangeEventMask(), 0x4);
    }
    EXPECT_EQ(editor.GetEventMask(), 0x11);
    EXPECT_EQ(editor.GetChangeEventMask(), 0x22);
}

TEST_F(RichQltTest, TheWriteProtectGuardRestoresTheProtectionAndNests) {
    CRichQlt& editor = Editor();
    editor.SetWriteProtect(CQLT32_Emulator::QLT_PROTECT_READONLY);
    {
        CRichQltSetTempWriteProtect outer(&editor, CQLT32_Emulator::QLT_PROTECT_NONE);
        EXPECT_EQ(editor.GetWriteProtect(), CQLT32_Emulator::QLT_PROTECT_NONE);
        {
            CRichQltSetTempWriteProtect inner(&editor, CQLT32_Emulator::QLT_PROTECT_INTERNAL);
            EXPECT_EQ(editor.GetWriteProtect(), CQLT32_Emulator::QLT_PROTECT_INTERNAL);
        }
        // The inner guard puts back what it found, which is the outer guard's value and not the
        // read-only state from before both. Guards must therefore end in the reverse order of
        // their creation, as nested scopes ensure.
        EXPECT_EQ(editor.GetWriteProtect(), CQLT32_Emulator::QLT_PROTECT_NONE);
    }
    EXPECT_EQ(editor.GetWriteProtect(), CQLT32_Emulator::QLT_PROTECT_READONLY);
}

// ---- screen metrics

TEST(KvTwipsPerPixel2Test, TwipsPerPixelIs1440OverThePixelsPerInch) {
    const CKvTwipsPerPixel2& metrics = CKvTwipsPerPixel2::GetTwipsPerPixel();
    HDC screen = ::GetDC(nullptr);
    const int x = ::GetDeviceCaps(screen, LOGPIXELSX);
    const int y = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    EXPECT_EQ(metrics.GetLogPixelsX(), x);
    EXPECT_EQ(metrics.GetLogPixelsY(), y);
    // An inch has 1440 twips, so a screen with 96 pixels per inch gives 15 twips per pixel. The
    // two directions are checked separately because they may differ.
    EXPECT_FLOAT_EQ(metrics.GetX(), 1440.0f / static_cast<float>(x));
    EXPECT_FLOAT_EQ(metrics.GetY(), 1440.0f / static_cast<float>(y));
    // The same address on a second call shows that one shared object is handed out, not a new one
    // for each caller.
    EXPECT_EQ(&CKvTwipsPerPixel2::GetTwipsPerPixel(), &metrics);

    CKvTwipsPerPixel2 copy = metrics;
    EXPECT_EQ(copy.GetLogPixelsX(), metrics.GetLogPixelsX());
    EXPECT_FLOAT_EQ(copy.GetY(), metrics.GetY());
}

// ---- font preview

class FontSampleTest : public EditorTest {
protected:
    // The preview is a child of the test's parent window, so it is destroyed before the base class
    // takes down its own windows. The handle is null when a test stopped before creating the
    // preview, and then there is nothing to destroy.
    void DestroyControls() override {
        if (sample_.m_hWnd) sample_.DestroyWindow();
        EditorTest::DestroyControls();
    }
    CFontSample_RichQlt sample_;
};

TEST_F(FontSampleTest, ThePreviewIsAReadOnlyEditorOverItsClientArea) {
    ASSERT_TRUE(sample_.Create("", WS_CHILD | WS_VISIBLE, CRect(20, 20, 320, 120), &parent_, 50));
    CRichQlt& editor = sample_.GetRichQlt();
    ASSERT_TRUE(::IsWindow(editor.m_hWnd));
    EXPECT_EQ(editor.GetDlgCtrlID(), 1);
    EXPECT_EQ(editor.GetParent(), &sample_);
    CRect client, placed;
    sample_.GetClientRect(&client);
    editor.GetWindowRect(&placed);
    // GetWindowRect answers in screen coordinates, so the rectangle is converted to the preview's
    // client coordinates before it is compared with the client area.
    sample_.ScreenToClient(&placed);
    EXPECT_EQ(placed, client);
    EXPECT_TRUE(editor.GetStyle() & WS_BORDER);
    // The preview's own painting never covers the editor.
    EXPECT_TRUE(sample_.GetStyle() & WS_CLIPCHILDREN);

    EXPECT_EQ(editor.GetWriteProtect(), CQLT32_Emulator::QLT_PROTECT_READONLY);
    EXPECT_EQ(editor.GetBorderStyle(), 1);
    EXPECT_EQ(editor.GetScrollBarH(), CQLT32_Emulator::QLT_SCROLLBAR_INVISIBLE);
    EXPECT_EQ(editor.GetScrollBarV(), CQLT32_Emulator::QLT_SCROLLBAR_INVISIBLE);
    EXPECT_EQ(editor.GetAlignment(), CQLT32_Emulator::QLT_PARAGRAPH_LEFT);
    EXPECT_EQ(static_cast<COLORREF>(editor.GetBackColor()), RGB(255, 255, 255));
    // The expected width is the editor's width less 10 pixels, in twips, enlarged by a third. For
    // 300 pixels at 96 per inch that is 290 * 15 * 4 / 3 = 5800. The fraction is cut off, not
    // rounded, when the result is compared.
    const float twips = CKvTwipsPerPixel2::GetTwipsPerPixel().GetX() * static_cast<float>(placed.Width() - 10) *
                        4.0f / 3.0f;
    EXPECT_EQ(editor.GetDocWidth(), static_cast<LONG>(twips));

    // It follows the preview's size.
    sample_.MoveWindow(CRect(20, 20, 420, 220));
    sample_.GetClientRect(&client);
    editor.GetWindowRect(&placed);
    sample_.ScreenToClient(&placed);
    EXPECT_EQ(placed, client);
}

TEST_F(FontSampleTest, ThePreviewShowsTheTextInTheFormatApplied) {
    ASSERT_TRUE(sample_.Create("", WS_CHILD | WS_VISIBLE, CRect(20, 20, 320, 120), &parent_, 50));
    sample_.SetWindowTextA("Sample text");
    CRichQlt& editor = sample_.GetRichQlt();
    EXPECT_EQ(std::string(editor.GetText()), "Sample text");

    // Positions 0 to 6 cover "Sample". The selection is made through the preview but belongs to
    // the editor inside it, which is why the editor's own GetCharFormat can read the result
    // without selecting again.
    sample_.SetSel(0, 6);
    CHARFORMAT2A cf{};
    cf.cbSize = sizeof cf;
    // The mask names the members that count, and the others are ignored. Without CFM_BOLD, for
    // instance, the bold effect below would have no influence.
    cf.dwMask = CFM_BOLD | CFM_SIZE | CFM_FACE;
    cf.dwEffects = CFE_BOLD;
    cf.yHeight = 480;
    std::snprintf(cf.szFaceName, sizeof cf.szFaceName, "Times New Roman");
    EXPECT_TRUE(sample_.SetSelectionCharFormat(cf));

    CKvCharFormat2 got;
    editor.GetCharFormat(&got);
    EXPECT_TRUE(got.GetBold().IsDefined() && got.GetBold().GetValue());
    EXPECT_EQ(got.GetHeight().GetValue(), 480);
    EXPECT_STREQ(got.GetFaceName().GetString(), "Times New Roman");
    // The rest keeps the default format.
    editor.SetSel(7, 11);
    // Positions 7 to 11 are the word "text", which was outside the formatted selection.
    editor.GetCharFormat(&got);
    EXPECT_EQ(got.GetHeight().GetValue(), 200);

    // The sample shows on white inside the editor's border.
    platform::testing::PumpUntilIdle(300);
    platform::testing::ClientPicture picture(editor.m_hWnd);
    // The window has to have painted before its pixels are counted, hence the pumping above. The
    // limits are loose on purpose of neither font nor size: over half the area is white, and at
    // least one pixel is pure black.
    EXPECT_GT(picture.Count(RGB(255, 255, 255)), picture.Width() * picture.Height() / 2);
    EXPECT_GT(picture.Count(RGB(0, 0, 0)), 0);
    platform::testing::SaveWindowPng(sample_.m_hWnd,
                                     platform::testing::BuildPath("KVEDIT98_PICTURES", "/font_sample.png"));
}

TEST_F(FontSampleTest, ASubclassedPreviewMakesItsEditorOnce) {
    // A plain static as a dialog template makes it, with the static's own
    // procedure.
    const HWND hwnd = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 20, 20, 200, 60, parent_.m_hWnd,
                                        reinterpret_cast<HMENU>(51), nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    // The window already exists when the preview attaches to it, so the editor has to be made
    // during subclassing and not through the preview's Create.
    ASSERT_TRUE(sample_.SubclassWindow(hwnd));
    CRichQlt& editor = sample_.GetRichQlt();
    ASSERT_TRUE(::IsWindow(editor.m_hWnd));
    EXPECT_EQ(::GetWindow(sample_.m_hWnd, GW_CHILD), editor.m_hWnd);
    // The editor is the first child and has no sibling after it, so it is the only child. A second
    // editor made on the way would appear in one of these two checks.
    EXPECT_EQ(::GetWindow(editor.m_hWnd, GW_HWNDNEXT), nullptr);
}

TEST(FontSampleWindowlessTest, WithoutAWindowNothingIsApplied) {
    CFontSample_RichQlt sample;
    // These two calls have no result to check. They must simply return although neither the
    // preview nor its editor has a window.
    sample.SetWindowTextA("x");
    sample.SetSel(0, -1);
    CHARFORMAT2A cf{};
    cf.cbSize = sizeof cf;
    EXPECT_FALSE(sample.SetSelectionCharFormat(cf));
}

}  // namespace
