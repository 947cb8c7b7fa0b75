// The root of every dialog, sheet and page of the system: a dialog whose
// template comes from the module its reference names (optionally rescaled
// to a fixed number of pixels per template unit), painted as one canvas
// with its owner-drawn children over a background image, with its plain
// buttons, statics and edits turned into the library's owner-drawn
// controls, a help id, a video context behind its Video button, and a
// text key that identifies it.
#pragma once
#include <uisupport/CanvasHook.h>
#include <uisupport/PaletteHook.h>
#include <uisupport/SharedFontMgr.h>
#include <uisupport/SharedImageListMgr.h>
#include <uisupport/WindowsResource.h>

#include <afxwin.h>

class CButton2;

class AFX_EXT_CLASS COwnerDrawDlg : public CDialog, public CCanvasHook {
    DECLARE_DYNAMIC(COwnerDrawDlg)
public:
    // Handles the Video button of any dialog for the program.
    class CEvent {
    public:
        virtual ~CEvent() = default;
        // TRUE when the click was handled.
        virtual BOOL HandleVideoClicked(const char* videoContext) = 0;
    };

    // The control id of the Video button in templates.
    static constexpr UINT IDC_VIDEO = 8004;

    COwnerDrawDlg(CWindowsResource templateResource, CWnd* pParent);
    COwnerDrawDlg(UINT nIDTemplate, CWnd* pParent, HINSTANCE hModule);
    COwnerDrawDlg();
    ~COwnerDrawDlg() override;

    // Modeless, from the stored template.
    virtual BOOL Create(CWnd* pParent);
    // Modeless, from the template (module, id); the stored reference stays.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParent, HINSTANCE hModule);
    INT_PTR DoModal() override;

    void SetBackground(const CWindowsResource& image, COLORREF crTransparent, BOOL bNineGrid);
    // The colour of the background image's centre pixel; the dialog face
    // colour when the image does not load.  The DC is not used.
    COLORREF GetBackgndColor(CDC* pDC);
    // The highlighted look of the button strips.
    void SetMustardButton(CButton2* pButton);

    void InvalidateRect(CRect* rect, BOOL bErase) override;
    BOOL Invalidate(BOOL bErase = TRUE) override;
    void UpdateWindow();
    // Invalidates the window (the dialog when null) and all its descendants.
    void InvalidateChildrenRecursively(CWnd* pWnd);

    void SetHelpID(UINT nIDHelp) { m_nIDHelp = nIDHelp; }
    UINT GetHelpID() const { return m_nIDHelp; }
    void SetVideoContext(const char* videoContext) { m_strVideoContext = videoContext ? videoContext : ""; }
    CString GetVideoContext() const { return m_strVideoContext; }
    // Returns the previous handler; the handler is not owned.
    CEvent* SetEventHandler(CEvent* pHandler);
    virtual void OnVideoClicked(const char* videoContext);

    // Disables a child without leaving the focus on a disabled window.
    void SafeEnableChild(CWnd* pChild, BOOL bEnable);
    virtual void UpdateDialogControlsVirtual(CCmdTarget* pTarget, BOOL bDisableIfNoHandler);
    static BOOL IsSmallScreen800();
    // "<module>\<template>\<help id>\<video>\<class>\" followed by the
    // sorted keys of the embedded dialogs, each after a backslash.
    virtual CString GetDlgKey(DWORD dwParam) const;

    BOOL OnInitDialog() override;
    void CanvasDraw(CDC* pDC, const CRect& rect) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void SubclassChildren();
    // The picture, loaded without a transparent colour, over the whole
    // client area: as a nine-grid, or stretched whole.
    void DrawImageOverClient(CDC* pDC, const CWindowsResource& picture, BOOL bNineGrid);
    void DestroyVideoButtonIfNotNeeded();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void _OnVideoClicked();
    DECLARE_MESSAGE_MAP()

    CEvent* m_pEventHandler;
    CSize m_sizeTemplateScale;
    CWindowsResource m_templateResource;
    CSharedImageListMgr m_imageListMgr;
    CSharedFontMgr m_fontMgr;
    CPaletteHook m_paletteHook;
    CWindowsResource m_backgroundResource;
    CString m_strVideoContext;
    COLORREF m_crTransparent;
    BOOL m_bNineGrid;

private:
    void Construct();
};
