// The seed inputs of the library records' fuzz target, made as the
// libraries' tests make their fixtures: character formats with a face, a
// size and effects, rich-text values, pictures read from the tests' bitmap
// and JPEG files and from a metafile drawn here, the dialog tests' sample
// template in both forms, and an item's plain, flag and number fields.  Run inside the work tree
// for the picture files.
#include "RecordsFuzz.h"

#include "../ArchiveFuzz.h"
#include "FuzzFolder.h"
#include "FuzzSeeds.h"
#include "KvCharFormat.h"
#include "KvCharFormat2.h"
#include "KvDIB.h"
#include "KvDlgTempl.h"
#include "MultiFmtImage.h"
#include "RTFPlus.h"
#include "SubSectionFields.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace records_fuzz {

namespace {

using archive_fuzz::Bytes;

constexpr const char* kBitmaps[] = {"_Modules/KvTools21/tests/clr20.bmp", "_Modules/KvTools21/tests/rgb24.bmp",
                                    "_Modules/KvTools21/tests/strip8.bmp"};
constexpr const char* kJpegFile = "_Modules/vt10ui01/images/6182.jpg";

struct Writer {
    fs::path folder;
    int count = 0;
    void Add(const std::string& name, Record record, const Bytes& bytes) {
        Bytes data{static_cast<BYTE>(record)};
        data.insert(data.end(), bytes.begin(), bytes.end());
        count += archive_fuzz::WriteSeed(folder, name, data);
    }
};

template <class Format>
void Describe(Format& format) {
    format.SetFaceName(CTriStateString("Arial"));
    format.SetHeight(CTriStateInt(240));
    format.SetEffect(CKvCharFormatBase::EFFECT_BOLD, CTriStateBOOL(TRUE));
    format.SetEffect(CKvCharFormatBase::EFFECT_ITALIC, CTriStateBOOL(FALSE));
}

HENHMETAFILE BlueSquare() {
    RECT frame{0, 0, 2540, 2540};
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, "seed\0metafile\0");
    RECT fill{0, 0, 96, 96};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &fill, blue);
    DeleteObject(blue);
    Ellipse(dc, 10, 10, 50, 40);
    return CloseEnhMetaFile(dc);
}

void MakeSample(CKvDlgTempl& t) {
    t.SetDlgTemplate(WS_POPUP | WS_CAPTION, 0, 10, 20, 120, 60);
    t.SetCaptionA("Dialog");
    t.SetFontInfoA(8, "MS Shell Dlg");
    t.AddControl(7, 40, 50, 14, IDOK, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 0x0080, "OK");
    t.AddControl(7, 7, 100, 12, 1001, WS_CHILD | WS_VISIBLE | WS_BORDER, 0x0081, "text");
}

}  // namespace

int WriteSeedCorpus(const char* dir) {
    using archive_fuzz::Store;
    Writer out{archive_fuzz::SeedFolder(dir)};

    CKvCharFormat format;
    out.Add("charformat-default", kCharFormat, Store(format));
    Describe(format);
    out.Add("charformat", kCharFormat, Store(format));
    CKvCharFormat2 format2;
    out.Add("charformat2-default", kCharFormat2, Store(format2));
    Describe(format2);
    format2.SetEffect2(CKvCharFormat2::EFFECT2_ALLCAPS, CTriStateBOOL(TRUE));
    out.Add("charformat2", kCharFormat2, Store(format2));

    CRTFPlus rtf;
    out.Add("rtfplus-empty", kRtfPlus, Store(rtf));
    rtf.SetDefaultCharFormat(format2);
    out.Add("rtfplus-format", kRtfPlus, Store(rtf));
    // A value holding text, in the form its Serialize writes.
    out.Add("rtfplus-text", kRtfPlus, archive_bytes::StoreWith([&](CArchive& ar) {
                ar << int(CRTFPlus::kTag) << int(CRTFPlus::kVersion)
                   << CString("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 Jane \\b Doe\\b0\\par}");
                format2.Serialize(ar);
            }));

    platform::fuzz::FuzzFolder files("records-seeds");
    const fs::path root = platform::fuzz::WorkTree(kJpegFile);
    if (root.empty()) std::fprintf(stderr, "run inside the work tree for the pictures: %s not found\n", kJpegFile);
    std::vector<std::string> pictures;
    if (!root.empty()) {
        for (const char* bmp : kBitmaps) pictures.push_back((root / bmp).string());
        pictures.push_back((root / kJpegFile).string());
    }
    HENHMETAFILE square = BlueSquare();
    {
        const std::string path = files.Path() + "/square.emf";
        DeleteEnhMetaFile(CopyEnhMetaFileA(square, path.c_str()));
        pictures.push_back(path);
    }
    for (const std::string& path : pictures) {
        CMultiFmtImage picture;
        if (picture.ReadFromFile(path.c_str(), CPoint(100, 200)))
            out.Add("picture-" + fs::path(path).filename().string(), kMultiFormatImage, Store(picture));
    }

    CEMF metafile;
    if (metafile.LoadMetaFile(square)) out.Add("emf", kEnhMetafile, Store(metafile));
    DeleteEnhMetaFile(square);
    if (!root.empty()) {
        const Bytes jpegBytes = platform::fuzz::ReadFileBytes(root / kJpegFile);
        CImageJPEG jpeg;
        if (!jpegBytes.empty() && jpeg.LoadJpegBits(static_cast<DWORD>(jpegBytes.size()), jpegBytes.data()))
            out.Add("jpeg", kJpeg, Store(jpeg));
        for (const char* bmp : kBitmaps) {
            CFile file((root / bmp).string().c_str(), CFile::modeRead);
            CKvDIB dib;
            if (dib.ReadDIBFile(file)) out.Add("dib-" + fs::path(bmp).filename().string(), kDib, Store(dib));
        }
    }

    CKvDlgTempl templ;
    MakeSample(templ);
    out.Add("dialog", kDialogTemplate, Store(templ));
    Bytes block(static_cast<size_t>(templ.GetLength()));
    if (!block.empty() && templ.CreateTemplateInMemory(block.data())) out.Add("dialog-block", kDialogTemplateBlock, block);
    // A menu and a class given as the ordinal 0xFFFF, then a caption and a
    // face of U+FFFF characters: text, which the stored form keeps as text.
    const WCHAR marks[] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0};
    templ.SetMenuID(0xFFFF);
    templ.SetClassAtom(0xFFFF);
    templ.SetCaptionW(marks);
    templ.SetFontInfoW(8, marks);
    block.assign(static_cast<size_t>(templ.GetLength()), 0);
    if (templ.CreateTemplateInMemory(block.data())) out.Add("dialog-block-ordinal-marks", kDialogTemplateBlock, block);

    CSubSectionFields fields;
    fields.Add(0, new CSubSectionFieldASCII);
    fields.Add(1, new CSubSectionFieldBOOL);
    fields.Add(2, new CSubSectionFieldNumeric);
    fields[0]->Set("Software engineer");
    static_cast<CSubSectionFieldBOOL*>(fields[1])->SetBOOL(TRUE);
    static_cast<CSubSectionFieldNumeric*>(fields[2])->SetInteger(1998);
    out.Add("item-fields", kItemFields, Store(fields));
    return out.count;
}

}  // namespace records_fuzz
