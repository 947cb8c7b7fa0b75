// Reading an installer package's Property table and summary information
// (CMsiQuery2 and CKvMsiQuery2 are the same class twice).
#include "MsiInterface.h"

#include <afxwin.h>
#include <msiquery.h>

#include <cstdio>

namespace {

CString PackageProperty(DWORD database, LPCSTR name) {
    CString result;
    // A quote in the name is doubled, so that the name stays one literal.
    CString literal(name ? name : "");
    literal.Replace("'", "''");
    CString query;
    query.Format("select Property, Value from Property where Property='%s'", static_cast<LPCSTR>(literal));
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

}  // namespace

CMsiPackageQuery::CMsiPackageQuery(LPCSTR packagePath) {
    MSIHANDLE handle = 0;
    if (packagePath && MsiOpenDatabaseA(packagePath, MSIDBOPEN_READONLY, &handle) == ERROR_SUCCESS)
        m_hDatabase = handle;
    handle = 0;
    if (m_hDatabase && MsiGetSummaryInformationA(m_hDatabase, packagePath, 0, &handle) == ERROR_SUCCESS)
        m_hSummary = handle;
}

// The summary information is closed before the database.
CMsiPackageQuery::~CMsiPackageQuery() {
    if (m_hSummary) MsiCloseHandle(m_hSummary);
    if (m_hDatabase) MsiCloseHandle(m_hDatabase);
}

BOOL CMsiPackageQuery::IsValid() const { return m_hDatabase != 0 && m_hSummary != 0; }

CString CMsiPackageQuery::GetProperty(LPCSTR name) const {
    return IsValid() ? PackageProperty(m_hDatabase, name) : CString();
}

CString CMsiPackageQuery::GetSummaryPropertyStr(UINT id) const {
    return IsValid() ? SummaryText(m_hSummary, id) : CString();
}

int CMsiPackageQuery::GetSummaryPropertyInt(UINT id, BOOL* found) const {
    CString text = GetSummaryPropertyStr(id);
    if (found) *found = !text.IsEmpty();
    int value = 0;
    if (!text.IsEmpty()) std::sscanf(text, "%d", &value);
    return value;
}
