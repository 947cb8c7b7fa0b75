// CCmdTarget: routing commands, command-UI updates and notifications
// through message maps, and the wait cursor.
#include <afxwin.h>

#include "WaitCursor.h"

#include <atomic>
#include <mutex>

// Matches a command, notification or window message to a handler by walking tables of entries, and
// keeps a nested count for the hourglass cursor. OnCmdMsg starts at the map of the most derived
// class and follows each map's link to its base; FindMessageEntry searches one table, and
// DispatchCmdEntry calls the entry it finds. Every table must end in an AfxSig_end entry, since
// the searches have no other bound. The wait-cursor calls go through AfxDoWaitCursor, and their
// count lives in one mutex-guarded state.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

CCmdTarget::CCmdTarget() = default;
CCmdTarget::~CCmdTarget() = default;

// The root map: no entries, no base.
const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// Returns the first match in table order, so an earlier entry hides a later one that covers the
// same ID. Both ends of the ID range count: an entry from 100 to 105 takes 100 and 105.
const AFX_MSGMAP_ENTRY* PASCAL CCmdTarget::FindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode,
                                                            UINT nID) {
    for (; lpEntry != nullptr && lpEntry->nSig != AfxSig_end; ++lpEntry) {
        if (lpEntry->nSig == AfxSig_registered) continue;
        if (lpEntry->nMessage == nMsg && lpEntry->nCode == nCode && nID >= lpEntry->nID && nID <= lpEntry->nLastID)
            return lpEntry;
    }
    return nullptr;
}

const AFX_MSGMAP_ENTRY* PASCAL CCmdTarget::FindWindowMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg) {
    for (; lpEntry != nullptr && lpEntry->nSig != AfxSig_end; ++lpEntry) {
        // Numbers from 0xC000 up are given out at run time by RegisterWindowMessage, so such an
        // entry holds a pointer to the number, which is read at each lookup.
        const bool match = nMsg < 0xC000 ? (lpEntry->nSig == AfxSig_msg && lpEntry->nMessage == nMsg)
                                         : (lpEntry->nSig == AfxSig_registered && lpEntry->pnRegistered != nullptr &&
                                            *lpEntry->pnRegistered == nMsg);
        if (match) return lpEntry;
    }
    return nullptr;
}

BOOL PASCAL CCmdTarget::DispatchCmdEntry(CCmdTarget* pTarget, const AFX_MSGMAP_ENTRY* pEntry, UINT nID, UINT nCode,
                                         void* pExtra) {
    AFX_MSGCALL call{};
    call.message = pEntry->nMessage;
    call.nID = nID;
    call.nCode = nCode;
    call.pExtra = pExtra;
    if (nCode == CN_UPDATE_COMMAND_UI) {
        // An update handler keeps routing going only by asking to.
        auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
        pCmdUI->m_bContinueRouting = FALSE;
        pEntry->pfn(pTarget, call);
        // For an update the handler's own return value is ignored: the command counts as handled
        // unless the handler set m_bContinueRouting.
        const BOOL bResult = !pCmdUI->m_bContinueRouting;
        pCmdUI->m_bContinueRouting = FALSE;
        return bResult;
    }
    return pEntry->pfn(pTarget, call);
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (static_cast<UINT>(nCode) == CN_EVENT) return OnEvent(nID, static_cast<AFX_EVENT*>(pExtra), pHandlerInfo);
    UINT nMsg = 0;
    UINT code = static_cast<UINT>(nCode);
    // The update code is compared whole, before the split, so that its high word is not taken for
    // a message. Other codes carry the message above the notification code: 0x004E0005 gives
    // message 0x4E and code 5, and a high word of 0 means WM_COMMAND.
    if (code != CN_UPDATE_COMMAND_UI) {
        nMsg = HIWORD(code);
        code = LOWORD(code);
    }
    if (nMsg == 0) nMsg = WM_COMMAND;
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != nullptr;
         pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(pMap->lpEntries, nMsg, code, nID);
        if (pEntry == nullptr) continue;
        // With pHandlerInfo the caller only learns who would handle the command; nothing is
        // called.
        if (pHandlerInfo != nullptr) {
            pHandlerInfo->pTarget = this;
            pHandlerInfo->pEntry = pEntry;
            return TRUE;
        }
        // The first matching entry ends the walk, so base maps are not tried even if its handler
        // returns FALSE.
        return DispatchCmdEntry(this, pEntry, nID, code, pExtra);
    }
    return FALSE;
}

// ---------------------------------------------------------------------------
// The wait cursor: one count per process, since the cursor is shared.
namespace {

struct WaitCursorState {
    std::mutex lock;
    int count = 0;
    HCURSOR restore = nullptr;  // the cursor before the hourglass came
};

WaitCursorState& WaitState() {
    static WaitCursorState state;
    return state;
}

}  // namespace

namespace platform::mfc {

void StepWaitCursor(int nCode) {
    WaitCursorState& s = WaitState();
    std::unique_lock<std::mutex> lock(s.lock);
    HCURSOR wait = ::LoadCursorA(nullptr, IDC_WAIT);
    if (nCode > 0) {
        // Only the step from 0 to 1 saves the old cursor; a nested call would save the hourglass
        // itself. Begin, begin, end, end counts 1, 2, 1, 0 and restores at the last.
        const bool first = s.count++ == 0;
        lock.unlock();
        HCURSOR previous = ::SetCursor(wait);
        if (first) {
            lock.lock();
            s.restore = previous;
        }
    } else if (nCode < 0) {
        // An end without a begin is ignored, which keeps the count from going below zero.
        if (s.count == 0) return;
        if (--s.count == 0) {
            HCURSOR back = s.restore ? s.restore : ::LoadCursorA(nullptr, IDC_ARROW);
            s.restore = nullptr;
            lock.unlock();
            ::SetCursor(back);
        }
    } else if (s.count > 0) {
        lock.unlock();
        ::SetCursor(wait);
    }
}

}  // namespace platform::mfc

// Through the application, which may show its own cursor.
void AFXAPI AfxDoWaitCursor(int nCode) {
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(nCode);
    else
        platform::mfc::StepWaitCursor(nCode);
}

void CCmdTarget::BeginWaitCursor() { AfxDoWaitCursor(1); }
void CCmdTarget::EndWaitCursor() { AfxDoWaitCursor(-1); }
void CCmdTarget::RestoreWaitCursor() { AfxDoWaitCursor(0); }

// Ties the count to a scope, so the matching end also runs when an exception leaves it.
CWaitCursor::CWaitCursor() { AfxDoWaitCursor(1); }
CWaitCursor::~CWaitCursor() { AfxDoWaitCursor(-1); }
void CWaitCursor::Restore() { AfxDoWaitCursor(0); }
