// jpegenc QUALITY INPUT.png OUTPUT.jpg [INPUT.png OUTPUT.jpg ...]
//
// Re-encodes PNG images as baseline JPEG files (3-component YCbCr) with the
// platform layer's codecs.  Any alpha channel is dropped.  Exits with 1 and a
// message on the first file that cannot be read, decoded or written.
#include <platform/gdi/ImageCodec.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

bool ReadFile(const char* path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteFile(const char* path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "jpegenc: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2 != 0) return Fail("usage: jpegenc QUALITY INPUT.png OUTPUT.jpg [INPUT OUTPUT ...]");
    char* end = nullptr;
    const long quality = std::strtol(argv[1], &end, 10);
    if (*end != '\0' || quality < 1 || quality > 100) return Fail("quality must be 1 to 100");
    for (int i = 2; i < argc; i += 2) {
        std::vector<uint8_t> png;
        if (!ReadFile(argv[i], png)) return Fail(std::string("cannot read ") + argv[i]);
        platform::gdi::Image image;
        platform::gdi::ImageError error = platform::gdi::DecodePng(png, image);
        if (error != platform::gdi::ImageError::None)
            return Fail(std::string(argv[i]) + ": " + platform::gdi::ImageErrorName(error));
        image.hasAlpha = false;
        std::vector<uint8_t> jpeg;
        error = platform::gdi::EncodeJpeg(image, static_cast<int>(quality), jpeg);
        if (error != platform::gdi::ImageError::None)
            return Fail(std::string(argv[i]) + ": " + platform::gdi::ImageErrorName(error));
        if (!WriteFile(argv[i + 1], jpeg)) return Fail(std::string("cannot write ") + argv[i + 1]);
    }
    return 0;
}
