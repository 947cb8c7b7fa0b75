// CEditorTypeSpy: re-judges the few words around the caret whenever the
// text changes or the caret moves, so that the word being typed is marked
// once the caret has left it.
#pragma once
#include <afx.h>

class CLinkSpellcheckerToEditor;

class AFX_EXT_CLASS CEditorTypeSpy {
public:
    explicit CEditorTypeSpy(CLinkSpellcheckerToEditor& link);
    CEditorTypeSpy(const CEditorTypeSpy& other) = default;
    virtual ~CEditorTypeSpy();

    // EN_CHANGE: the words around the caret.
    void _OnEnChangeEditor();
    // EN_SELCHANGE: when the selection became a caret, the words around the
    // caret's previous place; the new place is remembered.
    void _OnEnSelchangeEditor(NMHDR* pNotifyStruct, LRESULT* pResult);

protected:
    // Judges at most six runs from the word before the one at nPos (the
    // caret when nPos is negative).  A misspelled word holding the caret is
    // marked only when bAlwaysMark is set or it already carries a mark.
    void SpellCheckCurPos(bool bAlwaysMark, int nPos);

    CLinkSpellcheckerToEditor& m_link;
    int m_nLastCaretPos;
};
