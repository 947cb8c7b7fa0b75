/*
 * Lists the faces collected by m_faces and ties each combo item to its face description through
 * the item data pointer. That pointer gives Get the character set, lets Set tell apart entries of
 * the same name, and tells DrawItem which glyph to paint. The descriptions belong to the
 * collector, so list and collector have to be refilled together, as Populate does.
 */
#include "FontNameCombo.h"

#include <uisupport/WindowsResource.h>

#include "KvCharFmt100.h"
#include "resource.h"

IMPLEMENT_DYNAMIC(CFontNameCombo, CFontComboBase)

namespace {
// Glyph frames of the type glyph bitmap.
constexpr int kDeviceFontFrame = 0;
constexpr int kTrueTypeFrame = 1;
// The face name starts this far right of the glyph.
constexpr int kTextGap = 6;
constexpr int kMaxFaceLength = 32;
}  // namespace

CFontNameCombo::CFontNameCombo() {
    m_glyphs.LoadFromResource(CWindowsResource(CKvCharFmt100::GetInstanceHandle(), IDB_FONT_TYPE_GLYPHS, RT_BITMAP),
                              RGB(255, 255, 255), CTransparentDIBSection::KindBitmap);
}

CFontNameCombo::~CFontNameCombo() = default;

BOOL CFontNameCombo::PreCreateWindow(CREATESTRUCT& cs) {
    // CBS_HASSTRINGS makes the owner-drawn combo keep the item texts itself. Without it AddString
    // would store only the pointer value, and GetLBText could not return the face name.
    cs.style |= CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
    return CFontComboBase::PreCreateWindow(cs);
}

void CFontNameCombo::Configure() {
    CFontComboBase::Configure();
    if ((GetStyle() & CBS_OWNERDRAWFIXED) == 0)
        ModifyStyle(0, CBS_OWNERDRAWFIXED);
}

CSize CFontNameCombo::GetBitmapFrameSize() const {
    CSize size = m_glyphs.GetSize();
    return CSize(size.cx / 2, size.cy);
}

int CFontNameCombo::GetDesiredWidth() const {
    return GetTextSize("Times New Roman").cx + GetBitmapFrameSize().cx + GetButtonWidth();
}

void CFontNameCombo::Populate(CDC* pDC, const CArray<BYTE, BYTE>& charSets) {
    // The list is emptied before the collector is refilled, so no item is left pointing at a
    // description from the earlier run.
    ResetContent();
    LimitText(kMaxFaceLength);
    m_faces.EnumFaces(pDC, charSets);
    for (int i = 0; i < m_faces.GetCount(); ++i) {
        const CEnumFonts_FontDesc* desc = m_faces.GetAt(i);
        int item = AddString(desc->GetFaceName());
        // The pointer goes to the index AddString returned, which in a sorted list can differ from
        // i. A negative result means that the item was not added.
        if (item >= 0)
            SetItemDataPtr(item, const_cast<CEnumFonts_FontDesc*>(desc));
    }
    if (GetCount() > 0)
        SetCurSel(0);
}

const CEnumFonts_FontDesc* CFontNameCombo::GetItemFont(int item) const {
    // The range check also takes care of the item number -1 that Windows passes to DrawItem when
    // there is no item to draw.
    if (item < 0 || item >= GetCount())
        return nullptr;
    void* data = GetItemDataPtr(item);
    // Only pointers into the collector are item data; anything else (an item
    // a caller added) is not a face description.
    for (int i = 0; i < m_faces.GetCount(); ++i)
        if (m_faces.GetAt(i) == data)
            return m_faces.GetAt(i);
    return nullptr;
}

void CFontNameCombo::Get(CTriStateString* pFace, CTriStateInt* pCharSet) const {
    CTriStateString face;
    CTriStateInt charSet;
    // An empty list gives an undefined face and character set, whatever the field holds.
    if (GetCount() > 0) {
        int item = GetCurSel();
        if (item >= 0) {
            CString text;
            GetLBText(item, text);
            face = text;
            if (const CEnumFonts_FontDesc* desc = GetItemFont(item))
                charSet.SetValue(desc->GetCharSet());
        } else {
            CString text;
            GetWindowText(text);
            if (!text.IsEmpty())
                face = text;
        }
    }
    if (pFace)
        *pFace = face;
    if (pCharSet)
        *pCharSet = charSet;
}

void CFontNameCombo::Set(const CTriStateString& face, const CTriStateInt& charSet) {
    CTriStateString currentFace;
    CTriStateInt currentCharSet;
    Get(&currentFace, &currentCharSet);
    // When face and character set already match, the field and its text selection are left
    // untouched. An undefined character set never counts as a match here and goes on to the
    // search.
    if (face.IsDefined() && currentFace.IsDefined() && face.GetString() == currentFace.GetString() &&
        charSet.IsDefined() && currentCharSet.IsDefined() && charSet.GetValue() == currentCharSet.GetValue())
        return;
    if (!face.IsDefined()) {
        SetWindowText("");
        SetCurSel(-1);
        return;
    }
    CString name = face.GetString();
    SetWindowText(name);
    for (int i = 0; i < GetCount(); ++i) {
        const CEnumFonts_FontDesc* desc = GetItemFont(i);
        if (!desc || desc->GetFaceName().CompareNoCase(name) != 0)
            continue;
        // One name can be listed under several character sets. If ANSI_CHARSET is wanted, an entry
        // of that name with SYMBOL_CHARSET is passed over; if the set is undefined, the first
        // entry with the name wins.
        if (charSet.IsDefined() && desc->GetCharSet() != (BYTE)charSet.GetValue())
            continue;
        SetCurSel(i);
        return;
    }
    SetCurSel(-1);
}

void CFontNameCombo::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    CRect client;
    // Windows can ask for the measurements while the combo is still being created, before this
    // object has its handle.
    if (m_hWnd)
        GetClientRect(&client);
    lpMeasureItemStruct->itemWidth = (UINT)client.Width();
    // The row height follows the glyph: a frame 12 pixels high gives rows of 15.
    lpMeasureItemStruct->itemHeight = (UINT)(GetBitmapFrameSize().cy + 3);
}

void CFontNameCombo::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    const CEnumFonts_FontDesc* desc = GetItemFont((int)lpDrawItemStruct->itemID);
    if (!desc)
        return;
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    // The device context belongs to the combo box, so the colours and background mode changed
    // below are put back by RestoreDC at the end.
    int saved = dc->SaveDC();
    CRect item(lpDrawItemStruct->rcItem);
    if (lpDrawItemStruct->itemState & ODS_SELECTED) {
        dc->FillSolidRect(item, GetSysColor(COLOR_HIGHLIGHT));
        dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        dc->FillSolidRect(item, dc->GetBkColor());
    }
    dc->SetBkMode(TRANSPARENT);

    CSize frame = GetBitmapFrameSize();
    // TrueType is tested first, so a font that is both TrueType and a device font gets the
    // TrueType glyph. A font that is neither gets none, but its name still starts at the same
    // indent.
    int glyph = desc->IsTrueTypeFont() ? kTrueTypeFrame : desc->IsDeviceFont() ? kDeviceFontFrame : -1;
    if (glyph >= 0 && !m_glyphs.IsEmpty()) {
        CRect dst(item.left, item.top, item.left + frame.cx, item.top + frame.cy);
        // The two frames lie side by side. In a bitmap 40 pixels wide a frame is 20, so the
        // TrueType glyph is taken from columns 20 to 40.
        CRect src(glyph * frame.cx, 0, (glyph + 1) * frame.cx, frame.cy);
        m_glyphs.StretchDraw(dc, dst, src);
    }
    dc->TextOut(item.left + frame.cx + kTextGap, item.top, desc->GetFaceName());

    if (lpDrawItemStruct->itemState & ODS_FOCUS) {
        CRect focus = item;
        focus.DeflateRect(1, 1);
        dc->DrawFocusRect(focus);
    }
    dc->RestoreDC(saved);
}
