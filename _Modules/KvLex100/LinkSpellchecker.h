// CLinkSpellcheckerToEditor: what the spelling dialogs and the background
// checkers need of an editor, and the word rules they share.  The editor
// is reached only through this link, so that any editor can be checked.
#pragma once
#include <afx.h>
#include <richedit.h>

class AFX_EXT_CLASS CLinkSpellcheckerToEditor {
public:
    virtual ~CLinkSpellcheckerToEditor();
    virtual void DeselectAll() = 0;
    // The current selection in editor character positions.
    virtual void GetSel(CHARRANGE& range) = 0;
    // The whole text; its positions are the editor's character positions.
    virtual void GetText(CString& text) = 0;
    // Marks start..end as misspelled, or removes the mark.
    virtual void MarkText(int start, int end, bool mark) = 0;
    virtual bool IsMarked(int start, int end) = 0;
    // Replaces start..end and selects the new text.
    virtual bool Replace(int start, int end, const char* text) = 0;
    virtual void EnableNotify(DWORD mask) = 0;
    virtual void DisableNotify(DWORD mask) = 0;

    // A letter for the word rules: 1 to 126 and alphabetic; every other
    // character, accented letters included, separates words.
    static bool IsAlphaEx(int ch);
    // The first position of the run (letters or non-letters) holding pos.
    static void StepBack(CString& text, int& pos);
    // The position just after the run that starts at pos.
    static void StepFwd(CString& text, int& pos);
    // The run holding pos: start is its first position, end the one just
    // after it.  True when the run holds letters.
    static bool RunAt(CString& text, int pos, int& start, int& end);
};
