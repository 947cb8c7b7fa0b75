// Standard pictures: made from handles and from streams, measured in
// HIMETRIC, rendered (with the source rectangle's upward y), selected,
// saved and dispatched.
#include <olectl.h>
#include <platform/gdi/ImageCodec.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A 32-bit memory DC of the given size, white.
struct Canvas {
    Canvas(int width, int height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc = CreateCompatibleDC(nullptr);
        previous = SelectObject(dc, bitmap);
        RECT all{0, 0, width, height};
        HBRUSH white = CreateSolidBrush(kWhite);
        FillRect(dc, &all, white);
        DeleteObject(white);
    }
    ~Canvas() {
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y) & 0xFFFFFF; }
    HBITMAP bitmap;
    HDC dc;
    HGDIOBJ previous;
};

// A width x height bitmap, its top half red and its bottom half blue.
HBITMAP TwoBandBitmap(int width, int height) {
    Canvas canvas(width, height);
    RECT top{0, 0, width, height / 2}, bottom{0, height / 2, width, height};
    HBRUSH red = CreateSolidBrush(kRed), blue = CreateSolidBrush(kBlue);
    FillRect(canvas.dc, &top, red);
    FillRect(canvas.dc, &bottom, blue);
    DeleteObject(red);
    DeleteObject(blue);
    HBITMAP copy = CreateBitmap(width, height, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, copy);
    BitBlt(dc, 0, 0, width, height, canvas.dc, 0, 0, SRCCOPY);
    SelectObject(dc, old);
    DeleteDC(dc);
    return copy;
}

IPicture* PictureOf(PICTDESC& desc, BOOL own) {
    IPicture* picture = nullptr;
    EXPECT_EQ(OleCreatePictureIndirect(&desc, IID_IPicture, own, reinterpret_cast<void**>(&picture)), S_OK);
    return picture;
}

IPicture* BitmapPicture(HBITMAP bitmap, BOOL own = TRUE) {
    PICTDESC desc{};
    desc.cbSizeofstruct = sizeof desc;
    desc.picType = PICTYPE_BITMAP;
    desc.bmp.hbitmap = bitmap;
    return PictureOf(desc, own);
}

IStream* StreamOf(const std::vector<uint8_t>& bytes) {
    IStream* stream = nullptr;
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    ULONG written = 0;
    if (!bytes.empty()) stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    return stream;
}

std::vector<uint8_t> BytesOf(IStream* stream) {
    STATSTG stat{};
    stream->Stat(&stat, STATFLAG_NONAME);
    std::vector<uint8_t> bytes(static_cast<size_t>(stat.cbSize.QuadPart));
    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    ULONG read = 0;
    stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    return bytes;
}

HRESULT Load(const std::vector<uint8_t>& bytes, IPicture** picture, BOOL runMode = FALSE) {
    IStream* stream = StreamOf(bytes);
    const HRESULT hr = OleLoadPicture(stream, 0, runMode, IID_IPicture, reinterpret_cast<void**>(picture));
    stream->Release();
    return hr;
}

std::vector<uint8_t> SavedFile(IPicture* picture) {
    IStream* stream = StreamOf({});
    LONG size = 0;
    EXPECT_EQ(picture->SaveAsFile(stream, TRUE, &size), S_OK);
    auto bytes = BytesOf(stream);
    EXPECT_EQ(size_t(size), bytes.size());
    stream->Release();
    return bytes;
}

platform::gdi::Image SolidImage(uint32_t width, uint32_t height, uint8_t b, uint8_t g, uint8_t r) {
    platform::gdi::Image image;
    platform::gdi::AllocateImage(image, width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* p = image.Pixel(x, y);
            p[0] = b, p[1] = g, p[2] = r, p[3] = 255;
        }
    return image;
}

HICON RedIcon() {
    HBITMAP color = TwoBandBitmap(16, 16);
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);  // all zero: fully opaque
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(color);
    DeleteObject(mask);
    return icon;
}

// A metafile of 2540 x 2540 HIMETRIC filled with blue.
HENHMETAFILE BlueEnhMetafile() {
    RECT frame{0, 0, 2540, 2540};
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    RECT fill{0, 0, 96, 96};
    HBRUSH blue = CreateSolidBrush(kBlue);
    FillRect(dc, &fill, blue);
    DeleteObject(blue);
    return CloseEnhMetaFile(dc);
}

HMETAFILE BlueWinMetafile() {
    HDC dc = CreateMetaFileA(nullptr);
    SetWindowExtEx(dc, 100, 100, nullptr);
    HBRUSH blue = CreateSolidBrush(kBlue);
    HGDIOBJ old = SelectObject(dc, blue);
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 0, 0, 101, 101);
    SelectObject(dc, old);
    DeleteObject(blue);
    return CloseMetaFile(dc);
}

// The fixture pictures: a red-over-blue 16-pixel icon, a blue enhanced
// metafile of an inch square, a blue Windows metafile of 2540 x 1270 HIMETRIC.
IPicture* IconPicture() {
    PICTDESC desc{};
    desc.cbSizeofstruct = sizeof desc;
    desc.picType = PICTYPE_ICON;
    desc.icon.hicon = RedIcon();
    return PictureOf(desc, TRUE);
}

IPicture* EnhMetafilePicture() {
    PICTDESC desc{};
    desc.cbSizeofstruct = sizeof desc;
    desc.picType = PICTYPE_ENHMETAFILE;
    desc.emf.hemf = BlueEnhMetafile();
    return PictureOf(desc, TRUE);
}

IPicture* WinMetafilePicture() {
    PICTDESC desc{};
    desc.cbSizeofstruct = sizeof desc;
    desc.picType = PICTYPE_METAFILE;
    desc.wmf.hmeta = BlueWinMetafile();
    desc.wmf.xExt = 2540;
    desc.wmf.yExt = 1270;
    return PictureOf(desc, TRUE);
}

// The file SaveAsFile writes for a picture, which is then released.
std::vector<uint8_t> FileOf(IPicture* picture) {
    auto bytes = SavedFile(picture);
    picture->Release();
    return bytes;
}

TEST(Picture, BitmapRendersUprightWithTheSourceRectangleCountingUp) {
    IPicture* picture = BitmapPicture(TwoBandBitmap(96, 48));
    ASSERT_NE(picture, nullptr);
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);
    EXPECT_EQ(width, 2540);  // 96 pixels at 96 per inch
    EXPECT_EQ(height, 1270);

    Canvas upright(96, 48);
    ASSERT_EQ(picture->Render(upright.dc, 0, 0, 96, 48, 0, height, width, -height, nullptr), S_OK);
    EXPECT_EQ(upright.At(10, 5), kRed);
    EXPECT_EQ(upright.At(10, 40), kBlue);

    Canvas flipped(96, 48);
    ASSERT_EQ(picture->Render(flipped.dc, 0, 0, 96, 48, 0, 0, width, height, nullptr), S_OK);
    EXPECT_EQ(flipped.At(10, 5), kBlue);
    EXPECT_EQ(flipped.At(10, 40), kRed);

    // The lower half of the picture alone, stretched over the canvas.
    Canvas lower(96, 48);
    ASSERT_EQ(picture->Render(lower.dc, 0, 0, 96, 48, 0, height / 2, width, -height / 2, nullptr), S_OK);
    EXPECT_EQ(lower.At(10, 5), kBlue);
    EXPECT_EQ(lower.At(10, 40), kBlue);

    EXPECT_EQ(picture->Render(upright.dc, 0, 0, 0, 48, 0, height, width, -height, nullptr),
              CTL_E_INVALIDPROPERTYVALUE);
    EXPECT_EQ(picture->Render(nullptr, 0, 0, 96, 48, 0, height, width, -height, nullptr), E_INVALIDARG);
    picture->Release();
}

TEST(Picture, DescriptionsAreCheckedAndOwnershipHonoured) {
    PICTDESC desc{};
    desc.cbSizeofstruct = 20;  // the 32-bit layout
    desc.picType = PICTYPE_BITMAP;
    HBITMAP bitmap = TwoBandBitmap(4, 4);
    desc.bmp.hbitmap = bitmap;
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(OleCreatePictureIndirect(&desc, IID_IPicture, TRUE, &object), E_INVALIDARG);
    EXPECT_EQ(object, nullptr);
    desc.cbSizeofstruct = sizeof desc;
    desc.picType = 9;
    EXPECT_EQ(OleCreatePictureIndirect(&desc, IID_IPicture, TRUE, &object), E_INVALIDARG);
    desc.picType = PICTYPE_ICON;  // a bitmap is not an icon
    EXPECT_EQ(OleCreatePictureIndirect(&desc, IID_IPicture, TRUE, &object), E_INVALIDARG);

    IPicture* borrowed = BitmapPicture(bitmap, FALSE);
    borrowed->Release();
    EXPECT_EQ(GetObjectType(bitmap), DWORD(OBJ_BITMAP));
    IPicture* owner = BitmapPicture(bitmap, TRUE);
    OLE_HANDLE handle = 0;
    owner->get_Handle(&handle);
    EXPECT_EQ(handle, OLE_HANDLE(reinterpret_cast<UINT_PTR>(bitmap)));
    owner->Release();
    EXPECT_EQ(GetObjectType(bitmap), 0u);

    IPicture* empty = nullptr;
    ASSERT_EQ(OleCreatePictureIndirect(nullptr, IID_IPicture, FALSE, reinterpret_cast<void**>(&empty)), S_OK);
    SHORT type = 0;
    empty->get_Type(&type);
    EXPECT_EQ(type, PICTYPE_UNINITIALIZED);
    Canvas canvas(4, 4);
    EXPECT_EQ(empty->Render(canvas.dc, 0, 0, 4, 4, 0, 1, 1, -1, nullptr), E_UNEXPECTED);
    empty->Release();
}

TEST(Picture, IconAndMetafilesMeasureAndRender) {
    IPicture* iconPicture = IconPicture();
    IPicture* emfPicture = EnhMetafilePicture();
    IPicture* wmfPicture = WinMetafilePicture();

    struct Case {
        IPicture* picture;
        OLE_XSIZE_HIMETRIC width, height;
        DWORD attributes;
        COLORREF centre;
    } cases[] = {
        {iconPicture, 423, 423, PICTURE_TRANSPARENT, kRed},  // 16 px; the top half is red
        {emfPicture, 2540, 2540, PICTURE_SCALABLE | PICTURE_TRANSPARENT, kBlue},
        {wmfPicture, 2540, 1270, PICTURE_SCALABLE | PICTURE_TRANSPARENT, kBlue},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.picture, nullptr);
        OLE_XSIZE_HIMETRIC width = 0;
        OLE_YSIZE_HIMETRIC height = 0;
        DWORD attributes = 0;
        c.picture->get_Width(&width);
        c.picture->get_Height(&height);
        c.picture->get_Attributes(&attributes);
        EXPECT_NEAR(width, c.width, 1);
        EXPECT_NEAR(height, c.height, 1);
        EXPECT_EQ(attributes, c.attributes);
        Canvas canvas(32, 32);
        EXPECT_EQ(c.picture->Render(canvas.dc, 0, 0, 32, 32, 0, height, width, -height, nullptr), S_OK);
        EXPECT_EQ(canvas.At(16, 6), c.centre);
        c.picture->Release();
    }
}

// A metafile's frame, as a file gives it, may span more than a LONG: the
// picture's size stays at the end of the LONG range.
TEST(Picture, AnEnhancedMetafileFrameWiderThanALongMeasuresAtTheLimit) {
    const RECT frame{INT32_MIN + 10, INT32_MIN + 10, INT32_MAX - 10, INT32_MAX - 10};
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    ASSERT_NE(dc, nullptr);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    ASSERT_NE(emf, nullptr);
    PICTDESC desc{};
    desc.cbSizeofstruct = sizeof desc;
    desc.picType = PICTYPE_ENHMETAFILE;
    desc.emf.hemf = emf;
    IPicture* picture = PictureOf(desc, TRUE);
    ASSERT_NE(picture, nullptr);
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);
    EXPECT_EQ(width, INT32_MAX);
    EXPECT_EQ(height, INT32_MAX);
    picture->Release();
}

TEST(Picture, SelectPictureMovesTheBitmapBetweenDeviceContexts) {
    HBITMAP bitmap = TwoBandBitmap(8, 8);
    IPicture* picture = BitmapPicture(bitmap);
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    HGDIOBJ original = GetCurrentObject(first, OBJ_BITMAP);
    HDC previous = reinterpret_cast<HDC>(1);
    OLE_HANDLE handle = 0;
    ASSERT_EQ(picture->SelectPicture(first, &previous, &handle), S_OK);
    EXPECT_EQ(previous, nullptr);
    EXPECT_EQ(handle, OLE_HANDLE(reinterpret_cast<UINT_PTR>(bitmap)));
    EXPECT_EQ(GetCurrentObject(first, OBJ_BITMAP), bitmap);
    HDC current = nullptr;
    picture->get_CurDC(&current);
    EXPECT_EQ(current, first);

    // Rendering while selected draws from the device context it is in.
    Canvas canvas(8, 8);
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    picture->get_Width(&w);
    picture->get_Height(&h);
    EXPECT_EQ(picture->Render(canvas.dc, 0, 0, 8, 8, 0, h, w, -h, nullptr), S_OK);
    EXPECT_EQ(canvas.At(4, 1), kRed);

    ASSERT_EQ(picture->SelectPicture(second, &previous, nullptr), S_OK);
    EXPECT_EQ(previous, first);
    EXPECT_EQ(GetCurrentObject(first, OBJ_BITMAP), original);
    EXPECT_EQ(GetCurrentObject(second, OBJ_BITMAP), bitmap);
    ASSERT_EQ(picture->SelectPicture(nullptr, &previous, nullptr), S_OK);
    EXPECT_EQ(previous, second);
    picture->Release();
    EXPECT_EQ(GetObjectType(bitmap), 0u);  // released from every DC, so it could be deleted
    DeleteDC(first);
    DeleteDC(second);

    IPicture* iconPicture = IconPicture();
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(iconPicture->SelectPicture(dc, nullptr, nullptr), E_FAIL);
    EXPECT_EQ(iconPicture->set_hPal(0), E_FAIL);
    DeleteDC(dc);
    iconPicture->Release();
}

TEST(Picture, LoadsEveryFormatFromAStream) {
    using namespace platform::gdi;
    const Image red = SolidImage(8, 4, 0, 0, 255);
    std::vector<uint8_t> bmp, png, jpeg;
    ASSERT_EQ(EncodeBmp(red, {}, bmp), ImageError::None);
    ASSERT_EQ(EncodePng(red, png), ImageError::None);
    ASSERT_EQ(EncodeJpeg(red, 95, jpeg), ImageError::None);
    // A 1 x 1 GIF whose one pixel is colour 0 of its table, red.
    const std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0,
                                      0,   ',', 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 1, 0, ';'};

    const auto ico = FileOf(IconPicture());
    const auto emf = FileOf(EnhMetafilePicture());
    const auto wmf = FileOf(WinMetafilePicture());

    struct Case {
        const char* name;
        const std::vector<uint8_t>& bytes;
        SHORT type;
        OLE_XSIZE_HIMETRIC width;
        COLORREF colour;
    } cases[] = {
        {"bmp", bmp, PICTYPE_BITMAP, 212, kRed},     {"png", png, PICTYPE_BITMAP, 212, kRed},
        {"jpeg", jpeg, PICTYPE_BITMAP, 212, kRed},   {"gif", gif, PICTYPE_BITMAP, 26, kRed},
        {"ico", ico, PICTYPE_ICON, 423, kRed},       {"emf", emf, PICTYPE_ENHMETAFILE, 2540, kBlue},
        {"wmf", wmf, PICTYPE_METAFILE, 2540, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IPicture* picture = nullptr;
        ASSERT_EQ(Load(c.bytes, &picture), S_OK);
        SHORT type = 0;
        OLE_XSIZE_HIMETRIC width = 0;
        OLE_YSIZE_HIMETRIC height = 0;
        picture->get_Type(&type);
        picture->get_Width(&width);
        picture->get_Height(&height);
        EXPECT_EQ(type, c.type);
        EXPECT_NEAR(width, c.width, 1);
        Canvas canvas(16, 16);
        EXPECT_EQ(picture->Render(canvas.dc, 0, 0, 16, 16, 0, height, width, -height, nullptr), S_OK);
        const COLORREF got = canvas.At(8, 2);
        EXPECT_NEAR(GetRValue(got), GetRValue(c.colour), 8);
        EXPECT_NEAR(GetBValue(got), GetBValue(c.colour), 8);
        // Kept as loaded: the file saves back byte for byte.
        EXPECT_EQ(SavedFile(picture), c.bytes);
        picture->Release();
    }

    // In run mode the original is not kept: a JPEG saves as a .bmp.
    IPicture* running = nullptr;
    ASSERT_EQ(Load(jpeg, &running, TRUE), S_OK);
    BOOL keep = TRUE;
    running->get_KeepOriginalFormat(&keep);
    EXPECT_FALSE(keep);
    const auto saved = SavedFile(running);
    ASSERT_GE(saved.size(), 2u);
    EXPECT_EQ(saved[0], 'B');
    EXPECT_EQ(saved[1], 'M');
    running->Release();
}

TEST(Picture, DamagedStreamsAreRefused) {
    using namespace platform::gdi;
    std::vector<uint8_t> png, bmp;
    EncodePng(SolidImage(8, 8, 1, 2, 3), png);
    EncodeBmp(SolidImage(8, 8, 1, 2, 3), {}, bmp);
    RECT frame{0, 0, 100, 100};
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    HENHMETAFILE hemf = CloseEnhMetaFile(dc);
    std::vector<uint8_t> emf(GetEnhMetaFileBits(hemf, 0, nullptr));
    GetEnhMetaFileBits(hemf, static_cast<UINT>(emf.size()), emf.data());
    DeleteEnhMetaFile(hemf);

    auto cut = [](std::vector<uint8_t> bytes, size_t size) {
        bytes.resize(size);
        return bytes;
    };
    const std::vector<uint8_t> icoPastItsEnd = {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0,
                                                0xFF, 0xFF, 0, 0, 22, 0, 0, 0};
    const std::vector<uint8_t> placeableWithoutUnits = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 100, 0, 100, 0,
                                                        0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 9, 0};
    const std::vector<uint8_t> streamFormLongerThanData = {'l', 't', 0, 0, 0xFF, 0, 0, 0, 'B', 'M'};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"unknown", {'h', 'e', 'l', 'l', 'o', ' ', 'p', 'i', 'c'}},
        {"truncated png", cut(png, png.size() / 2)},
        {"png signature only", cut(png, 8)},
        {"truncated bmp", cut(bmp, 30)},
        {"jpeg marker only", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0}},
        {"gif header only", {'G', 'I', 'F', '8', '9', 'a', 1, 0}},
        {"ico entry past its end", icoPastItsEnd},
        {"truncated emf", cut(emf, 60)},
        {"placeable wmf without units", placeableWithoutUnits},
        {"stream form longer than its data", streamFormLongerThanData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IPicture* picture = reinterpret_cast<IPicture*>(1);
        const HRESULT hr = Load(c.bytes, &picture);
        EXPECT_TRUE(hr == CTL_E_INVALIDPICTURE || hr == E_FAIL) << std::hex << hr;
        EXPECT_EQ(picture, nullptr);
    }
}

TEST(Picture, PersistStreamRoundTripsTheStandardForm) {
    IPicture* picture = BitmapPicture(TwoBandBitmap(6, 6));
    IPersistStream* persist = nullptr;
    ASSERT_EQ(picture->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist)), S_OK);
    CLSID clsid{};
    persist->GetClassID(&clsid);
    EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_StdPicture));
    ULARGE_INTEGER max{};
    persist->GetSizeMax(&max);
    IStream* stream = StreamOf({});
    ASSERT_EQ(persist->Save(stream, TRUE), S_OK);
    const auto bytes = BytesOf(stream);
    ASSERT_EQ(bytes.size(), max.QuadPart);
    EXPECT_EQ(std::memcmp(bytes.data(), "lt\0\0", 4), 0);
    EXPECT_EQ(bytes[8], 'B');
    stream->Release();
    persist->Release();
    picture->Release();

    IPicture* loaded = nullptr;
    ASSERT_EQ(Load(bytes, &loaded), S_OK);
    Canvas canvas(6, 6);
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    loaded->get_Width(&w);
    loaded->get_Height(&h);
    EXPECT_EQ(loaded->Render(canvas.dc, 0, 0, 6, 6, 0, h, w, -h, nullptr), S_OK);
    EXPECT_EQ(canvas.At(3, 0), kRed);
    EXPECT_EQ(canvas.At(3, 5), kBlue);
    loaded->Release();
}

TEST(Picture, DispatchAnswersItsProperties) {
    HBITMAP bitmap = TwoBandBitmap(96, 96);
    IPicture* picture = BitmapPicture(bitmap);
    IDispatch* dispatch = nullptr;
    ASSERT_EQ(picture->QueryInterface(IID_IPictureDisp, reinterpret_cast<void**>(&dispatch)), S_OK);

    OLECHAR name[] = u"wIdTh";
    LPOLESTR names[] = {name};
    DISPID id = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, DISPID_PICT_WIDTH);

    struct Case {
        DISPID id;
        VARTYPE vt;
        LONG value;
    } cases[] = {
        {DISPID_PICT_HANDLE, VT_I4, static_cast<LONG>(reinterpret_cast<UINT_PTR>(bitmap))},
        {DISPID_PICT_HPAL, VT_I4, 0},
        {DISPID_PICT_TYPE, VT_I2, PICTYPE_BITMAP},
        {DISPID_PICT_WIDTH, VT_I4, 2540},
        {DISPID_PICT_HEIGHT, VT_I4, 2540},
    };
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    for (const Case& c : cases) {
        VARIANT result;
        VariantInit(&result);
        ASSERT_EQ(dispatch->Invoke(c.id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
        EXPECT_EQ(result.vt, c.vt);
        EXPECT_EQ(c.vt == VT_I2 ? result.iVal : result.lVal, c.value);
    }

    LOGPALETTE logical{0x300, 1, {{1, 2, 3, 0}}};
    HPALETTE palette = CreatePalette(&logical);
    VARIANT argument;
    argument.vt = VT_I4;
    argument.lVal = static_cast<LONG>(reinterpret_cast<UINT_PTR>(palette));
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS one{&argument, &put, 1, 1};
    EXPECT_EQ(dispatch->Invoke(DISPID_PICT_HPAL, IID_NULL, 0, DISPATCH_PROPERTYPUT, &one, nullptr, nullptr, nullptr),
              S_OK);
    OLE_HANDLE hpal = 0;
    picture->get_hPal(&hpal);
    EXPECT_EQ(hpal, OLE_HANDLE(reinterpret_cast<UINT_PTR>(palette)));
    EXPECT_EQ(dispatch->Invoke(DISPID_PICT_WIDTH, IID_NULL, 0, DISPATCH_PROPERTYPUT, &one, nullptr, nullptr,
                               nullptr),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(dispatch->Invoke(42, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(dispatch->Invoke(DISPID_PICT_TYPE, IID_NULL, 0, DISPATCH_PROPERTYGET, &one, nullptr, nullptr,
                               nullptr),
              DISP_E_BADPARAMCOUNT);
    dispatch->Release();
    picture->Release();
    DeleteObject(palette);
}

}  // namespace
