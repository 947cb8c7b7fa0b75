// CLongBinary: a long-binary column value.
#include <afxdb.h>

IMPLEMENT_DYNAMIC(CLongBinary, CObject)

CLongBinary::CLongBinary() : m_hData(NULL), m_dwDataLength(0) {}

CLongBinary::~CLongBinary() {
    if (m_hData != NULL) ::GlobalFree(m_hData);
}
