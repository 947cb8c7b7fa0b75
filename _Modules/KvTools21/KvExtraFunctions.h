// Static helpers on 8-bit text: searching with optional case folding, search
// and replace, text between markers, plain text to HTML and three degrees of
// HTML to plain text, line breaking, the ELF hash and BSTR conversion.
// Case folding folds only the ASCII letters.
#pragma once
#include <afxwin.h>
#include <afxcoll.h>
#include <oleauto.h>

class AFX_EXT_CLASS CKvExtraFunctions {
public:
    // Position of the first `find` in `text` at or after `start`; -1 when
    // there is none.  An empty `find` gives 0.
    static int FindSubstring(const CString text, const CString find, int start = 0, int ignoreCase = 0);
    // Position of the last (possibly overlapping) `find` in `text`.
    static int FindReverse(const CString find, const CString text, int matchCase = 1);
    // Position of the n-th non-overlapping `find` at or after `start`.
    static int FindNthSubstring(const CString text, const CString find, int n, int start = 0, int ignoreCase = 0);
    static int FindInCStringArray(CString value, const CStringArray& array);

    // Replaces every `find`, left to right; returns the count.
    static int Replace(CString& text, const char* find, const char* replacement, int matchCase = 1);
    // The text between `open` and `close`; `end` gets the position behind
    // the close marker (the text's length when nothing was found).
    static CString ExtractSubstring(const CString text, const CString open, const CString close, int* end = nullptr,
                                    int start = 0, int ignoreCase = 0);
    // The content of the element that `openTag` and `closeTag` delimit.
    static CString StripTags(const CString text, CString openTag, CString closeTag);
    // Breaks lines at the first space after they grow beyond `width`.
    static void BreakText(CString& text, int width);

    static void TextToHtml(CString& text);
    static void HtmlToText(CString& text);
    static void HtmlToTelegram(CString& text);
    static void HtmlToTextEx(CString& text);

    static CString BstrToCString(BSTR bstr);
    // The caller frees the result with delete[]; null when memory runs out.
    static char* BstrToChar(BSTR bstr);
    static ULONG ElfHash(const unsigned char* name);
};
