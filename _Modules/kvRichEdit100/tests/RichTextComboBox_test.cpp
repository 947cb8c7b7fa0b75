// The rich-text combo on its own: its entries, its current selection, the
// list it pops up, a read-only combo, its children's places and its
// drawing.
#include "RichTextFieldTestSupport.h"

using namespace field_test;
namespace t = platform::testing;

class RichTextComboBoxTest : public RichTextFieldTest {
protected:
    void DestroyControls() override {
        if (combo_ && combo_->m_hWnd) combo_->DestroyWindow();
        combo_.reset();
        RichTextFieldTest::DestroyControls();
    }

    // A combo 300 x 24 pixels in the test window.
    CRecordingCombo& MakeCombo(int bReadOnly = FALSE) {
        combo_ = std::make_unique<CRecordingCombo>(nullptr, bReadOnly);
        EXPECT_TRUE(combo_->Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 34), &parent_, 7));
        t::PumpUntilIdle(200);
        return *combo_;
    }

    // Opens the list as its button does; the combo's answers close it.
    static void OpenList(CRecordingCombo& combo) {
        combo.SendMessage(WM_COMMAND, MAKEWPARAM(CRichTextEditor_ComboBox::kButtonId, BN_CLICKED),
                          reinterpret_cast<LPARAM>(combo.Button().m_hWnd));
        t::PumpUntilIdle(200);
    }

    static std::string ComboText(CRecordingCombo& combo) { return TextOf(combo.GetEditor().GetIEditor()); }

    std::unique_ptr<CRecordingCombo> combo_;
};

TEST_F(RichTextComboBoxTest, AddStringsMakesAnEntryOfEveryPieceBetweenLineBreaks) {
    const struct {
        const char* text;
        std::vector<std::string> entries;
    } rows[] = {
        {"Manager\nClerk\n", {"Manager", "Clerk", ""}},
        {"", {""}},
        {"Manager", {"Manager"}},
        {"\n\n", {"", "", ""}},
        {"A\n\nB", {"A", "", "B"}},
    };
    CRecordingCombo& combo = MakeCombo();
    for (const auto& row : rows) {
        combo.ResetContent();
        combo.lists.clear();
        combo.AddStrings(row.text);
        EXPECT_EQ(combo.GetCount(), static_cast<int>(row.entries.size())) << row.text;
        OpenList(combo);
        ASSERT_EQ(combo.lists.size(), 1u) << row.text;
        EXPECT_EQ(combo.lists[0], row.entries) << row.text;
    }
}

TEST_F(RichTextComboBoxTest, TheCurrentSelection) {
    CRecordingCombo& combo = MakeCombo();
    EXPECT_EQ(combo.GetCurSel(), -1);
    combo.AddStrings("Manager\nClerk");
    combo.SetCurSel(1);
    EXPECT_EQ(ComboText(combo), "Clerk");

    // No entry there: nothing changes.
    for (const int index : {-2, 2, 99}) {
        EXPECT_TRUE(Throws<CInvalidArgException>([&] { combo.SetCurSel(index); })) << index;
        EXPECT_EQ(combo.GetCurSel(), 1) << index;
        EXPECT_EQ(ComboText(combo), "Clerk") << index;
    }
    // -1 leaves the text as it is.
    combo.SetCurSel(-1);
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_EQ(ComboText(combo), "Clerk");

    // Emptying the list keeps the selection's number.
    combo.SetCurSel(0);
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_EQ(combo.GetCurSel(), 0);
}

TEST_F(RichTextComboBoxTest, EntriesGoInAsRTFOrInTheDefaultFormat) {
    CRecordingCombo& combo = MakeCombo();
    combo.SetDefaultCharFormat(Format("Courier New", 200));
    combo.AddString("Plain & simple");
    combo.AddString(RTFOf("Bold", Format("Arial", 240, true)));
    combo.SetCurSel(0);
    CKvCharFormat2 cf = FormatOf(combo.GetEditor().GetIEditor());
    EXPECT_EQ(ComboText(combo), "Plain & simple");
    EXPECT_EQ(FaceOf(cf), "Courier New");
    EXPECT_FALSE(IsBold(cf));
    combo.SetCurSel(1);
    cf = FormatOf(combo.GetEditor().GetIEditor());
    EXPECT_EQ(ComboText(combo), "Bold");
    EXPECT_STRCASEEQ(FaceOf(cf).c_str(), "Arial");
    EXPECT_TRUE(IsBold(cf));
}

TEST_F(RichTextComboBoxTest, ThePopupGivesTheChosenIndexOrLeavesItWhenDismissed) {
    CRecordingCombo& owner = MakeCombo();
    CStringArray entries;
    entries.Add("One");
    entries.Add("Two");
    int index = 42;
    // No answer: Escape.
    EXPECT_FALSE(CComboBoxMenu::DoPopuUp(CPoint(200, 200), &owner, entries, &index));
    EXPECT_EQ(index, 42);
    // The first list is past; the second chooses the second entry.
    owner.answers = {CRecordingCombo::Answer(), CRecordingCombo::Choose(1)};
    EXPECT_TRUE(CComboBoxMenu::DoPopuUp(CPoint(200, 200), &owner, entries, &index));
    EXPECT_EQ(index, 1);
    // An empty list chooses nothing.
    index = 42;
    EXPECT_FALSE(CComboBoxMenu::DoPopuUp(CPoint(200, 200), &owner, CStringArray(), &index));
    EXPECT_EQ(index, 42);
}

TEST_F(RichTextComboBoxTest, AReadOnlyComboTakesEntriesButNoTyping) {
    for (const int readOnly : {FALSE, TRUE}) {
        CRecordingCombo& combo = MakeCombo(readOnly);
        combo.AddStrings("Manager\nClerk");
        combo.answers = {CRecordingCombo::Choose(1)};
        OpenList(combo);
        EXPECT_EQ(ComboText(combo), "Clerk") << readOnly;
        combo.SetFocus();
        t::PressKey(VK_END);
        t::TypeText("s");
        EXPECT_EQ(ComboText(combo), readOnly ? "Clerk" : "Clerks") << readOnly;
        combo.DestroyWindow();
    }
}

TEST_F(RichTextComboBoxTest, TheButtonIsASquareAtTheRightAndTheFieldTakesTheRest) {
    CRecordingCombo& combo = MakeCombo();
    CRichTextEditor& edit = combo.GetEditor();
    EXPECT_EQ(edit.GetDlgCtrlID(), 102);
    EXPECT_EQ(combo.Button().GetDlgCtrlID(), 101);
    EXPECT_FALSE(edit.GetExStyle() & WS_EX_CLIENTEDGE);
    EXPECT_TRUE(combo.GetExStyle() & WS_EX_CONTROLPARENT);
    EXPECT_EQ(combo.Button().GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
    for (const CSize size : {CSize(300, 24), CSize(180, 30)}) {
        combo.MoveWindow(10, 10, size.cx, size.cy);
        CRect button, field;
        combo.Button().GetWindowRect(&button);
        combo.ScreenToClient(&button);
        edit.GetWindowRect(&field);
        combo.ScreenToClient(&field);
        EXPECT_EQ(button, CRect(size.cx - size.cy, 0, size.cx, size.cy));
        EXPECT_EQ(field, CRect(0, 0, size.cx - size.cy, size.cy));
        // The field's editor over the whole field.
        CRect editor;
        edit.GetIEditor().GetWindowRect(&editor);
        EXPECT_EQ(editor.Size(), field.Size());
    }
}

TEST_F(RichTextComboBoxTest, TheComboDrawsAGreyFrameAndItsButtonAnArrowPushedWhileHeld) {
    CRecordingCombo& combo = MakeCombo();
    // The combo's own drawing into a white bitmap of its size.
    CClientDC screen(&combo);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 300, 24));
    CBitmap* pOld = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 300, 24, RGB(255, 255, 255));
    combo.CanvasDraw(&dc, CRect(0, 0, 300, 24));
    const COLORREF grey = RGB(127, 127, 127);
    EXPECT_EQ(dc.GetPixel(0, 0), grey);
    EXPECT_EQ(dc.GetPixel(299, 23), grey);
    EXPECT_EQ(dc.GetPixel(150, 0), grey);
    EXPECT_EQ(dc.GetPixel(150, 12), RGB(255, 255, 255));
    dc.SelectObject(pOld);

    CWnd& button = combo.Button();
    const t::ClientPicture up(button.m_hWnd);
    button.SendMessage(BM_SETSTATE, TRUE);
    const t::ClientPicture down(button.m_hWnd);
    button.SendMessage(BM_SETSTATE, FALSE);
    // The arrow itself is black, and moves when pushed.
    const RECT all{0, 0, up.Width(), up.Height()};
    EXPECT_GT(up.Count(RGB(0, 0, 0), all), 0);
    EXPECT_FALSE(up.SameAs(down, all));
}
