// Fuzz target over the stored records of the libraries: the character
// formats, the rich-text value, the document pictures (the picture holder
// and its metafile, bitmap and JPEG forms), the dialog template (its saved
// form and a laid-out template read from memory) and an item's field
// container with real fields.  The first byte picks the record (see
// RecordsFuzz.h), the rest is its saved form.  Every input must be refused
// with the class library's exception or give a record that stores, loads
// again and stores to the same bytes; a picture that loads is drawn into a
// memory DC.  Each input gets fresh objects.
#include "RecordsFuzz.h"

#include "../ArchiveFuzz.h"
#include "KvCharFormat.h"
#include "KvCharFormat2.h"
#include "KvDIB.h"
#include "KvDlgTempl.h"
#include "MultiFmtImage.h"
#include "RTFPlus.h"
#include "SubSectionFields.h"

#include <cstring>

namespace records_fuzz {

// The fields of an item of the content model with plain text, a flag and a
// number.  (The bullet and rich-text fields make the rich-text editor, a
// module of its own, for every value: they are left out.)
class CItemFields : public CSubSectionFields {
public:
    CItemFields() {
        Add(0, new CSubSectionFieldASCII);
        Add(1, new CSubSectionFieldBOOL);
        Add(2, new CSubSectionFieldNumeric);
    }
};

template <class Object>
void LoadAndStore(const archive_fuzz::Bytes& input) {
    Object record;
    if (archive_fuzz::LoadFrom(record, input)) archive_fuzz::CheckStoresStably(record);
}

// A memory DC of 32 x 32 pixels to draw pictures into.
struct MemoryCanvas {
    MemoryCanvas() {
        screen = ::CreateCompatibleDC(nullptr);
        bitmap = ::CreateCompatibleBitmap(screen, 32, 32);
        previous = ::SelectObject(screen, bitmap);
        dc.Attach(screen);
    }
    ~MemoryCanvas() {
        dc.Detach();
        ::SelectObject(screen, previous);
        ::DeleteObject(bitmap);
        ::DeleteDC(screen);
    }
    HDC screen;
    HBITMAP bitmap;
    HGDIOBJ previous;
    CDC dc;
};

void LoadPicture(const archive_fuzz::Bytes& input) {
    CMultiFmtImage picture;
    if (!archive_fuzz::LoadFrom(picture, input)) return;
    MemoryCanvas canvas;
    picture.Draw(&canvas.dc, CRect(0, 0, 32, 32));
    archive_fuzz::CheckStoresStably(picture);
}

void LoadMetafile(const archive_fuzz::Bytes& input) {
    CEMF metafile;
    if (!archive_fuzz::LoadFrom(metafile, input)) return;
    MemoryCanvas canvas;
    metafile.DrawPicture(&canvas.dc, CRect(0, 0, 32, 32));
    archive_fuzz::CheckStoresStably(metafile);
}

void LoadJpeg(const archive_fuzz::Bytes& input) {
    CImageJPEG jpeg;
    if (!archive_fuzz::LoadFrom(jpeg, input)) return;
    MemoryCanvas canvas;
    CRect rect(0, 0, 32, 32);
    jpeg.Draw(&canvas.dc, &rect);
    archive_fuzz::CheckStoresStably(jpeg);
}

void LoadDib(const archive_fuzz::Bytes& input) {
    CKvDIB dib;
    if (!archive_fuzz::LoadFrom(dib, input)) return;
    MemoryCanvas canvas;
    CRect rect(0, 0, 32, 32);
    dib.PaintDIB(&canvas.dc, &rect);
    archive_fuzz::CheckStoresStably(dib);
}

// A laid-out template in a global block, so that it is read within its size.
void ReadTemplateBlock(const archive_fuzz::Bytes& input) {
    HGLOBAL block = ::GlobalAlloc(GMEM_FIXED, input.size() ? input.size() : 1);
    if (!block) return;
    if (!input.empty()) std::memcpy(block, input.data(), input.size());
    CKvDlgTempl templ;
    if (templ.CreateTemplateFromMemory(static_cast<BYTE*>(block))) {
        archive_fuzz::CheckStoresStably(templ);
        // It lays out again as a template that reads back.
        if (LPDLGTEMPLATE laid = templ.LockTemplate()) {
            CKvDlgTempl again;
            if (!again.CreateTemplateFromMemory(reinterpret_cast<BYTE*>(laid))) std::abort();
            templ.UnlockTemplate();
        }
    }
    ::GlobalFree(block);
}

}  // namespace records_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace records_fuzz;
    if (size < 1 || size > archive_fuzz::kMaxInput) return 0;
    const archive_fuzz::Bytes input(data + 1, data + size);
    switch (data[0] % kRecordCount) {
    case kCharFormat: LoadAndStore<CKvCharFormat>(input); break;
    case kCharFormat2: LoadAndStore<CKvCharFormat2>(input); break;
    case kRtfPlus: LoadAndStore<CRTFPlus>(input); break;
    case kMultiFormatImage: LoadPicture(input); break;
    case kEnhMetafile: LoadMetafile(input); break;
    case kJpeg: LoadJpeg(input); break;
    case kDib: LoadDib(input); break;
    case kDialogTemplate: LoadAndStore<CKvDlgTempl>(input); break;
    case kDialogTemplateBlock: ReadTemplateBlock(input); break;
    default: LoadAndStore<CItemFields>(input); break;
    }
    return 0;
}
