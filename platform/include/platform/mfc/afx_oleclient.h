// The class library's OLE container: a document that holds embedded items
// (COleDocument) and the container's side of one embedded object
// (COleClientItem).
//
// An item owns a storage of its own on a byte array in memory, in which its
// object is created and saved; it is the object's client site and advise
// sink, and passes the object's notifications on to OnChange.  Objects come
// from in-process servers (OleCreate); in-place activation is not offered:
// an item's verbs run with no view.
#pragma once
#include <afxwin.h>
#include <ole2.h>

#include <platform/mfc/afx_docview.h>

class COleClientItem;

// What OnChange is told.
enum OLE_NOTIFICATION {
    OLE_CHANGED = 0,         // the object's presentation changed
    OLE_SAVED = 1,           // the object saved itself
    OLE_CLOSED = 2,          // the object's server closed it
    OLE_RENAMED = 3,
    OLE_CHANGED_STATE = 4,
    OLE_CHANGED_ASPECT = 5,
};

// A document whose items are embedded objects.  The items are kept in the
// order added and numbered from 1 as they take numbers; the document
// deletes the items it still holds when it goes.  While it exists the
// document keeps the application locked as an OLE server (AfxOleLockApp).
class PLATFORM_API COleDocument : public CDocument {
    DECLARE_DYNAMIC(COleDocument)
public:
    COleDocument();
    ~COleDocument() override;

    virtual void AddItem(COleClientItem* pItem);
    virtual void RemoveItem(COleClientItem* pItem);
    POSITION GetStartPosition() const { return m_docItemList.GetHeadPosition(); }
    // The item at rPosition; moves rPosition on (NULL after the last).
    COleClientItem* GetNextClientItem(POSITION& rPosition) const;
    int GetItemCount() const { return static_cast<int>(m_docItemList.GetCount()); }
    // The number the next item that asks takes.
    DWORD m_dwNextItemNumber;

protected:
    CPtrList m_docItemList;
};

class PLATFORM_API COleClientItem : public CCmdTarget {
public:
    // Added to the document (when given).
    explicit COleClientItem(COleDocument* pContainerDoc = nullptr);
    // Releases the object and the storage; removes the item from its document.
    ~COleClientItem() override;

    COleDocument* GetDocument() const { return m_pDocument; }

    // A new object of the class in the item's storage; FinishCreate's answer.
    BOOL CreateNewItem(REFCLSID clsid, OLERENDER render = OLERENDER_DRAW, CLIPFORMAT cfFormat = 0,
                       LPFORMATETC lpFormatEtc = nullptr);
    // A new object of the class loaded from the file.
    BOOL CreateFromFile(LPCSTR lpszFileName, REFCLSID clsid = CLSID_NULL, OLERENDER render = OLERENDER_DRAW,
                        CLIPFORMAT cfFormat = 0, LPFORMATETC lpFormatEtc = nullptr);
    // Ends a creation with its result: on success the item keeps the
    // object (m_lpObject) and asks to be advised of its changes; TRUE when
    // it has an object.
    virtual BOOL FinishCreate(SCODE sc);

    // Draws the aspect (-1: content) into the rectangle; FALSE without an
    // object or when drawing failed.
    BOOL Draw(CDC* pDC, LPCRECT lpBounds, DVASPECT nDrawAspect = static_cast<DVASPECT>(-1));
    // The object's extent in HIMETRIC; FALSE when it has none.
    BOOL GetExtent(LPSIZE lpSize, DVASPECT nDrawAspect = static_cast<DVASPECT>(-1));
    // Has the object perform the verb; pView is not used (no in-place
    // activation).  FALSE when the object refused.
    BOOL DoVerb(LONG nVerb, CView* pView, LPMSG lpMsg = nullptr);
    // The container's names for the object's windows.
    void SetHostNames(LPCSTR lpszHost, LPCSTR lpszHostObj);
    // Closes and lets go of the object (the storage stays).
    virtual void Release(DWORD dwCloseOption = OLECLOSE_NOSAVE);
    // Release, then removes the item from its document and, with
    // bAutoDelete, deletes it.
    virtual void Delete(BOOL bAutoDelete = TRUE);

    // The object's notifications; marks the document modified for
    // OLE_CHANGED and OLE_SAVED.
    virtual void OnChange(OLE_NOTIFICATION nCode, DWORD dwParam);

    // A new number from the document (0 without one), kept as the item's.
    DWORD GetNewItemNumber();
    // Makes the item's storage on a byte array in memory when it has none;
    // FALSE when it could not.
    BOOL GetItemStorage();
    // The item's client site, not counted for the caller.
    LPOLECLIENTSITE GetClientSite();

    LPOLEOBJECT m_lpObject;
    LPSTORAGE m_lpStorage;
    LPLOCKBYTES m_lpLockBytes;
    DWORD m_dwItemNumber;
    COleDocument* m_pDocument;

private:
    struct Site;
    struct Sink;
    Site* m_site;
    Sink* m_sink;
    DWORD m_dwConnection;
    void Advise();
    friend struct Site;
    friend struct Sink;
};
