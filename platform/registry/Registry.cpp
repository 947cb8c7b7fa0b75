/*
 * Turns root handles and handle numbers into a store, a key and the rights held on it. Stores are
 * created on first use from folders chosen by environment variables, with fallbacks, and then stay
 * in place until Reset. Opened keys live in a table from which Resolve copies entries out and
 * Close removes them. All of this state is shared and guarded by the one mutex, which the callers
 * take.
 */
#include "Registry.h"

#include <cstdlib>
#include <filesystem>
#include <platform/registry_testing.h>
#include <pwd.h>
#include <unistd.h>

namespace platform::registry {
namespace {

// Slots of the three stores and their file names.
int RootSlot(HKEY root) {
    // The slot indexes both stores_ and kStoreFiles, so their orders must match. Slot 0 has to
    // remain the classes root, because IsUserClasses and MachineClasses use it by number.
    if (root == HKEY_CLASSES_ROOT) return 0;
    if (root == HKEY_CURRENT_USER) return 1;
    if (root == HKEY_LOCAL_MACHINE) return 2;
    return -1;
}
const char* const kStoreFiles[3] = {"classes_root.reg", "current_user.reg", "local_machine.reg"};

// The folder of the stores: $CVDESK_REGISTRY_DIR, else
// $XDG_CONFIG_HOME/cvdesk, else ~/.config/cvdesk.
std::string StoreDirectory() {
    if (const char* dir = std::getenv("CVDESK_REGISTRY_DIR"); dir && *dir) return dir;
    // A relative XDG_CONFIG_HOME is ignored, and an empty variable counts as unset.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/cvdesk";
    std::string home;
    if (const char* env = std::getenv("HOME"); env && *env) {
        home = env;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    } else {
        home = "/tmp";
    }
    return home + "/.config/cvdesk";
}

// The machine registry folder: $CVDESK_MACHINE_REGISTRY_DIR (empty: none),
// else <prefix>/registry for a program in <prefix>/bin.
std::string MachineDirectory() {
    if (const char* dir = std::getenv("CVDESK_MACHINE_REGISTRY_DIR")) return dir;
    char buffer[4096];
    // readlink adds no terminator, so the string is built from the returned length. A program at
    // /opt/app/bin/tool leads to /opt/app/registry.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return std::string();
    const std::filesystem::path program(std::string(buffer, static_cast<size_t>(n)));
    return (program.parent_path().parent_path() / "registry").string();
}

bool SameFolder(const std::string& a, const std::string& b) {
    std::error_code ec;
    // equivalent() fails when neither folder exists; the resolved paths are compared instead, so
    // two spellings of a folder not yet created still match.
    if (std::filesystem::equivalent(a, b, ec)) return true;
    return std::filesystem::weakly_canonical(a, ec) == std::filesystem::weakly_canonical(b, ec);
}

}  // namespace

// Generic bits are translated and not kept, because Allows tests for specific key rights. Bits
// outside the first mask that have no translation are dropped.
REGSAM GrantedAccess(REGSAM desired) {
    REGSAM granted = desired & (KEY_ALL_ACCESS | WRITE_DAC | WRITE_OWNER);
    if (desired & (GENERIC_ALL | MAXIMUM_ALLOWED)) granted |= KEY_ALL_ACCESS;
    if (desired & GENERIC_READ) granted |= KEY_READ;
    if (desired & GENERIC_WRITE) granted |= KEY_WRITE;
    if (desired & GENERIC_EXECUTE) granted |= KEY_EXECUTE;
    return granted;
}

Registry& Registry::Instance() {
    // Never destroyed: destructors of other static objects may still close
    // keys at exit, and every change is already on disk.
    static Registry* registry = new Registry;
    return *registry;
}

RegistryStore* Registry::StoreFor(HKEY root) {
    int slot = RootSlot(root);
    if (slot < 0) return nullptr;
    if (!stores_[slot]) stores_[slot] = std::make_unique<RegistryStore>(StoreDirectory(), kStoreFiles[slot]);
    return stores_[slot].get();
}

LONG Registry::Resolve(HKEY handle, OpenedKey& out) {
    // Roots have no table entry: they resolve to the current root key of their store with full
    // rights.
    if (IsPredefined(handle)) {
        RegistryStore* store = StoreFor(handle);
        if (!store) return ERROR_INVALID_HANDLE;
        out.store = store;
        out.key = store->Root();
        out.access = KEY_ALL_ACCESS;
        return ERROR_SUCCESS;
    }
    auto it = handles_.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == handles_.end()) return ERROR_INVALID_HANDLE;
    out = it->second;
    return ERROR_SUCCESS;
}

HKEY Registry::Insert(OpenedKey key) {
    std::uintptr_t number = nextHandle_;
    // Numbers go 0x1000, 0x1004 and so on, and are not handed out again after Close or Reset, so a
    // stale handle does not come to name another key.
    nextHandle_ += 4;
    handles_.emplace(number, std::move(key));
    return reinterpret_cast<HKEY>(number);
}

LONG Registry::Close(HKEY handle) {
    if (IsPredefined(handle)) return RootSlot(handle) >= 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
    return handles_.erase(reinterpret_cast<std::uintptr_t>(handle)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

void Registry::Reset() {
    // Handles hold raw store pointers, so they go before the stores.
    handles_.clear();
    for (auto& store : stores_) store.reset();
    machineClasses_.reset();
    machineChecked_ = false;
}

RegistryStore* Registry::MachineClasses() {
    if (!machineChecked_) {
        // Set before the search, so finding no machine folder is remembered too and not tried
        // again until Reset.
        machineChecked_ = true;
        const std::string dir = MachineDirectory();
        if (!dir.empty() && !SameFolder(dir, StoreDirectory())) {
            machineClasses_ = std::make_unique<RegistryStore>(dir, kStoreFiles[0]);
            // This is what makes WithKey refuse writes through handles into this store.
            machineClasses_->MakeReadOnly();
        }
    }
    return machineClasses_.get();
}

}  // namespace platform::registry

// Open handles become invalid, and the next use of a root reads the environment and files afresh.
extern "C" PLATFORM_API void PlatformRegistryReset() {
    auto& registry = platform::registry::Registry::Instance();
    std::lock_guard<std::mutex> guard(registry.Mutex());
    registry.Reset();
}
