// CRichQlt: the editor object the rest of the program drives.  One
// rich-text control (through the typed facade) together with its editing
// command target and its context menu.  Over the facade it adds creation
// with the host's palette and a process-wide snapshot of the control's
// default state, ClearAll back to that state, selection by start and end,
// the character format as the format library's value, the thesaurus
// context word, picture insertion, palette handling and command routing.
//
// CRichQltSetTempEventMasks and CRichQltSetTempWriteProtect change an
// editor's event masks or write protection for the length of a scope.
#pragma once
#include "CharFormatEx98.h"
#include "QLT32_Emulator.h"

class CKvCharFormat2;
class CRichQltCmdTarget;
class CMenuRichContext;

class AFX_EXT_CLASS CRichQlt : public CQLT32_Emulator {
public:
    // The flags of SetCharFormat and GetCharFormat; accepted and not used.
    enum CF_FLAGS : DWORD {
        CF_FLAGS_NONE = 0,
    };

    // Makes the command target and the context menu; no window yet.
    CRichQlt();
    ~CRichQlt() override;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Returns the control to the default state of the process with an empty
    // text in the default character format (Arial, 10 points).
    void ClearAll() override;
    // Makes the control window, gives it the host's palette and, for the
    // first editor of the process, captures the control's default state.
    virtual int Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // ---- text and selection
    using CQLT32_Emulator::SetFText;
    using CQLT32_Emulator::SetSelFText;
    // As an edit control selects: a negative start puts the caret at the
    // end, a negative end selects to the end, the ends are ordered and an
    // end beyond the text is cut to it.
    void SetSel(LONG nStartChar, LONG nEndChar);
    void GetSel(LONG& nStartChar, LONG& nEndChar);
    LONG GetTextLength();
    // FALSE without a control window; else whether start < end.
    int HasSelectedText();

    // ---- character format as the format library's value
    void SetCharFormat(const CKvCharFormat2& cf, CF_FLAGS flags = CF_FLAGS_NONE);
    void GetCharFormat(CKvCharFormat2* pCF, CF_FLAGS flags = CF_FLAGS_NONE);

    // ---- paragraph alignment
    void OnFormatAlignment(QLT_PARAGRAPH alignment);
    // Single-line editors disable it; else checked when it is the current
    // alignment.
    void OnUpdateFormatAlignment(CCmdUI* pCmdUI, QLT_PARAGRAPH alignment);

    // ---- pictures and the thesaurus
    // Asks for a picture file and inserts it; a file the control cannot
    // read is reported in a warning box.
    void DoInsertPicture(CWnd* pParent);
    // The word under the caret (or the selected word) in lower case; empty
    // when the thesaurus is off or there is no word.  The selection stays.
    CString GetThesaurusContextWord();
    // Replaces that word with the given one as plain text.
    int ReplaceThesaurusContextWord(const char* word);

    CMenuRichContext& GetMenuRichContext();
    CRichQltCmdTarget& GetCmdTarget();

    // ---- palette
    afx_msg void OnPaletteChanged(CWnd* pFocusWnd);
    afx_msg BOOL OnQueryNewPalette();

protected:
    // The thesaurus range around the caret or the selection; FALSE when
    // the thesaurus is off or there is none.
    int GetThesaurusSelection(int* pStart, int* pLength);
    // Gives the control the host's palette as a picture.
    void GiveHostPalette();
    // The state of the first editor, read right after its control was made.
    void CaptureDefaults();

    // Kept so that code written for a rich-edit control compiles against
    // the editor.
    int LineLength(int nLine = -1) const;
    int LineIndex(int nLine = -1) const;
    BOOL SetTargetDevice(HDC hDC, LONG lLineWidth);
    BOOL DisplayBand(LPRECT pDisplayRect);
    CPoint GetCharPos(LONG lChar) const;

    DECLARE_MESSAGE_MAP()

    CRichQltCmdTarget* m_pCmdTarget;
    CMenuRichContext* m_pMenuRichContext;

    // The saved state of the first editor created in the process; empty
    // until then.
    static CMemFile m_defaults;
    // The character format of that editor's whole text.
    static tagDatCharFormatEx m_defaultCharFmt;
};

// Sets an editor's event mask and change-event mask for the length of a
// scope; the destructor restores both, the event mask first.
class AFX_EXT_CLASS CRichQltSetTempEventMasks {
public:
    CRichQltSetTempEventMasks(CRichQlt* pQlt, LONG lEventMask, LONG lChangeEventMask);
    ~CRichQltSetTempEventMasks();
    CRichQltSetTempEventMasks(const CRichQltSetTempEventMasks&) = delete;
    CRichQltSetTempEventMasks& operator=(const CRichQltSetTempEventMasks&) = delete;

protected:
    CRichQlt* m_pQlt;
    LONG m_lSavedEventMask;
    LONG m_lSavedChangeEventMask;
};

// Sets an editor's write protection for the length of a scope.
class AFX_EXT_CLASS CRichQltSetTempWriteProtect : public CObject {
public:
    CRichQltSetTempWriteProtect(CRichQlt* pQlt, CQLT32_Emulator::QLT_PROTECT protect);
    ~CRichQltSetTempWriteProtect() override;
    CRichQltSetTempWriteProtect(const CRichQltSetTempWriteProtect&) = delete;
    CRichQltSetTempWriteProtect& operator=(const CRichQltSetTempWriteProtect&) = delete;

protected:
    CRichQlt* m_pQlt;
    CQLT32_Emulator::QLT_PROTECT m_savedProtect;
};
