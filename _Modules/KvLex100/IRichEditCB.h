// IRichEditCB: the rich-edit control's OLE callback for a field checked in
// the background.  Its context menu offers the spell checker, and either
// the suggestions for a misspelled word under the caret or the thesaurus
// for a correct one; the owner passes the chosen suggestion back through
// _OnSuggestionCmd and right clicks through _OnEnMsgfilterEditor, so that
// the menu is built for the word under the mouse.
#pragma once
#include <afx.h>
#include <richedit.h>
#include <richole.h>

#include <vector>

class CLinkSpellcheckerToEditor;

class AFX_EXT_CLASS IRichEditCB : public IRichEditOleCallback {
public:
    IRichEditCB(CLinkSpellcheckerToEditor& link, UINT nThesaurusCmd, UINT nThesaurusLabel, UINT nSpellCmd,
                UINT nSpellLabel, UINT nFirstSuggestionCmd, UINT nMaxSuggestionIndex);
    virtual ~IRichEditCB();

    // IUnknown: the object answers for IUnknown and IRichEditOleCallback and
    // deletes itself when the last reference goes.
    STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;

    // IRichEditOleCallback: only the context menu is offered.
    STDMETHOD(GetNewStorage)(LPSTORAGE* lplpstg) override;
    STDMETHOD(GetInPlaceContext)(LPOLEINPLACEFRAME* lplpFrame, LPOLEINPLACEUIWINDOW* lplpDoc,
                                 LPOLEINPLACEFRAMEINFO lpFrameInfo) override;
    STDMETHOD(ShowContainerUI)(BOOL fShow) override;
    STDMETHOD(QueryInsertObject)(LPCLSID lpclsid, LPSTORAGE lpstg, LONG cp) override;
    STDMETHOD(DeleteObject)(LPOLEOBJECT lpoleobj) override;
    STDMETHOD(QueryAcceptData)(LPDATAOBJECT lpdataobj, CLIPFORMAT* lpcfFormat, DWORD reco, BOOL fReally,
                               HGLOBAL hMetaPict) override;
    STDMETHOD(ContextSensitiveHelp)(BOOL fEnterMode) override;
    STDMETHOD(GetClipboardData)(CHARRANGE* lpchrg, DWORD reco, LPDATAOBJECT* lplpdataobj) override;
    STDMETHOD(GetDragDropEffect)(BOOL fDrag, DWORD grfKeyState, LPDWORD pdwEffect) override;
    STDMETHOD(GetContextMenu)(WORD seltype, LPOLEOBJECT lpoleobj, CHARRANGE* lpchrg, HMENU* lphmenu) override;

    // A suggestion command of the last menu: the word the menu was built
    // for is replaced by the suggestion.  The offered list is emptied.
    void _OnSuggestionCmd(UINT nID);
    // EN_MSGFILTER: a right click places the caret at the clicked character.
    void _OnEnMsgfilterEditor(NMHDR* pNotifyStruct, LRESULT* pResult);

    IRichEditCB(const IRichEditCB&) = delete;
    IRichEditCB& operator=(const IRichEditCB&) = delete;

protected:
    struct SUGGESTION {
        UINT nID;
        CString strText;
    };

    UINT m_nThesaurusCmd;
    UINT m_nThesaurusLabel;
    UINT m_nSpellCmd;
    UINT m_nSpellLabel;
    UINT m_nFirstSuggestionCmd;
    UINT m_nMaxSuggestionIndex;
    ULONG m_cRef;
    CLinkSpellcheckerToEditor& m_link;
    std::vector<SUGGESTION> m_suggestions;
    int m_nWordStart;
    int m_nWordEnd;
};
