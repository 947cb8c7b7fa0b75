// An image that loads JPEG, PNG and the other decoded formats straight from
// a module's resources: the resource bytes are copied into a movable global
// block, which the image keeps until the next load, Clear or destruction.
#pragma once
#include <afxwin.h>
#include <atlimage.h>

class AFX_EXT_CLASS CImageEx : public CImage {
public:
    CImageEx() = default;
    virtual ~CImageEx();
    CImageEx(const CImageEx&) = delete;
    CImageEx& operator=(const CImageEx&) = delete;

    // Frees the copy of the resource bytes; the image itself stays.
    void Clear();
    // Decodes the resource `name` of `type` in `module`; FALSE when it is
    // missing, empty or does not decode (the image is then left empty).
    BOOL LoadFromResource(HINSTANCE module, UINT id, LPCSTR type);
    BOOL LoadFromResource(HINSTANCE module, LPCSTR name, LPCSTR type);

    // The block that holds the resource bytes; null when none.
    HGLOBAL GetMemory() const { return m_hMemory; }

private:
    HGLOBAL m_hMemory = nullptr;
};
