/*
 * Lets a child show its parent's picture behind itself by having the parent paint into the child's
 * buffer.
 */
#include "DrawClient.h"

#include <uisupport/OffScreenBufferDC.h>
#include <uisupport/SaveDC.h>

UINT CDrawClient::GetDrawClientMessageNumber() {
    static const UINT message = ::RegisterWindowMessageA("VarmelDrawClientMessage020714");
    return message;
}

void CDrawClient::DrawParentIntoBuffer(CWnd* pChild, COffScreenBuffer& buffer) {
    HWND child = pChild ? pChild->GetSafeHwnd() : nullptr;
    HWND parent = child ? ::GetParent(child) : nullptr;
    if (parent == nullptr) return;
    COffScreenBufferDC dc(buffer);
    kvuilib100::CSaveDC saved(&dc);
    POINT origin = {0, 0};
    ::ClientToScreen(child, &origin);
    ::ScreenToClient(parent, &origin);
    // For a child at (50, 30) in its parent, the parent's point (50, 30) lands on the buffer's (0,
    // 0). The message is sent, not posted, so the DC outlives the painting.
    dc.SetWindowOrg(origin.x, origin.y);
    ::SendMessageA(parent, GetDrawClientMessageNumber(), reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
}
