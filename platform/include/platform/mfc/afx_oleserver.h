// The class library's OLE server documents: COleLinkingDoc, a document
// that other programs could link to by its file name, and COleServerDoc,
// a document that could also be embedded whole into another program's
// container through the item that represents it (COleServerItem).
//
// Both keep the ordinary document life (new, open, save, close) of
// COleDocument.  Embedding and linking across programs cannot work in this
// layer, which runs COM in-process only and keeps no running object table:
// Register answers FALSE (nothing is registered), a document is never
// embedded (IsEmbedded is FALSE), and the document answers no container
// interface (IOleObject, IPersistStorage): QueryInterface gives
// E_NOINTERFACE, as for any object that does not offer them.
#pragma once
#include <afxdisp.h>

#include <platform/mfc/afx_oleclient.h>

// The item that stands for a whole server document, or a part of it,
// inside a container.  The layer makes none (see above).
class COleServerItem;

class PLATFORM_API COleLinkingDoc : public COleDocument {
    DECLARE_DYNAMIC(COleLinkingDoc)
public:
    COleLinkingDoc();
    // Revokes the registration.
    ~COleLinkingDoc() override;

    // Registers the open document under its file name, so that links to
    // that file reach it; pFactory is the document's class factory, kept
    // for later registrations.  FALSE: nothing is registered here.
    BOOL Register(COleObjectFactory* pFactory, LPCSTR lpszPathName);
    // Withdraws the registration (none is held here).
    void Revoke();

    // Each revokes the registration, runs the document's step and, when it
    // succeeds, registers the document again under its (new) name.
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCSTR lpszPathName) override;
    BOOL OnSaveDocument(LPCSTR lpszPathName) override;
    // Revokes the registration, then the document's close.
    void OnCloseDocument() override;

protected:
    COleObjectFactory* m_pFactory;
};

class PLATFORM_API COleServerDoc : public COleLinkingDoc {
    DECLARE_DYNAMIC(COleServerDoc)
public:
    COleServerDoc();
    ~COleServerDoc() override;

    // Whether the document is an item embedded in a container; never here.
    BOOL IsEmbedded() const { return m_bEmbedded; }
    // The item that represents the whole document: OnGetEmbeddedItem's
    // answer (NULL when the document has none).
    COleServerItem* GetEmbeddedItem();

    // Closes the document; it is deleted (when it deletes itself) once no
    // automation client holds a reference to it any more.
    void OnCloseDocument() override;

protected:
    // The item that represents the whole document when a container embeds
    // it; NULL when the document has none.  Every server document says.
    virtual COleServerItem* OnGetEmbeddedItem() = 0;

private:
    BOOL m_bCloseReleased = FALSE;  // the close gave up the creator's reference
};
