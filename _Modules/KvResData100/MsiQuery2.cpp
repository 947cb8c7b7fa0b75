// Reading an installer package's Property table and summary information.
// CMsiQuery2 and CKvMsiQuery2 are the same class twice; both use the
// functions below.
#include "MsiInterface.h"

#include <afxwin.h>
#include <msiquery.h>

#include <cstdio>

namespace {

void OpenPackage(LPCSTR path, DWORD& database, DWORD& summary) {
    MSIHANDLE handle = 0;
    if (path && MsiOpenDatabaseA(path, MSIDBOPEN_READONLY, &handle) == ERROR_SUCCESS) database = handle;
    handle = 0;
    if (database && MsiGetSummaryInformationA(database, path, 0, &handle) == ERROR_SUCCESS) summary = handle;
}

void ClosePackage(DWORD database, DWORD summary) {
    if (summary) MsiCloseHandle(summary);
    if (database) MsiCloseHandle(database);
}

CString PackageProperty(DWORD database, LPCSTR name) {
    CString result;
    CString query;
    query.Format("select Property, Value from Property where Property='%s'", name ? name : "");
    MSIHANDLE view = 0;
    MSIHANDLE record = 0;
    if (MsiDatabaseOpenViewA(database, query, &view) == ERROR_SUCCESS && MsiViewExecute(view, 0) == ERROR_SUCCESS &&
        MsiViewFetch(view, &record) == ERROR_SUCCESS) {
        char buffer[MAX_PATH] = "";
        DWORD size = MAX_PATH;
        if (MsiRecordGetStringA(record, 2, buffer, &size) == ERROR_SUCCESS) result = buffer;
    }
    if (record) MsiCloseHandle(record);
    if (view) MsiCloseHandle(view);
    return result;
}

CString SummaryText(DWORD summary, UINT id) {
    UINT type = 0;
    INT number = 0;
    FILETIME time{};
    char buffer[1024] = "";
    DWORD size = sizeof buffer;
    if (MsiSummaryInfoGetPropertyA(summary, id, &type, &number, &time, buffer, &size) != ERROR_SUCCESS)
        return CString();
    CString text;
    switch (type) {
        case VT_I2:
        case VT_I4: text.Format("%d", number); break;
        case VT_FILETIME: {
            FILETIME local{};
            SYSTEMTIME st{};
            if (!FileTimeToLocalFileTime(&time, &local) || !FileTimeToSystemTime(&local, &st)) return CString();
            char date[128] = "";
            char clock[128] = "";
            GetDateFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, date, sizeof date);
            GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, clock, sizeof clock);
            text.Format("%s %s", date, clock);
            break;
        }
        case VT_EMPTY: break;
        default: text = buffer; break;
    }
    return text;
}

int SummaryInt(DWORD summary, UINT id, BOOL* found) {
    CString text = SummaryText(summary, id);
    if (found) *found = !text.IsEmpty();
    int value = 0;
    if (!text.IsEmpty()) std::sscanf(text, "%d", &value);
    return value;
}

}  // namespace

CMsiQuery2::CMsiQuery2(LPCSTR packagePath) { OpenPackage(packagePath, m_hDatabase, m_hSummary); }
CMsiQuery2::~CMsiQuery2() { ClosePackage(m_hDatabase, m_hSummary); }
BOOL CMsiQuery2::IsValid() const { return m_hDatabase != 0 && m_hSummary != 0; }
CString CMsiQuery2::GetProperty(LPCSTR name) const {
    return IsValid() ? PackageProperty(m_hDatabase, name) : CString();
}
CString CMsiQuery2::GetSummaryPropertyStr(UINT id) const {
    return IsValid() ? SummaryText(m_hSummary, id) : CString();
}
int CMsiQuery2::GetSummaryPropertyInt(UINT id, BOOL* found) const {
    if (!IsValid()) {
        if (found) *found = FALSE;
        return 0;
    }
    return SummaryInt(m_hSummary, id, found);
}

CKvMsiQuery2::CKvMsiQuery2(LPCSTR packagePath) { OpenPackage(packagePath, m_hDatabase, m_hSummary); }
CKvMsiQuery2::~CKvMsiQuery2() { ClosePackage(m_hDatabase, m_hSummary); }
BOOL CKvMsiQuery2::IsValid() const { return m_hDatabase != 0 && m_hSummary != 0; }
CString CKvMsiQuery2::GetProperty(LPCSTR name) const {
    return IsValid() ? PackageProperty(m_hDatabase, name) : CString();
}
CString CKvMsiQuery2::GetSummaryPropertyStr(UINT id) const {
    return IsValid() ? SummaryText(m_hSummary, id) : CString();
}
int CKvMsiQuery2::GetSummaryPropertyInt(UINT id, BOOL* found) const {
    if (!IsValid()) {
        if (found) *found = FALSE;
        return 0;
    }
    return SummaryInt(m_hSummary, id, found);
}
