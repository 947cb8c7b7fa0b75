// Finds the files a script refers to (BITMAP "res\\x.bmp", ICON, RCDATA,
// custom types): relative to the script's folder first, then to each -I
// folder.  Every file found is remembered for the depfile.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Diagnostics.h"

namespace cvrc {

class FileLocator {
public:
    FileLocator(std::string scriptDir, std::vector<std::string> includeDirs)
        : scriptDir_(std::move(scriptDir)), includeDirs_(std::move(includeDirs)) {}

    // The bytes of the file `name` (UTF-8, '\' or '/'), or an error at `where`.
    std::vector<std::uint8_t> read(const std::string& name, const SourceLocation& where);

    const std::vector<std::string>& filesRead() const { return filesRead_; }

private:
    std::string scriptDir_;
    std::vector<std::string> includeDirs_;
    std::vector<std::string> filesRead_;
};

}  // namespace cvrc
