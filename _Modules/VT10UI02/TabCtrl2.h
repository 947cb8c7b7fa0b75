// The tab strip of the standard property sheet: a plain child window that
// holds one owner-drawn push-like check box per page, laid out left to right
// at the width of its bold text, with the library's tab faces.  Exactly one
// button is checked; a click checks it and posts a notification to the
// parent, which then shows the matching page.
#pragma once
#include "Button2.h"

#include <uisupport/CanvasHook.h>
#include <uisupport/SharedFontMgr.h>
#include <uisupport/SharedImageListMgr.h>

#include <afxtempl.h>
#include <afxwin.h>

class AFX_EXT_CLASS CTabCtrl2 : public CWnd, public CCanvasHook {
    DECLARE_DYNAMIC(CTabCtrl2)
public:
    // Button i has the control id kFirstButtonID + i.
    static constexpr UINT kFirstButtonID = 1000;
    // The notification code of the WM_COMMAND posted to the parent when the
    // user picks a tab.
    static constexpr UINT kSelChanged = 1;

    CTabCtrl2();
    ~CTabCtrl2() override;
    CTabCtrl2(const CTabCtrl2&) = delete;
    CTabCtrl2& operator=(const CTabCtrl2&) = delete;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Replaces all buttons, one per text.  Without a font the text is bold
    // Verdana one third of the strip's height high.  An empty text gives a
    // hidden button that takes no place.
    void CreateButtons(const CStringArray& texts, CFont* pFont, int nGap, int nMargin);
    // Checks button nIndex and unchecks the others (an index that matches no
    // button unchecks them all); with bNotify the parent is told afterwards.
    void SetCurSel(UINT nIndex, BOOL bNotify);
    // The highest index whose button is checked; 0 when none is.
    int GetCurSel();
    int GetButtonCount() const { return static_cast<int>(m_buttons.GetSize()); }
    // Throws the invalid-argument exception for an index outside the array.
    CButton2* GetButton(int nIndex);

    void InvalidateRect(CRect* rect, BOOL erase) override { CCanvasHook::InvalidateRect(rect, erase); }
    BOOL Invalidate(BOOL erase = TRUE) override { return CCanvasHook::Invalidate(erase); }
    void UpdateWindow() { CCanvasHook::UpdateWindow(); }
    // The strip has no background of its own: the parent's canvas shows
    // through and the buttons paint themselves.
    void CanvasDraw(CDC* pDC, const CRect& rect) override;

protected:
    // Every button's command becomes a selection with notification.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DeleteButtons();
    // The tab faces, text colours and bold rules of every button.
    void SetDefaultProperties();

    CArray<CButton2*, CButton2*> m_buttons;
    CSharedFontMgr m_fontMgr;
    CSharedImageListMgr m_imageListMgr;
};
