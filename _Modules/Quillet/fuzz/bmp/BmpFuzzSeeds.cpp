// The seed inputs of the BMP fuzz target: small BMP files of every header
// version, depth and row order, one with a gap before its pixels, and
// run-length files, one of them far beyond the picture limits.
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
    n += WriteSeed(folder, "run-length", picture_bytes::MakeRunLengthBmp());
    // 60 bytes for 1 x 134,000,000 pixels: refused as the image decoders refuse it.
    n += WriteSeed(folder, "run-length-huge", picture_bytes::MakeHugeRunLengthBmp());
    return n;
}

}  // namespace bmp_fuzz
