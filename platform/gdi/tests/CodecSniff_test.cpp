// Format sniffing from the first bytes, the dispatching decoder and the
// size limits every decoder applies before allocating.
#include "CodecTestSupport.h"

using namespace codec_test;
using namespace platform::gdi;

namespace {

TEST(CodecSniff, NamesTheFormatFromTheFirstBytes) {
    struct Case {
        const char* name;
        Bytes head;
        ImageFormat expected;
    } cases[] = {
        {"png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, ImageFormat::Png},
        {"png signature cut", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A}, ImageFormat::Unknown},
        {"jpeg", {0xFF, 0xD8, 0xFF, 0xE0}, ImageFormat::Jpeg},
        {"gif87a", {'G', 'I', 'F', '8', '7', 'a'}, ImageFormat::Gif},
        {"gif89a", {'G', 'I', 'F', '8', '9', 'a'}, ImageFormat::Gif},
        {"gif90a", {'G', 'I', 'F', '9', '0', 'a'}, ImageFormat::Unknown},
        {"bmp", {'B', 'M'}, ImageFormat::Bmp},
        {"ico", {0, 0, 1, 0, 1, 0}, ImageFormat::Ico},
        {"cur", {0, 0, 2, 0, 1, 0}, ImageFormat::Cur},
        {"ico without entries", {0, 0, 1, 0, 0, 0}, ImageFormat::Unknown},
        {"empty", {}, ImageFormat::Unknown},
        {"text", {'h', 'e', 'l', 'l', 'o'}, ImageFormat::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SniffImageFormat(c.head), c.expected);
    }
    Image img;
    EXPECT_EQ(DecodeImage(Bytes{'h', 'e', 'l', 'l', 'o'}, img), ImageError::UnknownFormat);
}

TEST(CodecSniff, AllocationLimits) {
    Image img;
    EXPECT_EQ(AllocateImage(img, 0, 1), ImageError::InvalidArgument);
    EXPECT_EQ(AllocateImage(img, 65536, 1), ImageError::TooLarge);
    EXPECT_EQ(AllocateImage(img, 65535, 65535), ImageError::TooLarge);  // beyond 2^28 pixels
    EXPECT_EQ(AllocateImage(img, 100, 100, 9999), ImageError::TooLarge);  // a caller's own limit
    ASSERT_EQ(AllocateImage(img, 2, 1), ImageError::None);
    EXPECT_EQ(AllPixels(img), (std::vector<uint32_t>{0xFF000000, 0xFF000000}));
    // A decoder passes its caller's limit on.
    Bytes bmp;
    ASSERT_EQ(EncodeBmp(MakeImage(100, 100, [](uint32_t, uint32_t) { return 0xFF000000; }), {24, false}, bmp),
              ImageError::None);
    EXPECT_EQ(DecodeImage(bmp, img, 9999), ImageError::TooLarge);
    EXPECT_EQ(DecodeImage(bmp, img), ImageError::None);
}

}  // namespace
