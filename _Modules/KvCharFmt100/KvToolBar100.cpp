/*
 * Builds a toolbar whose buttons and three combo boxes are described by one table, and passes the
 * user's actions to a command target. CreateAndConfigure comes first: it keeps the target and the
 * DC, creates the window, then attaches the images and adds the buttons. Clicks, combo commits and
 * the colour drop-down meet in SendCommand, which attaches the colour or the combo to the command.
 * State comes back through OnUpdateCmdUI, which queries a target for each table entry. The colour
 * in m_crColorOperator is shared by the drop-down, SendCommand and the custom drawing.
 */
#include "KvToolBar100.h"

#include <uisupport/TransparentDIBSection.h>

#include "ColorMenu.h"
#include "KvCharFmt100.h"
#include "KvColorTable.h"
#include "KvToolBar100CmdUI.h"
#include "resource.h"

IMPLEMENT_DYNAMIC(CKvToolBar100, CToolBarCtrl)

BEGIN_MESSAGE_MAP(CKvToolBar100, CToolBarCtrl)
    ON_NOTIFY_RANGE(CFontComboBase::FCN_COMMIT, CKvToolBar100::ID_FACENAME, CKvToolBar100::ID_ZOOM,
                    &CKvToolBar100::OnComboCommit)
    ON_NOTIFY_REFLECT(TBN_DROPDOWN, &CKvToolBar100::OnDropDown)
    ON_NOTIFY_REFLECT_EX(TBN_GETINFOTIPA, &CKvToolBar100::OnGetInfoTip)
    ON_NOTIFY_REFLECT(TBN_GETDISPINFOA, &CKvToolBar100::OnGetDispInfo)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CKvToolBar100::OnCustomDraw)
END_MESSAGE_MAP()

namespace {
// The button table uses images 0 to 16, and the strip's width is divided by this count to get the
// width of one image. Adding an image means changing the strip and this number together.
constexpr int kImageCount = 17;
// The drop-down list of a combo in the bar reaches this far below it.
constexpr int kComboDropHeight = 200;
const int kZoomLevels[] = {200, 150, 100, 75, 50, 25, 10};
constexpr int kZoomDefault = 100;
// The colour bar under the colour button's image.
constexpr int kColorBarInset = 3;
// Measured up from the button's bottom edge to the top of the bar. With a bottom of 30 the bar
// covers 25 to 28, leaving two pixels below it.
constexpr int kColorBarBottom = 5;
constexpr int kColorBarHeight = 3;
}  // namespace

// Each row holds the command ID, image index, tooltip line and button style, with -1 for no image
// or no tooltip. The first three rows are separators that reserve room for the combos. ID_FACENAME
// must stay ahead of ID_FONTSIZE, because OnUpdateCmdUI walks the rows in order and refills the
// size list right after the face is updated.
const CKvToolBar100::BUTTON_DESC CKvToolBar100::m_buttonsDesc[28] = {
    {ID_FACENAME, -1, 0, TBSTYLE_SEP},     {ID_FONTSIZE, -1, 1, TBSTYLE_SEP},
    {ID_ZOOM, -1, 2, TBSTYLE_SEP},         {ID_SEPARATOR_1, -1, -1, TBSTYLE_SEP},
    {ID_CUT, 0, 3, TBSTYLE_BUTTON},        {ID_COPY, 1, 4, TBSTYLE_BUTTON},
    {ID_PASTE, 2, 5, TBSTYLE_BUTTON},      {ID_SEPARATOR_2, -1, -1, TBSTYLE_SEP},
    {ID_UNDO, 3, 6, TBSTYLE_BUTTON},       {ID_REDO, 4, 7, TBSTYLE_BUTTON},
    {ID_FIND, 5, 8, TBSTYLE_BUTTON},       {ID_SEPARATOR_3, -1, -1, TBSTYLE_SEP},
    {ID_BOLD, 6, 9, TBSTYLE_BUTTON},       {ID_ITALIC, 7, 10, TBSTYLE_BUTTON},
    {ID_UNDERLINE, 8, 11, TBSTYLE_BUTTON}, {ID_SEPARATOR_4, -1, -1, TBSTYLE_SEP},
    {ID_COLOR, 16, 12, TBSTYLE_DROPDOWN},  {ID_SEPARATOR_5, -1, -1, TBSTYLE_SEP},
    {ID_BULLET, 13, 13, TBSTYLE_DROPDOWN}, {ID_NUMBERING, 14, 14, TBSTYLE_BUTTON},
    {ID_SEPARATOR_6, -1, -1, TBSTYLE_SEP}, {ID_ALIGN_LEFT, 9, 15, TBSTYLE_BUTTON},
    {ID_ALIGN_CENTER, 10, 16, TBSTYLE_BUTTON}, {ID_ALIGN_RIGHT, 11, 17, TBSTYLE_BUTTON},
    {ID_ALIGN_JUSTIFY, 12, 18, TBSTYLE_BUTTON}, {ID_SEPARATOR_7, -1, -1, TBSTYLE_SEP},
    {ID_TABLE, 15, 19, TBSTYLE_BUTTON},    {ID_SEPARATOR_8, -1, -1, TBSTYLE_SEP},
};

CKvToolBar100::CKvToolBar100()
    : m_pCmdTarget(nullptr), m_pDC(nullptr), m_nBackgroundMode(BGND_NONE), m_crColorOperator(RGB(0, 0, 0)) {}

CKvToolBar100::~CKvToolBar100() = default;

// The ids array selects the buttons and their order. The target and DC pointers are used long
// after this returns, the DC whenever OnUpdateCmdUI refills the size list, so both must stay valid
// while the bar is in use.
BOOL CKvToolBar100::CreateAndConfigure(CDC* pDC, const CArray<COMMAND_ID, COMMAND_ID>& ids, CCmdTarget* pTarget,
                                       CWnd* pParent, UINT nID) {
    m_pCmdTarget = pTarget;
    m_pDC = pDC;
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER |
                        CCS_NORESIZE | CCS_NOPARENTALIGN;
    if (!Create(style, CRect(0, 0, 10, 10), pParent, nID))
        return FALSE;
    // Dialog keyboard navigation goes into the combos of the bar.
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    // Drawn arrows split a drop-down button in two: its face sends a plain command, its arrow
    // sends TBN_DROPDOWN.
    SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS | TBSTYLE_EX_HIDECLIPPEDBUTTONS);
    SetImageList2();
    CreateButtons(ids);
    return TRUE;
}

// Asks for no repaint; OnCustomDraw picks up both values the next time the bar is painted.
void CKvToolBar100::SetBackground(const CWindowsResource& background, BGND_MODE mode) {
    m_background = background;
    m_nBackgroundMode = mode;
}

void CKvToolBar100::SetImageList2() {
    // The images are loaded once; a later call just attaches the existing list again.
    if (!m_imageList.GetSafeHandle()) {
        CTransparentDIBSection strip;
        strip.LoadFromResource(CWindowsResource(CKvCharFmt100::GetInstanceHandle(), IDB_TOOLBAR_BUTTONS, RT_BITMAP),
                               CTransparentDIBSection::NoTransparency, CTransparentDIBSection::KindBitmap);
        if (!strip.IsEmpty()) {
            // The top-left pixel supplies the transparent colour. It and the size are read before
            // Detach takes the bitmap away from the strip.
            COLORREF mask = strip.GetPixel(0, 0);
            CSize size = strip.GetSize();
            if (m_imageList.Create(size.cx / kImageCount, size.cy, ILC_COLOR24 | ILC_MASK, kImageCount, 0)) {
                CBitmap bitmap;
                // The CBitmap now owns the handle and deletes it at the end of the block, which is
                // fine because an image list copies what is added to it.
                bitmap.Attach(strip.Detach());
                m_imageList.Add(&bitmap, mask);
            }
        }
    }
    SetImageList(&m_imageList);
}

// An ID that is not in the table gets the first row, that of ID_FACENAME.
const CKvToolBar100::BUTTON_DESC& CKvToolBar100::GetButtonDesc(COMMAND_ID id) {
    for (const BUTTON_DESC& desc : m_buttonsDesc)
        if (desc.id == id)
            return desc;
    return m_buttonsDesc[0];
}

BOOL CKvToolBar100::AddButton(const BUTTON_DESC& desc) {
    TBBUTTON button = {};
    // For a separator the control takes iBitmap as a width in pixels, so the table's -1 must not
    // reach it; 0 asks for the default width.
    button.iBitmap = desc.image < 0 ? 0 : desc.image;
    button.idCommand = desc.id;
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = desc.style;
    button.iString = -1;
    return AddButtons(1, &button);
}

void CKvToolBar100::CreateButtons(const CArray<COMMAND_ID, COMMAND_ID>& ids) {
    // Stops at the first failed deletion, since the count would then stay above zero and the loop
    // would never end.
    while (GetButtonCount() > 0)
        if (!DeleteButton(0))
            break;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const BUTTON_DESC& desc = GetButtonDesc(ids[i]);
        // The button must exist before its combo is inserted, because InsertComboBox finds it by
        // ID to size it and to place the combo over it.
        AddButton(desc);
        switch (desc.id) {
        case ID_FACENAME:
            if (!m_faceCombo.GetSafeHwnd() && InsertComboBox(m_faceCombo, ID_FACENAME)) {
                CArray<BYTE, BYTE> charSets;
                charSets.Add(ANSI_CHARSET);
                m_faceCombo.Populate(m_pDC, charSets);
            }
            break;
        case ID_FONTSIZE:
            if (!m_sizeCombo.GetSafeHwnd())
                InsertComboBox(m_sizeCombo, ID_FONTSIZE);
            break;
        case ID_ZOOM:
            if (!m_zoomCombo.GetSafeHwnd() && InsertComboBox(m_zoomCombo, ID_ZOOM))
                FillZoomCombo();
            break;
        default:
            break;
        }
    }
}

void CKvToolBar100::FillZoomCombo() {
    CString defaultText;
    for (int level : kZoomLevels) {
        CString text;
        text.Format("%d%%", level);
        int item = m_zoomCombo.AddString(text);
        if (item >= 0)
            m_zoomCombo.SetItemData(item, (DWORD_PTR)level);
        if (level == kZoomDefault)
            defaultText = text;
    }
    // Finds the default level by its item data, so the position the combo gave it doesn't matter.
    // If no item carries 100, the text "100%" is put in the field instead.
    for (int i = 0; i < m_zoomCombo.GetCount(); ++i) {
        if (m_zoomCombo.GetItemData(i) == (DWORD_PTR)kZoomDefault) {
            m_zoomCombo.SetCurSel(i);
            return;
        }
    }
    m_zoomCombo.SetWindowText(defaultText);
}

BOOL CKvToolBar100::InsertComboBox(CFontComboBase& combo, COMMAND_ID id) {
    // The field scrolls: a size such as 10.5 is wider than the "12" the
    // size combo is measured for.
    if (!combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_HASSTRINGS | CBS_AUTOHSCROLL,
                      CRect(0, 0, 10, 10), this, id))
        return FALSE;
    // Widens the separator to the combo's desired width. This has to precede GetItemRect, which
    // would otherwise return the old, narrower rectangle.
    TBBUTTONINFOA info = {};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_SIZE | TBIF_COMMAND | TBIF_STYLE;
    info.idCommand = id;
    info.fsStyle = TBSTYLE_SEP;
    info.cx = (WORD)combo.GetDesiredWidth();
    SetButtonInfo(id, &info);
    CRect item;
    GetItemRect(GetItemIndex(id), &item);
    // The height of a drop-down combo's window includes its list, so a button rectangle 22 pixels
    // high becomes a window of 222.
    item.bottom += kComboDropHeight;
    combo.MoveWindow(&item, TRUE);
    return TRUE;
}

CKvToolBar100::COMMAND_ID CKvToolBar100::GetItemCommand(int index) const {
    TBBUTTON button = {};
    if (!GetButton(index, &button))
        return (COMMAND_ID)0;
    return (COMMAND_ID)button.idCommand;
}

// Returns 0 for an ID that is not in the bar as well as for the first button; CommandToIndex
// reports a missing ID as -1.
int CKvToolBar100::GetItemIndex(COMMAND_ID id) const {
    for (int i = 0; i < GetButtonCount(); ++i)
        if (GetItemCommand(i) == id)
            return i;
    return 0;
}

// Null marks an ID without a combo, which is how SendCommand and OnUpdateCmdUI tell the two kinds
// apart.
CFontComboBase* CKvToolBar100::GetCombo(COMMAND_ID id) {
    switch (id) {
    case ID_FACENAME:
        return &m_faceCombo;
    case ID_FONTSIZE:
        return &m_sizeCombo;
    case ID_ZOOM:
        return &m_zoomCombo;
    default:
        return nullptr;
    }
}

// Passing FALSE keeps commands without a handler from being disabled.
void CKvToolBar100::InitFrom(CCmdTarget* pTarget) { OnUpdateCmdUI(pTarget, FALSE); }

void CKvToolBar100::OnUpdateCmdUI(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    if (!pTarget || !GetSafeHwnd())
        return;
    for (const BUTTON_DESC& desc : m_buttonsDesc) {
        // A fresh object for each row keeps one command's update state from leaking into the next.
        CKvToolBar100CmdUI state(this);
        state.m_nID = desc.id;
        state.m_nIndex = (UINT)GetItemIndex(desc.id);
        if (CFontComboBase* combo = GetCombo(desc.id)) {
            // A combo the user works in keeps what the user typed.
            if (combo->GetSafeHwnd() && combo->CanUpdate()) {
                // Gives the handler access to the combo itself, since a combo has more to update
                // than a button state.
                state.m_pOther = combo;
                state.DoUpdate(pTarget, bDisableIfNoHndler);
            }
        } else {
            state.DoUpdate(pTarget, bDisableIfNoHndler);
        }
        // The size list follows the face shown, even while it is typed.
        if (desc.id == ID_FACENAME && m_faceCombo.GetSafeHwnd()) {
            CTriStateString face;
            m_faceCombo.Get(&face, nullptr);
            if (m_sizeCombo.GetSafeHwnd())
                m_sizeCombo.EnumFontSizes(m_pDC, face.GetString(), TRUE);
        }
    }
}

BOOL CKvToolBar100::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Returns FALSE with no target, otherwise whatever the target's own routing answers.
BOOL CKvToolBar100::SendToCmdTarget_OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (!m_pCmdTarget)
        return FALSE;
    return m_pCmdTarget->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// The extra argument depends on the ID: for ID_COLOR it is the colour value itself cast to a
// pointer, for a combo the address of the combo, and otherwise null. Red, RGB(255, 0, 0), arrives
// as the pointer value 0xFF, so a handler must cast it back and not dereference it.
void CKvToolBar100::SendCommand(COMMAND_ID id) {
    void* extra = nullptr;
    if (id == ID_COLOR)
        extra = (void*)(DWORD_PTR)m_crColorOperator;
    else if (CFontComboBase* combo = GetCombo(id))
        extra = combo;
    SendToCmdTarget_OnCmdMsg(id, CN_COMMAND, extra, nullptr);
}

void CKvToolBar100::OnButtonClicked(COMMAND_ID id) { SendCommand(id); }

// The parent reflects a button's WM_COMMAND to this method. Returning TRUE for an ID in the bar's
// range ends the parent's own handling, so the command reaches the target once, through
// SendCommand.
BOOL CKvToolBar100::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_COMMAND) {
        UINT id = LOWORD(wParam);
        if (id >= ID_FACENAME && id <= ID_COLOR_LAST) {
            OnButtonClicked((COMMAND_ID)id);
            if (pResult)
                *pResult = 0;
            return TRUE;
        }
    }
    return CToolBarCtrl::OnChildNotify(message, wParam, lParam, pResult);
}

void CKvToolBar100::OnComboCommit(UINT nID, NMHDR*, LRESULT* pResult) {
    SendCommand((COMMAND_ID)nID);
    *pResult = 0;
}

BOOL CKvToolBar100::OnModifyColorOperator(COMMAND_ID id) {
    CColorMenu menu;
    menu.SetCommandID(ID_COLOR_FIRST);
    if (!menu.Create())
        return FALSE;
    CRect item;
    GetItemRect(GetItemIndex(id), &item);
    ClientToScreen(&item);
    // TPM_RETURNCMD makes the call return the chosen ID instead of sending a command, and 0 when
    // the menu is dismissed.
    UINT command = (UINT)menu.TrackPopupMenu(TPM_CENTERALIGN | TPM_NONOTIFY | TPM_RETURNCMD, item.right, item.bottom,
                                             GetParent());
    if (command < (UINT)ID_COLOR_FIRST || command > (UINT)ID_COLOR_LAST)
        return FALSE;
    // The menu IDs run parallel to the palette: ID_COLOR_FIRST + 9 selects entry 9, RGB(255, 0,
    // 0).
    m_crColorOperator = CKvColorTable::GetColor((int)(command - ID_COLOR_FIRST));
    return TRUE;
}

void CKvToolBar100::OnDropDown(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = TBDDRET_DEFAULT;
    auto* info = reinterpret_cast<NMTOOLBARA*>(pNMHDR);
    switch (info->iItem) {
    case ID_COLOR:
        // The repaint shows the new colour in the bar drawn by OnCustomDraw. The command below is
        // sent in either case, so a dismissed menu sends the current colour.
        if (OnModifyColorOperator(ID_COLOR))
            Invalidate();
        SendCommand(ID_COLOR);
        break;
    case ID_BULLET:
        // A separate ID lets the target tell the arrow from a click on the bullet button itself.
        SendToCmdTarget_OnCmdMsg(ID_BULLET_MENU, CN_COMMAND, nullptr, nullptr);
        break;
    default:
        break;
    }
}

BOOL CKvToolBar100::OnGetInfoTip(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* tip = reinterpret_cast<NMTBGETINFOTIPA*>(pNMHDR);
    *pResult = 0;
    for (const BUTTON_DESC& desc : m_buttonsDesc) {
        if (desc.id != tip->iItem)
            continue;
        // Separators have tooltip -1 and leave the text buffer untouched.
        if (desc.tooltip >= 0 && tip->pszText && tip->cchTextMax > 0) {
            CString line = CKvCharFmt100::LoadStringLine(IDS_TOOLBAR_TIPS, desc.tooltip);
            // Copies at most cchTextMax - 1 characters and always adds the terminator, so 80
            // allows 79 characters of text.
            lstrcpynA(tip->pszText, line, tip->cchTextMax);
        }
        break;
    }
    // The parent sees the tip request too.
    return FALSE;
}

// Supplies no text; being a plain reflected handler, it also keeps the request from going on to
// the parent.
void CKvToolBar100::OnGetDispInfo(NMHDR*, LRESULT* pResult) { *pResult = 0; }

// Paints in two stages: the background before the buttons and the colour bar after them. The
// prepaint result must ask for CDRF_NOTIFYPOSTPAINT, or the second stage would not be called.
void CKvToolBar100::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* draw = reinterpret_cast<NMTBCUSTOMDRAW*>(pNMHDR);
    CDC* dc = CDC::FromHandle(draw->nmcd.hdc);
    *pResult = 0;
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        if (m_nBackgroundMode == BGND_NINEGRID && GetParent()) {
            CTransparentDIBSection picture;
            picture.LoadFromResource(m_background, CTransparentDIBSection::NoTransparency,
                                     CTransparentDIBSection::KindFromType);
            if (!picture.IsEmpty()) {
                // The part of the parent's background that lies behind the bar.
                CRect area;
                // Turns the parent's client area into the bar's coordinates, so the grid is laid
                // out over the whole parent and lines up with it. A bar at (10, 40) in a 400 by
                // 300 parent gives the area (-10, -40, 390, 260).
                GetParent()->GetClientRect(&area);
                GetParent()->ClientToScreen(&area);
                ScreenToClient(&area);
                picture.DrawNineGrid(dc, area);
            }
        }
        *pResult = CDRF_NOTIFYPOSTPAINT;
        break;
    case CDDS_POSTPAINT: {
        // A missing button gives a state of -1, in which the enabled bit is set, so the index has
        // to be tested too.
        if ((GetState(ID_COLOR) & TBSTATE_ENABLED) == 0 || CommandToIndex(ID_COLOR) == (UINT)-1)
            break;
        CRect color;
        GetItemRect((int)CommandToIndex(ID_COLOR), &color);
        CRect client;
        GetClientRect(&client);
        // The control hides a button that doesn't fit, and the colour bar would otherwise be drawn
        // where no button is visible.
        if ((GetExtendedStyle() & TBSTYLE_EX_HIDECLIPPEDBUTTONS) && color.right > client.right)
            break;
        CRect bold(0, 0, 0, 0);
        GetItemRect(GetItemIndex(ID_BOLD), &bold);
        // The colour button's rectangle includes its arrow, so the plain bold button supplies the
        // width of the image part. At 23 pixels, the bar is 17 wide.
        int width = bold.Width();
        dc->FillSolidRect(color.left + kColorBarInset, color.bottom - kColorBarBottom, width - 2 * kColorBarInset,
                          kColorBarHeight, m_crColorOperator);
        break;
    }
    default:
        break;
    }
}
