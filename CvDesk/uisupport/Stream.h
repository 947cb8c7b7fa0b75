// Resource bytes copied into movable global memory and read through an
// IStream over that memory, as the image decoder takes them.
#pragma once
#include <afxwin.h>
#include <objidl.h>

class CStream : public CObject {
public:
    CStream() = default;
    ~CStream() override;

    // Copies the resource into a new block and opens a stream at its start.
    BOOL LoadFromResource(HINSTANCE hModule, LPCSTR lpszName, LPCSTR lpszType);

    // The stream over the block; null until LoadFromResource succeeds.
    IStream* GetStream() const { return m_pStream; }
    HGLOBAL GetMemory() const { return m_hMemory; }

    // Stored form: a map of two 32-bit pairs, (1, byte length) and
    // (0, version 1), behind a 16-bit count, then the bytes.  Loading
    // replaces the block and opens no stream.
    void Serialize(CArchive& ar) override;

private:
    void Free();

    HGLOBAL m_hMemory = nullptr;
    IStream* m_pStream = nullptr;
};

