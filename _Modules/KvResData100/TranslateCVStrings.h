// CTranslateCVStrings: rewrites texts, menus and windows for the edition
// that says "CV" where the others say "resume".  It acts only while feature
// 29 (the CV wording) is on; the feature table keeps it off, so every
// operation gives its input back unchanged.
#pragma once
#include <afx.h>

class CMenu;
class CWnd;
class CWindowsResource;

class AFX_EXT_CLASS CTranslateCVStrings : public CObject {
public:
    // Flag bit 1: the text is a document-template string whose line 5 (the
    // registry file-type identifier) is kept.
    enum { flagTemplateString = 0x1 };

    static void Translate(CMenu* menu, BOOL recursive);
    static void Translate(CString* text, UINT flags);
    static void Translate(CWnd* window, BOOL recursive);
    // Shows the string resource, translated, as the class library's message
    // box; the caption is loaded but not shown.
    static int MessageBoxA(const CWindowsResource& text, UINT captionId, UINT type, UINT helpId);

protected:
    static CString Subst(LPCSTR text, UINT flags);
    static int MessageBoxA(LPCSTR text, LPCSTR caption, UINT type, UINT helpId);
    // The CV wording itself, whatever the feature says.
    static CString ApplyCVWording(LPCSTR text, UINT flags);
};
