// Replays the COM picture fuzz target without libFuzzer (see FuzzReplay.h).
// The seeds are the picture tests' fixtures: a small image in each format
// the codecs write, their GIF, the files the icon and metafile pictures
// save, the standard "lt" form and the stream OleSaveToStream writes, the
// tests' bitmap, icon, PNG and JPEG files, and OLE 1 streams of an OLE 2
// storage and of OLE 1 native data.  Run inside the work tree for the files.
#include "FuzzReplay.h"
#include "FuzzSeeds.h"

#include <olectl.h>
#include <ole2.h>
#include <platform/gdi/ImageCodec.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using platform::fuzz::Seed;

// Builds starting inputs for the picture fuzz target and hands the function that does so to a
// shared replay driver. Each input is one kind byte followed by a payload. WriteSeedCorpus draws
// small pictures with GDI, passes them through SaveAll to get the forms a picture can save, adds
// encoded images, work tree files and two OLE 1 streams, then writes the lot in one go. Add drops
// an empty payload, so a form that could not be saved costs its own seed and not the run. COM must
// be initialised before the first picture or stream is made.
constexpr const char* kFiles[] = {
    "_Modules/KvTools21/tests/clr20.bmp",   "_Modules/KvTools21/tests/rgb24t16.bmp",
    "_Modules/KvTools21/tests/strip8.bmp",  "_Modules/KvEdit98/images/ruler/tab_center.ico",
    "_Modules/vt10ui01/images/6201.png",    "_Modules/vt10ui01/images/6194.jpg",
};

// {1A2B3C4D-0001-0002-0003-000405060708}, the OLE 1 tests' class.
constexpr CLSID kOle1TestClass = {0x1a2b3c4d, 0x0001, 0x0002, {0x00, 0x03, 0x00, 0x04, 0x05, 0x06, 0x07, 0x08}};

// The size comes from Stat, where STATFLAG_NONAME avoids a name string that would have to be
// freed. The seek is needed because the writer left the position at the end, where a read would
// return nothing.
std::vector<uint8_t> BytesOf(IStream* stream) {
    STATSTG stat{};
    stream->Stat(&stat, STATFLAG_NONAME);
    std::vector<uint8_t> bytes(static_cast<size_t>(stat.cbSize.QuadPart));
    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    ULONG read = 0;
    if (!bytes.empty()) stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    return bytes;
}

// TRUE ties the memory to the stream, so the caller's Release frees both.
IStream* NewStream() {
    IStream* stream = nullptr;
    CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    return stream;
}

// A picture of the handle, its file (SaveAsFile), its "lt" form (its
// IPersistStream) and its OleSaveToStream form; the picture is released.
struct Saved {
    std::vector<uint8_t> file, standard, withClass;
};
Saved SaveAll(PICTDESC& desc) {
    Saved saved;
    desc.cbSizeofstruct = sizeof desc;
    IPicture* picture = nullptr;
    // TRUE gives the handle to the picture, so releasing the picture also frees the icon, bitmap
    // or metafile and callers must not delete it.
    if (OleCreatePictureIndirect(&desc, IID_IPicture, TRUE, reinterpret_cast<void**>(&picture)) != S_OK)
        return saved;
    IStream* stream = NewStream();
    LONG size = 0;
    // A form that fails to save stays an empty vector. Each form gets a new stream, since a shared
    // one would run the forms together.
    if (picture->SaveAsFile(stream, TRUE, &size) == S_OK) saved.file = BytesOf(stream);
    stream->Release();
    IPersistStream* persist = nullptr;
    if (picture->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist)) == S_OK) {
        stream = NewStream();
        if (persist->Save(stream, TRUE) == S_OK) saved.standard = BytesOf(stream);
        stream->Release();
        stream = NewStream();
        if (OleSaveToStream(persist, stream) == S_OK) saved.withClass = BytesOf(stream);
        stream->Release();
        persist->Release();
    }
    picture->Release();
    return saved;
}

// The upper half is red and the lower half blue, so a flipped image can be told from an upright
// one. With height 6, rows 0 to 2 are red and 3 to 5 blue; an odd height gives the extra row to
// blue.
HBITMAP TwoBandBitmap(int width, int height) {
    std::vector<uint32_t> pixels(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels[size_t(y) * width + x] = y < height / 2 ? 0xFF0000 : 0x0000FF;
    return CreateBitmap(width, height, 1, 32, pixels.data());
}

HICON RedIcon() {
    HBITMAP color = TwoBandBitmap(16, 16);
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, color};
    // CreateIconIndirect copies both bitmaps, so they are still ours to delete afterwards.
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(color);
    DeleteObject(mask);
    return icon;
}

HENHMETAFILE BlueEnhMetafile() {
    // The frame is in hundredths of a millimetre: 2540 is 25.4 mm, one inch, which is 96 pixels at
    // 96 dpi.
    RECT frame{0, 0, 2540, 2540};
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    RECT fill{0, 0, 96, 96};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &fill, blue);
    DeleteObject(blue);
    return CloseEnhMetaFile(dc);
}

HMETAFILE BlueWinMetafile() {
    HDC dc = CreateMetaFileA(nullptr);
    // A Windows metafile holds no physical size, only this 100 by 100 logical window; the caller
    // gives the size in the PICTDESC.
    SetWindowExtEx(dc, 100, 100, nullptr);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ old = SelectObject(dc, blue);
    SelectObject(dc, GetStockObject(NULL_PEN));
    // With the null pen a rectangle comes out one unit smaller, so 101 fills the window's 100
    // units.
    Rectangle(dc, 0, 0, 101, 101);
    // The brush must be out of the DC before it is deleted.
    SelectObject(dc, old);
    DeleteObject(blue);
    return CloseMetaFile(dc);
}

// An OLE 1 stream written by a Put callback into a vector.
struct VectorOleStream : OLESTREAM {
    std::vector<uint8_t> bytes;
    // The base points at this object's own table, so a copy would still point into the original;
    // use the stream in place.
    VectorOleStream() { lpstbl = &table; }
    static DWORD CALLBACK Get(LPOLESTREAM, void*, DWORD) { return 0; }
    static DWORD CALLBACK Put(LPOLESTREAM self, const void* data, DWORD size) {
        // The callback gets back the pointer given to the conversion, which is the base part of
        // this struct, so the cast finds the vector. Returning the full size reports success.
        auto* s = static_cast<VectorOleStream*>(self);
        const auto* p = static_cast<const uint8_t*>(data);
        s->bytes.insert(s->bytes.end(), p, p + size);
        return size;
    }
    OLESTREAMVTBL table{Get, Put};
};

// The OLE 1 form of a storage of the tests' class with one stream.
std::vector<uint8_t> Ole1OfStorage() {
    ILockBytes* bytes = nullptr;
    IStorage* storage = nullptr;
    CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes);
    StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage);
    // The storage holds its own reference to the byte array, so ours can go now.
    bytes->Release();
    WriteClassStg(storage, kOle1TestClass);
    IStream* stream = nullptr;
    storage->CreateStream(u"Contents", STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream);
    const char contents[] = "the contents of an embedded object";
    // sizeof counts the closing NUL, so 35 bytes are written.
    stream->Write(contents, sizeof contents, nullptr);
    // The stream was opened for exclusive use, so it has to be closed before the conversion can
    // read it.
    stream->Release();
    VectorOleStream ole;
    OleConvertIStorageToOLESTREAM(storage, &ole);
    storage->Release();
    return ole.bytes;
}

// OLE 1 native data under the tests' class, with a static presentation.
std::vector<uint8_t> Ole1Native() {
    std::vector<uint8_t> out;
    // Writes four bytes, lowest first: 0x501 becomes 01 05 00 00.
    auto word = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    const char name[] = "{1A2B3C4D-0001-0002-0003-000405060708}";
    word(0x501);
    word(2);
    // Counts come before their bytes. This one is 39, the 38 characters and the NUL; "hello" below
    // is counted as 5, without a NUL, and "MET" as 4, with one.
    word(sizeof name);
    out.insert(out.end(), name, name + sizeof name);
    word(0);
    word(0);
    word(5);
    for (char c : {'h', 'e', 'l', 'l', 'o'}) out.push_back(static_cast<uint8_t>(c));
    word(0x501);
    word(3);
    word(4);
    for (char c : {'M', 'E', 'T', '\0'}) out.push_back(static_cast<uint8_t>(c));
    word(100);
    word(50);
    // The count of the three zero bytes that follow.
    word(3);
    for (int i = 0; i < 3; ++i) out.push_back(0);
    return out;
}

// Puts the kind byte in front, so five payload bytes make a six byte seed. Empty bytes add
// nothing, rather than a seed of a kind byte alone.
void Add(std::vector<Seed>& seeds, const std::string& name, uint8_t kind, const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return;
    std::vector<uint8_t> data{kind};
    data.insert(data.end(), bytes.begin(), bytes.end());
    seeds.push_back({name, std::move(data)});
}

int WriteSeedCorpus(const char* dir) {
    using namespace platform::gdi;
    CoInitialize(nullptr);
    std::vector<Seed> seeds;
    Image red;
    AllocateImage(red, 8, 4);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 8; ++x) {
            uint8_t* p = red.Pixel(x, y);
            p[0] = 0, p[1] = 0, p[2] = 255, p[3] = 255;
        }
    std::vector<uint8_t> bmp, png, jpeg;
    EncodeBmp(red, {}, bmp);
    EncodePng(red, png);
    EncodeJpeg(red, 95, jpeg);
    const std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0,
                                      0,   ',', 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 1, 0, ';'};
    Add(seeds, "file-bmp", 0, bmp);
    Add(seeds, "file-png", 0, png);
    Add(seeds, "file-jpeg", 0, jpeg);
    // The same JPEG bytes under kind 8: the low two bits stay 0 as in the plain file seed and only
    // the bits above them change. The sized GIF does the same with kind 4.
    Add(seeds, "file-jpeg-run", 0 + 4 * 2, jpeg);
    Add(seeds, "file-gif", 0, gif);
    Add(seeds, "file-gif-sized", 0 + 4 * 1, gif);

    PICTDESC desc{};
    desc.picType = PICTYPE_ICON;
    desc.icon.hicon = RedIcon();
    const Saved icon = SaveAll(desc);
    // Cleared between pictures because the handle members share a union, and values of the last
    // picture would otherwise remain.
    desc = PICTDESC{};
    desc.picType = PICTYPE_ENHMETAFILE;
    desc.emf.hemf = BlueEnhMetafile();
    const Saved emf = SaveAll(desc);
    desc = PICTDESC{};
    desc.picType = PICTYPE_METAFILE;
    desc.wmf.hmeta = BlueWinMetafile();
    // In HIMETRIC units, one inch wide and half an inch high.
    desc.wmf.xExt = 2540;
    desc.wmf.yExt = 1270;
    const Saved wmf = SaveAll(desc);
    desc = PICTDESC{};
    desc.picType = PICTYPE_BITMAP;
    desc.bmp.hbitmap = TwoBandBitmap(6, 6);
    const Saved bitmap = SaveAll(desc);
    // The first entry names std::pair so that the bare braces after it take the same type.
    for (const auto& [name, saved] : {std::pair{"icon", &icon}, {"emf", &emf}, {"wmf", &wmf}, {"bitmap", &bitmap}}) {
        Add(seeds, std::string("file-") + name, 0, saved->file);
        // 2 << 2 is 8, so the kind is 1 + 32 = 33: low two bits 1, and 8 in the bits above.
        Add(seeds, std::string("sized-") + name, 1 + 4 * (2 << 2), saved->file);
        Add(seeds, std::string("standard-") + name, 0, saved->standard);
        Add(seeds, std::string("stream-") + name, 2, saved->withClass);
    }

    // Only the first file is looked for. Without a root the message is printed and the run goes on
    // with the seeds made in memory.
    const fs::path root = platform::fuzz::WorkTree(kFiles[0]);
    if (root.empty()) std::fprintf(stderr, "run inside the work tree for the image files: %s not found\n", kFiles[0]);
    else
        for (const char* file : kFiles)
            Add(seeds, "tree-" + fs::path(file).filename().string(), 0,
                platform::fuzz::ReadFileBytes(root / file));

    Add(seeds, "ole1-storage", 3, Ole1OfStorage());
    Add(seeds, "ole1-native", 3, Ole1Native());
    CoUninitialize();
    // The seeds are plain bytes by now, so writing them needs no COM.
    return platform::fuzz::WriteSeeds(dir, seeds);
}

}  // namespace

int main(int argc, char** argv) {
    return platform::fuzz::RunReplay(argc, argv, {WriteSeedCorpus, 20260305u});
}
