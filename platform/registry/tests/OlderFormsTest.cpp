// The older forms (RegOpenKey, RegCreateKey, RegQueryValue, RegSetValue,
// RegEnumKey) and RegGetValue's type filters.
#include <cstring>
#include <string>

#include "RegistryFixture.h"

// Checks where the older calls behave differently from the Ex forms, and how RegGetValue chooses
// and converts data. In this first test an empty subkey hands back the caller's own handle instead
// of a new one. The next tests store and list through the older calls and use size arguments that
// are too small or null to pin down the reported lengths. The last two store values with
// RegSetValueEx and read them back through RegGetValue's flags. Sizes are both input and output,
// so they are set again before a call that depends on them.
TEST_F(RegistryTest, OlderOpenAndCreateHandBackTheKeyForAnEmptySubkey) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Old", &key), ERROR_SUCCESS);
    HKEY same = nullptr;
    EXPECT_EQ(RegOpenKeyA(key, nullptr, &same), ERROR_SUCCESS);
    // Because this is the same handle, only "key" is closed later; closing "same" too would close
    // one handle twice.
    EXPECT_EQ(same, key);
    EXPECT_EQ(RegOpenKeyA(key, "", &same), ERROR_SUCCESS);
    EXPECT_EQ(same, key);
    EXPECT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, nullptr, &same), ERROR_SUCCESS);
    EXPECT_EQ(same, HKEY_CURRENT_USER);
    // RegOpenKey opens with full access.
    HKEY opened = nullptr;
    ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "software\\old", &opened), ERROR_SUCCESS);
    DWORD v = 1;
    // The open call takes no access argument, so a successful write is the evidence for the rights
    // it gave.
    EXPECT_EQ(RegSetValueExA(opened, "v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
    RegCloseKey(opened);
    EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Software\\NoSuch", &opened), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
    // The shortcut for an empty subkey still has to check the handle, which was closed on the line
    // before.
    EXPECT_EQ(RegOpenKeyA(key, nullptr, &same), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, OlderSetAndQueryUseTheSubkeysDefaultString) {
    // RegSetValue creates the subkey and ignores its size argument.
    ASSERT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, ".cvd\\shell\\open", REG_SZ, "Open with CvDesk", 3), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, ".cvd", REG_DWORD, "x", 2), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, ".cvd", REG_SZ, nullptr, 0), ERROR_INVALID_PARAMETER);

    char buffer[64];
    LONG size = sizeof buffer;
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".CVD\\shell\\open", buffer, &size), ERROR_SUCCESS);
    EXPECT_STREQ(buffer, "Open with CvDesk");
    EXPECT_EQ(size, 17);
    // The same value through RegQueryValueEx on the subkey.
    KeyHolder open;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, ".cvd\\shell\\open", 0, KEY_READ, open.out()), ERROR_SUCCESS);
    DWORD type = 0;
    // An empty name and a null name both mean the default value.
    EXPECT_EQ(RegQueryValueExA(open, "", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));

    // A key without a default value reads as the empty string.
    size = sizeof buffer;
    // This key was made only as a step on the way to "open", so it has no value. The size of 1 is
    // the terminator.
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".cvd\\shell", buffer, &size), ERROR_SUCCESS);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(size, 1);
    size = 0;
    // With a null buffer the call succeeds and reports the size needed, even though the size
    // passed in is 0.
    EXPECT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".cvd\\shell\\open", nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 17);
    size = 4;
    // A buffer that is too small gives an error but still reports the full 17 bytes, so a caller
    // can allocate and retry.
    EXPECT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".cvd\\shell\\open", buffer, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 17);
    EXPECT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".none", buffer, &size), ERROR_FILE_NOT_FOUND);

    char16_t wide[64];
    size = sizeof wide;
    ASSERT_EQ(RegQueryValueW(HKEY_CLASSES_ROOT, u".cvd\\shell\\open", wide, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(wide), u"Open with CvDesk");
    // Sizes are in bytes for the wide form too: 17 units of 2 bytes make 34.
    EXPECT_EQ(size, 34);

    // Only strings are read.
    DWORD v = 1;
    // The DWORD becomes the default value of the root itself, which the null subkey below reads.
    ASSERT_EQ(RegSetValueExA(HKEY_CLASSES_ROOT, nullptr, 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4),
              ERROR_SUCCESS);
    size = sizeof buffer;
    EXPECT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, nullptr, buffer, &size), ERROR_INVALID_DATA);
}

TEST_F(RegistryTest, OlderEnumKeyListsNames) {
    KeyHolder parent(Create("Software\\OldEnum"));
    KeyHolder(Create("Software\\OldEnum\\First"));
    KeyHolder(Create("Software\\OldEnum\\Second"));
    char name[16];
    EXPECT_EQ(RegEnumKeyA(parent, 0, name, sizeof name), ERROR_SUCCESS);
    EXPECT_STREQ(name, "First");
    // "Second" has 6 letters and needs 7 places with its terminator, so 6 fails and 7 is just
    // enough.
    EXPECT_EQ(RegEnumKeyA(parent, 1, name, 6), ERROR_MORE_DATA);
    EXPECT_EQ(RegEnumKeyA(parent, 1, name, 7), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Second");
    // Two subkeys use indexes 0 and 1; index 2 is the normal end of the list.
    EXPECT_EQ(RegEnumKeyA(parent, 2, name, sizeof name), ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryTest, GetValueFiltersTypes) {
    KeyHolder key(Create("Software\\Get"));
    DWORD dword = 7;
    BYTE four[4] = {1, 2, 3, 4}, three[3] = {1, 2, 3};
    ULONGLONG qword = 9;
    ASSERT_EQ(RegSetValueExA(key, "dword", 0, REG_DWORD, reinterpret_cast<BYTE*>(&dword), 4), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "bin4", 0, REG_BINARY, four, 4), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "bin3", 0, REG_BINARY, three, 3), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "qword", 0, REG_QWORD, reinterpret_cast<BYTE*>(&qword), 8), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "sz", 0, REG_SZ, reinterpret_cast<const BYTE*>("text"), 5), ERROR_SUCCESS);
    // The literal's own terminator is the fifth byte, giving "a", "b" and the empty string that
    // closes the list.
    ASSERT_EQ(RegSetValueExA(key, "multi", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>("a\0b\0"), 5),
              ERROR_SUCCESS);
    struct Case {
        const char* value;
        DWORD flags;
        LONG result;
    };
    // RRF_RT_DWORD admits REG_DWORD and also REG_BINARY, but the data must then be 4 bytes long.
    // So bin4 passes, bin3 passes the type filter and fails on its length, and qword fails on its
    // type. A filter of 0 admits no type and is a bad parameter, not a mismatch.
    const Case cases[] = {
        {"dword", RRF_RT_REG_DWORD, ERROR_SUCCESS},
        {"dword", RRF_RT_DWORD, ERROR_SUCCESS},
        {"dword", RRF_RT_ANY, ERROR_SUCCESS},
        {"dword", RRF_RT_REG_SZ, ERROR_UNSUPPORTED_TYPE},
        {"dword", RRF_RT_QWORD, ERROR_UNSUPPORTED_TYPE},
        {"bin4", RRF_RT_DWORD, ERROR_SUCCESS},
        {"bin3", RRF_RT_DWORD, ERROR_DATATYPE_MISMATCH},
        {"bin3", RRF_RT_REG_BINARY, ERROR_SUCCESS},
        {"qword", RRF_RT_QWORD, ERROR_SUCCESS},
        {"qword", RRF_RT_DWORD, ERROR_UNSUPPORTED_TYPE},
        {"sz", RRF_RT_REG_SZ | RRF_RT_REG_MULTI_SZ, ERROR_SUCCESS},
        {"multi", RRF_RT_REG_MULTI_SZ, ERROR_SUCCESS},
        {"missing", RRF_RT_ANY, ERROR_FILE_NOT_FOUND},
        {"sz", 0, ERROR_INVALID_PARAMETER},
        {"sz", RRF_RT_REG_EXPAND_SZ, ERROR_INVALID_PARAMETER},  // needs RRF_NOEXPAND
    };
    for (const Case& c : cases) {
        BYTE data[64];
        // The call overwrites the size, so it is set afresh for each row.
        DWORD size = sizeof data;
        EXPECT_EQ(RegGetValueA(key, nullptr, c.value, c.flags, nullptr, data, &size), c.result)
            << c.value << " " << std::hex << c.flags;
    }
}

TEST_F(RegistryTest, GetValueTerminatesExpandsAndReadsSubkeys) {
    KeyHolder key(Create("Software\\Get\\Sub"));
    // Three bytes are stored, without a terminator. RegGetValue adds one, so the reads below
    // report 4.
    ASSERT_EQ(RegSetValueExA(key, "bare", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 3), ERROR_SUCCESS);
    setenv("REGISTRY_TEST_VAR", "expanded", 1);
    // One variable is set and the other is expected to be undefined, so a single value shows both
    // outcomes: replaced, and left as written.
    const char* raw = "<%REGISTRY_TEST_VAR%|%NO_SUCH_VAR_X%>";
    ASSERT_EQ(RegSetValueExA(key, "path", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(raw),
                             static_cast<DWORD>(std::strlen(raw) + 1)),
              ERROR_SUCCESS);

    char buffer[64];
    DWORD size = sizeof buffer, type = 0;
    // A string stored without its terminator comes back terminated.
    ASSERT_EQ(RegGetValueA(HKEY_CURRENT_USER, "Software\\Get\\Sub", "bare", RRF_RT_REG_SZ, &type, buffer, &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(size, 4u);

    size = sizeof buffer;
    ASSERT_EQ(RegGetValueA(key, nullptr, "path", RRF_RT_REG_SZ, &type, buffer, &size), ERROR_SUCCESS);
    // Once expanded, the text is reported as REG_SZ, which is why the REG_SZ filter accepted a
    // REG_EXPAND_SZ value.
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_STREQ(buffer, "<expanded|%NO_SUCH_VAR_X%>");
    size = sizeof buffer;
    ASSERT_EQ(RegGetValueA(key, nullptr, "path", RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, &type, buffer, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_STREQ(buffer, raw);

    // Too small: ERROR_MORE_DATA with the size, and zeros when asked for.
    size = 2;
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(RegGetValueA(key, nullptr, "bare", RRF_RT_REG_SZ | RRF_ZEROONFAILURE, nullptr, buffer, &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[1], 0);
    EXPECT_EQ(buffer[2], 'x');

    char16_t wide[8];
    size = sizeof wide;
    ASSERT_EQ(RegGetValueW(key, nullptr, u"bare", RRF_RT_ANY, nullptr, wide, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(wide), u"abc");
    EXPECT_EQ(size, 8u);
    // All outputs may be null, which leaves a plain test for existence; here the key itself is
    // missing.
    EXPECT_EQ(RegGetValueA(HKEY_CURRENT_USER, "Software\\Nope", "bare", RRF_RT_ANY, nullptr, nullptr, nullptr),
              ERROR_FILE_NOT_FOUND);
}
