// CreateControlGallery: one dialog with every standard and common control.
#include <platform/comctl/testing.h>

#include <commctrl.h>

#include <vector>

namespace platform::testing {
namespace {

INT_PTR CALLBACK GalleryProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// An empty dialog template: a captioned, visible dialog of w x h units in
// the dialog font.
std::vector<WORD> EmptyDialog(short w, short h) {
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_SETFONT | DS_MODALFRAME;
    std::vector<WORD> t = {LOWORD(style), HIWORD(style), 0, 0, 0, 0, 0, static_cast<WORD>(w), static_cast<WORD>(h),
                           0, 0};
    for (const char* p = "Every control"; *p; ++p) t.push_back(static_cast<WORD>(*p));
    t.push_back(0);
    t.push_back(8);
    for (const char* p = "MS Shell Dlg"; *p; ++p) t.push_back(static_cast<WORD>(*p));
    t.push_back(0);
    return t;
}

class Gallery {
public:
    explicit Gallery(HWND dlg) : dlg_(dlg), font_(reinterpret_cast<HFONT>(SendMessageA(dlg, WM_GETFONT, 0, 0))) {}

    // A control at a rectangle in dialog units, in the dialog's font.
    HWND Add(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, DWORD ex = 0) {
        RECT r{x, y, x + w, y + h};
        MapDialogRect(dlg_, &r);
        HWND hwnd = CreateWindowExA(ex, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                                    r.bottom - r.top, dlg_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextId_++)),
                                    nullptr, nullptr);
        if (hwnd) SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        else complete_ = false;
        return hwnd;
    }
    bool Complete() const { return complete_; }

private:
    HWND dlg_;
    HFONT font_;
    int nextId_ = 100;
    bool complete_ = true;
};

void AddStandardControls(Gallery& g) {
    g.Add("Button", "&OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 340, 6, 54, 14);
    g.Add("Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 340, 24, 54, 14);
    HWND check = g.Add("Button", "&Remember", BS_AUTOCHECKBOX | WS_TABSTOP, 6, 6, 70, 10);
    SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
    g.Add("Button", "Kind", BS_GROUPBOX, 6, 20, 80, 40);
    HWND radio = g.Add("Button", "&Letter", BS_AUTORADIOBUTTON | WS_GROUP, 12, 32, 60, 10);
    SendMessageA(radio, BM_SETCHECK, BST_CHECKED, 0);
    g.Add("Button", "R&esume", BS_AUTORADIOBUTTON, 12, 44, 60, 10);
    g.Add("Static", "&Name:", SS_LEFT, 92, 8, 30, 8);
    g.Add("Edit", "Jane Doe", ES_AUTOHSCROLL | WS_TABSTOP, 124, 6, 100, 12, WS_EX_CLIENTEDGE);
    HWND list = g.Add("ListBox", "", LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP, 92, 22, 70, 40, WS_EX_CLIENTEDGE);
    for (const char* s : {"Education", "Experience", "Skills", "References"})
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    HWND combo = g.Add("ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 168, 22, 70, 60);
    for (const char* s : {"Classic", "Modern"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    g.Add("ScrollBar", "", SBS_HORZ, 168, 40, 70, 10);
}

void AddCommonControls(Gallery& g) {
    HWND listView = g.Add(WC_LISTVIEWA, "", LVS_REPORT | WS_TABSTOP, 6, 66, 160, 60, WS_EX_CLIENTEDGE);
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 120;
    column.pszText = const_cast<LPSTR>("Company");
    SendMessageA(listView, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    column.pszText = const_cast<LPSTR>("Status");
    SendMessageA(listView, LVM_INSERTCOLUMNA, 1, reinterpret_cast<LPARAM>(&column));
    for (const char* s : {"Acme Tools", "Globex", "Initech"}) {
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = 100;
        item.pszText = const_cast<LPSTR>(s);
        SendMessageA(listView, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
    HWND tree = g.Add(WC_TREEVIEWA, "", TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | WS_TABSTOP, 172, 66, 100,
                      60, WS_EX_CLIENTEDGE);
    TVINSERTSTRUCTA ins{};
    ins.hParent = TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT;
    ins.item.pszText = const_cast<LPSTR>("Resume");
    auto root = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
    ins.hParent = root;
    for (const char* s : {"Objective", "Experience"}) {
        ins.item.pszText = const_cast<LPSTR>(s);
        SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins));
    }
    SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
    HWND tab = g.Add(WC_TABCONTROLA, "", WS_TABSTOP, 278, 44, 116, 40);
    for (const char* s : {"Letter", "Envelope"}) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPSTR>(s);
        SendMessageA(tab, TCM_INSERTITEMA, 10, reinterpret_cast<LPARAM>(&item));
    }
    HWND progress = g.Add(PROGRESS_CLASSA, "", 0, 6, 132, 120, 10);
    SendMessageA(progress, PBM_SETPOS, 60, 0);
    HWND trackbar = g.Add(TRACKBAR_CLASSA, "", TBS_AUTOTICKS, 132, 130, 100, 18);
    SendMessageA(trackbar, TBM_SETPOS, TRUE, 40);
    HWND buddy = g.Add("Edit", "3", ES_NUMBER, 240, 132, 30, 12, WS_EX_CLIENTEDGE);
    HWND updown = g.Add(UPDOWN_CLASSA, "", UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS, 0, 0, 0, 0);
    SendMessageA(updown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
    SendMessageA(updown, UDM_SETRANGE32, 0, 10);
    g.Add(WC_HEADERA, "", HDS_BUTTONS, 278, 90, 116, 12);
    HWND toolbar = g.Add(TOOLBARCLASSNAMEA, "", TBSTYLE_FLAT | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER, 6,
                         152, 200, 20);
    SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    TBBUTTON buttons[3] = {};
    for (int i = 0; i < 3; ++i) {
        buttons[i].idCommand = 200 + i;
        buttons[i].fsState = TBSTATE_ENABLED;
        buttons[i].fsStyle = TBSTYLE_BUTTON;
        buttons[i].iBitmap = I_IMAGENONE;
    }
    buttons[1].fsState |= TBSTATE_CHECKED;
    SendMessageA(toolbar, TB_ADDBUTTONSA, 3, reinterpret_cast<LPARAM>(buttons));
    HWND status = g.Add(STATUSCLASSNAMEA, "Ready", CCS_NOPARENTALIGN | CCS_NORESIZE, 0, 246, 400, 14);
    SendMessageA(status, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("Ready"));
}

}  // namespace

HWND CreateControlGallery(HWND owner) {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    const std::vector<WORD> tmpl = EmptyDialog(400, 260);
    HWND dlg = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(tmpl.data()),
                                          owner, GalleryProc, 0);
    if (!dlg) return nullptr;
    Gallery g(dlg);
    AddStandardControls(g);
    AddCommonControls(g);
    HWND tips = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, dlg,
                                nullptr, nullptr, nullptr);
    if (!g.Complete() || !tips) {
        DestroyWindow(dlg);
        return nullptr;
    }
    return dlg;
}

}  // namespace platform::testing
