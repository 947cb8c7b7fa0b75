// COleLinkingDoc and COleServerDoc: documents that other programs could
// link to or embed.  Neither can happen in this layer (COM runs in-process
// and there is no running object table), so both keep the ordinary
// document life with the registration steps in their places.
#include <afxole.h>

IMPLEMENT_DYNAMIC(COleLinkingDoc, COleDocument)
IMPLEMENT_DYNAMIC(COleServerDoc, COleLinkingDoc)

// ---- COleLinkingDoc

COleLinkingDoc::COleLinkingDoc() : m_pFactory(nullptr) {}

COleLinkingDoc::~COleLinkingDoc() { Revoke(); }

BOOL COleLinkingDoc::Register(COleObjectFactory* pFactory, LPCSTR) {
    m_pFactory = pFactory;
    return FALSE;
}

void COleLinkingDoc::Revoke() {}

BOOL COleLinkingDoc::OnNewDocument() {
    Revoke();
    if (!COleDocument::OnNewDocument()) return FALSE;
    Register(m_pFactory, nullptr);
    return TRUE;
}

BOOL COleLinkingDoc::OnOpenDocument(LPCSTR lpszPathName) {
    Revoke();
    if (!COleDocument::OnOpenDocument(lpszPathName)) return FALSE;
    Register(m_pFactory, lpszPathName);
    return TRUE;
}

BOOL COleLinkingDoc::OnSaveDocument(LPCSTR lpszPathName) {
    Revoke();
    if (!COleDocument::OnSaveDocument(lpszPathName)) return FALSE;
    Register(m_pFactory, lpszPathName);
    return TRUE;
}

void COleLinkingDoc::OnCloseDocument() {
    Revoke();
    COleDocument::OnCloseDocument();
}

// ---- COleServerDoc

COleServerDoc::COleServerDoc() = default;

COleServerDoc::~COleServerDoc() = default;

COleServerItem* COleServerDoc::GetEmbeddedItem() { return OnGetEmbeddedItem(); }

void COleServerDoc::OnCloseDocument() {
    // The frames and contents go as for any document, but the object must
    // outlive the close while an automation client still holds it: the
    // close only gives up the creator's reference, and the last release
    // deletes the document.  It leaves its template at once, so that it is
    // no longer counted among the open documents.
    const BOOL bAutoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    COleLinkingDoc::OnCloseDocument();
    m_bAutoDelete = bAutoDelete;
    if (!bAutoDelete || m_bCloseReleased) return;
    m_bCloseReleased = TRUE;
    if (m_pDocTemplate != nullptr) m_pDocTemplate->RemoveDocument(this);
    InternalRelease();
}
