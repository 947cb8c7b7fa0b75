// CSpellCheckUI: the spell-check operations on editor text.  A quick test
// whether a text holds a misspelled word, the clearing of the words ignored
// so far, and the interactive check of a whole editor, which stops at each
// misspelled word in the correction dialog.  Words are cut out of the text
// by the spelling library's word iterator and checked by its spell checker.
#pragma once
#include <afx.h>

class CRichQlt;
class CWnd;

class AFX_EXT_CLASS CSpellCheckUI : public CObject {
public:
    // TRUE when any word of the text is misspelled; stops at the first one.
    static int HasSpellingError(const char* text);
    // Forgets the words ignored earlier, so that they are reported again.
    static void ClearHistory();
    // Walks the editor's words and lets the user correct each misspelled one
    // in the correction dialog, placed near and owned by the anchor window
    // (null for none).  Leaves the selection's start and end at the first
    // character of their paragraphs.  TRUE when the check ran to the end of
    // the text, FALSE when the user cancelled it.
    static int SpellCheckQuilletCntl(CWnd* pAnchor, CRichQlt* pEditor);

protected:
    // Selects length characters from start.
    static void SelectWord(CRichQlt* pEditor, long start, long length);
    // Replaces length characters from start with the plain text, which
    // takes the character format of the text it replaces.
    static void ReplaceWord(CRichQlt* pEditor, long start, long length, const char* text);
};
