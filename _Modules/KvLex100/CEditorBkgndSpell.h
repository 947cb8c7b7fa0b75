// CEditorBkgndSpell: a worker thread that walks an editor's whole text word
// by word and marks the words the spell checker rejects.  The owner starts
// it (SpellRun), tells it of input and changes through the two notification
// handlers, and stops it (SpellStop) around modal spelling dialogs and
// before the editor window goes.
#pragma once
#include <afx.h>

#include <memory>

class CLinkSpellcheckerToEditor;

class AFX_EXT_CLASS CEditorBkgndSpell {
public:
    explicit CEditorBkgndSpell(CLinkSpellcheckerToEditor& link);
    virtual ~CEditorBkgndSpell();

    // Starts the worker when none runs; it reads the text afresh.
    void SpellRun();
    // Stops the worker: sets its stop event and waits for it.
    void SpellStop();
    // EN_MSGFILTER (keyboard and mouse input): holds the worker back.
    void _OnEnMsgfilterEditor(NMHDR* pNotifyStruct, LRESULT* pResult);
    // EN_CHANGE: the worker reads the text again and scans it from the start.
    void _OnEnChangeEditor();

    BOOL IsRunning() const { return m_hThread != nullptr; }

    CEditorBkgndSpell(const CEditorBkgndSpell&) = delete;
    CEditorBkgndSpell& operator=(const CEditorBkgndSpell&) = delete;

    // What the worker shares with its owner (the events and the gate to the
    // link); the worker holds it for as long as it runs.
    struct WORKER;

protected:
    static DWORD WINAPI ThreadFunc(LPVOID pParam);

    // How long SpellStop waits for the worker, in milliseconds.
    DWORD m_dwStopTimeout;

private:
    CLinkSpellcheckerToEditor& m_link;
    HANDLE m_hThread;
    DWORD m_dwThreadId;
    std::shared_ptr<WORKER> m_pWorker;
};
