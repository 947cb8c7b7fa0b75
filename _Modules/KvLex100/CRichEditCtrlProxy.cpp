#include "CRichEditCtrlProxy.h"

CRichEditCtrlProxy::CRichEditCtrlProxy(const CRichEditCtrlProxy& /*other*/) {}

CRichEditCtrlProxy::CRichEditCtrlProxy(CWnd* /*pWnd*/) {}

CRichEditCtrlProxy::~CRichEditCtrlProxy() = default;

void CRichEditCtrlProxy::SetCursorPos(int /*nChar*/) {}

int CRichEditCtrlProxy::GetUndoCount() { return 0; }

void CRichEditCtrlProxy::GroupUndos(int /*nCount*/) {}
