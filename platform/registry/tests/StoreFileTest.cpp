// The store's file: its readable form, names that need escapes, changes made
// by another writer, and damaged files.
#include <filesystem>
#include <string>
#include <vector>

#include "RegistryFixture.h"

namespace {

// Checks the store file from both sides: what the registry calls write into it, and what they make
// of a file that was changed or broken from outside. Tests edit the text with ReadStoreFile and
// WriteStoreFile, then use the calls again, either through a handle that is still open or after a
// reset that forces a fresh read. A file that cannot be parsed is renamed, and DamagedCopies finds
// such files by their name prefix. An empty result therefore means that the file was accepted.
std::vector<std::string> DamagedCopies(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("current_user.reg.damaged-", 0) == 0) out.push_back(name);
    }
    return out;
}

}  // namespace

TEST_F(RegistryTest, StoreFileIsReadableText) {
    KeyHolder key(Create("Software\\Acme"));
    DWORD v = 42;
    ASSERT_EQ(RegSetValueExA(key, "Count", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
    // Nine bytes: Caf, the 1252 byte e9, a space, the quoted A and the terminator. In the file
    // that byte becomes the UTF-8 pair c3 a9, and the quotes get a backslash.
    ASSERT_EQ(RegSetValueExA(key, "Title", 0, REG_SZ, reinterpret_cast<const BYTE*>("Caf\xe9 \"A\""), 9),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("d"), 2), ERROR_SUCCESS);
    // The file is read before the flush below, so the three values must have been written as they
    // were set.
    std::string file = ReadStoreFile();
    EXPECT_EQ(file.rfind("cvdesk-registry 1 id=", 0), 0u) << file;
    EXPECT_NE(file.find("\n[Software\\Acme]\n"), std::string::npos) << file;
    // 42 is 2a in hex, padded to eight digits.
    EXPECT_NE(file.find("\n\"Count\"=dword:0000002a\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\n\"Title\"=sz:\"Caf\xc3\xa9 \\\"A\\\"\"\n"), std::string::npos) << file;
    // The default value has no name and is written as @.
    EXPECT_NE(file.find("\n@=sz:\"d\"\n"), std::string::npos) << file;
    EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryTest, NamesNeedingEscapesSurviveTheFile) {
    const std::u16string keyNames[] = {
        u"100% sure",  u"line\nbreak", u"[brackets]", u"quote\"d", u"\u00e9t\u00e9 \U0001F600",
        std::u16string(1, char16_t(0xD800)) + u"lone",  // an unpaired surrogate
    };
    // A backslash is allowed in a value name, whereas in a key path it would separate two
    // components.
    const std::u16string valueNames[] = {u"back\\slash", u"tab\there", u"\"", u"semi;colon", u"="};
    for (const std::u16string& name : keyNames) {
        std::u16string path = u"Software\\Odd\\" + name;
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        for (const std::u16string& value : valueNames) {
            ASSERT_EQ(RegSetValueExW(key, value.c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>("x"), 1),
                      ERROR_SUCCESS);
        }
        RegCloseKey(key);
    }
    // Without the reset, the names could be answered from memory and the file's escapes would not
    // be tested.
    PlatformRegistryReset();
    for (const std::u16string& name : keyNames) {
        std::u16string path = u"Software\\Odd\\" + name;
        KeyHolder key;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.out()), ERROR_SUCCESS);
        for (const std::u16string& value : valueNames) {
            EXPECT_EQ(RegQueryValueExW(key, value.c_str(), nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
        }
    }
    EXPECT_TRUE(DamagedCopies(dir_).empty());
}

TEST_F(RegistryTest, ChangesWrittenByAnotherWriterAreSeen) {
    KeyHolder key(Create("Software\\Shared"));
    DWORD v = 1;
    ASSERT_EQ(RegSetValueExA(key, "Mine", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
    // Another writer replaces the file: a value added, our key kept.
    std::string file = ReadStoreFile();
    size_t section = file.find("[Software\\Shared]\n");
    ASSERT_NE(section, std::string::npos);
    // The section line is 18 characters long with its newline, so the new value lands directly
    // below it, inside the section.
    file.insert(section + 18, "\"Theirs\"=dword:00000002\n");
    std::string gen = "generation=";
    size_t at = file.find(gen) + gen.size();
    // Changing the generation marks the text as a new version of the store.
    file.replace(at, file.find('\n', at) - at, "999");
    WriteStoreFile(file);

    DWORD size = 4;
    // The handle was opened before the replacement, so it must follow its key into the newly read
    // contents.
    EXPECT_EQ(RegQueryValueExA(key, "Theirs", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size), ERROR_SUCCESS);
    EXPECT_EQ(v, 2u);
    // Our next change keeps theirs.
    ASSERT_EQ(RegSetValueExA(key, "Mine2", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
    EXPECT_NE(ReadStoreFile().find("\"Theirs\""), std::string::npos);

    // Another writer deletes our key: the open handle reports it.
    file = ReadStoreFile();
    section = file.find("[Software\\Shared]\n");
    // Erase without a length removes the section and whatever follows it. The generation is not
    // touched this time, yet the shorter file must still be noticed.
    file.erase(section);
    WriteStoreFile(file);
    EXPECT_EQ(RegQueryValueExA(key, "Mine", nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
}

TEST_F(RegistryTest, DamagedStoreIsMovedAsideAndAFreshOneStarts) {
    struct Case {
        const char* label;
        std::string text;
    };
    // A valid header, so the rows that use it fail because of the body after it.
    const std::string header = "cvdesk-registry 1 id=00000000000000aa generation=3\n";
    const Case cases[] = {
        {"not a store", "garbage\n\x01\x02"},
        {"empty file", ""},
        {"newer format", "cvdesk-registry 2 id=00000000000000aa generation=3\n[]\n"},
        {"value before any key", header + "\"v\"=dword:00000001\n"},
        {"bad number", header + "[Software]\n\"v\"=dword:xyz\n"},
        {"bad hex list", header + "[Software]\n\"v\"=hex:1,,2\n"},
        {"unterminated string", header + "[Software]\n\"v\"=sz:\"open\n"},
        {"bad escape", header + "[Software]\n\"v\"=sz:\"\\q\"\n"},
        {"invalid UTF-8", header + "[Software]\n\"v\"=sz:\"\xff\xfe\"\n"},
        {"empty path component", header + "[Software\\\\X]\n"},
        {"unclosed key", header + "[Software\n"},
        {"truncated escape", header + "[Soft%00]\n"},
        {"unknown property", header + "[Software]\n:owner=me\n"},
        {"too deep", header + "[" + [] {
             // This makes 601 components, each a single letter, so the depth is what gets refused
             // and not a name's length.
             std::string p = "k";
             for (int i = 0; i < 600; ++i) p += "\\k";
             return p;
         }() + "]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The previous round left a working store in memory and on disk. It is forgotten and its
        // damaged copy removed, so the count of exactly one below belongs to this row.
        PlatformRegistryReset();
        for (const std::string& old : DamagedCopies(dir_)) std::filesystem::remove(dir_ + "/" + old);
        WriteStoreFile(c.text);

        testing::internal::CaptureStderr();
        HKEY key = nullptr;
        // Damage is not reported as an error code: the caller sees an empty store, in which
        // Software is missing. The message on stderr and the renamed file carry the news.
        EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("damaged"), std::string::npos) << log;
        std::vector<std::string> copies = DamagedCopies(dir_);
        ASSERT_EQ(copies.size(), 1u);
        // Opening a key moves the bad file away but does not write a new one; that waits for the
        // first change.
        EXPECT_FALSE(std::filesystem::exists(StorePath()));

        // The fresh store works and is written anew.
        KeyHolder fresh(Create("Software\\Fresh"));
        DWORD v = 1;
        EXPECT_EQ(RegSetValueExA(fresh, "v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
        // The fresh key must come back from the file, not from memory.
        PlatformRegistryReset();
        KeyHolder again;
        EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Fresh", 0, KEY_READ, again.out()), ERROR_SUCCESS);
    }
}

TEST_F(RegistryTest, HandEditedStoreIsAccepted) {
    // What a person may write: CRLF line ends, comments, short numbers,
    // sections in any order, no times.
    WriteStoreFile(
        "cvdesk-registry 1 id=0000000000000001 generation=1\r\n"
        "; settings\r\n"
        "\r\n"
        "[Software\\Acme\\App]\r\n"
        "\"Width\"=dword:2a\r\n"
        "\"Raw\"=hex(7):61,00,00,00\r\n"
        "[Software]\r\n"
        "@=sz:\"top\"\r\n");
    KeyHolder key;
    // Acme has no section of its own, and its parent Software is listed after App. Missing parents
    // have to be supplied and sections accepted in either order.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Acme\\App", 0, KEY_READ, key.out()), ERROR_SUCCESS);
    DWORD v = 0, size = 4, type = 0;
    // The value is stored as "Width", so value names are matched without regard to case too. The
    // two digits 2a are read as 42 without padding.
    EXPECT_EQ(RegQueryValueExA(key, "width", nullptr, &type, reinterpret_cast<BYTE*>(&v), &size), ERROR_SUCCESS);
    EXPECT_EQ(v, 42u);
    char multi[8];
    size = sizeof multi;
    EXPECT_EQ(RegQueryValueExA(key, "Raw", nullptr, &type, reinterpret_cast<BYTE*>(multi), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
    // The four stored bytes are two UTF-16 units, the letter a and a zero. The A call converts
    // them to two single bytes, and the 7 in the file is the number of REG_MULTI_SZ.
    EXPECT_EQ(size, 2u);
    char top[8];
    LONG topSize = sizeof top;
    EXPECT_EQ(RegQueryValueA(HKEY_CURRENT_USER, "Software", top, &topSize), ERROR_SUCCESS);
    EXPECT_STREQ(top, "top");
    EXPECT_TRUE(DamagedCopies(dir_).empty());
}

TEST_F(RegistryTest, InPlaceRewriteOfTheSameSizeIsSeen) {
    // Same file, same length: only the times (and, where the file clock is
    // too coarse to tell, the header's generation) show the change.
    KeyHolder key(Create("Software\\Tick"));
    DWORD v = 1, size = 4;
    ASSERT_EQ(RegSetValueExA(key, "v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
    std::string file = ReadStoreFile();
    size_t at = file.find("dword:00000001");
    ASSERT_NE(at, std::string::npos);
    // Old and new text both have 14 characters, so the file's length stays as it was.
    file.replace(at, 14, "dword:00000002");
    std::string gen = "generation=";
    size_t g = file.find(gen) + gen.size();
    size_t digits = file.find('\n', g) - g;
    // Every digit is replaced by 9, or by 8 if the first was already 9: "12" becomes "99" and "95"
    // becomes "88". The first digit thus differs from before while the number of digits is kept.
    std::string bumped(digits, file[g] == '9' ? '8' : '9');
    file.replace(g, digits, bumped);
    WriteStoreFile(file);
    // The open handle must return the new number, which fails if the contents in memory are taken
    // as current because the size matches.
    ASSERT_EQ(RegQueryValueExA(key, "v", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size), ERROR_SUCCESS);
    EXPECT_EQ(v, 2u);
}

TEST_F(RegistryTest, CorruptedStoresNeverCrashTheReader) {
    {
        KeyHolder key(Create("Software\\Fuzz\\Deeper"));
        DWORD v = 0x01020304;
        ASSERT_EQ(RegSetValueExA(key, "n", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
        // Five units of two bytes make 10: a, zero, b, zero and the literal's own terminator.
        ASSERT_EQ(RegSetValueExW(key, u"s\u00e9", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(u"a\0b\0"), 10),
                  ERROR_SUCCESS);
        BYTE blob[5] = {0, 1, 2, 3, 0xFF};
        ASSERT_EQ(RegSetValueExA(key, "b", 0, REG_BINARY, blob, 5), ERROR_SUCCESS);
        // A string type with the raw bytes 0, 1 and 2 puts a zero and control characters into the
        // text that the rounds will damage.
        ASSERT_EQ(RegSetValueExA(key, "odd", 0, REG_SZ, blob, 3), ERROR_SUCCESS);
    }
    const std::string original = ReadStoreFile();
    // The fixed seed gives the same edits on every run, so a failing round can be repeated.
    unsigned seed = 12345;
    // The comma operator first advances the seed, then yields 15 of its upper bits, a number from
    // 0 to 32767.
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    testing::internal::CaptureStderr();
    for (int round = 0; round < 400; ++round) {
        std::string text = original;
        int edits = 1 + static_cast<int>(next() % 4);
        // An edit can leave the text empty, and the modulo by its size would then divide by zero,
        // so the loop stops there.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            size_t at = next() % text.size();
            // An edit overwrites one byte, removes 1 to 8 bytes or cuts the text off at the chosen
            // place.
            switch (next() % 3) {
            case 0: text[at] = static_cast<char>(next() & 0xFF); break;
            case 1: text.erase(at, 1 + next() % 8); break;
            default: text.resize(at); break;
            }
        }
        PlatformRegistryReset();
        WriteStoreFile(text);
        HKEY key = nullptr;
        LONG rc = RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Fuzz\\Deeper", 0, KEY_READ, &key);
        // The damage may have spared the key or cost it, and either is fine; another status would
        // mean that a parsing failure reached the caller.
        ASSERT_TRUE(rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND) << rc;
        if (rc == ERROR_SUCCESS) {
            BYTE data[64];
            char name[64];
            // The values are read as well, since damage may show up only in a name or in data. The
            // loop ends at the first failure, be it the end of the list or an entry too big for
            // the buffers.
            for (DWORD i = 0;; ++i) {
                DWORD nameChars = sizeof name, size = sizeof data;
                if (RegEnumValueA(key, i, name, &nameChars, nullptr, nullptr, data, &size) != ERROR_SUCCESS) break;
            }
            RegCloseKey(key);
        }
    }
    // Ends the capture begun before the rounds and discards the messages about damaged files.
    testing::internal::GetCapturedStderr();
}
