// IRichTextEditor: the rich-text editor that dialogs and modules see.  A
// window with a small set of virtual operations (text in and out as RTF or
// plain text over a character range, character and paragraph formats,
// selection, enabling, read-only, undo, layout width and reference device
// context) and operations built on them: RTF and plain-text conversion,
// plain text in a given format, appending, trimming and a modified flag.
//
// CModifiedDetector keeps that flag together with a snapshot of the text,
// so that an editor can tell whether its text changed since the snapshot.
#pragma once
#include <afxwin.h>

#include "CharRange.h"

class CDC;
class CKvCharFormat2;
class CKvParaFormat2;
class CModifiedDetector;
class CRichQlt;

class AFX_EXT_CLASS IRichTextEditor : public CWnd {
    DECLARE_DYNAMIC(IRichTextEditor)
public:
    // What kind of editor is wanted; fixed when the editor is made.
    enum FLAGS : DWORD {
        FLAGS_NONE = 0x0,
        // A single-line editor; IsMultiline is TRUE exactly without it.
        FLAGS_SINGLELINE = 0x1,
        // The borrower needs the control object itself.  The pool removes
        // it before matching and creating, so no editor carries it.
        FLAGS_NEEDS_CONTROL = 0x2,
        // ClearAll gives a multi-line editor the single-line editor's
        // selection text type too.
        FLAGS_PLAIN_SELTYPE = 0x10,
    };

    // The form of a text going in or out.  Every value other than
    // FORMAT_ASCII is taken as RTF.
    enum FORMAT : int {
        FORMAT_RTF = 0,
        FORMAT_ASCII = 1,
    };

    // Told when the editor's control gains the focus.
    class AFX_EXT_CLASS CEventTarget {
    public:
        virtual void IRichTextEditor_OnSetFocus(IRichTextEditor* pEditor) = 0;

    protected:
        virtual ~CEventTarget() = default;
    };

    // Remembers the editor's selection while it lives and puts it back when
    // it goes, so that an operation can move the selection to a range and
    // leave the user's selection as it was.
    class AFX_EXT_CLASS CSaveState : public CObject {
    public:
        explicit CSaveState(IRichTextEditor* pEditor);
        ~CSaveState() override;
        CSaveState(const CSaveState&) = delete;
        CSaveState& operator=(const CSaveState&) = delete;

    protected:
        IRichTextEditor* m_pEditor;
        CCharRange m_sel;
    };

    ~IRichTextEditor() override;

    // ---- the operations every implementation gives
    virtual BOOL IsMultiline() const;
    // The window that receives the editing commands.
    virtual CWnd* Editor_GetCmdTargetWnd() = 0;
    // Characters of the whole text.
    virtual LONG GetTextLength() = 0;
    virtual void SetCharFormat(const CKvCharFormat2& cf, const CCharRange& range) = 0;
    virtual void GetCharFormat(CKvCharFormat2* pCF, const CCharRange& range) = 0;
    virtual void GetParaFormat(CKvParaFormat2* pPF, const CCharRange& range) = 0;
    virtual void SetParaFormat(const CKvParaFormat2& pf, const CCharRange& range) = 0;
    virtual void EnableWindow(BOOL bEnable) = 0;
    virtual void SetReadOnly(BOOL bReadOnly) = 0;
    // Back to an empty, freshly configured editor.
    virtual void ClearAll() = 0;
    virtual void SetMaxFontSize(int nPoints) = 0;
    // The layout width of the text, in twips.
    virtual void SetDocWidth(int nTwips) = 0;
    // The device context the text is laid out against; null for none.
    virtual void SetFormatDC(CDC* pDC) = 0;
    // TRUE: the ruler measures in centimetres, FALSE: in inches.
    virtual void SetMetric(BOOL bCentimetres) = 0;
    virtual void SetUndo(BOOL bUndo) = 0;
    virtual void SetSel(const CCharRange& range) = 0;
    virtual void GetSel(CCharRange* pRange) = 0;
    // Returns the previous setting.
    virtual BOOL EnableRealTimeSpellCheck(BOOL bEnable) = 0;
    virtual void SetText(FORMAT format, const char* text, const CCharRange& range) = 0;
    virtual CString GetText(FORMAT format, const CCharRange& range) = 0;
    // The editor object behind this editor.
    virtual CRichQlt* GetRichQlt() = 0;

    // ---- built on them
    CString GetRTF(const CCharRange& range = CCharRange::rangeAll);
    // Plain text, upper-cased when the range is in capitals throughout.
    CString GetASCII(const CCharRange& range = CCharRange::rangeAll);
    void SetRTF(const char* text, const CCharRange& range = CCharRange::rangeAll);
    // Plain text in the given character format in place of the range.  For
    // a part of the text the run is formatted in a borrowed hidden editor,
    // so the text around it keeps its own format.
    void SetASCII(const char* text, const CKvCharFormat2& cf, const CCharRange& range = CCharRange::rangeAll);
    // TRUE when the text holds "{\font" or "{\rtf1" anywhere (in that
    // letter case).
    static BOOL IsRTF(const char* text);
    // Inserts the RTF at the end of the text.
    void AppendRTF(const char* text);
    // Removes leading and trailing spaces, keeping the format of the rest.
    // Both ends are always trimmed; the arguments are not consulted.
    void Trim(int bLeft, int bRight);

    // FALSE also takes a new snapshot of the text.
    void SetModifiedFlag(BOOL bModified);
    // TRUE when the flag was set or the text differs from the snapshot.
    BOOL GetModifiedFlag();

    void SetEventTarget(CEventTarget* pEventTarget);
    CEventTarget* GetEventTarget() const { return m_pEventTarget; }
    FLAGS GetFlags() const { return m_flags; }

protected:
    IRichTextEditor(FLAGS flags, CEventTarget* pEventTarget);

    void SetASCII(const char* text, const CCharRange& range = CCharRange::rangeAll);
    // Returns the previous flags.
    FLAGS SetFlags(FLAGS flags);

    CModifiedDetector* m_pModifiedDetector;
    CEventTarget* m_pEventTarget;
    FLAGS m_flags;
};

class AFX_EXT_CLASS CModifiedDetector : public CObject {
public:
    explicit CModifiedDetector(IRichTextEditor* pEditor);
    ~CModifiedDetector() override;
    CModifiedDetector(const CModifiedDetector&) = delete;
    CModifiedDetector& operator=(const CModifiedDetector&) = delete;

    // Stores the flag; FALSE also snapshots the RTF and the length of the
    // whole text.
    void SetModifiedFlag(BOOL bModified);
    // TRUE when the stored flag is set; else TRUE when the length differs
    // from the snapshot's, FALSE when both are empty, and otherwise TRUE
    // exactly when the RTF differs from the snapshot's.
    BOOL GetModifiedFlag();

protected:
    IRichTextEditor* m_pEditor;
    CString m_strSnapshotRTF;
    LONG m_nSnapshotLength;
    BOOL m_bModified;
};
