// The RTF engine, the engine for users of the editor object and the HTML
// export settings.
#include "RTFEngine.h"

#include "RichEditAllocator.h"
#include "RichQlt.h"

#include <cstdio>

// ---- the engine

CRTFEngine::CRTFEngine(IRichTextEditor::FLAGS flags) : m_pEditor(CRichEditAllocator::Get().Allocate(flags)) {}

CRTFEngine::~CRTFEngine() {
    CRichEditAllocator::Get().Free(m_pEditor);
    m_pEditor = nullptr;
}

void CRTFEngine::AttachToParent(BOOL bShow, CWnd* pParent, IRichTextEditor::CEventTarget* pEventTarget) {
    // A pooled editor is a hidden top-level window when the process had no
    // main window as it was made; in a parent it becomes a child.
    if (pParent && ::IsWindow(pParent->GetSafeHwnd()) && !(m_pEditor->GetStyle() & WS_CHILD))
        m_pEditor->ModifyStyle(WS_POPUP, WS_CHILD);
    m_pEditor->SetParent(pParent);
    m_pEditor->SetEventTarget(pEventTarget);
    if (bShow) m_pEditor->ShowWindow(SW_SHOW);
}

void CRTFEngine::DetachFromParent() {
    m_pEditor->SetEventTarget(nullptr);
    m_pEditor->ShowWindow(SW_HIDE);
    CWnd* pMain = AfxGetMainWnd();
    if (!pMain || !::IsWindow(pMain->GetSafeHwnd())) {
        // No main window to hold it: the editor waits as a hidden top-level
        // window, as the pool makes it in that case.
        m_pEditor->SetParent(nullptr);
        m_pEditor->ModifyStyle(WS_CHILD, WS_POPUP);
        return;
    }
    if (!(m_pEditor->GetStyle() & WS_CHILD)) m_pEditor->ModifyStyle(WS_POPUP, WS_CHILD);
    m_pEditor->SetParent(pMain);
}

CString CRTFEngine::RTFToASCII(const char* rtf) {
    CRTFEngine engine(IRichTextEditor::FLAGS_NONE);
    engine.Get().SetRTF(rtf, CCharRange::rangeAll);
    return engine.Get().GetASCII(CCharRange::rangeAll);
}

// ---- the HTML export settings

CHTMLBulletContext::CHTMLBulletContext() : m_bulletMap(10) {}

CHTMLBulletContext::~CHTMLBulletContext() = default;

void CHTMLBulletContext::ClearBulletMap() {
    m_bulletMap.RemoveAll();
    m_strGeneratedAuxFileList.Empty();
}

void CHTMLBulletContext::SetHtmlUserDir(const char* dir) { m_strHtmlUserDir = dir; }

void CHTMLBulletContext::SetHtmlFilePrefix(const char* prefix) { m_strHtmlFilePrefix = prefix; }

void CHTMLBulletContext::SetBackgroundTile(const char* tile) { m_strBackgroundTile = tile; }

void CHTMLBulletContext::AddToBulletMap(short nBullet, const char* file) {
    CString key;
    key.Format("%d", nBullet);
    m_bulletMap.SetAt(key, file);
}

void CHTMLBulletContext::CopyTo(CRichQlt& qlt) {
    qlt.ClearBulletMap();
    for (POSITION pos = m_bulletMap.GetStartPosition(); pos;) {
        CString key, file;
        m_bulletMap.GetNextAssoc(pos, key, file);
        int nBullet = 0;
        if (std::sscanf(key, "%d", &nBullet) != 1) nBullet = 0;
        qlt.AddToBulletMap(static_cast<short>(nBullet), file);
    }
    qlt.SetHtmlUserDir(m_strHtmlUserDir);
    qlt.SetHtmlFilePrefix(m_strHtmlFilePrefix);
    qlt.SetBackgroundTile(m_strBackgroundTile);
}

CString CHTMLBulletContext::GetGeneratedAuxFileList() const { return m_strGeneratedAuxFileList; }

void CHTMLBulletContext::AppendAuxFileList(const char* text) {
    if (!text || !*text) return;
    m_strGeneratedAuxFileList += ",";
    m_strGeneratedAuxFileList += text;
}

// ---- the engine for users of the editor object

IMPLEMENT_DYNAMIC(CRTFEngineQlt, CObject)

CHTMLBulletContext CRTFEngineQlt::m_htmlBulletContext;

CRTFEngineQlt::CRTFEngineQlt() : m_engine(IRichTextEditor::FLAGS_NEEDS_CONTROL) { m_htmlBulletContext.CopyTo(Get()); }

CRTFEngineQlt::~CRTFEngineQlt() {
    const CString written = Get().GetGeneratedAuxFileList();
    if (!written.IsEmpty()) m_htmlBulletContext.AppendAuxFileList(written);
}

CRichQlt& CRTFEngineQlt::Get() { return *m_engine.Get().GetRichQlt(); }
