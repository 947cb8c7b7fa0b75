// CRenderNoOutput: the small questions the style sets and the renderer ask
// about rich text (is it empty, what is its plain text, what are its lines,
// can it gain bullets or a colon), each answered in a hidden editor borrowed
// from the pool for that one call, so that the answer is what the page
// buffer does with the same text.  Every routine takes RTF and returns a new
// string; none keeps an editor.
#pragma once
#include <afxwin.h>
#include <afxcoll.h>

#include <CharFormatEx98.h>

class CBulletStyle;
class CCharAtt;
class CVtDoc;

class CRenderNoOutput : public CObject {
public:
    CRenderNoOutput() = delete;

    // Selection format types of the control's formatted text exchange:
    // fonts and text without the RTF frame (a piece to paste into other
    // RTF); a whole RTF text without paragraph words; a whole RTF text
    // with paragraph and page words; fonts and text without line breaks.
    enum : short { FTYPE_PIECE = 73, FTYPE_TEXT = 89, FTYPE_COMPLETE = 93, FTYPE_LINES = 201 };

    // White space removed from the end / the start.  RtfTrimRight
    // exchanges the text without paragraph words when the flag is non-zero;
    // RtfTrimLeft answers a piece to paste into the renderer's RTF.
    static CString RtfTrimRight(const char* rtf, int flag);
    static CString RtfTrimLeft(const char* rtf);
    // "" is empty without borrowing an editor; else the plain text is empty.
    static BOOL RtfIsEmpty(const char* rtf);
    // As RtfIsEmpty, but a text of white space only is blank too.
    static BOOL RtfIsBlank(const char* rtf);
    // The plain text without paragraph bullets, upper-cased when the text is
    // in capitals throughout.  Letters of the Windows-1252 code page above
    // 127 (accented and other Latin letters) are kept; every other byte
    // above 127 becomes a space.
    static CString RtfToAsciiText(const char* rtf);
    // The words of textRtf in the formatting of formatRtf; "" when the
    // result has no characters.
    static CString RtfCopyTextKeepFormat(const char* formatRtf, const char* textRtf);
    // The text trimmed right; then mode 1 appends ":" and mode 2 " :"
    // unless it already ends in ":", and mode 0 removes a final ":"; a text
    // without characters stays as it is.  The answer is a piece to paste.
    static CString RtfLabelColon(const char* rtf, int mode);
    // The display lines of the text at the width (twips), each as RTF
    // trimmed right; at least one entry ("" for an empty text).
    static void RtfSplitLines(const char* rtf, CStringArray& lines, int width);
    static CString RtfPrepareForAscii(const char* rtf);
    // Every paragraph justified (or left-aligned), trailing space trimmed.
    static CString RtfSetJustified(const char* rtf, BOOL bJustify);
    // Every paragraph gets the style's bullet; Replace also swaps the
    // bullets paragraphs already have.
    static CString RtfApplyBullet(const char* rtf, const CBulletStyle& style);
    static CString RtfReplaceBullets(const char* rtf, const CBulletStyle& style);
    static CString RtfRemoveBullets(const char* rtf);
    static int RtfParagraphCount(const char* rtf);
    static BOOL RtfIsBulleted(const char* rtf);

    // The attributes as an editor format carrying only the attributes of
    // dwMask, with the symbol-font guards off (symbol runs change too).
    static CCharFormatEx98 MakeCharFormatFromAtt(const CCharAtt& att, DWORD dwMask);
    // The first occurrence of the pattern replaced; plain string work.
    static CString ReplaceFirst(const CString& text, const char* pattern, const char* replacement);

    // Whether the Windows-1252 byte is a letter (the Latin letters above
    // 127 included).
    static bool IsCodePageLetter(unsigned char ch);
};

// The text with which the character-style dialog previews a font class:
// the longest text of that class in the document (its first line, more
// than 4 characters; the first found of equally long ones), else the
// class's own sample.
CString GetStylePreviewSampleText(CVtDoc* pDoc, int fontClass);
