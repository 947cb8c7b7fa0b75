// Binary resources and their text lines.
#include "KvBinaryResource.h"

#include <afxcmn.h>

CKvBinaryResource::CKvBinaryResource(UINT id, UINT typeId, HINSTANCE module) {
    // The members must be cleared first, because SetResource begins with FreeMemory, which tests
    // m_hResource.
    Construct();
    if (id != 0) SetResource(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(typeId));
}

CKvBinaryResource::CKvBinaryResource(CString name, UINT typeId, HINSTANCE module) {
    Construct();
    SetResource(module, name, MAKEINTRESOURCEA(typeId));
}

CKvBinaryResource::~CKvBinaryResource() { FreeMemory(); }

// Sets the empty state and releases nothing, so a handle still held must be freed before;
// FreeMemory does both in that order.
void CKvBinaryResource::Construct() {
    m_hResource = nullptr;
    m_pData = nullptr;
    m_dwSize = 0;
}

BOOL CKvBinaryResource::SetResource(HINSTANCE module, LPCSTR name, LPCSTR type) {
    // The old resource goes before the new one is looked up, so a failed call leaves the object
    // empty and not with its former content.
    FreeMemory();
    if (!module) return FALSE;
    HRSRC found = FindResourceA(module, name, type);
    if (!found) return FALSE;
    HGLOBAL loaded = LoadResource(module, found);
    if (!loaded) return FALSE;
    m_hResource = loaded;
    m_pData = static_cast<BYTE*>(LockResource(loaded));
    m_dwSize = SizeofResource(module, found);
    return TRUE;
}

void CKvBinaryResource::FreeMemory() {
    if (m_hResource) FreeResource(m_hResource);
    Construct();
}

// The position is the address of the next unread byte, with null for the end. For "ab\r\ncd" the
// first call gives "ab" and moves to the "c"; the second gives "cd" and sets pos to null.
BOOL CKvBinaryResource::GetNext(CString* line, POSITION& pos) const {
    if (!pos) return FALSE;
    if (!line || !IsOk() || !m_pData) {
        if (line) line->Empty();
        return FALSE;
    }
    const BYTE* start = reinterpret_cast<const BYTE*>(pos);
    // One past the last byte; the scans below stop here because the data need not end in a NUL.
    const BYTE* end = m_pData + m_dwSize;
    if (start < m_pData || start > end) {
        // A position that is not inside this resource.
        line->Empty();
        return FALSE;
    }
    const BYTE* p = start;
    while (p < end && *p != '\r' && *p != '\n') ++p;
    // The length is taken before the line breaks are skipped, so they do not become part of the
    // line.
    const int count = static_cast<int>(p - start);
    while (p < end && (*p == '\r' || *p == '\n')) ++p;
    // Breaks at the very end lead straight to null: "ab\r\n" is one line, with no empty one after
    // it.
    pos = p < end ? reinterpret_cast<POSITION>(const_cast<BYTE*>(p)) : nullptr;
    *line = CString(reinterpret_cast<const char*>(start), count);
    return TRUE;
}

void CKvBinaryResource::FillList(CListBox* list) const {
    CWaitCursor wait;
    if (!list || !IsOk()) return;
    // Redrawing is off while the list is filled, to avoid a repaint for each line; it must be
    // turned on again before Invalidate can show the result.
    list->SendMessage(WM_SETREDRAW, FALSE);
    list->SendMessage(LB_RESETCONTENT);
    CString line;
    for (POSITION pos = GetHeadPosition(); pos;) {
        if (!GetNext(&line, pos)) break;
        list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(line)));
    }
    list->SendMessage(WM_SETREDRAW, TRUE);
    list->Invalidate(TRUE);
}

BOOL CKvBinaryResource::FillArray(CStringArray* array) const {
    if (!array || !IsOk()) return FALSE;
    // Former strings are dropped only once a resource is known to be there; a FALSE return leaves
    // the array as it was.
    array->SetSize(0);
    CString line;
    for (POSITION pos = GetHeadPosition(); pos;) {
        if (!GetNext(&line, pos)) break;
        array->Add(line);
    }
    return TRUE;
}

void CKvBinaryResource::WriteResourceToFile(CString path) const {
    try {
        // An existing file is truncated on opening, so an object without data leaves an empty file
        // behind.
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        if (m_pData && m_dwSize) file.Write(m_pData, m_dwSize);
        file.Close();
    } catch (CFileException* e) {
        // MFC throws its exceptions as pointers, and the handler that ends one has to delete it.
        e->Delete();
    }
}
