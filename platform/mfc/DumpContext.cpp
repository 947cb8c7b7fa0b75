// CDumpContext: the destination of CObject::Dump.
#include <afx.h>

#include <cstdio>

CDumpContext afxDump;

CDumpContext::CDumpContext() : m_nDepth(0), m_pfnSink(nullptr), m_pContext(nullptr) {}

CDumpContext::CDumpContext(Sink pfnSink, void* pContext) : m_nDepth(0), m_pfnSink(pfnSink), m_pContext(pContext) {}

int CDumpContext::GetDepth() const { return m_nDepth; }
void CDumpContext::SetDepth(int nNewDepth) { m_nDepth = nNewDepth; }

void CDumpContext::OutputString(LPCSTR lpsz) {
    if (lpsz == nullptr) return;
    if (m_pfnSink != nullptr)
        m_pfnSink(m_pContext, lpsz);
    else
        AfxTrace("%s", lpsz);
}

CDumpContext& CDumpContext::operator<<(LPCSTR lpsz) {
    OutputString(lpsz ? lpsz : "(NULL)");
    return *this;
}

CDumpContext& CDumpContext::operator<<(LPCWSTR lpsz) {
    if (lpsz == nullptr) return *this << "(NULL)";
    return *this << CString(lpsz).GetString();
}

CDumpContext& CDumpContext::operator<<(const void* lp) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "$%p", lp);
    OutputString(buf);
    return *this;
}

CDumpContext& CDumpContext::operator<<(const CObject* pOb) {
    if (pOb == nullptr) return *this << "NULL";
    pOb->Dump(*this);
    return *this;
}

CDumpContext& CDumpContext::operator<<(const CObject& ob) { return *this << &ob; }

namespace {
template <class T>
CDumpContext& Put(CDumpContext& dc, const char* format, T value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    return dc << static_cast<LPCSTR>(buf);
}
}  // namespace

CDumpContext& CDumpContext::operator<<(BYTE by) { return Put(*this, "%u", static_cast<unsigned>(by)); }
CDumpContext& CDumpContext::operator<<(WORD w) { return Put(*this, "%u", static_cast<unsigned>(w)); }
CDumpContext& CDumpContext::operator<<(UINT u) { return Put(*this, "%u", u); }
CDumpContext& CDumpContext::operator<<(LONG l) { return Put(*this, "%d", l); }
CDumpContext& CDumpContext::operator<<(float f) { return *this << static_cast<double>(f); }
CDumpContext& CDumpContext::operator<<(double d) {
    CString text;
    text.Format("%f", d);
    return *this << text.GetString();
}
CDumpContext& CDumpContext::operator<<(LONGLONG n) { return Put(*this, "%lld", static_cast<long long>(n)); }
CDumpContext& CDumpContext::operator<<(ULONGLONG n) {
    return Put(*this, "%llu", static_cast<unsigned long long>(n));
}
CDumpContext& CDumpContext::operator<<(HWND h) { return *this << static_cast<const void*>(h); }
CDumpContext& CDumpContext::operator<<(HDC h) { return *this << static_cast<const void*>(h); }
CDumpContext& CDumpContext::operator<<(HMENU h) { return *this << static_cast<const void*>(h); }
CDumpContext& CDumpContext::operator<<(HACCEL h) { return *this << static_cast<const void*>(h); }
CDumpContext& CDumpContext::operator<<(HFONT h) { return *this << static_cast<const void*>(h); }

CDumpContext& CDumpContext::DumpAsHex(BYTE b) { return Put(*this, "0x%02X", static_cast<unsigned>(b)); }
CDumpContext& CDumpContext::DumpAsHex(WORD w) { return Put(*this, "0x%04X", static_cast<unsigned>(w)); }
CDumpContext& CDumpContext::DumpAsHex(UINT u) { return Put(*this, "0x%08X", u); }
CDumpContext& CDumpContext::DumpAsHex(LONG l) { return Put(*this, "0x%08X", static_cast<unsigned>(l)); }
CDumpContext& CDumpContext::DumpAsHex(LONGLONG n) {
    return Put(*this, "0x%016llX", static_cast<unsigned long long>(n));
}
CDumpContext& CDumpContext::DumpAsHex(ULONGLONG n) {
    return Put(*this, "0x%016llX", static_cast<unsigned long long>(n));
}

void CDumpContext::HexDump(LPCSTR lpszLine, BYTE* pby, int nBytes, int nWidth) {
    if (pby == nullptr || nBytes <= 0) return;
    if (nWidth <= 0) nWidth = 16;
    CString line;
    for (int i = 0; i < nBytes; ++i) {
        if (i % nWidth == 0) {
            if (i != 0) OutputString((line + "\n").GetString());
            line = lpszLine ? lpszLine : "";
        }
        line.AppendFormat(" %02X", static_cast<unsigned>(pby[i]));
    }
    OutputString((line + "\n").GetString());
}

void CDumpContext::Flush() { std::fflush(stderr); }

CDumpContext& AFXAPI operator<<(CDumpContext& dc, const CString& string) { return dc << string.GetString(); }
