// A short console tour of the platform layer, started by ./run until the
// program's own windows exist.  Each step uses the layer the way the
// program does: its own string and version resources, a value in the
// per-user registry, an object graph stored in the class library's
// archive format and read back, and a sample page printed on the default
// printer ("Print to PDF" unless a CUPS printer is the default).
#include <afx.h>
#include <afxcoll.h>
#include <shlobj.h>
#include <winspool.h>

#include <cstdio>
#include <cstdlib>

#include "resource.h"

namespace {

// A contact shared by several job applications: stored once in the archive,
// referred to by the others.
class CTourContact : public CObject {
    DECLARE_SERIAL(CTourContact)
public:
    CString m_strName;
    CString m_strEmail;

    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_strName << m_strEmail;
        else
            ar >> m_strName >> m_strEmail;
    }
};
IMPLEMENT_SERIAL(CTourContact, CObject, 1)

class CTourApplication : public CObject {
    DECLARE_SERIAL(CTourApplication)
public:
    CString m_strCompany;
    CTourContact* m_pContact = nullptr;

    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << m_strCompany;
            ar << m_pContact;
        } else {
            ar >> m_strCompany;
            ar >> m_pContact;
        }
    }
};
IMPLEMENT_SERIAL(CTourApplication, CObject, 1)

CString ResourceString(UINT id) {
    char buffer[256];
    int n = ::LoadString(::GetModuleHandle(nullptr), id, buffer, sizeof buffer);
    return CString(buffer, n);
}

void ShowModule() {
    char path[MAX_PATH];
    ::GetModuleFileName(nullptr, path, MAX_PATH);
    CString line;
    line.Format(ResourceString(IDS_GREETING), path);
    std::printf("%s\n", static_cast<LPCSTR>(line));

    DWORD handle = 0;
    DWORD size = ::GetFileVersionInfoSize(path, &handle);
    if (size == 0) return;
    CByteArray block;
    block.SetSize(size);
    LPVOID value = nullptr;
    UINT length = 0;
    if (::GetFileVersionInfo(path, 0, size, block.GetData()) &&
        ::VerQueryValue(block.GetData(), "\\StringFileInfo\\040904b0\\FileVersion", &value, &length)) {
        line.Format(ResourceString(IDS_VERSION), static_cast<LPCSTR>(value));
        std::printf("%s\n", static_cast<LPCSTR>(line));
    }
}

void CountRuns() {
    HKEY key = nullptr;
    if (::RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\CvDesk\\LayerTour", 0, nullptr, 0, KEY_ALL_ACCESS,
                         nullptr, &key, nullptr) != ERROR_SUCCESS) {
        std::printf("The registry could not be opened.\n");
        return;
    }
    DWORD runs = 0;
    DWORD size = sizeof runs;
    DWORD type = 0;
    if (::RegQueryValueEx(key, "Runs", nullptr, &type, reinterpret_cast<LPBYTE>(&runs), &size) != ERROR_SUCCESS ||
        type != REG_DWORD)
        runs = 0;
    ++runs;
    ::RegSetValueEx(key, "Runs", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&runs), sizeof runs);
    ::RegCloseKey(key);
    CString line;
    line.Format(ResourceString(IDS_RUNS), static_cast<unsigned long>(runs));
    std::printf("%s\n", static_cast<LPCSTR>(line));
}

void StoreAndReload() {
    CTourContact contact;
    contact.m_strName = "Dana Whitfield";
    contact.m_strEmail = "dana@example.org";
    CTourApplication first, second;
    first.m_strCompany = "Northwind Analytics";
    first.m_pContact = &contact;
    second.m_strCompany = "Harbor Logistics";
    second.m_pContact = &contact;

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CObList list;
        list.AddTail(&first);
        list.AddTail(&second);
        list.Serialize(ar);
        ar.Close();
    }
    ULONGLONG bytes = file.GetLength();
    file.SeekToBegin();

    CObList loaded;
    TRY {
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
        ar.Close();
    }
    CATCH(CArchiveException, e) {
        std::printf("The archive could not be read back.\n");
        return;
    }
    END_CATCH

    bool shared = false;
    if (loaded.GetCount() == 2) {
        auto* a = static_cast<CTourApplication*>(loaded.GetHead());
        auto* b = static_cast<CTourApplication*>(loaded.GetTail());
        shared = a->m_pContact != nullptr && a->m_pContact == b->m_pContact &&
                 a->m_pContact->m_strName == contact.m_strName;
    }
    CString line;
    line.Format(ResourceString(IDS_ARCHIVE), static_cast<int>(bytes), static_cast<int>(loaded.GetCount()));
    std::printf("%s%s\n", static_cast<LPCSTR>(line), shared ? "" : " (the shared contact was NOT restored)");

    CTourContact* restored = nullptr;
    POSITION pos = loaded.GetHeadPosition();
    while (pos) {
        auto* application = static_cast<CTourApplication*>(loaded.GetNext(pos));
        restored = application->m_pContact;
        delete application;
    }
    delete restored;
}

// A font of `points` on the printer, in its device units.
HFONT PrinterFont(HDC dc, LPCSTR face, int points, int weight, BYTE charSet = ANSI_CHARSET) {
    return ::CreateFont(-::MulDiv(points, ::GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, weight, FALSE, FALSE,
                        FALSE, charSet, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        DEFAULT_PITCH, face);
}

void PrintSamplePage() {
    char printer[256] = {};
    DWORD size = sizeof printer;
    if (!::GetDefaultPrinter(printer, &size)) {
        std::printf("%s\n", static_cast<LPCSTR>(ResourceString(IDS_NO_PRINTER)));
        return;
    }
    HDC dc = ::CreateDC(nullptr, printer, nullptr, nullptr);
    if (dc == nullptr) {
        std::printf("%s\n", static_cast<LPCSTR>(ResourceString(IDS_NO_PRINTER)));
        return;
    }
    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = "CvDesk sample page";
    bool printed = false;
    if (::StartDoc(dc, &info) > 0 && ::StartPage(dc) > 0) {
        const int inch = ::GetDeviceCaps(dc, LOGPIXELSX);
        const int width = ::GetDeviceCaps(dc, HORZRES);
        const int left = inch, right = width - inch;
        int y = inch;

        HFONT heading = PrinterFont(dc, "Times New Roman", 24, FW_BOLD);
        HFONT body = PrinterFont(dc, "Arial", 11, FW_NORMAL);
        HFONT bullets = PrinterFont(dc, "Wingdings", 11, FW_NORMAL, SYMBOL_CHARSET);
        HGDIOBJ oldFont = ::SelectObject(dc, heading);
        ::SetBkMode(dc, TRANSPARENT);
        ::TextOut(dc, left, y, "Alex Example", 12);
        TEXTMETRIC metrics{};
        ::GetTextMetrics(dc, &metrics);
        y += metrics.tmHeight + inch / 16;

        HPEN rule = ::CreatePen(PS_SOLID, inch / 48, RGB(0, 0, 128));
        HGDIOBJ oldPen = ::SelectObject(dc, rule);
        ::MoveToEx(dc, left, y, nullptr);
        ::LineTo(dc, right, y);
        y += inch / 4;

        const char* lines[] = {"Drafted a resume, a cover letter and three job applications.",
                               "Printed through the platform layer onto a PDF page.",
                               "Text stays searchable; fonts are embedded."};
        ::SelectObject(dc, body);
        ::GetTextMetrics(dc, &metrics);
        for (const char* line : lines) {
            ::SelectObject(dc, bullets);
            ::TextOut(dc, left, y, "\x9F", 1);  // the small round bullet
            ::SelectObject(dc, body);
            RECT box{left + inch / 4, y, right, y + 4 * metrics.tmHeight};
            y += ::DrawText(dc, line, -1, &box, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX) + metrics.tmHeight / 3;
        }
        ::SelectObject(dc, oldFont);
        ::SelectObject(dc, oldPen);
        printed = ::EndPage(dc) > 0 && ::EndDoc(dc) > 0;
        if (!printed) ::AbortDoc(dc);
        ::DeleteObject(rule);
        ::DeleteObject(heading);
        ::DeleteObject(body);
        ::DeleteObject(bullets);
    }
    ::DeleteDC(dc);
    if (!printed) {
        std::printf("%s\n", static_cast<LPCSTR>(ResourceString(IDS_PRINT_FAILED)));
        return;
    }
    // "Print to PDF" writes into CVDESK_PRINT_DIR or the documents folder.
    CString where;
    if (const char* dir = std::getenv("CVDESK_PRINT_DIR"); dir && *dir) {
        where = dir;
    } else {
        char documents[MAX_PATH] = {};
        if (::SHGetFolderPath(nullptr, CSIDL_PERSONAL, nullptr, 0, documents) == S_OK) where = documents;
    }
    CString line;
    line.Format(ResourceString(IDS_PRINTED), printer, static_cast<LPCSTR>(where));
    std::printf("%s\n", static_cast<LPCSTR>(line));
}

}  // namespace

int main() {
    ShowModule();
    CountRuns();
    StoreAndReload();
    PrintSamplePage();
    return 0;
}
