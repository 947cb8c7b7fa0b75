// The installer calls of the stand-in: product properties of the installed
// product, the level and owner of the installer's dialogs, and the
// Property table and summary information of text packages.
#include <msiquery.h>

#include <platform/kits/installer.h>
#include <platform/test_folder.h>
#include <platform/text.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ProductInfo(const char* product, const char* property, UINT* result) {
    char buffer[MAX_PATH] = "";
    DWORD size = MAX_PATH;
    *result = MsiGetProductInfoA(product, property, buffer, &size);
    return buffer;
}

std::string InstalledCode() { return *platform::installer::Property("ProductCode"); }

TEST(MsiProductInfo, AnswersTheInstalledProductFromTheConfiguration) {
    const std::string code = InstalledCode();
    UINT result = 0;
    EXPECT_EQ(ProductInfo(code.c_str(), INSTALLPROPERTY_INSTALLEDPRODUCTNAME, &result),
              *platform::installer::Property("ProductName"));
    EXPECT_EQ(result, static_cast<UINT>(ERROR_SUCCESS));
    // The version is never below 11.0: documents name 11.0 as their oldest reader.
    const std::string version = ProductInfo(code.c_str(), INSTALLPROPERTY_VERSIONSTRING, &result);
    EXPECT_GE(std::stoi(version), 11) << version;
    EXPECT_EQ(ProductInfo(code.c_str(), INSTALLPROPERTY_INSTALLLOCATION, &result),
              platform::AnsiPathFromHost(platform::installer::DataFolder()) + "\\");

    // The environment's value is given as it stands.
    setenv("CVDESK_CONFIG_PRODUCTVERSION", " 14.0.11.0 ", 1);
    EXPECT_EQ(ProductInfo(code.c_str(), INSTALLPROPERTY_VERSIONSTRING, &result), " 14.0.11.0 ");
    unsetenv("CVDESK_CONFIG_PRODUCTVERSION");

    struct Case {
        const char* product;
        const char* property;
        UINT result;
    } cases[] = {
        {"{00000000-0000-0000-0000-000000000000}", INSTALLPROPERTY_VERSIONSTRING, ERROR_UNKNOWN_PRODUCT},
        {"", INSTALLPROPERTY_VERSIONSTRING, ERROR_UNKNOWN_PRODUCT},
        {code.c_str(), "NoSuchProperty", ERROR_UNKNOWN_PROPERTY},
        {code.c_str(), "versionstring", ERROR_UNKNOWN_PROPERTY},  // properties are named exactly
        {code.c_str(), INSTALLPROPERTY_REGCOMPANY, ERROR_UNKNOWN_PROPERTY},  // not in the configuration
    };
    for (const Case& c : cases) {
        ProductInfo(c.product, c.property, &result);
        EXPECT_EQ(result, c.result) << c.product << " " << c.property;
    }
}

TEST(MsiProductInfo, BufferSizesFollowTheInstallersRules) {
    const std::string code = InstalledCode();
    const std::string name = *platform::installer::Property("ProductName");
    DWORD size = 0;
    EXPECT_EQ(MsiGetProductInfoA(code.c_str(), INSTALLPROPERTY_INSTALLEDPRODUCTNAME, nullptr, &size),
              static_cast<UINT>(ERROR_SUCCESS));
    EXPECT_EQ(size, name.size());  // the length without the terminator
    char small[4] = "xyz";
    size = sizeof small;
    EXPECT_EQ(MsiGetProductInfoA(code.c_str(), INSTALLPROPERTY_INSTALLEDPRODUCTNAME, small, &size),
              static_cast<UINT>(ERROR_MORE_DATA));
    EXPECT_EQ(size, name.size());
    EXPECT_EQ(std::string(small), name.substr(0, 3));
    EXPECT_EQ(MsiGetProductInfoA(nullptr, INSTALLPROPERTY_INSTALLEDPRODUCTNAME, small, &size),
              static_cast<UINT>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(MsiGetProductInfoA(code.c_str(), INSTALLPROPERTY_INSTALLEDPRODUCTNAME, small, nullptr),
              static_cast<UINT>(ERROR_INVALID_PARAMETER));
}

TEST(MsiInternalUI, KeepsTheLevelAndSwapsTheOwner) {
    HWND owner = reinterpret_cast<HWND>(0x1234);
    const INSTALLUILEVEL first = MsiSetInternalUI(INSTALLUILEVEL_NONE, &owner);
    EXPECT_EQ(first, INSTALLUILEVEL_DEFAULT);  // the level of a fresh process
    EXPECT_EQ(owner, nullptr);                 // the desktop owned the dialogs before
    HWND none = nullptr;
    EXPECT_EQ(MsiSetInternalUI(static_cast<INSTALLUILEVEL>(INSTALLUILEVEL_BASIC | INSTALLUILEVEL_PROGRESSONLY), &none),
              INSTALLUILEVEL_NONE);
    EXPECT_EQ(none, reinterpret_cast<HWND>(0x1234));
    // An unknown level changes nothing.
    HWND other = reinterpret_cast<HWND>(0x99);
    EXPECT_EQ(MsiSetInternalUI(static_cast<INSTALLUILEVEL>(9), &other), INSTALLUILEVEL_NOCHANGE);
    EXPECT_EQ(other, reinterpret_cast<HWND>(0x99));
    // No change of level, only of the owner; a null pointer keeps the owner.
    EXPECT_EQ(MsiSetInternalUI(INSTALLUILEVEL_NOCHANGE, &other),
              static_cast<INSTALLUILEVEL>(INSTALLUILEVEL_BASIC | INSTALLUILEVEL_PROGRESSONLY));
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(MsiSetInternalUI(INSTALLUILEVEL_DEFAULT, nullptr),
              static_cast<INSTALLUILEVEL>(INSTALLUILEVEL_BASIC | INSTALLUILEVEL_PROGRESSONLY));
    HWND back = nullptr;
    MsiSetInternalUI(INSTALLUILEVEL_DEFAULT, &back);
    EXPECT_EQ(back, reinterpret_cast<HWND>(0x99));
}

class MsiPackage : public TestFolder {
protected:
    std::string Package(const std::string& text) {
        Write("setup.msi", text);
        return Path("setup.msi");
    }
    static std::string Field(MSIHANDLE record, UINT field) {
        char buffer[MAX_PATH] = "";
        DWORD size = MAX_PATH;
        EXPECT_EQ(MsiRecordGetStringA(record, field, buffer, &size), static_cast<UINT>(ERROR_SUCCESS));
        return buffer;
    }
    // Every row a query gives, fields joined with "|".
    static std::vector<std::string> Rows(MSIHANDLE database, const char* query) {
        std::vector<std::string> rows;
        MSIHANDLE view = 0;
        EXPECT_EQ(MsiDatabaseOpenViewA(database, query, &view), static_cast<UINT>(ERROR_SUCCESS)) << query;
        MSIHANDLE record = 0;
        EXPECT_EQ(MsiViewFetch(view, &record), static_cast<UINT>(ERROR_FUNCTION_SEQUENCE));  // not executed yet
        EXPECT_EQ(MsiViewExecute(view, 0), static_cast<UINT>(ERROR_SUCCESS));
        UINT result;
        while ((result = MsiViewFetch(view, &record)) == ERROR_SUCCESS) {
            std::string row;
            for (UINT i = 1; i <= MsiRecordGetFieldCount(record); ++i) row += (i > 1 ? "|" : "") + Field(record, i);
            rows.push_back(row);
            EXPECT_EQ(MsiCloseHandle(record), static_cast<UINT>(ERROR_SUCCESS));
        }
        EXPECT_EQ(result, static_cast<UINT>(ERROR_NO_MORE_ITEMS));
        EXPECT_EQ(MsiCloseHandle(view), static_cast<UINT>(ERROR_SUCCESS));
        return rows;
    }
};

TEST_F(MsiPackage, PropertyTableThroughViews) {
    const std::string path = Package(
        "# a package\nProductCode = {ABC}\nProductName=Caf\xC3\xA9 Desk\n[SummaryInformation]\n9={XYZ}\n"
        "[Property]\nManufacturer=It's us\nProductName=Second\n[Other]\nIgnored=1\n");
    MSIHANDLE database = 0;
    ASSERT_EQ(MsiOpenDatabaseA(path.c_str(), MSIDBOPEN_READONLY, &database), static_cast<UINT>(ERROR_SUCCESS));
    EXPECT_EQ(Rows(database, "select Property, Value from Property where Property='ProductCode'"),
              std::vector<std::string>{"ProductCode|{ABC}"});
    EXPECT_EQ(Rows(database, "SELECT `Value` FROM `Property` WHERE `Property` = 'ProductName'"),
              std::vector<std::string>{"Second"});  // the later row wins
    EXPECT_EQ(Rows(database, "select * from Property"),
              (std::vector<std::string>{"ProductCode|{ABC}", "ProductName|Second", "Manufacturer|It's us"}));
    EXPECT_EQ(Rows(database, "select Value from Property where Property='productcode'"),
              std::vector<std::string>{});  // names keep their case
    EXPECT_EQ(Rows(database, "select Value, Property from Property where Property='Manufacturer'"),
              std::vector<std::string>{"It's us|Manufacturer"});
    // A quote inside the name cannot widen the query.
    EXPECT_EQ(Rows(database, "select Value from Property where Property='x'' or ''1''=''1'"),
              std::vector<std::string>{});

    for (const char* bad : {"", "select Value from Property where Property='x' or 1=1", "delete from Property",
                            "select Value from Feature", "select Nope from Property",
                            "select Value from Property where Property='open"}) {
        MSIHANDLE view = 0;
        EXPECT_EQ(MsiDatabaseOpenViewA(database, bad, &view), static_cast<UINT>(ERROR_BAD_QUERY_SYNTAX)) << bad;
    }
    EXPECT_EQ(MsiCloseHandle(database), static_cast<UINT>(ERROR_SUCCESS));
    EXPECT_EQ(MsiCloseHandle(database), static_cast<UINT>(ERROR_INVALID_HANDLE));
    MSIHANDLE view = 0;
    EXPECT_EQ(MsiDatabaseOpenViewA(database, "select * from Property", &view), static_cast<UINT>(ERROR_INVALID_HANDLE));
}

TEST_F(MsiPackage, OpeningNeedsAReadablePackageAndReadOnlyMode) {
    MSIHANDLE database = 0;
    EXPECT_EQ(MsiOpenDatabaseA(Path("missing.msi").c_str(), MSIDBOPEN_READONLY, &database),
              static_cast<UINT>(ERROR_OPEN_FAILED));
    const std::string path = Package("A=1\n");
    EXPECT_EQ(MsiOpenDatabaseA(path.c_str(), MSIDBOPEN_TRANSACT, &database), static_cast<UINT>(ERROR_INVALID_PARAMETER));
    MSIHANDLE summary = 0;
    EXPECT_EQ(MsiGetSummaryInformationA(0, Path("missing.msi").c_str(), 0, &summary),
              static_cast<UINT>(ERROR_INSTALL_PACKAGE_OPEN_FAILED));
    EXPECT_EQ(MsiGetSummaryInformationA(0, path.c_str(), 5, &summary), static_cast<UINT>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(MsiCloseHandle(0), static_cast<UINT>(ERROR_SUCCESS));
}

TEST_F(MsiPackage, SummaryInformationByType) {
    const std::string path = Package(
        "[SummaryInformation]\n1=1252\n2=Installation Database\n9={REV}\n12=2024/03/05 14:30:15\n14=200\n"
        "15=2\n16=abc\n13=not a time\n");
    MSIHANDLE summary = 0;
    ASSERT_EQ(MsiGetSummaryInformationA(0, path.c_str(), 0, &summary), static_cast<UINT>(ERROR_SUCCESS));
    struct Case {
        UINT id;
        UINT result;
        UINT type;
        INT number;
        const char* text;
    } cases[] = {
        {PID_CODEPAGE, ERROR_SUCCESS, VT_I2, 1252, ""},
        {PID_TITLE, ERROR_SUCCESS, VT_LPSTR, 0, "Installation Database"},
        {PID_REVNUMBER, ERROR_SUCCESS, VT_LPSTR, 0, "{REV}"},
        {PID_PAGECOUNT, ERROR_SUCCESS, VT_I4, 200, ""},
        {PID_WORDCOUNT, ERROR_SUCCESS, VT_I4, 2, ""},
        {PID_AUTHOR, ERROR_SUCCESS, VT_EMPTY, 0, ""},  // not set
        {PID_CHARCOUNT, ERROR_DATATYPE_MISMATCH, 0, 0, ""},
        {PID_LASTSAVE_DTM, ERROR_DATATYPE_MISMATCH, 0, 0, ""},
        {20, ERROR_UNKNOWN_PROPERTY, 0, 0, ""},
    };
    for (const Case& c : cases) {
        UINT type = 0;
        INT number = 0;
        FILETIME time{};
        char text[64] = "";
        DWORD size = sizeof text;
        EXPECT_EQ(MsiSummaryInfoGetPropertyA(summary, c.id, &type, &number, &time, text, &size), c.result) << c.id;
        if (c.result != ERROR_SUCCESS) continue;
        EXPECT_EQ(type, c.type) << c.id;
        EXPECT_EQ(number, c.number) << c.id;
        EXPECT_EQ(std::string(text), c.text) << c.id;
    }
    UINT type = 0;
    FILETIME time{};
    ASSERT_EQ(MsiSummaryInfoGetPropertyA(summary, PID_CREATE_DTM, &type, nullptr, &time, nullptr, nullptr),
              static_cast<UINT>(ERROR_SUCCESS));
    EXPECT_EQ(type, static_cast<UINT>(VT_FILETIME));
    SYSTEMTIME st{};
    ASSERT_TRUE(FileTimeToSystemTime(&time, &st));
    EXPECT_EQ(std::vector<int>({st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond}),
              std::vector<int>({2024, 3, 5, 14, 30, 15}));
    // A text that does not fit.
    char small[3] = "";
    DWORD size = sizeof small;
    EXPECT_EQ(MsiSummaryInfoGetPropertyA(summary, PID_REVNUMBER, &type, nullptr, nullptr, small, &size),
              static_cast<UINT>(ERROR_MORE_DATA));
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(MsiCloseHandle(summary), static_cast<UINT>(ERROR_SUCCESS));
    EXPECT_EQ(MsiSummaryInfoGetPropertyA(summary, PID_TITLE, &type, nullptr, nullptr, small, &size),
              static_cast<UINT>(ERROR_INVALID_HANDLE));
}

TEST(MsiPackageOfTheInstallation, IsTheConfiguration) {
    // The installation's configuration reads as the installed product's package.
    const std::string config = platform::AnsiPathFromHost(platform::installer::DataFolder()) + "/config";
    MSIHANDLE database = 0;
    ASSERT_EQ(MsiOpenDatabaseA(config.c_str(), MSIDBOPEN_READONLY, &database), static_cast<UINT>(ERROR_SUCCESS));
    MSIHANDLE view = 0;
    ASSERT_EQ(MsiDatabaseOpenViewA(database, "select Value from Property where Property='ProductCode'", &view),
              static_cast<UINT>(ERROR_SUCCESS));
    ASSERT_EQ(MsiViewExecute(view, 0), static_cast<UINT>(ERROR_SUCCESS));
    MSIHANDLE record = 0;
    ASSERT_EQ(MsiViewFetch(view, &record), static_cast<UINT>(ERROR_SUCCESS));
    char buffer[MAX_PATH] = "";
    DWORD size = MAX_PATH;
    EXPECT_EQ(MsiRecordGetStringA(record, 1, buffer, &size), static_cast<UINT>(ERROR_SUCCESS));
    EXPECT_EQ(std::string(buffer), InstalledCode());
    size = MAX_PATH;
    EXPECT_EQ(MsiRecordGetStringA(record, 2, buffer, &size), static_cast<UINT>(ERROR_SUCCESS));
    EXPECT_EQ(std::string(buffer), "");  // past the last field
    // A record is no view.
    EXPECT_EQ(MsiViewExecute(record, 0), static_cast<UINT>(ERROR_INVALID_HANDLE));
    MsiCloseHandle(record);
    MsiCloseHandle(view);
    MsiCloseHandle(database);
}

}  // namespace
