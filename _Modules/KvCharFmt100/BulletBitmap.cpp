/*
 * Renders a single character into the bitmap this object owns: Create replaces the bitmap, selects
 * it into a temporary memory context and whitens it, then DrawBullet picks a font sized to the
 * rectangle and writes the glyph.
 */
#include "BulletBitmap.h"

#include <uisupport/SaveDC.h>

IMPLEMENT_DYNAMIC(CBulletBitmap, CBitmap)

CBulletBitmap::CBulletBitmap() = default;

CBulletBitmap::~CBulletBitmap() = default;

BOOL CBulletBitmap::Create(LPCSTR lpszFaceName, char ch) {
    // A picture drawn before gives way to the new one.
    DeleteObject();
    CDC memory;
    if (!memory.CreateCompatibleDC(nullptr))
        return FALSE;
    // A bitmap compatible with a fresh memory context is monochrome, as
    // check-mark pictures are.
    const CRect rect(0, 0, ::GetSystemMetrics(SM_CXMENUCHECK), ::GetSystemMetrics(SM_CYMENUCHECK));
    if (!CreateCompatibleBitmap(&memory, rect.Width(), rect.Height()))
        return FALSE;
    CBitmap* old = memory.SelectObject(this);
    memory.PatBlt(0, 0, rect.Width(), rect.Height(), WHITENESS);
    DrawBullet(&memory, rect, lpszFaceName, ch);
    // The bitmap has to leave the memory context, because a bitmap selected into one context
    // cannot be selected into another.
    memory.SelectObject(old);
    return TRUE;
}

BOOL CBulletBitmap::DrawBullet(CDC* pDC, const CRect& rect, LPCSTR lpszFaceName, char ch) const {
    kvuilib100::CSaveDC saved(pDC);
    LOGFONT lf = {};
    // At most 31 characters are copied, so the zeroed record keeps its terminator; a null face
    // leaves the name empty.
    if (lpszFaceName)
        strncpy(lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = -rect.Height();
    lf.lfWidth = 0;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = font.GetSafeHandle() ? pDC->SelectObject(&font) : nullptr;
    pDC->SetTextAlign(TA_LEFT);
    CRect text(rect);
    pDC->DrawText(&ch, 1, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (oldFont)
        pDC->SelectObject(oldFont);
    return TRUE;
}
