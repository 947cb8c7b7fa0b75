// The class library's synchronisation objects and locks, over the kernel's
// events, mutexes, semaphores, critical sections and waits.
#include <afxmt.h>
#include <afxwin.h>

IMPLEMENT_DYNAMIC(CSyncObject, CObject)
IMPLEMENT_DYNAMIC(CEvent, CSyncObject)
IMPLEMENT_DYNAMIC(CCriticalSection, CSyncObject)
IMPLEMENT_DYNAMIC(CMutex, CSyncObject)
IMPLEMENT_DYNAMIC(CSemaphore, CSyncObject)

CSyncObject::CSyncObject(LPCSTR) : m_hObject(NULL) {}

CSyncObject::~CSyncObject() {
    if (m_hObject != NULL) {
        ::CloseHandle(m_hObject);
        m_hObject = NULL;
    }
}

BOOL CSyncObject::Lock(DWORD dwTimeout) {
    const DWORD result = ::WaitForSingleObject(m_hObject, dwTimeout);
    return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

BOOL CSyncObject::Unlock(LONG, LPLONG) { return TRUE; }

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset, LPCSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute)
    : CSyncObject(lpszName) {
    m_hObject = ::CreateEventA(lpsaAttribute, bManualReset, bInitiallyOwn, lpszName);
    if (m_hObject == NULL) AfxThrowResourceException();
}

CEvent::~CEvent() = default;

BOOL CEvent::SetEvent() { return ::SetEvent(m_hObject); }
BOOL CEvent::PulseEvent() { return ::PulseEvent(m_hObject); }
BOOL CEvent::ResetEvent() { return ::ResetEvent(m_hObject); }
// Waiting on an event acquires nothing that needs giving back.
BOOL CEvent::Unlock() { return TRUE; }

CCriticalSection::CCriticalSection() : CSyncObject(NULL) {
    if (!::InitializeCriticalSectionAndSpinCount(&m_sect, 0)) AfxThrowMemoryException();
}

CCriticalSection::~CCriticalSection() { ::DeleteCriticalSection(&m_sect); }

BOOL CCriticalSection::Lock() {
    ::EnterCriticalSection(&m_sect);
    return TRUE;
}

BOOL CCriticalSection::Lock(DWORD) { return Lock(); }

BOOL CCriticalSection::Unlock() {
    ::LeaveCriticalSection(&m_sect);
    return TRUE;
}

CMutex::CMutex(BOOL bInitiallyOwn, LPCSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute) : CSyncObject(lpszName) {
    m_hObject = ::CreateMutexA(lpsaAttribute, bInitiallyOwn, lpszName);
    if (m_hObject == NULL) AfxThrowResourceException();
}

CMutex::~CMutex() = default;

BOOL CMutex::Unlock() { return ::ReleaseMutex(m_hObject); }

CSemaphore::CSemaphore(LONG lInitialCount, LONG lMaxCount, LPCSTR pstrName, LPSECURITY_ATTRIBUTES lpsaAttributes)
    : CSyncObject(pstrName) {
    m_hObject = ::CreateSemaphoreA(lpsaAttributes, lInitialCount, lMaxCount, pstrName);
    if (m_hObject == NULL) AfxThrowResourceException();
}

CSemaphore::~CSemaphore() = default;

BOOL CSemaphore::Unlock() { return Unlock(1, NULL); }

BOOL CSemaphore::Unlock(LONG lCount, LPLONG lprevCount) {
    return ::ReleaseSemaphore(m_hObject, lCount, lprevCount);
}

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock)
    : m_pObject(pObject), m_hObject(pObject ? pObject->m_hObject : NULL), m_bAcquired(FALSE) {
    if (m_pObject == nullptr) AfxThrowInvalidArgException();
    if (bInitialLock) Lock();
}

CSingleLock::~CSingleLock() { Unlock(); }

BOOL CSingleLock::Lock(DWORD dwTimeOut) {
    if (!m_bAcquired) m_bAcquired = m_pObject->Lock(dwTimeOut);
    return m_bAcquired;
}

BOOL CSingleLock::Unlock() {
    if (m_bAcquired) m_bAcquired = !m_pObject->Unlock();
    // Nothing held is nothing to give back.
    return !m_bAcquired;
}

BOOL CSingleLock::Unlock(LONG lCount, LPLONG lPrevCount) {
    if (m_bAcquired) m_bAcquired = !m_pObject->Unlock(lCount, lPrevCount);
    return !m_bAcquired;
}

CMultiLock::CMultiLock(CSyncObject* ppObjects[], DWORD dwCount, BOOL bInitialLock) {
    if (ppObjects == nullptr || dwCount == 0 || dwCount > MAXIMUM_WAIT_OBJECTS) AfxThrowInvalidArgException();
    for (DWORD i = 0; i < dwCount; ++i) {
        CSyncObject* object = ppObjects[i];
        // A critical section has no handle to wait on together with others.
        if (object == nullptr || object->m_hObject == NULL) AfxThrowInvalidArgException();
        m_objects.push_back(object);
        m_handles.push_back(object->m_hObject);
    }
    m_acquired.assign(dwCount, FALSE);
    if (bInitialLock) Lock();
}

CMultiLock::~CMultiLock() { Unlock(); }

DWORD CMultiLock::Lock(DWORD dwTimeOut, BOOL bWaitForAll, DWORD dwWakeMask) {
    const DWORD count = static_cast<DWORD>(m_handles.size());
    const DWORD result = dwWakeMask == 0
                             ? ::WaitForMultipleObjects(count, m_handles.data(), bWaitForAll, dwTimeOut)
                             : ::MsgWaitForMultipleObjects(count, m_handles.data(), bWaitForAll, dwTimeOut, dwWakeMask);
    if (result < WAIT_OBJECT_0 + count) {
        if (bWaitForAll) {
            m_acquired.assign(count, TRUE);
        } else {
            m_acquired[result - WAIT_OBJECT_0] = TRUE;
        }
    } else if (result >= WAIT_ABANDONED_0 && result < WAIT_ABANDONED_0 + count) {
        if (bWaitForAll) {
            m_acquired.assign(count, TRUE);
        } else {
            m_acquired[result - WAIT_ABANDONED_0] = TRUE;
        }
    }
    return result;
}

BOOL CMultiLock::Unlock() {
    for (size_t i = 0; i < m_objects.size(); ++i) {
        if (m_acquired[i]) m_acquired[i] = !m_objects[i]->Unlock();
    }
    return TRUE;
}

BOOL CMultiLock::Unlock(LONG lCount, LPLONG lPrevCount) {
    BOOL all = TRUE;
    for (size_t i = 0; i < m_objects.size(); ++i) {
        if (m_acquired[i]) {
            m_acquired[i] = !m_objects[i]->Unlock(lCount, lPrevCount);
            if (m_acquired[i]) all = FALSE;
        }
    }
    return all;
}

BOOL CMultiLock::IsLocked(DWORD dwItem) {
    if (dwItem >= m_acquired.size()) AfxThrowInvalidArgException();
    return m_acquired[dwItem];
}
