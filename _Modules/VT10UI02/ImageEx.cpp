/*
 * Loads an image by copying resource bytes into a global block and decoding them through a stream
 * over it. The object owns the block and the stream only borrows it, so Clear is the one place
 * that frees it.
 */
#include "ImageEx.h"

#include <cstring>
#include <objidl.h>

CImageEx::~CImageEx() { Clear(); }

void CImageEx::Clear() {
    if (!m_hMemory) return;
    ::GlobalUnlock(m_hMemory);
    ::GlobalFree(m_hMemory);
    // A null handle makes a repeated Clear do nothing.
    m_hMemory = nullptr;
}

BOOL CImageEx::LoadFromResource(HINSTANCE module, UINT id, LPCSTR type) {
    return LoadFromResource(module, MAKEINTRESOURCEA(id), type);
}

BOOL CImageEx::LoadFromResource(HINSTANCE module, LPCSTR name, LPCSTR type) {
    Clear();
    // A failed load leaves no earlier picture behind.
    Destroy();
    try {
        HRSRC info = ::FindResourceA(module, name, type);
        if (!info) return FALSE;
        const DWORD size = ::SizeofResource(module, info);
        HGLOBAL resource = ::LoadResource(module, info);
        const void* bytes = resource ? ::LockResource(resource) : nullptr;
        if (!bytes || size == 0) return FALSE;

        // CreateStreamOnHGlobal needs a movable block. After a failure further on, the member
        // still owns it, and the next load, Clear or the destructor frees it.
        m_hMemory = ::GlobalAlloc(GMEM_MOVEABLE, size);
        if (!m_hMemory) return FALSE;
        void* block = ::GlobalLock(m_hMemory);
        if (!block) return FALSE;
        std::memcpy(block, bytes, size);

        // The stream reads the block but leaves freeing it to this object.
        IStream* stream = nullptr;
        if (FAILED(::CreateStreamOnHGlobal(m_hMemory, FALSE, &stream)) || !stream) return FALSE;
        const HRESULT loaded = Load(stream);
        stream->Release();
        return SUCCEEDED(loaded) ? TRUE : FALSE;
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
}
