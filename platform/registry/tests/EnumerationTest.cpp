// Enumeration of subkeys and values, and RegQueryInfoKey.
#include <string>
#include <vector>

#include "RegistryFixture.h"

TEST_F(RegistryTest, SubkeysEnumerateInStoredOrderWithClassAndTime) {
    KeyHolder parent(Create("Software\\Order"));
    for (const char* name : {"Beta", "alpha", "Gamma"}) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(parent, name, 0, "Kind", 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    auto names = [](HKEY parent) {
        std::vector<std::string> out;
        char name[32], cls[32];
        for (DWORD i = 0;; ++i) {
            DWORD size = sizeof name, classSize = sizeof cls;
            FILETIME time{};
            LONG rc = RegEnumKeyExA(parent, i, name, &size, nullptr, cls, &classSize, &time);
            if (rc == ERROR_NO_MORE_ITEMS) break;
            EXPECT_EQ(rc, ERROR_SUCCESS);
            if (rc != ERROR_SUCCESS) break;
            EXPECT_EQ(size, std::string(name).size());
            EXPECT_STREQ(cls, "Kind");
            EXPECT_EQ(classSize, 4u);
            EXPECT_NE(time.dwHighDateTime, 0u);
            out.push_back(name);
        }
        return out;
    };
    EXPECT_EQ(names(parent), (std::vector<std::string>{"Beta", "alpha", "Gamma"}));
    PlatformRegistryReset();  // the file keeps the order
    KeyHolder reopened(Create("Software\\Order"));
    EXPECT_EQ(names(reopened), (std::vector<std::string>{"Beta", "alpha", "Gamma"}));
}

TEST_F(RegistryTest, EnumKeyNeedsRoomForTheNameAndItsTerminator) {
    KeyHolder parent(Create("Software\\Room"));
    KeyHolder(Create("Software\\Room\\Five5"));
    struct Case {
        DWORD bufferChars;
        LONG result;
        DWORD charsAfter;
    };
    const Case cases[] = {{6, ERROR_SUCCESS, 5}, {100, ERROR_SUCCESS, 5}, {5, ERROR_MORE_DATA, 5}, {0, ERROR_MORE_DATA, 0}};
    for (const Case& c : cases) {
        char name[100] = "untouched";
        DWORD chars = c.bufferChars;
        EXPECT_EQ(RegEnumKeyExA(parent, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), c.result)
            << c.bufferChars;
        if (c.result == ERROR_SUCCESS) {
            EXPECT_STREQ(name, "Five5");
            EXPECT_EQ(chars, c.charsAfter);
        } else {
            EXPECT_STREQ(name, "untouched");
        }
    }
    char16_t wide[8];
    DWORD chars = 8;
    ASSERT_EQ(RegEnumKeyExW(parent, 0, wide, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(wide), u"Five5");
    chars = 8;
    EXPECT_EQ(RegEnumKeyExA(parent, 1, reinterpret_cast<char*>(wide), &chars, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(RegEnumKeyExA(parent, 0, nullptr, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, ValuesEnumerateInStoredOrderWithTheirData) {
    KeyHolder key(Create("Software\\Values"));
    DWORD number = 42;
    ASSERT_EQ(RegSetValueExA(key, "Zed", 0, REG_SZ, reinterpret_cast<const BYTE*>("last?"), 6), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "Alpha", 0, REG_DWORD, reinterpret_cast<BYTE*>(&number), 4), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1), ERROR_SUCCESS);

    struct Expected {
        const char* name;
        DWORD type;
        DWORD size;
    };
    const Expected expected[] = {{"Zed", REG_SZ, 6}, {"Alpha", REG_DWORD, 4}, {"", REG_SZ, 1}};
    for (DWORD i = 0; i < 3; ++i) {
        char name[16];
        BYTE data[16];
        DWORD nameChars = sizeof name, type = 0, size = sizeof data;
        ASSERT_EQ(RegEnumValueA(key, i, name, &nameChars, nullptr, &type, data, &size), ERROR_SUCCESS);
        EXPECT_STREQ(name, expected[i].name);
        EXPECT_EQ(nameChars, std::string(expected[i].name).size());
        EXPECT_EQ(type, expected[i].type);
        EXPECT_EQ(size, expected[i].size);
    }
    char name[16];
    DWORD nameChars = sizeof name;
    EXPECT_EQ(RegEnumValueA(key, 3, name, &nameChars, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

    // A name buffer too small, a data buffer too small, a size query.
    nameChars = 3;
    EXPECT_EQ(RegEnumValueA(key, 0, name, &nameChars, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    BYTE small[2];
    DWORD size = sizeof small;
    nameChars = sizeof name;
    EXPECT_EQ(RegEnumValueA(key, 0, name, &nameChars, nullptr, nullptr, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 6u);
    size = 0;
    nameChars = sizeof name;
    EXPECT_EQ(RegEnumValueW(key, 0, reinterpret_cast<char16_t*>(name), &nameChars, nullptr, nullptr, nullptr, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(size, 12u);
}

TEST_F(RegistryTest, QueryInfoKeyCountsAndMeasures) {
    KeyHolder key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Info", 0, "InfoClass", 0, KEY_ALL_ACCESS, nullptr,
                              key.out(), nullptr),
              ERROR_SUCCESS);
    HKEY sub = nullptr;
    ASSERT_EQ(RegCreateKeyExA(key, "LongestSubkey", 0, "SubClassName", 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(sub);
    KeyHolder(Create("Software\\Info\\S"));
    ASSERT_EQ(RegSetValueExA(key, "LongestValueName", 0, REG_SZ, reinterpret_cast<const BYTE*>("0123456789"), 11),
              ERROR_SUCCESS);
    BYTE blob[7] = {};
    ASSERT_EQ(RegSetValueExA(key, "b", 0, REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);

    char cls[32];
    DWORD classChars = sizeof cls, subkeys = 0, maxSub = 0, maxClass = 0, values = 0, maxName = 0, maxData = 0;
    FILETIME time{};
    ASSERT_EQ(RegQueryInfoKeyA(key, cls, &classChars, nullptr, &subkeys, &maxSub, &maxClass, &values, &maxName,
                               &maxData, nullptr, &time),
              ERROR_SUCCESS);
    EXPECT_STREQ(cls, "InfoClass");
    EXPECT_EQ(classChars, 9u);
    EXPECT_EQ(subkeys, 2u);
    EXPECT_EQ(maxSub, 13u);    // "LongestSubkey", without terminator
    EXPECT_EQ(maxClass, 12u);  // "SubClassName"
    EXPECT_EQ(values, 2u);
    EXPECT_EQ(maxName, 16u);  // "LongestValueName"
    EXPECT_EQ(maxData, 11u);  // the string in A bytes
    EXPECT_NE(time.dwHighDateTime, 0u);

    ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &maxData,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(maxData, 22u);  // the same string in W bytes

    classChars = 4;
    EXPECT_EQ(RegQueryInfoKeyA(key, cls, &classChars, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_MORE_DATA);
    EXPECT_EQ(RegQueryInfoKeyA(key, cls, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_INVALID_PARAMETER);
}
