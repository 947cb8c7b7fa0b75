// The document templates by tag and the active document.
#include "TemplateMap.h"

CTemplateMap& CTemplateMap::GetTemplateMap() {
    static CTemplateMap instance;
    return instance;
}

CTemplateMap::CTemplateMap() : m_map(10) {}

CTemplateMap::~CTemplateMap() = default;

void CTemplateMap::Add(templateTag tag, CDocTemplate* pTemplate) { m_map.SetAt(tag, pTemplate); }

CDocTemplate* CTemplateMap::Get(templateTag tag, int /*unused*/) {
    CDocTemplate* pTemplate = nullptr;
    return m_map.Lookup(tag, pTemplate) ? pTemplate : nullptr;
}

CDocTemplate* CTemplateMap::GetActiveTemplate() {
    CDocument* document = GetActiveDocument();
    return document ? document->GetDocTemplate() : nullptr;
}

BOOL CTemplateMap::IsActive(templateTag tag) {
    CDocTemplate* active = GetActiveTemplate();
    return active != nullptr && active == Get(tag);
}

CDocument* CTemplateMap::GetActiveDocument() {
    CWinThread* thread = AfxGetThread();
    CWnd* main = thread ? thread->GetMainWnd() : nullptr;
    CFrameWnd* frameWnd = DYNAMIC_DOWNCAST(CFrameWnd, main);
    if (!frameWnd) return nullptr;
    CFrameWnd* active = frameWnd->GetActiveFrame();
    return active ? active->GetActiveDocument() : nullptr;
}
