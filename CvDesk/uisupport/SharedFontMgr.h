// Per-owner access to the module's shared fonts.  The fonts belong to the
// cache: callers select them and never delete them.
#pragma once
#include <uisupport/SharedObjMgr.h>

class CSharedFontMgr : public CSharedObjMgr {
public:
    class CSharedFontCreateParams : public CSharedObjCreateParams {
    public:
        explicit CSharedFontCreateParams(const LOGFONT* pLogFont) : m_logFont(*pLogFont) {}
        // "FONT:" with the face name and every other field in hexadecimal.
        CString GetKey() const override;
        // A CFont of CreateFontIndirect; without a handle when that fails.
        CObject* CreateObject() const override;

    private:
        LOGFONT m_logFont;
    };

    CFont* GetFont(const LOGFONT* pLogFont);
    // An antialiased variable-pitch "Arial"; flags bit 0 underlines, bit 1
    // makes it italic.
    CFont* GetArialFont(int nHeight, int nWeight, int nFlags);
};

