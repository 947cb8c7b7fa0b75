// The module's two classes without behaviour.
#include "KvRichEdit100.h"

CKvRichEdit100Proxy::CKvRichEdit100Proxy() = default;

CKvRichEdit100Proxy::~CKvRichEdit100Proxy() = default;

CKvRichEdit100& CKvRichEdit100::operator=(const CKvRichEdit100& other) {
    m_dwFirst = other.m_dwFirst;
    m_dwSecond = other.m_dwSecond;
    return *this;
}
