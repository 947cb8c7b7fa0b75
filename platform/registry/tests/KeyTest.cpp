// Keys: creating and opening, names, handles, deletion rules, volatile keys
// and access rights.
#include <string>

#include "RegistryFixture.h"

// Drives the registry calls and compares the status codes they return, mostly through the A
// functions. Tests start from an empty store: Create makes a key under HKEY_CURRENT_USER and
// returns a full-access handle, which a KeyHolder closes at scope end unless the test closes it
// itself. Later calls then probe the same keys by path or by handle. PlatformRegistryReset, used
// in the deletion and volatile tests, discards the state held in the process, so the opens after
// it are answered from the store file. Those checks must therefore come after the reset.
TEST_F(RegistryTest, CreateReportsDispositionAndMakesNestedPathsInOneCall) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    // One call makes four keys, Software, Acme, App and Settings, and the disposition describes
    // the last of them.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Acme\\App\\Settings", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    RegCloseKey(key);
    // The same path in another case and with one trailing backslash must still name the existing
    // key, so the disposition changes to opened.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "software\\ACME\\app\\settings\\", 0, nullptr, 0, KEY_READ, nullptr,
                              &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    RegCloseKey(key);
    // The intermediate keys must be real keys that open by themselves, not just text in a longer
    // path.
    for (const char* path : {"Software", "Software\\Acme", "Software\\Acme\\App"}) {
        KeyHolder prefix;
        EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, prefix.out()), ERROR_SUCCESS) << path;
    }
}

TEST_F(RegistryTest, OpenFindsKeysWithoutRegardToCase) {
    // In code page 1252 the byte c4 is a capital A with diaeresis and e4 is its small form.
    KeyHolder created(Create("Software\\MixedCase\\\xc4rger"));
    struct Case {
        const char* path;
        LONG result;
    };
    // Folding joins the two cases of one letter but does not strip accents, so plain "Arger" is a
    // different, missing name. A leading or doubled backslash is a malformed path and gets its own
    // code, distinct from a missing key.
    const Case cases[] = {
        {"Software\\MixedCase\\\xc4rger", ERROR_SUCCESS},
        {"SOFTWARE\\mixedcase\\\xe4RGER", ERROR_SUCCESS},  // 1252 letters fold too
        {"Software\\MixedCase\\Arger", ERROR_FILE_NOT_FOUND},
        {"Software\\Missing", ERROR_FILE_NOT_FOUND},
        {"\\Software", ERROR_BAD_PATHNAME},
        {"Software\\\\MixedCase", ERROR_BAD_PATHNAME},
    };
    for (const Case& c : cases) {
        // The handle starts as a non-null dummy, so the null check below passes only if the
        // failing open itself cleared it.
        HKEY key = reinterpret_cast<HKEY>(1);
        EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, c.path, 0, KEY_READ, &key), c.result) << c.path;
        if (c.result == ERROR_SUCCESS) {
            RegCloseKey(key);
        } else {
            EXPECT_EQ(key, nullptr) << c.path;
        }
    }
    // The W view reaches the same keys.
    KeyHolder wide;
    // U+00E4 in the wide path must meet the key that was created from the 1252 byte c4, so both
    // views have to agree on the character and on its folding.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"software\\MIXEDCASE\\\u00e4rger", 0, KEY_READ, wide.out()),
              ERROR_SUCCESS);
    // Names keep the case they were created with.
    char name[16];
    DWORD size = sizeof name;
    KeyHolder parent;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE", 0, KEY_READ, parent.out()), ERROR_SUCCESS);
    // MixedCase is the sole subkey of Software in this store, so index 0 must return it. The
    // lookups above with other spellings must not have changed the stored name.
    ASSERT_EQ(RegEnumKeyExA(parent, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, "MixedCase");
}

TEST_F(RegistryTest, EmptySubkeyOpensANewHandleToTheSameKey) {
    KeyHolder key(Create("Software\\Same"));
    KeyHolder again;
    // A null subkey means the key itself. The result is a second handle that needs its own close,
    // unlike the older RegOpenKey, which hands back the same one.
    ASSERT_EQ(RegOpenKeyExA(key, nullptr, 0, KEY_ALL_ACCESS, again.out()), ERROR_SUCCESS);
    EXPECT_NE(again.get(), key.get());
    DWORD v = 3;
    ASSERT_EQ(RegSetValueExA(again, "v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
    // The value was written through the other handle, so finding it here shows that both refer to
    // one key. With null outputs the query is a plain existence test.
    EXPECT_EQ(RegQueryValueExA(key, "v", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    KeyHolder root;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "", 0, KEY_READ, root.out()), ERROR_SUCCESS);
}

TEST_F(RegistryTest, HandlesAreCheckedAndClosedOnce) {
    HKEY key = Create("Software\\Handles");
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // A closed handle has to be recognised as stale. No key is opened between the two closes, so
    // its value cannot have been handed out again.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExA(key, "v", nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);  // the roots stay usable
    HKEY out = nullptr;
    // Create made Software on the way to Handles, so this open succeeds only if closing the root
    // above left it working.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &out), ERROR_SUCCESS);
    RegCloseKey(out);
    // Roots without a store here are refused as unknown handles.
    for (HKEY root : {HKEY_USERS, HKEY_CURRENT_CONFIG, HKEY_PERFORMANCE_DATA}) {
        EXPECT_EQ(RegOpenKeyExA(root, "Software", 0, KEY_READ, &out), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegCreateKeyExA(root, "Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &out, nullptr),
                  ERROR_INVALID_HANDLE);
    }
    // Software exists and the access is ordinary, which leaves the null output pointer as the
    // reason for the refusal.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software", 0, nullptr, 0, KEY_READ, nullptr, nullptr, nullptr),
              ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, RootsAreSeparateStores) {
    KeyHolder user(Create("Software\\OnlyInUser"));
    KeyHolder machine;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\OnlyInMachine", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              machine.out(), nullptr),
              ERROR_SUCCESS);
    KeyHolder classes;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, ".cvd", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, classes.out(),
                              nullptr),
              ERROR_SUCCESS);
    HKEY out = nullptr;
    // The three lookups ask one root for a key that was made under another. Even the shared
    // Software prefix must not lead across.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\OnlyInUser", 0, KEY_READ, &out), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\OnlyInMachine", 0, KEY_READ, &out), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, ".cvd", 0, KEY_READ, &out), ERROR_FILE_NOT_FOUND);
    namespace fs = std::filesystem;
    // The three holders are still open and nothing was flushed, so creating a key must itself have
    // written the file of its root.
    EXPECT_TRUE(fs::exists(dir_ + "/current_user.reg"));
    EXPECT_TRUE(fs::exists(dir_ + "/local_machine.reg"));
    EXPECT_TRUE(fs::exists(dir_ + "/classes_root.reg"));
}

TEST_F(RegistryTest, KeyNameComponentsHoldAtMost255Characters) {
    // The limit applies to a single component: this path has 9 + 255 = 264 characters and is
    // accepted, while 256 in one component is refused.
    std::string longest = "Software\\" + std::string(255, 'k');
    std::string tooLong = "Software\\" + std::string(256, 'k');
    KeyHolder ok(Create(longest.c_str()));
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, tooLong.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_INVALID_PARAMETER);
    // Opening an overlong name reports a bad parameter, not a missing key, in agreement with
    // create.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, tooLong.c_str(), 0, KEY_READ, &key), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "\\Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_BAD_PATHNAME);
}

TEST_F(RegistryTest, DeleteKeyRefusesKeysWithSubkeys) {
    // This handle stays open while its key is deleted below; an open handle does not block the
    // deletion.
    KeyHolder leaf(Create("Software\\Tree\\Branch\\Leaf"));
    // Branch still holds Leaf here. The same call succeeds further down, once Leaf is gone, so the
    // order of the deletions matters.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Tree\\Branch"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Tree\\Missing"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);  // a root stays
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "software\\tree\\branch\\LEAF"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Tree\\Branch"), ERROR_SUCCESS);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Tree\\Branch", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    // After the reset the answers come from the file, which shows that the deletion was stored and
    // that the parent Tree was kept.
    PlatformRegistryReset();
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Tree\\Branch", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Tree", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(RegistryTest, DeleteTreeRemovesEverythingBelow) {
    // The unnamed KeyHolder is a temporary, so the handle is closed at the end of this statement
    // and only the key remains.
    KeyHolder(Create("Software\\Big\\A\\A1"));
    KeyHolder(Create("Software\\Big\\B"));
    KeyHolder big(Create("Software\\Big"));
    DWORD v = 1;
    ASSERT_EQ(RegSetValueExA(big, "kept?", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);

    // Without a subkey, everything below the key goes and the key stays.
    ASSERT_EQ(RegDeleteTreeA(big, nullptr), ERROR_SUCCESS);
    // The counts start at 9 so that the zeros expected below must have been written by the query.
    DWORD subkeys = 9, values = 9;
    ASSERT_EQ(RegQueryInfoKeyA(big, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subkeys, 0u);
    EXPECT_EQ(values, 0u);

    // The tree is filled again so that the next delete has two levels to remove. Given a subkey,
    // the call removes that key as well, hence the not-found on the second try.
    KeyHolder(Create("Software\\Big\\C\\C1"));
    EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Big"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Big"), ERROR_FILE_NOT_FOUND);
    // The handle opened before the deletion reports a deleted key, not a missing value.
    EXPECT_EQ(RegQueryValueExA(big, "kept?", nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);

    // RegDeleteTree needs a handle that may delete and enumerate.
    KeyHolder(Create("Software\\Guarded\\Sub"));
    KeyHolder readOnly;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Guarded", 0, KEY_READ, readOnly.out()), ERROR_SUCCESS);
    // Sub exists, so the refusal comes from the read-only handle and not from the lookup.
    EXPECT_EQ(RegDeleteTreeA(readOnly, "Sub"), ERROR_ACCESS_DENIED);
}

TEST_F(RegistryTest, HandlesOfADeletedKeyReportKeyDeleted) {
    KeyHolder doomed(Create("Software\\Doomed"));
    KeyHolder child(Create("Software\\Doomed\\Child"));
    ASSERT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Doomed"), ERROR_SUCCESS);
    DWORD v = 1, size = 0;
    char name[8];
    DWORD nameSize = sizeof name;
    HKEY sub = nullptr;
    // Deleting the tree must mark the handle of the named key and the handle of its descendant
    // alike.
    for (HKEY key : {doomed.get(), child.get()}) {
        EXPECT_EQ(RegSetValueExA(key, "v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_KEY_DELETED);
        EXPECT_EQ(RegQueryValueExA(key, "v", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
        EXPECT_EQ(RegEnumKeyExA(key, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
        EXPECT_EQ(RegCreateKeyExA(key, "x", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr), ERROR_KEY_DELETED);
    }
    // Re-creating the name makes a new key; the old handle stays deleted.
    KeyHolder reborn(Create("Software\\Doomed"));
    // The name exists again at this point, so a handle that looked its key up by path would
    // wrongly succeed. Handles are tied to the key they opened.
    EXPECT_EQ(RegQueryValueExA(doomed, "v", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
    EXPECT_EQ(RegSetValueExA(reborn, "v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
}

TEST_F(RegistryTest, VolatileKeysLiveInThisProcessOnly) {
    KeyHolder(Create("Software"));  // every key the volatile create makes would be volatile
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Session", 0, nullptr, REG_OPTION_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    // Four bytes are the three letters and the terminator.
    ASSERT_EQ(RegSetValueExA(key, "Marker", 0, REG_SZ, reinterpret_cast<const BYTE*>("tmp"), 4), ERROR_SUCCESS);
    HKEY child = nullptr;
    // A persistent key cannot sit below a volatile one, because its parent would be absent from
    // the file.
    EXPECT_EQ(RegCreateKeyExA(key, "Persistent", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                              &child, nullptr),
              ERROR_CHILD_MUST_BE_VOLATILE);
    ASSERT_EQ(RegCreateKeyExA(key, "Nested", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &child,
                              nullptr),
              ERROR_SUCCESS);
    RegCloseKey(child);
    RegCloseKey(key);

    // A persistent change beside it writes the file without the volatile key,
    // and the volatile key survives the re-read of that file.
    KeyHolder other(Create("Software\\Persistent"));
    std::string file = ReadStoreFile();
    EXPECT_NE(file.find("[Software\\Persistent]"), std::string::npos);
    EXPECT_EQ(file.find("Session"), std::string::npos);
    EXPECT_EQ(file.find("Marker"), std::string::npos);
    HKEY again = nullptr;
    // Nested was never written to the file, so finding it shows that the volatile keys are kept in
    // memory beside the stored ones.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Session\\Nested", 0, KEY_READ, &again), ERROR_SUCCESS);
    RegCloseKey(again);

    PlatformRegistryReset();  // as a new process would start
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Session", 0, KEY_READ, &again), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Persistent", 0, KEY_READ, &again), ERROR_SUCCESS);
    RegCloseKey(again);
}

TEST_F(RegistryTest, HandlesHoldTheRightsTheyWereOpenedWith) {
    // Sub gives the enumeration an entry to return, so a handle with the right gets success
    // instead of an end-of-list code.
    KeyHolder(Create("Software\\Rights\\Sub"));
    struct Case {
        REGSAM access;
        LONG query, set, enumerate;
    };
    // KEY_QUERY_VALUE alone reads values but does not list subkeys. The generic and maximum forms
    // must be turned into concrete rights when the key is opened.
    const Case cases[] = {
        {KEY_READ, ERROR_SUCCESS, ERROR_ACCESS_DENIED, ERROR_SUCCESS},
        {KEY_WRITE, ERROR_ACCESS_DENIED, ERROR_SUCCESS, ERROR_ACCESS_DENIED},
        {KEY_QUERY_VALUE, ERROR_SUCCESS, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED},
        {KEY_ALL_ACCESS, ERROR_SUCCESS, ERROR_SUCCESS, ERROR_SUCCESS},
        {GENERIC_READ, ERROR_SUCCESS, ERROR_ACCESS_DENIED, ERROR_SUCCESS},
        {MAXIMUM_ALLOWED, ERROR_SUCCESS, ERROR_SUCCESS, ERROR_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.access);
        KeyHolder key;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Rights", 0, c.access, key.out()), ERROR_SUCCESS);
        DWORD v = 1, size = 4;
        EXPECT_EQ(RegSetValueExA(key, "v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), c.set);
        if (c.set == ERROR_ACCESS_DENIED) {
            // Deleting a value needs the same right as setting one.
            EXPECT_EQ(RegDeleteValueA(key, "v"), ERROR_ACCESS_DENIED);
        }
        LONG query = RegQueryValueExA(key, "v", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size);
        // Rows share one key, and the first row runs before a value exists: KEY_READ may not set
        // "v", so its query finds nothing. That still proves the right to query and counts as
        // success. The KEY_WRITE row then stores "v" for the rows after it.
        EXPECT_EQ(query == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : query, c.query);
        char name[8];
        DWORD nameSize = sizeof name;
        EXPECT_EQ(RegEnumKeyExA(key, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), c.enumerate);
    }
}
