// The seed inputs of the BMP fuzz target: small BMP files of every header
// version, depth and row order, one with a gap before its pixels, and
// run-length files.
#include "BmpFuzz.h"

#include "tests/PictureBytes.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using picture_bytes::Bytes;

int WriteSeed(const std::filesystem::path& dir, const std::string& name, const Bytes& bytes) {
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out ? 1 : 0;
}

// A 4 x 2 run-length file of 8 bits: encoded runs, an absolute run, the
// ends of the lines and of the picture.
Bytes RunLengthBmp() {
    Bytes info;
    using picture_bytes::Put16;
    using picture_bytes::Put32;
    const Bytes runs = {2, 1, 2, 2, 0, 0, 0, 4, 3, 1, 2, 3, 0, 1};
    Put32(info, 40);
    Put32(info, 4);
    Put32(info, 2);
    Put16(info, 1);
    Put16(info, 8);
    Put32(info, BI_RLE8);
    Put32(info, static_cast<uint32_t>(runs.size()));
    for (int i = 0; i < 4; ++i) Put32(info, 0);
    for (int i = 0; i < 256; ++i) Put32(info, static_cast<uint32_t>(i * 0x010203));
    Bytes file = {'B', 'M'};
    Put32(file, static_cast<uint32_t>(14 + info.size() + runs.size()));
    Put32(file, 0);
    Put32(file, static_cast<uint32_t>(14 + info.size()));
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), runs.begin(), runs.end());
    return file;
}

}  // namespace

namespace bmp_fuzz {

int WriteSeedCorpus(const char* dir) {
    const std::filesystem::path folder(dir);
    std::filesystem::create_directories(folder);
    int n = 0;
    for (uint32_t header : {12u, 40u, 108u, 124u})
        for (int bits : {1, 4, 8, 16, 24, 32}) {
            if (header == 12 && (bits == 16 || bits == 32)) continue;
            const bool topDown = header != 12 && bits % 3 == 0;
            picture_bytes::BmpShape shape{header, bits, topDown, 0};
            n += WriteSeed(folder, "h" + std::to_string(header) + "-" + std::to_string(bits) + "bit",
                           picture_bytes::MakeBmp(shape));
        }
    n += WriteSeed(folder, "gap-before-pixels", picture_bytes::MakeBmp({40, 8, false, 17, 9, 4}));
    n += WriteSeed(folder, "run-length", RunLengthBmp());
    return n;
}

}  // namespace bmp_fuzz
