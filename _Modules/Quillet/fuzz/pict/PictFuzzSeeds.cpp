// The seed inputs of the RTF picture fuzz target: picture groups as the
// control writes them (metafiles, DIBs with the private words and user
// strings), as other programs write them (device bitmaps, PNG data, nested
// groups, cropping words), and the sizes that once overflowed.
#include "PictFuzz.h"

#include "formats/Dib.h"
#include "formats/PictRec.h"
#include "formats/RtfPicture.h"
#include "tests/PictureBytes.h"

#include <atlimage.h>
#include <objidl.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using picture_bytes::Bytes;
using picture_bytes::Hex;

Bytes PngBytes() {
    CImage image;
    image.Create(3, 2, 24);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) image.SetPixel(x, y, picture_bytes::TestColour(x, y));
    IStream* stream = nullptr;
    Bytes bytes;
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return bytes;
    if (SUCCEEDED(image.Save(stream, Gdiplus::ImageFormatPNG))) {
        HGLOBAL memory = nullptr;
        STATSTG stat{};
        GetHGlobalFromStream(stream, &memory);
        stream->Stat(&stat, STATFLAG_NONAME);
        const auto* p = static_cast<const uint8_t*>(GlobalLock(memory));
        bytes.assign(p, p + stat.cbSize.QuadPart);
        GlobalUnlock(memory);
    }
    stream->Release();
    return bytes;
}

std::string DibHex(const picture_bytes::BmpShape& shape) {
    const Bytes file = picture_bytes::MakeBmp(shape);
    return Hex(Bytes(file.begin() + 14, file.end()));
}

}  // namespace

namespace pict_fuzz {

int WriteSeedCorpus(const char* dir) {
    const std::filesystem::path folder(dir);
    std::filesystem::create_directories(folder);
    const std::string meta = Hex(picture_bytes::MakeMetafileBytes(1440, 720));
    const Bytes hugeRuns = picture_bytes::MakeHugeRunLengthBmp();
    const std::pair<const char*, std::string> seeds[] = {
        {"own-metafile", "\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720 \\picscalex50"
                         "\\qltwidth48\\qltheight48\\qltframe2\\qltdiscent4\r\n" + meta + "}"},
        {"own-dib-user-strings", "\\dibitmap0\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes16\\picw5\\pich3"
                                 "\\qltusersone14142\\qltuserstwo2\\qltusersthr3782079\\qltwidth5\\qltheight3"
                                 "\\qltframe1\\qltdiscent5\r\n" + DibHex({40, 24, false, 0}) + "}"},
        {"dib-8bit-top-down", "\\dibitmap0\\picw5\\pich3 " + DibHex({40, 8, true, 0}) + "}"},
        {"dib-core-4bit", "\\dibitmap0 " + DibHex({12, 4, false, 0}) + "}"},
        {"dib-v5-16bit", "\\dibitmap0 " + DibHex({124, 16, false, 0}) + "}"},
        {"device-bitmap", "\\wbitmap0\\wbmbitspixel1\\wbmplanes1\\wbmwidthbytes2\\picw16\\pich2 ffff0000}"},
        {"png", "{\\*\\picprop{\\sp{\\sn x}{\\sv 1}}}\\picwgoal45\\pichgoal30\\pngblip{\\*\\blipuid 00ff}\r\n" +
                    Hex(PngBytes()) + "}"},
        {"foreign-words", "\\WMETAFILE8\\piccropl10\\piccropr-5\\bliptag-123\\picw2540\\pich2540 " + meta +
                              "\r\n\\par}"},
        {"no-type", "\\picw2\\pich2 0102 03 04}"},
        // Sizes whose pixels, twips or ten-thousandths of a twip overflow
        // 32 bits when computed without care.
        {"huge-goal-metafile", "\\wmetafile8\\picw2\\pich2540\\picwgoal2000000000\\pichgoal1440\\picscalex400"
                               "\\qltwidth4000000000 " + meta + "}"},
        {"huge-goal-bitmap", "\\wbitmap0\\wbmbitspixel1\\wbmplanes1\\picw16\\pich2\\picwgoal2000000000"
                             "\\picscalex200 ffff0000}"},
        {"huge-qltwidth-bitmap", "\\dibitmap0\\qltwidth2147483647\\qltheight9999999999 " + DibHex({40, 8, false, 0}) +
                                     "}"},
        // A run-length DIB of a few bytes that claims 134 million pixels.
        {"huge-run-length-dib", "\\dibitmap0 " + Hex(Bytes(hugeRuns.begin() + 14, hugeRuns.end())) + "}"},
    };
    int n = 0;
    for (const auto& [name, text] : seeds) {
        std::ofstream out(folder / name, std::ios::binary);
        out << text;
        n += out ? 1 : 0;
    }
    return n;
}

}  // namespace pict_fuzz
