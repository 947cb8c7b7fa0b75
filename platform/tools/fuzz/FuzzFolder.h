// A folder of the fuzz target's own for readers that take a file name: in
// /dev/shm where there is one (nothing reaches the disk, and a sync costs
// nothing), else in the temporary folder.  It is removed with everything in
// it when the process ends; a target removes its files after each input.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace platform::fuzz {

class FuzzFolder {
public:
    explicit FuzzFolder(const char* prefix) {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string tmpl = (base / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(tmpl.data()) == nullptr) {
            std::perror("fuzz folder");
            std::abort();
        }
        path_ = tmpl;
    }
    ~FuzzFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    const std::string& Path() const { return path_; }

    // Writes `name` in the folder; its path.
    std::string Write(const std::string& name, std::string_view bytes) const {
        std::string file = path_ + "/" + name;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        return file;
    }

    // Empties the folder.
    void Clear() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ec))
            std::filesystem::remove_all(entry.path(), ec);
    }

private:
    std::string path_;
};

}  // namespace platform::fuzz
