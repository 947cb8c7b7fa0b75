// COleDataSource, COleDataObject, COleDropSource and COleDropTarget.
// Each class answers the platform's interface through an inner COM object
// that forwards to it.
#pragma once
#include <afxwin.h>
#include <ole2.h>

#include <vector>

class CFile;
class COleDropSource;

// The giving side of a transfer: data cached now or rendered when asked.
class PLATFORM_API COleDataSource : public CCmdTarget {
public:
    COleDataSource();
    ~COleDataSource() override;

    // Offers data in a medium the source owns from now on.
    void CacheData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc = NULL);
    void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc = NULL);
    // Offers a format rendered by OnRenderData when asked for (global
    // memory unless lpFormatEtc names the media).
    void DelayRenderData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = NULL);
    // Offers a format rendered by OnRenderFileData (streams and memory).
    void DelayRenderFileData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = NULL);
    // Frees what was cached and forgets every offer.
    void Empty();

    // Puts the source on the clipboard, which owns it from then on (it is
    // deleted when the clipboard lets it go).
    void SetClipboard();
    static void PASCAL FlushClipboard();
    static COleDataSource* PASCAL GetClipboardOwner();

    // Runs a drag of the offered data once the mouse leaves the start
    // rectangle (screen coordinates; a few pixels around the pointer when
    // NULL) or the drag delay passes; DROPEFFECT_NONE when it did not start
    // or was cancelled or refused.
    DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                          LPCRECT lpRectStartDrag = NULL, COleDropSource* pDropSource = NULL);

    // Rendering of delayed formats.  OnRenderData tries global memory and
    // files as the medium asks; the other two answer FALSE unless a derived
    // class renders.  *phGlobal is NULL, or a block to fill that must be
    // large enough.
    virtual BOOL OnRenderData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium);
    virtual BOOL OnRenderGlobalData(LPFORMATETC lpFormatEtc, HGLOBAL* phGlobal);
    virtual BOOL OnRenderFileData(LPFORMATETC lpFormatEtc, CFile* pFile);
    virtual BOOL OnSetData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium, BOOL bRelease);

    // The interface (counted for the caller).
    LPDATAOBJECT GetDataObject();

    struct Entry {
        FORMATETC format;
        STGMEDIUM medium;  // TYMED_NULL for a delayed format
    };
    class Interface;

private:
    friend class Interface;
    void Offer(const FORMATETC& format, const STGMEDIUM& medium);
    const Entry* Find(const FORMATETC& format, HRESULT& why) const;

    std::vector<Entry> entries_;
    Interface* interface_ = nullptr;
    bool ownedByInterface_ = false;
};

// The receiving side: a data object, from a drop or the clipboard.
class PLATFORM_API COleDataObject {
public:
    COleDataObject() = default;
    ~COleDataObject();
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    void Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease = TRUE);
    LPDATAOBJECT Detach();
    void Release();
    BOOL AttachClipboard();
    LPDATAOBJECT GetIDataObject(BOOL bAddRef);

    BOOL IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = NULL);
    BOOL GetData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc = NULL);
    // A global memory block the caller owns, NULL when not available.
    HGLOBAL GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = NULL);
    // A file over a copy of the data, positioned at its start, that the
    // caller deletes; NULL when not available.
    CFile* GetFileData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = NULL);

    void BeginEnumFormats();
    BOOL GetNextFormat(LPFORMATETC lpFormatEtc);

private:
    LPDATAOBJECT data_ = nullptr;
    BOOL autoRelease_ = TRUE;
    LPENUMFORMATETC enum_ = nullptr;
};

// The drag's source side: when it starts, when it ends, and its feedback.
class PLATFORM_API COleDropSource : public CCmdTarget {
public:
    COleDropSource();
    ~COleDropSource() override;

    virtual SCODE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState);
    virtual SCODE GiveFeedback(DROPEFFECT dropEffect);
    // Follows the mouse with capture on pWnd until it leaves the start
    // rectangle or the delay passes (TRUE), or the button is released or
    // Escape pressed (FALSE).
    virtual BOOL OnBeginDrag(CWnd* pWnd);

    LPDROPSOURCE GetDropSource();

    static UINT nDragMinDist;
    static UINT nDragDelay;

    BOOL m_bDragStarted = FALSE;
    DWORD m_dwButtonCancel = 0;
    DWORD m_dwButtonDrop = 0;
    CRect m_rectStartDrag;

    class Interface;

private:
    Interface* interface_ = nullptr;
};

// A window's drop target.
class PLATFORM_API COleDropTarget : public CCmdTarget {
public:
    COleDropTarget();
    ~COleDropTarget() override;

    BOOL Register(CWnd* pWnd);
    virtual void Revoke();

    // Defaults: DROPEFFECT_NONE; OnDropEx answers -1 so that OnDrop is
    // called, which answers FALSE; OnDragLeave does nothing; OnDragScroll
    // scrolls a view with scroll bars while the pointer rests in the band
    // nScrollInset wide inside its border.
    virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    virtual DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault,
                                DROPEFFECT dropList, CPoint point);
    virtual void OnDragLeave(CWnd* pWnd);
    virtual DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point);

    static int nScrollInset;
    static UINT nScrollDelay;
    static UINT nScrollInterval;

    HWND m_hWnd = NULL;
    LPDATAOBJECT m_lpDataObject = NULL;

    class Interface;

private:
    friend class Interface;
    Interface* interface_ = nullptr;
    DWORD scrollSince_ = 0;  // when the pointer entered the band, 0 outside
    DWORD lastScroll_ = 0;
};
