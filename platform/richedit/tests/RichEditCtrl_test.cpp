// The class library's CRichEditCtrl: loading the control, creating it,
// binding it in a dialog, and its members over the control's messages.
#include <afxcmn.h>
#include <afxdlgs.h>
#include <tom.h>

#include "RichEditDialog_test_ids.h"
#include "RichEditTestSupport.h"

#include <cstring>

namespace richedit_test {
namespace {

class CRichEditHostDlg : public CDialog {
public:
    CRichEditHostDlg() : CDialog(IDD_RICHEDIT) {}
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_RICHEDIT, m_edit);
    }
    CRichEditCtrl m_edit;
};

class RichEditCtrlTest : public RichEditTest {
protected:
    void TearDown() override {
        CWnd::DeleteTempMap();
        RichEditTest::TearDown();
    }
};

TEST_F(RichEditCtrlTest, InitialisationLoadsTheLibraryUnderEitherName) {
    EXPECT_TRUE(AfxInitRichEdit2());
    EXPECT_TRUE(AfxInitRichEdit2());
    HMODULE a = LoadLibraryA("RICHED20.DLL");
    HMODULE b = LoadLibraryA("Riched20.dll");
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    FreeLibrary(a);
    FreeLibrary(b);
}

TEST_F(RichEditCtrlTest, ADialogTemplateNamingTheClassBindsThroughDataExchange) {
    ASSERT_TRUE(AfxInitRichEdit2());
    CRichEditHostDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_RICHEDIT));
    ASSERT_NE(dlg.m_edit.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_edit.m_hWnd, ::GetDlgItem(dlg.m_hWnd, IDC_RICHEDIT));
    EXPECT_EQ(CWnd::FromHandlePermanent(dlg.m_edit.m_hWnd), &dlg.m_edit);
    char cls[32] = {};
    ::GetClassNameA(dlg.m_edit.m_hWnd, cls, sizeof cls);
    EXPECT_STREQ(cls, "RichEdit20A");
    dlg.m_edit.SetWindowText("from the dialog");
    EXPECT_EQ(dlg.m_edit.GetTextLength(), 15);
    // The dialog's font became the control's format.
    CHARFORMAT2 cf{};
    dlg.m_edit.GetDefaultCharFormat(cf);
    EXPECT_EQ(cf.yHeight, 160);  // 8 points
    dlg.DestroyWindow();
}

TEST_F(RichEditCtrlTest, MembersSendTheControlsMessages) {
    CRichEditCtrl edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(10, 10, 250, 110), CWnd::FromHandle(parent_), 7));
    EXPECT_EQ(edit.GetDlgCtrlID(), 7);
    edit.SetWindowText("first line\r\nsecond");
    EXPECT_EQ(edit.GetTextLength(), 18);
    EXPECT_EQ(edit.GetTextLengthEx(GTL_DEFAULT), 17);
    EXPECT_EQ(edit.GetLineCount(), 2);
    EXPECT_EQ(edit.LineIndex(1), 11);
    EXPECT_EQ(edit.LineFromChar(12), 1);
    EXPECT_EQ(edit.LineLength(12), 6);
    char line[16];
    EXPECT_EQ(edit.GetLine(1, line, sizeof line), 6);

    edit.SetSel(6, 10);
    CHARRANGE cr{};
    edit.GetSel(cr);
    EXPECT_EQ(cr, (CHARRANGE{6, 10}));
    LONG s = 0, e = 0;
    edit.GetSel(s, e);
    EXPECT_EQ(s, 6);
    EXPECT_EQ(e, 10);
    EXPECT_EQ(std::string(edit.GetSelText()), "line");
    CString range;
    EXPECT_EQ(edit.GetTextRange(11, -1, range), 6);
    EXPECT_EQ(std::string(range), "second");
    EXPECT_EQ(edit.GetSelectionType(), SEL_TEXT | SEL_MULTICHAR);

    // Formats.
    CHARFORMAT2 cf{};
    cf.dwMask = CFM_BOLD | CFM_UNDERLINETYPE;
    cf.dwEffects = CFE_BOLD;
    cf.bUnderlineType = 0x58;
    EXPECT_TRUE(edit.SetSelectionCharFormat(cf));
    CHARFORMAT2 got{};
    const DWORD mask = edit.GetSelectionCharFormat(got);
    EXPECT_TRUE(mask & CFM_BOLD);
    EXPECT_TRUE(got.dwEffects & CFE_BOLD);
    EXPECT_EQ(got.bUnderlineType, 0x58);
    CHARFORMAT def{};
    def.dwMask = CFM_SIZE;
    def.yHeight = 300;
    EXPECT_TRUE(edit.SetDefaultCharFormat(def));
    CHARFORMAT defGot{};
    edit.GetDefaultCharFormat(defGot);
    EXPECT_EQ(defGot.yHeight, 300);
    PARAFORMAT2 pf{};
    pf.dwMask = PFM_ALIGNMENT;
    pf.wAlignment = PFA_RIGHT;
    EXPECT_TRUE(edit.SetParaFormat(pf));
    PARAFORMAT2 pfGot{};
    edit.GetParaFormat(pfGot);
    EXPECT_EQ(pfGot.wAlignment, PFA_RIGHT);

    // Options, mask, rectangle, colours.
    EXPECT_EQ(edit.SetEventMask(ENM_CHANGE | ENM_SELCHANGE), 0u);
    EXPECT_EQ(edit.GetEventMask(), static_cast<LONG>(ENM_CHANGE | ENM_SELCHANGE));
    edit.SetOptions(ECOOP_OR, ECO_SELECTIONBAR);
    EXPECT_TRUE(edit.GetOptions() & ECO_SELECTIONBAR);
    EXPECT_TRUE(edit.SetReadOnly(TRUE));
    EXPECT_TRUE(edit.GetOptions() & ECO_READONLY);
    edit.SetReadOnly(FALSE);
    CRect rect(2, 3, 200, 90), rectGot;
    edit.SetRect(rect);
    edit.GetRect(rectGot);
    EXPECT_EQ(rectGot, rect);
    EXPECT_EQ(edit.SetBackgroundColor(FALSE, RGB(255, 255, 255)), GetSysColor(COLOR_WINDOW));
    edit.HideSelection(TRUE, FALSE);

    // Positions.
    const CPoint p = edit.PosFromChar(12);
    EXPECT_GT(p.y, 3);
    EXPECT_EQ(edit.CharFromPos(CPoint(p.x + 1, p.y + 2)), 12);

    // Editing and the clipboard.
    edit.SetSel(0, 0);
    edit.EmptyUndoBuffer();
    EXPECT_FALSE(edit.CanUndo());
    edit.ReplaceSel("new ", TRUE);
    EXPECT_TRUE(edit.GetModify());
    EXPECT_TRUE(edit.CanUndo());
    EXPECT_TRUE(edit.Undo());
    EXPECT_TRUE(edit.CanRedo());
    EXPECT_TRUE(edit.Redo());
    edit.SetModify(FALSE);
    EXPECT_FALSE(edit.GetModify());
    edit.SetSel(0, 4);
    edit.Cut();
    EXPECT_TRUE(edit.CanPaste());
    edit.SetSel(5, 5);
    edit.Paste();
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(std::string(text), "firstnew  line\r\nsecond");
    edit.LimitText(5);
    EXPECT_EQ(edit.GetLimitText(), 5);

    // The OLE interface and the text mode of an empty control.
    IRichEditOle* ole = edit.GetIRichEditOle();
    ASSERT_NE(ole, nullptr);
    ITextDocument* doc = nullptr;
    EXPECT_EQ(ole->QueryInterface(IID_ITextDocument, reinterpret_cast<void**>(&doc)), S_OK);
    doc->Release();
    ole->Release();
    EXPECT_FALSE(edit.SetTextMode(TM_PLAINTEXT));  // not empty
    edit.SetWindowText("");
    EXPECT_TRUE(edit.SetTextMode(TM_PLAINTEXT));
    EXPECT_EQ(edit.GetTextMode() & TM_PLAINTEXT, static_cast<UINT>(TM_PLAINTEXT));
    edit.DestroyWindow();
}

}  // namespace
}  // namespace richedit_test
