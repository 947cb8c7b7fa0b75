// COlePropertyPage: a dialog that edits the properties of the objects a
// property frame gives it, as an IPropertyPage2 object; and the property
// data exchange (DDP_) that reads those properties into the page's
// members and writes them back on Apply.
#pragma once
#include <afxwin.h>
#include <afxdisp.h>
#include <olectl.h>

#include <vector>

class PLATFORM_API COlePropertyPage : public CDialog {
    DECLARE_DYNAMIC(COlePropertyPage)
public:
    // idTemplate: the page's dialog resource (a child dialog without a
    // frame); idCaption: the string of its tab's title.
    COlePropertyPage(UINT idTemplate, UINT idCaption);
    ~COlePropertyPage() override;

    // The objects the page edits (not counted by the caller); their
    // IDispatch, counted by the page while it holds them.
    LPDISPATCH* GetObjectArray(ULONG* pnObjects);
    // The page changed something the objects do not have yet: the frame
    // enables its Apply button.
    void SetModifiedFlag(BOOL bModified = TRUE);
    BOOL IsModified() const { return m_bDirty; }
    IPropertyPageSite* GetPageSite() { return m_pPageSite; }
    void SetPageName(LPCSTR lpszPageName) { m_strPageName = lpszPageName; }
    void SetHelpInfo(LPCSTR lpszDocString, LPCSTR lpszHelpFile = NULL, DWORD dwHelpContext = 0);

    // Called after the frame gave the page its site.
    virtual void OnSetPageSite();
    // Help on the page; FALSE (none) here.
    virtual BOOL OnHelp(LPCSTR lpszHelpDir);
    // Called after the objects change (the page reads their properties
    // again when it is shown).
    virtual void OnObjectsChanged();
    // A property the frame asks the page to put the focus on.
    virtual BOOL OnEditProperty(DISPID dispid);

    // The member a DDP_ routine tied to a property in a saving exchange
    // (vt: VT_BSTR a CString, VT_I2 a short, VT_INT an int, VT_I8 a long,
    // VT_R8 a double); DDP_PostProcessing writes each member's value, as
    // the exchange left it, to the property of every object.
    void RecordPropertyChange(LPCSTR pszPropName, VARTYPE vt, void* pMember);
    void ApplyRecordedChanges();
    void OnFinalRelease() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // The controls' notifications mark the page modified.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void ReleaseObjects();

    UINT m_idTemplate;
    UINT m_idCaption;
    CString m_strPageName;
    CString m_strDocString;
    CString m_strHelpFile;
    DWORD m_dwHelpContext = 0;
    IPropertyPageSite* m_pPageSite = nullptr;
    std::vector<LPDISPATCH> m_objects;
    BOOL m_bDirty = FALSE;
    BOOL m_bInitializing = FALSE;
    SIZE m_sizePage{0, 0};
    struct PendingChange {
        CString name;
        VARTYPE vt;
        void* member;
    };
    std::vector<PendingChange> m_pending;

    BEGIN_INTERFACE_PART(PropertyPage, IPropertyPage2)
        STDMETHOD(SetPageSite)(IPropertyPageSite* pPageSite) override;
        STDMETHOD(Activate)(HWND hWndParent, LPCRECT pRect, BOOL bModal) override;
        STDMETHOD(Deactivate)() override;
        STDMETHOD(GetPageInfo)(PROPPAGEINFO* pPageInfo) override;
        STDMETHOD(SetObjects)(ULONG cObjects, IUnknown** ppUnk) override;
        STDMETHOD(Show)(UINT nCmdShow) override;
        STDMETHOD(Move)(LPCRECT pRect) override;
        STDMETHOD(IsPageDirty)() override;
        STDMETHOD(Apply)() override;
        STDMETHOD(Help)(LPCOLESTR pszHelpDir) override;
        STDMETHOD(TranslateAccelerator)(MSG* pMsg) override;
        STDMETHOD(EditProperty)(DISPID dispid) override;
    END_INTERFACE_PART(PropertyPage)
    DECLARE_INTERFACE_MAP()
};

// Property data exchange: loading, the property of the page's first object
// into the member; saving, the member's value recorded for the property,
// written to every object by DDP_PostProcessing (which a page's
// DoDataExchange calls last).
PLATFORM_API void AFXAPI DDP_Text(CDataExchange* pDX, int id, CString& member, LPCSTR pszPropName);
PLATFORM_API void AFXAPI DDP_Text(CDataExchange* pDX, int id, long& member, LPCSTR pszPropName);
PLATFORM_API void AFXAPI DDP_Text(CDataExchange* pDX, int id, int& member, LPCSTR pszPropName);
PLATFORM_API void AFXAPI DDP_Text(CDataExchange* pDX, int id, short& member, LPCSTR pszPropName);
PLATFORM_API void AFXAPI DDP_Text(CDataExchange* pDX, int id, double& member, LPCSTR pszPropName);
PLATFORM_API void AFXAPI DDP_Check(CDataExchange* pDX, int id, int& member, LPCSTR pszPropName);
PLATFORM_API void AFXAPI DDP_Radio(CDataExchange* pDX, int id, int& member, LPCSTR pszPropName);
PLATFORM_API void AFXAPI DDP_CBIndex(CDataExchange* pDX, int id, int& member, LPCSTR pszPropName);
PLATFORM_API void AFXAPI DDP_LBIndex(CDataExchange* pDX, int id, int& member, LPCSTR pszPropName);
PLATFORM_API void AFXAPI DDP_PostProcessing(CDataExchange* pDX);

// The modal property frame: one tab per page class, OK (applies every
// changed page, then closes), Cancel (closes without applying) and Apply.
// S_OK however it was closed; the pages' creation failure as its error.
extern "C" PLATFORM_API HRESULT WINAPI OleCreatePropertyFrame(HWND hwndOwner, UINT x, UINT y,
                                                              LPCOLESTR lpszCaption, ULONG cObjects,
                                                              LPUNKNOWN* ppUnk, ULONG cPages,
                                                              LPCLSID pPageClsID, LCID lcid, DWORD dwReserved,
                                                              LPVOID pvReserved);
