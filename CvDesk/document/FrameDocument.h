// The bases of the program's editable documents: CFrameDocument adds the
// document's tool-bar slots to the OLE server document (which serves no
// embedded item); CKvDocument is the program-wide document base.
#pragma once
#include <afxext.h>
#include <afxole.h>

class CFrameDocument : public COleServerDoc {
    DECLARE_DYNCREATE(CFrameDocument)
public:
    CFrameDocument();
    ~CFrameDocument() override;

    virtual BOOL HasToolBar(int n) const;
    // Loads tool bar n from GetToolBarInfo: FALSE when it fails, TRUE
    // unchanged when it gives no list.
    virtual BOOL LoadToolBar(int n, CToolBar* pToolBar);
    // The command ids (ending in -1) and bitmap of tool bar n.
    virtual BOOL GetToolBarInfo(int n, const UINT** ppIds, UINT* pBitmapId) const;

protected:
    // These documents are never embedded.
    COleServerItem* OnGetEmbeddedItem() override { return nullptr; }
};

class CKvDocument : public CFrameDocument {
    DECLARE_DYNCREATE(CKvDocument)
public:
    // The OLE linking document's new-document step.
    BOOL OnNewDocument() override;
};
