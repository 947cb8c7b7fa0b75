// CRTFEngine: a hidden editor borrowed from the pool for the life of one
// object and given back when it goes.  Its static RTFToASCII is the
// program's conversion of RTF to plain text.  Engines nest freely: each
// takes its own editor.
//
// CRTFEngineQlt: an engine whose user needs the editor object itself.  It
// carries the process's HTML export settings (CHTMLBulletContext) into the
// control when it is made and collects the names of the files the control
// wrote when it goes.
//
// Engines are made and destroyed on the user-interface thread.
#pragma once
#include <afxcoll.h>
#include <afxwin.h>

#include "RichTextEditor.h"

class CRichQlt;

class AFX_EXT_CLASS CRTFEngine : public CObject {
public:
    // Borrows an editor of the kind from the pool.
    explicit CRTFEngine(IRichTextEditor::FLAGS flags = IRichTextEditor::FLAGS_NONE);
    // Gives the editor back.
    ~CRTFEngine() override;
    CRTFEngine(const CRTFEngine&) = delete;
    CRTFEngine& operator=(const CRTFEngine&) = delete;

    IRichTextEditor& Get() { return *m_pEditor; }
    const IRichTextEditor& Get() const { return *m_pEditor; }

    // Makes the editor's window a child of the parent, tells the event
    // target of its focus and shows it when bShow.
    void AttachToParent(BOOL bShow, CWnd* pParent, IRichTextEditor::CEventTarget* pEventTarget);
    // Forgets the event target, hides the editor and hands it back to the
    // application's main window.
    virtual void DetachFromParent();

    // The plain text of the RTF (upper-cased when it is in capitals
    // throughout); empty for a text the control cannot read.
    static CString RTFToASCII(const char* rtf);

protected:
    IRichTextEditor* m_pEditor;
};

// The settings of HTML output that the program fills before it renders,
// and the files the controls reported writing meanwhile.
class AFX_EXT_CLASS CHTMLBulletContext : public CObject {
public:
    CHTMLBulletContext();
    ~CHTMLBulletContext() override;
    CHTMLBulletContext(const CHTMLBulletContext&) = delete;
    CHTMLBulletContext& operator=(const CHTMLBulletContext&) = delete;

    // Empties the bullet map and the list of written files; the folder, the
    // prefix and the background tile stay.
    void ClearBulletMap();
    void SetHtmlUserDir(const char* dir);
    void SetHtmlFilePrefix(const char* prefix);
    void SetBackgroundTile(const char* tile);
    // The image file of the bullet; a second file for a number replaces
    // the first.
    void AddToBulletMap(short nBullet, const char* file);
    // Gives the control the bullet map, the folder, the prefix and the tile.
    void CopyTo(CRichQlt& qlt);

    // The names the controls reported, each after a comma.
    CString GetGeneratedAuxFileList() const;
    // Appends a comma and the text; a null or empty text changes nothing.
    void AppendAuxFileList(const char* text);

protected:
    CString m_strBackgroundTile;
    CString m_strHtmlUserDir;
    CString m_strHtmlFilePrefix;
    // The bullet's number as decimal text to its image file.
    CMapStringToString m_bulletMap;
    CString m_strGeneratedAuxFileList;
};

class AFX_EXT_CLASS CRTFEngineQlt : public CObject {
    DECLARE_DYNAMIC(CRTFEngineQlt)
public:
    // Borrows an editor and gives its control the HTML settings.
    CRTFEngineQlt();
    // Adds the files the control wrote to the HTML settings' list, then
    // gives the editor back.
    ~CRTFEngineQlt() override;
    CRTFEngineQlt(const CRTFEngineQlt&) = delete;
    CRTFEngineQlt& operator=(const CRTFEngineQlt&) = delete;

    CRichQlt& Get();

    // The HTML settings of the process.
    static CHTMLBulletContext m_htmlBulletContext;

protected:
    CRTFEngine m_engine;
};
