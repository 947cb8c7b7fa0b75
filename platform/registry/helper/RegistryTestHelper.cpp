// Writes or reads values of HKEY_CURRENT_USER in a process of its own, for
// the tests that share one store between processes.
//
//   registry_test_helper set <subkey> <prefix> <count>
//       sets the REG_DWORD values <prefix>0 .. <prefix><count-1> to 0 ..
//       count-1, one RegSetValueEx call each
//   registry_test_helper setsz <subkey> <name> <text>
//   registry_test_helper get <subkey> <name>
//       prints the value (a number or a string), or "missing"
//
// The store's folder comes from CVDESK_REGISTRY_DIR, as in the tests.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <winreg.h>

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    std::string command = argv[1];
    HKEY key = nullptr;
    if (command == "get") {
        if (RegOpenKeyExA(HKEY_CURRENT_USER, argv[2], 0, KEY_READ, &key) != ERROR_SUCCESS) {
            std::puts("missing");
            return 0;
        }
        DWORD type = 0;
        BYTE data[4096];
        DWORD size = sizeof data - 1;
        LONG rc = RegQueryValueExA(key, argv[3], nullptr, &type, data, &size);
        RegCloseKey(key);
        if (rc != ERROR_SUCCESS) {
            std::puts("missing");
        } else if (type == REG_DWORD && size == 4) {
            DWORD v;
            std::memcpy(&v, data, 4);
            std::printf("%u\n", static_cast<unsigned>(v));
        } else {
            data[size] = 0;
            std::printf("%s\n", reinterpret_cast<char*>(data));
        }
        return 0;
    }
    if (argc < 5) return 2;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, argv[2], 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return 1;
    }
    int failures = 0;
    if (command == "set") {
        int count = std::atoi(argv[4]);
        for (int i = 0; i < count; ++i) {
            std::string name = std::string(argv[3]) + std::to_string(i);
            DWORD v = static_cast<DWORD>(i);
            if (RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4) !=
                ERROR_SUCCESS) {
                ++failures;
            }
        }
    } else if (command == "setsz") {
        failures += RegSetValueExA(key, argv[3], 0, REG_SZ, reinterpret_cast<const BYTE*>(argv[4]),
                                   static_cast<DWORD>(std::strlen(argv[4]) + 1)) != ERROR_SUCCESS;
    } else {
        failures = 1;
    }
    RegCloseKey(key);
    return failures ? 1 : 0;
}
