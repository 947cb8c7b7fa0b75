// CBulletBitmap: one character of a font drawn black on white into a
// monochrome bitmap of the menu check-mark size, the picture a menu item
// shows in its check column.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CBulletBitmap : public CBitmap {
    DECLARE_DYNAMIC(CBulletBitmap)
public:
    CBulletBitmap();
    ~CBulletBitmap() override;

    // Draws `ch` of the face into a new SM_CXMENUCHECK x SM_CYMENUCHECK
    // bitmap; FALSE when the bitmap cannot be made.
    BOOL Create(LPCSTR lpszFaceName, char ch);

protected:
    // Draws the character centred in the rectangle, as high as it.
    BOOL DrawBullet(CDC* pDC, const CRect& rect, LPCSTR lpszFaceName, char ch) const;
};
