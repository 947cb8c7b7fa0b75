// The installer's package database calls over the stand-in's text
// packages: the Property table through views and records, and the summary
// information.  Every handle is a number in one table of live objects.
#include <msiquery.h>

#include "InstallerText.h"
#include "SettingsFile.h"

#include <platform/text.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform::installer {

namespace {

struct Package {
    std::vector<std::pair<std::string, std::string>> properties;  // Property table rows, names unique
    std::map<UINT, std::string> summary;                          // summary properties by number, as written
};

struct Database {
    std::shared_ptr<const Package> package;
};
struct SummaryInfo {
    std::shared_ptr<const Package> package;
};
struct View {
    std::shared_ptr<const Package> package;
    std::vector<int> columns;  // 1 Property, 2 Value
    std::optional<std::string> where;
    bool executed = false;
    size_t next = 0;
};
struct Record {
    std::vector<std::string> fields;  // field 1 onwards
};

using Object = std::variant<Database, SummaryInfo, View, Record>;

struct HandleTable {
    std::mutex lock;
    std::map<MSIHANDLE, Object> objects;
    MSIHANDLE last = 0;

    MSIHANDLE Add(Object object) {
        std::lock_guard guard(lock);
        do {
            ++last;
        } while (last == 0 || objects.count(last));
        objects.emplace(last, std::move(object));
        return last;
    }
};

HandleTable& Handles() {
    static HandleTable* table = new HandleTable;
    return *table;
}

// Runs `f` on the live object of the handle when it is a T; the handle
// table stays locked meanwhile.
template <typename T, typename F>
UINT WithObject(MSIHANDLE handle, F&& f) {
    HandleTable& table = Handles();
    std::unique_lock guard(table.lock);
    auto it = table.objects.find(handle);
    if (it == table.objects.end()) return ERROR_INVALID_HANDLE;
    T* object = std::get_if<T>(&it->second);
    if (!object) return ERROR_INVALID_HANDLE;
    return f(*object);
}

std::shared_ptr<const Package> ReadPackage(const char* path) {
    std::vector<SettingsLine> lines;
    if (!ReadSettingsFile(HostPath(path), lines)) return nullptr;
    auto package = std::make_shared<Package>();
    for (SettingsLine& line : lines) {
        std::string name = Utf8ToAnsi(line.name);
        std::string value = Utf8ToAnsi(line.value);
        if (line.section.empty() || line.section == "Property") {
            auto row = std::find_if(package->properties.begin(), package->properties.end(),
                                    [&](const auto& p) { return p.first == name; });
            if (row != package->properties.end()) row->second = value;
            else package->properties.emplace_back(name, value);
        } else if (line.section == "SummaryInformation") {
            char* end = nullptr;
            unsigned long id = std::strtoul(name.c_str(), &end, 10);
            if (end && *end == '\0' && id >= 1 && id <= 19) package->summary[static_cast<UINT>(id)] = value;
        }
    }
    return package;
}

// --- The query language of the Property table. ---

class QueryReader {
public:
    explicit QueryReader(std::string_view text) : text_(text) {}

    void SkipBlanks() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }
    bool AtEnd() {
        SkipBlanks();
        return pos_ == text_.size();
    }
    // A keyword or a name, optionally in backquotes; empty when none.
    std::string Word() {
        SkipBlanks();
        if (pos_ < text_.size() && text_[pos_] == '`') {
            size_t close = text_.find('`', pos_ + 1);
            if (close == std::string_view::npos) return {};
            std::string word(text_.substr(pos_ + 1, close - pos_ - 1));
            pos_ = close + 1;
            return word;
        }
        size_t start = pos_;
        while (pos_ < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_' || text_[pos_] == '.'))
            ++pos_;
        return std::string(text_.substr(start, pos_ - start));
    }
    bool Keyword(const char* keyword) {
        size_t saved = pos_;
        std::string word = Word();
        if (Same(word, keyword)) return true;
        pos_ = saved;
        return false;
    }
    bool Symbol(char c) {
        SkipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // A literal in single quotes; '' inside stands for one quote.
    std::optional<std::string> Literal() {
        SkipBlanks();
        if (pos_ >= text_.size() || text_[pos_] != '\'') return std::nullopt;
        std::string value;
        for (size_t i = pos_ + 1; i < text_.size(); ++i) {
            if (text_[i] == '\'') {
                if (i + 1 < text_.size() && text_[i + 1] == '\'') {
                    value += '\'';
                    ++i;
                    continue;
                }
                pos_ = i + 1;
                return value;
            }
            value += text_[i];
        }
        return std::nullopt;
    }

    static bool Same(std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

int ColumnNumber(const std::string& name) {
    if (name == "Property") return 1;
    if (name == "Value") return 2;
    return 0;
}

bool ParseQuery(const char* query, View& view) {
    QueryReader reader(query);
    if (!reader.Keyword("SELECT")) return false;
    if (reader.Symbol('*')) {
        view.columns = {1, 2};
    } else {
        do {
            int column = ColumnNumber(reader.Word());
            if (column == 0) return false;
            view.columns.push_back(column);
        } while (reader.Symbol(','));
    }
    if (!reader.Keyword("FROM") || reader.Word() != "Property") return false;
    if (reader.Keyword("WHERE")) {
        if (reader.Word() != "Property" || !reader.Symbol('=')) return false;
        view.where = reader.Literal();
        if (!view.where) return false;
    }
    return reader.AtEnd();
}

// --- Summary information. ---

UINT SummaryType(UINT id) {
    switch (id) {
        case PID_CODEPAGE: return VT_I2;
        case PID_PAGECOUNT:
        case PID_WORDCOUNT:
        case PID_CHARCOUNT:
        case PID_SECURITY: return VT_I4;
        case PID_LASTPRINTED:
        case PID_CREATE_DTM:
        case PID_LASTSAVE_DTM: return VT_FILETIME;
        default: return VT_LPSTR;
    }
}

bool ParseSummaryTime(const std::string& text, FILETIME* time) {
    SYSTEMTIME st{};
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char tail = 0;
    int n = std::sscanf(text.c_str(), "%u/%u/%u %u:%u:%u%c", &year, &month, &day, &hour, &minute, &second, &tail);
    if (n != 6 && n != 3) return false;
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    st.wHour = static_cast<WORD>(hour);
    st.wMinute = static_cast<WORD>(minute);
    st.wSecond = static_cast<WORD>(second);
    return SystemTimeToFileTime(&st, time) != FALSE;
}

}  // namespace
}  // namespace platform::installer

using namespace platform::installer;

extern "C" UINT WINAPI MsiOpenDatabaseA(LPCSTR szDatabasePath, LPCSTR szPersist, MSIHANDLE* phDatabase) {
    if (!szDatabasePath || !phDatabase || szPersist != MSIDBOPEN_READONLY) return ERROR_INVALID_PARAMETER;
    auto package = ReadPackage(szDatabasePath);
    if (!package) return ERROR_OPEN_FAILED;
    *phDatabase = Handles().Add(Database{package});
    return ERROR_SUCCESS;
}

extern "C" UINT WINAPI MsiGetSummaryInformationA(MSIHANDLE hDatabase, LPCSTR szDatabasePath, UINT uiUpdateCount,
                                                 MSIHANDLE* phSummaryInfo) {
    if (!phSummaryInfo || uiUpdateCount != 0) return ERROR_INVALID_PARAMETER;
    std::shared_ptr<const Package> package;
    if (hDatabase) {
        UINT result = WithObject<Database>(hDatabase, [&](Database& db) {
            package = db.package;
            return static_cast<UINT>(ERROR_SUCCESS);
        });
        if (result != ERROR_SUCCESS) return result;
    } else {
        if (!szDatabasePath) return ERROR_INVALID_PARAMETER;
        package = ReadPackage(szDatabasePath);
        if (!package) return ERROR_INSTALL_PACKAGE_OPEN_FAILED;
    }
    *phSummaryInfo = Handles().Add(SummaryInfo{package});
    return ERROR_SUCCESS;
}

extern "C" UINT WINAPI MsiSummaryInfoGetPropertyA(MSIHANDLE hSummaryInfo, UINT uiProperty, UINT* puiDataType,
                                                  INT* piValue, FILETIME* pftValue, LPSTR szValueBuf,
                                                  DWORD* pcchValueBuf) {
    std::optional<std::string> text;
    UINT result = WithObject<SummaryInfo>(hSummaryInfo, [&](SummaryInfo& info) {
        if (uiProperty < 1 || uiProperty > 19) return static_cast<UINT>(ERROR_UNKNOWN_PROPERTY);
        auto it = info.package->summary.find(uiProperty);
        if (it != info.package->summary.end()) text = it->second;
        return static_cast<UINT>(ERROR_SUCCESS);
    });
    if (result != ERROR_SUCCESS) return result;
    if (!text) {
        if (puiDataType) *puiDataType = VT_EMPTY;
        return ERROR_SUCCESS;
    }
    const UINT type = SummaryType(uiProperty);
    switch (type) {
        case VT_I2:
        case VT_I4: {
            char* end = nullptr;
            long value = std::strtol(text->c_str(), &end, 10);
            if (end == text->c_str() || *end != '\0') return ERROR_DATATYPE_MISMATCH;
            if (type == VT_I2 && (value < -32768 || value > 32767)) return ERROR_DATATYPE_MISMATCH;
            if (puiDataType) *puiDataType = type;
            if (piValue) *piValue = static_cast<INT>(value);
            return ERROR_SUCCESS;
        }
        case VT_FILETIME: {
            FILETIME time{};
            if (!ParseSummaryTime(*text, &time)) return ERROR_DATATYPE_MISMATCH;
            if (puiDataType) *puiDataType = type;
            if (pftValue) *pftValue = time;
            return ERROR_SUCCESS;
        }
        default:
            if (puiDataType) *puiDataType = VT_LPSTR;
            if (!pcchValueBuf) return ERROR_SUCCESS;
            return CopyInstallerText(*text, szValueBuf, pcchValueBuf);
    }
}

extern "C" UINT WINAPI MsiDatabaseOpenViewA(MSIHANDLE hDatabase, LPCSTR szQuery, MSIHANDLE* phView) {
    if (!szQuery || !phView) return ERROR_INVALID_PARAMETER;
    View view;
    UINT result = WithObject<Database>(hDatabase, [&](Database& db) {
        view.package = db.package;
        return static_cast<UINT>(ERROR_SUCCESS);
    });
    if (result != ERROR_SUCCESS) return result;
    if (!ParseQuery(szQuery, view)) return ERROR_BAD_QUERY_SYNTAX;
    *phView = Handles().Add(std::move(view));
    return ERROR_SUCCESS;
}

extern "C" UINT WINAPI MsiViewExecute(MSIHANDLE hView, MSIHANDLE hRecord) {
    if (hRecord != 0) return ERROR_INVALID_PARAMETER;
    return WithObject<View>(hView, [](View& view) {
        view.executed = true;
        view.next = 0;
        return static_cast<UINT>(ERROR_SUCCESS);
    });
}

extern "C" UINT WINAPI MsiViewFetch(MSIHANDLE hView, MSIHANDLE* phRecord) {
    if (!phRecord) return ERROR_INVALID_PARAMETER;
    Record record;
    UINT result = WithObject<View>(hView, [&](View& view) {
        if (!view.executed) return static_cast<UINT>(ERROR_FUNCTION_SEQUENCE);
        const auto& rows = view.package->properties;
        while (view.next < rows.size()) {
            const auto& row = rows[view.next++];
            if (view.where && row.first != *view.where) continue;
            for (int column : view.columns) record.fields.push_back(column == 1 ? row.first : row.second);
            return static_cast<UINT>(ERROR_SUCCESS);
        }
        return static_cast<UINT>(ERROR_NO_MORE_ITEMS);
    });
    if (result != ERROR_SUCCESS) return result;
    *phRecord = Handles().Add(std::move(record));
    return ERROR_SUCCESS;
}

extern "C" UINT WINAPI MsiRecordGetFieldCount(MSIHANDLE hRecord) {
    UINT count = static_cast<UINT>(-1);
    WithObject<Record>(hRecord, [&](Record& record) {
        count = static_cast<UINT>(record.fields.size());
        return static_cast<UINT>(ERROR_SUCCESS);
    });
    return count;
}

extern "C" UINT WINAPI MsiRecordGetStringA(MSIHANDLE hRecord, UINT iField, LPSTR szValueBuf, DWORD* pcchValueBuf) {
    if (szValueBuf && !pcchValueBuf) return ERROR_INVALID_PARAMETER;
    std::string text;
    UINT result = WithObject<Record>(hRecord, [&](Record& record) {
        if (iField >= 1 && iField <= record.fields.size()) text = record.fields[iField - 1];
        return static_cast<UINT>(ERROR_SUCCESS);
    });
    if (result != ERROR_SUCCESS) return result;
    if (!pcchValueBuf) return ERROR_SUCCESS;
    return CopyInstallerText(text, szValueBuf, pcchValueBuf);
}

extern "C" UINT WINAPI MsiCloseHandle(MSIHANDLE hAny) {
    if (hAny == 0) return ERROR_SUCCESS;
    HandleTable& table = Handles();
    std::lock_guard guard(table.lock);
    return table.objects.erase(hAny) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
