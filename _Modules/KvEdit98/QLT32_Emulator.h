// CQLT32_Emulator: the typed programming surface of one rich-text control.
// Over the dispatch wrapper it gives the coded 16-bit properties their
// enumerations, every property the width the control expects, the
// conversions to and from the paragraph format, the one-character bullet
// RTF of the bullet methods, the clipboard and undo messages, and the
// copying and saving of a control's whole state.  It keeps no state of its
// own: every value lives in the control.
#pragma once
#include "QLT32.h"

#include "KvParaFormat2.h"

#include <cstddef>

class CArchive;
struct tagDatCharFormatEx;
struct _formatrangeEx;

class AFX_EXT_CLASS CQLT32_Emulator : public CQLT32 {
public:
    // Paragraph alignment as the control stores it.  Mixed reads back when
    // the selected paragraphs differ; written, it leaves them unchanged.
    enum QLT_PARAGRAPH : short {
        QLT_PARAGRAPH_LEFT = 0,
        QLT_PARAGRAPH_RIGHT = 1,
        QLT_PARAGRAPH_CENTER = 2,
        QLT_PARAGRAPH_JUSTIFY = 3,
        QLT_PARAGRAPH_MIXED = -32000,
    };
    // Write protection: 0 editable, any other value protects the text.
    enum QLT_PROTECT : short {
        QLT_PROTECT_NONE = 0,
        QLT_PROTECT_READONLY = 1,
        QLT_PROTECT_INTERNAL = 2,  // while the library moves the selection itself
        QLT_PROTECT_ALL = -1,
    };
    enum QLT_SCROLLBAR : short {
        QLT_SCROLLBAR_AUTOMATIC = 0,
        QLT_SCROLLBAR_INVISIBLE = 1,
        QLT_SCROLLBAR_VISIBLE = 2,
    };
    // How the control shows the document's fonts.
    enum QLT_SF_EDIT_MODE : short {
        QLT_SF_EDIT_MODE_NORMAL = 0,
        QLT_SF_EDIT_MODE_DRAFT = 1,      // every font as a small sans face
        QLT_SF_EDIT_MODE_SIZELIMIT = 2,  // sizes above the display limit at the limit
        QLT_SF_EDIT_MODE_FIXED = 3,      // every font as a fixed-pitch face
    };
    // The device the document is formatted for.
    enum AFX_FORMATFLAG : short {
        AFX_FORMATFLAG_NONE = 0,
        AFX_FORMATFLAG_REFERENCEMETRICS = 1,  // line metrics from the fonts' reference metrics
    };

    // The format selector with which CopyTo carries the complete formatted
    // text.
    static constexpr short kSelFTypeComplete = 93;

    CQLT32_Emulator();
    ~CQLT32_Emulator() override;

    // Created and destroyed with this library's heap, whichever module does it.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, void* where) noexcept;
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, void* where) noexcept;

    // ---- text and content
    void SetFText(const char* text);
    void SetSelFText(const char* text);

    // ---- character format: the 128-byte record, lent to the control by
    // number for the call
    short SetFontCharFormat(const tagDatCharFormatEx* format);
    void GetFontCharFormat(tagDatCharFormatEx* format);
    void GetDominantCharFormat(tagDatCharFormatEx* format);
    void SetLimitFontColors(BOOL limit);
    BOOL GetLimitFontColors();
    COLORREF SetHilightColor(COLORREF color);

    // ---- paragraph format
    void SetAlignment(QLT_PARAGRAPH alignment);
    QLT_PARAGRAPH GetAlignment();
    // Only the alignment travels: the target is cleared first.
    void GetParaFormat(CKvParaFormat2* format);
    void SetParaFormat(const CKvParaFormat2& format);
    // The control's alignment as the paragraph format's, undefined for
    // mixed; every value outside the control's four reads as left.
    static CKvParaFormat2::CTriState_ALIGNMENT2 AlignmentToParaFormat(short alignment);
    // The paragraph format's alignment as the control's, mixed (leave
    // unchanged) when undefined; every other value is left.
    static QLT_PARAGRAPH AlignmentFromParaFormat(const CKvParaFormat2::CTriState_ALIGNMENT2& alignment);

    // ---- bullets
    BOOL BulletSelectedParagraph(const char* typeface, unsigned char bullet, BOOL samePar);
    BOOL ReplaceSelectedParagraphBullet(const char* typeface, unsigned char bullet, BOOL samePar);
    BOOL RemoveParagraphBullet();

    // ---- layout and page
    void SetFormatDC(HDC dc);
    HDC GetFormatDC();
    LONG ScaledFormatRange(_formatrangeEx* range, LONG scaleX, LONG scaleY, short pageFrom, short pageTo,
                           BOOL display, LONG param);
    void SetFormatFlag(AFX_FORMATFLAG flag);
    AFX_FORMATFLAG GetFormatFlag();
    // Sets the scale, then repaints the window with its background.
    void SetEditingScale(short numerator, short denominator);

    // ---- view and window
    void SetScrollBarH(QLT_SCROLLBAR mode);
    void SetScrollBarV(QLT_SCROLLBAR mode);
    QLT_SCROLLBAR GetScrollBarH();
    QLT_SCROLLBAR GetScrollBarV();
    void SetBackColor(COLORREF color);
    void SetTextEditMode(QLT_SF_EDIT_MODE mode);
    QLT_SF_EDIT_MODE GetTextEditMode();
    void SetWriteProtect(QLT_PROTECT protect);
    QLT_PROTECT GetWriteProtect();
    // Invalidates the whole window, always erasing its background.
    void Invalidate(BOOL erase = TRUE);
    void OnPaletteChanged(CWnd* focusWnd);
    BOOL DoPreTranslateMessage(MSG* msg);

    // ---- undo and clipboard, as the standard messages to the window
    void EditUndo();
    void EditCut();
    void EditCopy();
    void EditPaste();

    // ---- state
    // Returns the control to an empty document.
    virtual void ClearAll();
    // Stores or loads the control's saved state.  The control must exist.
    void Serialize(CArchive& ar) override;
    // Gives the target this control's state, text and formatting, format
    // device context and flag, editing scale, back colour and scroll bars.
    void CopyTo(CQLT32_Emulator* target);

protected:
    void SetScaledFormatDC(HDC dc, LONG scaleX, LONG scaleY);
    // A one-paragraph RTF document whose only font is the typeface in the
    // symbol character set, holding the bullet followed by a small tab.
    static CString GetBulletRTF(const char* typeface, unsigned char bullet);

    DECLARE_MESSAGE_MAP()
};
