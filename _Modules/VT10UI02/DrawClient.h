// Painting a parent window into a child's off-screen buffer: the parent is
// asked, through a registered message, to paint its client area into a
// device context whose origin is moved to the child's place.
#pragma once
#include <uisupport/OffScreenBuffer.h>

#include <afxwin.h>

class AFX_EXT_CLASS CDrawClient : public CObject {
public:
    // The registered message "VarmelDrawClientMessage020714"; WPARAM is the
    // device context, LPARAM 0.
    static UINT GetDrawClientMessageNumber();
    static void DrawParentIntoBuffer(CWnd* pChild, COffScreenBuffer& buffer);
};
