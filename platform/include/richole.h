// The rich-edit control's OLE interfaces: IRichEditOle, which the control
// answers to EM_GETOLEINTERFACE (its QueryInterface also gives the text
// object model's ITextDocument, see tom.h), and IRichEditOleCallback, which
// a host gives it with EM_SETOLECALLBACK to be asked for storage, data
// and the context menu.  Methods are in the platform's published order.
#pragma once
#include <objbase.h>
#include <objidl.h>
#include <oleidl.h>
#include <richedit.h>

// {00020D00-0000-0000-C000-000000000046}
inline constexpr IID IID_IRichEditOle = {0x00020D00, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00020D03-0000-0000-C000-000000000046}
inline constexpr IID IID_IRichEditOleCallback = {0x00020D03, 0x0000, 0x0000,
                                                 {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// An embedded object of the control.
struct REOBJECT {
    DWORD cbStruct;  // sizeof(REOBJECT)
    LONG cp;         // its character position
    CLSID clsid;
    LPOLEOBJECT poleobj;
    LPSTORAGE pstg;
    LPOLECLIENTSITE polesite;
    SIZEL sizel;  // HIMETRIC
    DWORD dvaspect;
    DWORD dwFlags;  // REO_ bits
    DWORD dwUser;
};

// IRichEditOle::GetObject flags.
#define REO_GETOBJ_NO_INTERFACES 0x00000000
#define REO_GETOBJ_POLEOBJ 0x00000001
#define REO_GETOBJ_PSTG 0x00000002
#define REO_GETOBJ_POLESITE 0x00000004
#define REO_GETOBJ_ALL_INTERFACES 0x00000007
// The object index of the selection.
#define REO_IOB_SELECTION 0xFFFFFFFF
#define REO_IOB_USE_CP 0xFFFFFFFE

// Clipboard operations named to GetClipboardData and QueryAcceptData.
#define RECO_PASTE 0x00000000
#define RECO_DROP 0x00000001
#define RECO_COPY 0x00000002
#define RECO_CUT 0x00000003
#define RECO_DRAG 0x00000004

struct IRichEditOle : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetClientSite(LPOLECLIENTSITE* lplpolesite) = 0;
    virtual LONG STDMETHODCALLTYPE GetObjectCount() = 0;
    virtual LONG STDMETHODCALLTYPE GetLinkCount() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetObject(LONG iob, REOBJECT* lpreobject, DWORD dwFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE InsertObject(REOBJECT* lpreobject) = 0;
    virtual HRESULT STDMETHODCALLTYPE ConvertObject(LONG iob, REFCLSID rclsidNew, LPCSTR lpstrUserTypeNew) = 0;
    virtual HRESULT STDMETHODCALLTYPE ActivateAs(REFCLSID rclsid, REFCLSID rclsidAs) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetHostNames(LPCSTR lpstrContainerApp, LPCSTR lpstrContainerObj) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetLinkAvailable(LONG iob, BOOL fAvailable) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDvaspect(LONG iob, DWORD dvaspect) = 0;
    virtual HRESULT STDMETHODCALLTYPE HandsOffStorage(LONG iob) = 0;
    virtual HRESULT STDMETHODCALLTYPE SaveCompleted(LONG iob, LPSTORAGE lpstg) = 0;
    virtual HRESULT STDMETHODCALLTYPE InPlaceDeactivate() = 0;
    virtual HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL fEnterMode) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClipboardData(CHARRANGE* lpchrg, DWORD reco, LPDATAOBJECT* lplpdataobj) = 0;
    virtual HRESULT STDMETHODCALLTYPE ImportDataObject(LPDATAOBJECT lpdataobj, CLIPFORMAT cf, HGLOBAL hMetaPict) = 0;

protected:
    ~IRichEditOle() = default;
};
typedef IRichEditOle* LPRICHEDITOLE;

struct IRichEditOleCallback : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetNewStorage(LPSTORAGE* lplpstg) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetInPlaceContext(LPOLEINPLACEFRAME* lplpFrame, LPOLEINPLACEUIWINDOW* lplpDoc,
                                                        LPOLEINPLACEFRAMEINFO lpFrameInfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE ShowContainerUI(BOOL fShow) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryInsertObject(LPCLSID lpclsid, LPSTORAGE lpstg, LONG cp) = 0;
    virtual HRESULT STDMETHODCALLTYPE DeleteObject(LPOLEOBJECT lpoleobj) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryAcceptData(LPDATAOBJECT lpdataobj, CLIPFORMAT* lpcfFormat, DWORD reco,
                                                      BOOL fReally, HGLOBAL hMetaPict) = 0;
    virtual HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL fEnterMode) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClipboardData(CHARRANGE* lpchrg, DWORD reco, LPDATAOBJECT* lplpdataobj) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDragDropEffect(BOOL fDrag, DWORD grfKeyState, LPDWORD pdwEffect) = 0;
    // `seltype` holds SEL_ bits (and GCM_RIGHTMOUSEDROP); answering S_OK
    // with a menu in *lphmenu has the control track it and destroy it.
    virtual HRESULT STDMETHODCALLTYPE GetContextMenu(WORD seltype, LPOLEOBJECT lpoleobj, CHARRANGE* lpchrg,
                                                     HMENU* lphmenu) = 0;

protected:
    ~IRichEditOleCallback() = default;
};
typedef IRichEditOleCallback* LPRICHEDITOLECALLBACK;
