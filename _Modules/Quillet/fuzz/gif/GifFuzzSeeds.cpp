// The seed inputs of the GIF fuzz target: small GIF files of both versions,
// with extension blocks, interlaced rows, local and global colour tables
// and the code sizes at both ends.
#include "GifFuzz.h"

#include "tests/PictureBytes.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace gif_fuzz {

int WriteSeedCorpus(const char* dir) {
    using picture_bytes::GifShape;
    const std::filesystem::path folder(dir);
    std::filesystem::create_directories(folder);
    GifShape plain;
    GifShape extensions;
    extensions.gif89 = extensions.extensions = true;
    GifShape interlaced = extensions;
    interlaced.interlaced = true;
    interlaced.height = 13;
    GifShape local;
    local.globalTable = false;
    local.localTable = true;
    GifShape wide;
    wide.width = 60;
    wide.height = 40;
    wide.colours = 256;
    wide.minCodeSize = 8;
    GifShape code9 = wide;
    code9.minCodeSize = 9;
    const std::pair<const char*, GifShape> seeds[] = {{"gif87a", plain},      {"gif89a-extensions", extensions},
                                                      {"interlaced", interlaced}, {"local-table", local},
                                                      {"wide-codes", wide},   {"code-size-9", code9}};
    int n = 0;
    for (const auto& [name, shape] : seeds) {
        const picture_bytes::Bytes bytes = picture_bytes::MakeGif(shape);
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        n += out ? 1 : 0;
    }
    return n;
}

}  // namespace gif_fuzz
