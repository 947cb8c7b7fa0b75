// CKvToolBar100: the formatting toolbar above the rich-text fields of the
// section pages.  A flat toolbar built from the caller's list of command
// ids, with the typeface, size and zoom combos standing in it, a colour
// button with a drop-down colour menu whose colour shows as a bar under its
// image, tooltips and an optional background picture.  It keeps no format
// of its own: every command goes to the command target the host names, and
// the target's update handlers set the buttons (InitFrom).
#pragma once
#include <afxcmn.h>
#include <afxtempl.h>
#include <afxwin.h>
#include <uisupport/WindowsResource.h>

#include "FontNameCombo.h"
#include "FontSizeCombo.h"
#include "ZoomCombo.h"

class AFX_EXT_CLASS CKvToolBar100 : public CToolBarCtrl {
    DECLARE_DYNAMIC(CKvToolBar100)
public:
    enum COMMAND_ID {
        ID_FACENAME = 800,
        ID_FONTSIZE = 801,
        ID_ZOOM = 802,
        ID_SEPARATOR_1 = 803,
        ID_CUT = 804,
        ID_COPY = 805,
        ID_PASTE = 806,
        ID_SEPARATOR_2 = 807,
        ID_UNDO = 808,
        ID_REDO = 809,
        ID_FIND = 810,
        ID_SEPARATOR_3 = 811,
        ID_BOLD = 812,
        ID_ITALIC = 813,
        ID_UNDERLINE = 814,
        ID_SEPARATOR_4 = 815,
        ID_COLOR = 816,
        ID_SEPARATOR_5 = 817,
        ID_BULLET = 818,
        ID_BULLET_MENU = 819,  // the arrow of the bullet button
        ID_NUMBERING = 820,
        ID_SEPARATOR_6 = 821,
        ID_ALIGN_LEFT = 822,
        ID_ALIGN_CENTER = 823,
        ID_ALIGN_RIGHT = 824,
        ID_ALIGN_JUSTIFY = 825,
        ID_SEPARATOR_7 = 826,
        ID_TABLE = 827,
        ID_SEPARATOR_8 = 828,
        ID_COLOR_FIRST = 829,  // the colour menu: 829 + palette index
        ID_COLOR_LAST = 844,
    };
    enum BGND_MODE { BGND_NONE = 0, BGND_NINEGRID = 1 };

    struct BUTTON_DESC {
        COMMAND_ID id;
        int image;    // index in the image strip, -1 none
        int tooltip;  // line of the tooltip string, -1 none
        BYTE style;
    };
    static const BUTTON_DESC m_buttonsDesc[28];

    CKvToolBar100();
    ~CKvToolBar100() override;

    // Creates the bar as a child of pParent with the buttons of the list
    // in its order; the host sizes and places it.  pDC serves the face
    // list and must outlive the bar.
    BOOL CreateAndConfigure(CDC* pDC, const CArray<COMMAND_ID, COMMAND_ID>& ids, CCmdTarget* pTarget, CWnd* pParent,
                            UINT nID);
    void SetBackground(const CWindowsResource& background, BGND_MODE mode);
    void SetColorOperator(COLORREF color) { m_crColorOperator = color; }
    COLORREF GetColorOperator() const { return m_crColorOperator; }
    // Shows the target's state: runs its update handlers for every button.
    void InitFrom(CCmdTarget* pTarget);
    virtual void OnUpdateCmdUI(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    CFontNameCombo& GetFaceCombo() { return m_faceCombo; }
    CFontSizeCombo& GetSizeCombo() { return m_sizeCombo; }
    CZoomCombo& GetZoomCombo() { return m_zoomCombo; }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    virtual void OnButtonClicked(COMMAND_ID id);

    static const BUTTON_DESC& GetButtonDesc(COMMAND_ID id);
    BOOL AddButton(const BUTTON_DESC& desc);
    void CreateButtons(const CArray<COMMAND_ID, COMMAND_ID>& ids);
    BOOL InsertComboBox(CFontComboBase& combo, COMMAND_ID id);
    void SetImageList2();
    COMMAND_ID GetItemCommand(int index) const;
    int GetItemIndex(COMMAND_ID id) const;
    BOOL OnModifyColorOperator(COMMAND_ID id);
    BOOL SendToCmdTarget_OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
    void SendCommand(COMMAND_ID id);
    CFontComboBase* GetCombo(COMMAND_ID id);
    void FillZoomCombo();

    afx_msg void OnComboCommit(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDropDown(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnGetInfoTip(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    CCmdTarget* m_pCmdTarget;
    CDC* m_pDC;
    CWindowsResource m_background;
    BGND_MODE m_nBackgroundMode;
    COLORREF m_crColorOperator;
    CFontNameCombo m_faceCombo;
    CFontSizeCombo m_sizeCombo;
    CZoomCombo m_zoomCombo;
    CImageList m_imageList;
};
