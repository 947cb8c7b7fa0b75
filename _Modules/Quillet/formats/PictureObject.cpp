// The picture object: construction, the picture registry, its name and
// size, verbs and its parameters.  Loading, writing and reading pictures
// are in PictureExchange.cpp, drawing in PictureDraw.cpp.
#include "formats/PictureObject.h"

#include "formats/Dib.h"
#include "formats/ExternAction.h"
#include "formats/ObjParams.h"
#include "formats/PictRec.h"
#include "layout/Units.h"
#include "shell/DispatchPtr.h"
#include "shell/EngineState.h"

#include <afxctl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

char* PicDupText(const char* text) {
    if (!text) return nullptr;
    const size_t n = std::strlen(text);
    char* copy = static_cast<char*>(std::malloc(n + 1));
    if (copy) std::memcpy(copy, text, n + 1);
    return copy;
}

// Packs the text's bytes into a BSTR without widening them to UTF-16, so its length is a byte
// count: "Width" gives 5 bytes. Null text gives an empty BSTR, not a null one.
BSTR PicByteString(const char* text) {
    return SysAllocStringByteLen(text ? text : "", static_cast<UINT>(text ? std::strlen(text) : 0));
}

// The parameters in index order, with the value kind each takes and the
// type record's value list.
struct PicParamInfo {
    const char* name;
    int32_t valueKind;
    const char* values;
};
// The position in this table is the index that SetParam and GetParam switch on, so a row can't
// move without changing both. In the choice list each entry starts with three digits that count
// the characters after them, the equals sign included: "=None" is 005 and "=Single" is 007.
constexpr PicParamInfo kPicParams[] = {
    {"Frame Type", kParamChoice, "005=None007=Single007=Shadow004=Upp005=Down"},
    {"Base Line Descent", kParamNumber, ""},
    {"Width", kParamNumber, ""},
    {"Height", kParamNumber, ""},
    {"PictureHandler", kParamPicture, "*.bmp;*.dib;*.ico;*.wmf"},
    {"UserStr1", kParamText, ""},
    {"UserStr2", kParamText, ""},
    {"UserStr3", kParamText, ""},
};
constexpr int kPicParamCount = static_cast<int>(sizeof kPicParams / sizeof kPicParams[0]);
constexpr int kPicFirstUserString = 5;

// Null, empty or the kind name itself (case ignored).
bool PicKindAccepted(const char* kindFilter) {
    return !kindFilter || !*kindFilter || strcasecmp(kindFilter, kPictureKindName) == 0;
}

// A parameter request with this index and value kind may go ahead.
bool PicParamAccepted(const char* kindFilter, int index, int valueKind) {
    // The range check comes first because kPicParams[index] is read below. The user strings, index
    // 5 and up, take whatever value kind the caller names; the rows before them need kParamAnyKind
    // or their own kind. So index 6 passes with kParamNumber, while index 2 fails with kParamText.
    if (!PicKindAccepted(kindFilter) || index < 0 || index >= kPicParamCount) return false;
    return index >= kPicFirstUserString || valueKind == kParamAnyKind || valueKind == kPicParams[index].valueKind;
}

}  // namespace

// The type decides which handles are released, so it must agree with the fields that were filled.
// The record is left empty, which makes a second call harmless. PICTREC is copied by plain
// assignment elsewhere, handles included, so just one of the copies may be passed here.
void FreePictureRecord(PICTREC* record) {
    if (!record) return;
    switch (record->type) {
    case kPictDib:
        if (record->dib) GlobalFree(record->dib);
        if (record->palette) DeleteObject(record->palette);
        break;
    case kPictMetafile:
        if (record->metafile) DeleteMetaFile(record->metafile);
        break;
    case kPictIcon:
        if (record->icon) DestroyIcon(record->icon);
        break;
    default:
        break;
    }
    *record = PICTREC{};
}

namespace {

// The OLE picture of a record, or null.  A packed DIB is no bitmap, so the
// picture gets a device bitmap made from it (and owns that); the other
// handles stay the record's, and a metafile's twips extents become HIMETRIC.
LPPICTURE PicMakeOlePicture(const PICTREC* record) {
    PICTDESC desc{};
    desc.cbSizeofstruct = sizeof(PICTDESC);
    BOOL own = FALSE;
    switch (record->type) {
    case kPictDib: {
        void* dib = record->dib ? GlobalLock(record->dib) : nullptr;
        if (!dib) return nullptr;
        HDC screen = GetDC(nullptr);
        // The palette has to be selected and realized before CreateDIBitmap, which converts the
        // colours for this device context. The previous palette goes back before the context is
        // released, so the record's palette is not left selected in it.
        HPALETTE before = record->palette ? SelectPalette(screen, record->palette, FALSE) : nullptr;
        if (record->palette) RealizePalette(screen);
        HBITMAP bitmap = CreateDIBitmap(screen, static_cast<BITMAPINFOHEADER*>(dib), CBM_INIT, FindDIBBits(dib),
                                        static_cast<BITMAPINFO*>(dib), DIB_RGB_COLORS);
        if (before) SelectPalette(screen, before, FALSE);
        ReleaseDC(nullptr, screen);
        GlobalUnlock(record->dib);
        if (!bitmap) return nullptr;
        desc.picType = PICTYPE_BITMAP;
        desc.bmp.hbitmap = bitmap;
        desc.bmp.hpal = nullptr;
        own = TRUE;
        break;
    }
    case kPictMetafile:
        desc.picType = PICTYPE_METAFILE;
        desc.wmf.hmeta = record->metafile;
        // There are 1440 twips or 2540 HIMETRIC units to the inch, so an extent of 2880 twips
        // becomes 5080. MulDiv keeps the product in 64 bits and rounds the quotient.
        desc.wmf.xExt = MulDiv(record->extent.cx, 2540, 1440);
        desc.wmf.yExt = MulDiv(record->extent.cy, 2540, 1440);
        break;
    case kPictIcon:
        desc.picType = PICTYPE_ICON;
        desc.icon.hicon = record->icon;
        break;
    default:
        desc.picType = PICTYPE_NONE;
        break;
    }
    LPPICTURE picture = nullptr;
    if (FAILED(OleCreatePictureIndirect(&desc, IID_IPicture, own, reinterpret_cast<void**>(&picture)))) {
        // Without an OLE picture nothing has taken over the device bitmap, so it is deleted here.
        // Metafile and icon handles are left alone because they still belong to the record.
        if (own) DeleteObject(desc.bmp.hbitmap);
        return nullptr;
    }
    // A bitmap draws through the record's palette, which the record keeps.
    if (record->type == kPictDib && record->palette)
        picture->set_hPal(static_cast<OLE_HANDLE>(reinterpret_cast<UINT_PTR>(record->palette)));
    return picture;
}

char g_picNameBuffer[32];

}  // namespace

// ---- the registry

APIC_REGISTRY::~APIC_REGISTRY() {
    std::free(slots);
    slots = nullptr;
    count = 0;
}

// A plain search that returns the slot's position or -1. Add refuses null objects and Remove sets
// the slot's object to null, so searching for null finds the first free slot.
int APIC_REGISTRY::Find(const APIC_OBJ* object) const {
    for (int32_t i = 0; i < count; ++i)
        if (slots[i].object == object) return i;
    return -1;
}

int APIC_REGISTRY::FindFree() const { return Find(nullptr); }

// The number of the first free slot is used again before a new one is handed out. With pictures 1,
// 2 and 3 registered and 2 removed, the next number is 2; with no slot free it is 4. Nothing is
// reserved here: Add must follow before another object asks.
int APIC_REGISTRY::NextNumber() const {
    if (!slots || count == 0) return 1;
    const int free = FindFree();
    return free >= 0 ? slots[free].number : count + 1;
}

// Fills the first free slot, the same one NextNumber looked at, so a reused number lands back in
// its own slot. Returns 0 for a null object, one already present, or when memory runs out.
int APIC_REGISTRY::Add(APIC_OBJ* object, int32_t number) {
    if (!object || Find(object) >= 0) return 0;
    int at = FindFree();
    if (at < 0) {
        auto* grown = static_cast<APIC_REGISTRYSLOT*>(std::realloc(slots, sizeof(APIC_REGISTRYSLOT) * (count + 1)));
        // When realloc fails the old block stays valid, and slots and count still describe it.
        if (!grown) return 0;
        slots = grown;
        at = count++;
    }
    slots[at] = {object, number};
    return 1;
}

int APIC_REGISTRY::Remove(const APIC_OBJ* object) {
    if (!object) return 0;
    const int at = Find(object);
    if (at < 0) return 0;
    // Only the object is cleared. The number stays in the slot for NextNumber to give out again,
    // and the array never shrinks.
    slots[at].object = nullptr;
    return 1;
}

// ---- the object

APIC_OBJ::APIC_OBJ(const char* text)
    : description(PicDupText(text)),
      control(nullptr),
      window(nullptr),
      number(0),
      frameWord(g_pictureDefaults.frameWord),
      descent(g_pictureDefaults.descent),
      width(g_pictureDefaults.width),
      height(g_pictureDefaults.height),
      userStrings{nullptr, nullptr, nullptr},
      picture(new PICTREC()),
      holder(new CPictureHolder()) {
    baselineDescent = g_pictureDefaults.descent;
}

APIC_OBJ::~APIC_OBJ() {
    Release();
    delete holder;
    holder = nullptr;
}

int APIC_OBJ::Insert(const char* text) {
    // Create loads the file and registers the object, so the window hears of it only once it has a
    // picture and a number. SendMessageA returns after the window has handled the message. An
    // object without a window still counts as inserted.
    if (Create(text) != 1) return 0;
    if (window) SendMessageA(window, kInsertObjectMessage, 0, reinterpret_cast<LPARAM>(static_cast<EXTOBJ*>(this)));
    return 1;
}

void APIC_OBJ::GetRect(RECT* out) {
    if (!out) return;
    *out = RECT{0, 0, width, height};
}

void APIC_OBJ::DoVerb(HWND, int verb) {
    int32_t first = 0, second = 0;
    // The verb travels as a 16-bit value, and the two numbers passed by address start at 0;
    // whatever is written to them is dropped.
    PictureExternAction(control, 6, kPictureKindName, &first, &second, static_cast<int16_t>(verb), nullptr,
                        description, nullptr);
}

// Number 7 is written as "0007" after the kind name. The buffer is shared by the picture objects,
// so the next GetName call on any of them overwrites the text; a caller that needs it longer must
// copy it.
const char* APIC_OBJ::GetName() {
    std::snprintf(g_picNameBuffer, sizeof g_picNameBuffer, "%s %04d", kPictureKindName, number);
    return g_picNameBuffer;
}

int APIC_OBJ::GetNumber() { return number; }

// Can run more than once: each pointer is set to null after it is freed, and the destructor calls
// this again. The registry slot is given up first, which frees the number for the next picture.
// The holder itself stays until the destructor, but empty.
void APIC_OBJ::Release() {
    g_pictureRegistry.Remove(this);
    // The OLE picture may draw from the record's handles: it goes first.
    EmptyHolder();
    std::free(description);
    description = nullptr;
    for (char*& text : userStrings) {
        std::free(text);
        text = nullptr;
    }
    if (picture) {
        FreePictureRecord(picture);
        delete picture;
        picture = nullptr;
    }
}

int APIC_OBJ::Reserved17() { return 8; }

// Gives back the holder's reference and clears the pointer, since CPictureHolder releases whatever
// m_pPict still points to when it is destroyed.
void APIC_OBJ::EmptyHolder() {
    if (holder && holder->m_pPict) {
        holder->m_pPict->Release();
        holder->m_pPict = nullptr;
    }
}

// Rebuilds the OLE picture from the current record, so it has to run after the record was
// replaced. On false the holder is left empty; Read relies on that answer to decide whether the
// old record comes back.
bool APIC_OBJ::RefreshHolderPicture() {
    EmptyHolder();
    if (!picture || !holder) return false;
    holder->m_pPict = PicMakeOlePicture(picture);
    return holder->m_pPict != nullptr;
}

int APIC_OBJ::RegisterNumber() {
    // A picture loaded again keeps the number it holds.
    if (g_pictureRegistry.Find(this) >= 0) return 1;
    // The number is chosen before Add because Add stores it in the slot. If Add fails, 0 goes back
    // to the caller.
    number = g_pictureRegistry.NextNumber();
    return g_pictureRegistry.Add(this, number);
}

// ---- parameters

namespace {

// The picture behind an OLE picture as the object's own record and size:
// a bitmap becomes a packed DIB with a palette of its own, a metafile and
// an icon are copied.  False when the picture cannot be taken.
bool PicRecordFromOlePicture(LPPICTURE source, PICTREC* out, int32_t* width, int32_t* height) {
    SHORT type = PICTYPE_NONE;
    OLE_HANDLE handle = 0, paletteHandle = 0;
    if (FAILED(source->get_Type(&type)) || FAILED(source->get_Handle(&handle))) return false;
    // The result is not checked: a picture without a palette leaves paletteHandle at 0, and the
    // bitmap is then converted with a null palette.
    source->get_hPal(&paletteHandle);
    // OLE_HANDLE is an unsigned 32-bit number, so it is widened to pointer size before it becomes
    // a handle.
    auto asHandle = [](OLE_HANDLE h) { return reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(h)); };
    PICTREC record;
    switch (type) {
    case PICTYPE_BITMAP: {
        HBITMAP bitmap = static_cast<HBITMAP>(asHandle(handle));
        BITMAP info{};
        if (!GetObjectA(bitmap, sizeof info, &info)) return false;
        HGLOBAL dib = BitmapToDIB(bitmap, static_cast<HPALETTE>(asHandle(paletteHandle)));
        if (!dib) return false;
        record.type = kPictDib;
        record.dib = dib;
        record.palette = CreateDIBPalette(dib);
        *width = info.bmWidth;
        *height = info.bmHeight;
        break;
    }
    case PICTYPE_METAFILE: {
        OLE_XSIZE_HIMETRIC w = 0;
        OLE_YSIZE_HIMETRIC h = 0;
        source->get_Width(&w);
        source->get_Height(&h);
        // The source keeps its own handle; the record needs a copy that FreePictureRecord can
        // delete.
        HMETAFILE copy = CopyMetaFileA(static_cast<HMETAFILE>(asHandle(handle)), nullptr);
        if (!copy) return false;
        record.type = kPictMetafile;
        record.metafile = copy;
        // The picture reports HIMETRIC; the record keeps twips.
        record.extent.cx = MulDiv(w, 1440, 2540);
        record.extent.cy = MulDiv(h, 1440, 2540);
        *width = TwipsToPixelsX(record.extent.cx);
        *height = TwipsToPixelsY(record.extent.cy);
        break;
    }
    case PICTYPE_ICON: {
        HICON copy = CopyIcon(static_cast<HICON>(asHandle(handle)));
        if (!copy) return false;
        record.type = kPictIcon;
        record.icon = copy;
        *width = GetSystemMetrics(SM_CXICON);
        *height = GetSystemMetrics(SM_CYICON);
        break;
    }
    default:
        return false;
    }
    *out = record;
    // The outputs are written only on the way to this point, so a false answer leaves the caller's
    // record and size as they were.
    return true;
}

}  // namespace

// Returns 0 when the value was taken and -1 when it was refused. Numbers go through atoi, so null
// or non-numeric text counts as 0. Only the fields are changed here; no window is told to redraw.
int APIC_OBJ::SetParam(const char* kindFilter, int index, const char* value, int valueKind) {
    if (!PicParamAccepted(kindFilter, index, valueKind)) return -1;
    const char* text = value ? value : "";
    switch (index) {
    case 0:
        // Only the bits under kFrameTypeMask are replaced; the other bits of frameWord keep their
        // values.
        frameWord = static_cast<uint16_t>((frameWord & ~kFrameTypeMask) | (std::atoi(text) & kFrameTypeMask));
        break;
    case 1:
        descent = std::atoi(text);
        baselineDescent = descent;
        break;
    case 2:
        // The host speaks in twips, the object keeps pixels: "1440" is one inch, which is 96
        // pixels at 96 dots per inch. The clamp comes after the conversion, so its limits are in
        // pixels.
        width = ClampPictureSize(TwipsToPixelsX(std::atoi(text)));
        break;
    case 3:
        height = ClampPictureSize(TwipsToPixelsY(std::atoi(text)));
        break;
    case 4: {
        // The host's picture as a decimal pointer; anything that is not a
        // picture object is refused and changes nothing.
        auto* dispatch = reinterpret_cast<LPPICTUREDISP>(static_cast<uintptr_t>(std::strtoull(text, nullptr, 10)));
        // Text without leading digits parses to 0 and is turned away here as a null pointer.
        if (!dispatch || !IsValidDispatchPtr(dispatch)) return -1;
        LPPICTURE source = nullptr;
        if (FAILED(dispatch->QueryInterface(IID_IPicture, reinterpret_cast<void**>(&source))) || !source)
            return -1;
        PICTREC record;
        int32_t w = width, h = height;
        // The copy is made before anything of the object is touched, so a picture that can't be
        // taken leaves the old one in place. The size starts from the current width and height.
        const bool taken = PicRecordFromOlePicture(source, &record, &w, &h);
        if (!taken) {
            source->Release();
            return -1;
        }
        EmptyHolder();
        // The reference obtained from QueryInterface passes to the holder, so source is not
        // released here. The holder shows the host's own picture, while the record keeps separate
        // copies of its handles.
        if (holder) holder->m_pPict = source;
        FreePictureRecord(picture);
        *picture = record;
        width = ClampPictureSize(w);
        height = ClampPictureSize(h);
        RegisterNumber();
        break;
    }
    default: {
        char*& target = userStrings[index - kPicFirstUserString];
        std::free(target);
        // Copies value rather than text, so a null value clears the string to null instead of
        // storing an empty one.
        target = PicDupText(value);
        break;
    }
    }
    return 0;
}

// Mirrors SetParam: the index and value kind pass the same check, and sizes are turned back into
// twips. The longest number, a 64-bit pointer of 20 digits, fits the 32-byte buffer.
int APIC_OBJ::GetParam(const char* kindFilter, int index, BSTR* value, int valueKind) {
    if (!PicParamAccepted(kindFilter, index, valueKind) || !value) return -1;
    char text[32] = "";
    const char* answer = text;
    switch (index) {
    case 0:
        std::snprintf(text, sizeof text, "%d", frameWord & kFrameTypeMask);
        break;
    case 1:
        std::snprintf(text, sizeof text, "%d", descent);
        break;
    case 2:
        std::snprintf(text, sizeof text, "%d", PixelsToTwipsX(width));
        break;
    case 3:
        std::snprintf(text, sizeof text, "%d", PixelsToTwipsY(height));
        break;
    case 4: {
        // The pointer stays valid while the picture holds it; the host takes
        // no reference of its own.
        LPPICTUREDISP dispatch = holder ? holder->GetPictureDispatch() : nullptr;
        std::snprintf(text, sizeof text, "%llu",
                      static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(dispatch)));
        // GetPictureDispatch adds a reference for its caller, which is given back at once. An
        // empty holder yields "0", which SetParam would refuse.
        if (dispatch) dispatch->Release();
        break;
    }
    default:
        answer = userStrings[index - kPicFirstUserString] ? userStrings[index - kPicFirstUserString] : "";
        break;
    }
    // The old string is freed before it is replaced, so the caller must pass null or a valid BSTR,
    // never an uninitialized variable.
    SysFreeString(*value);
    *value = PicByteString(answer);
    return 0;
}

int APIC_OBJ::GetParamName(const char* kindFilter, int index, BSTR* name) {
    // Here name is purely an output: its old content is not read, and a refused index sets it to
    // null.
    if (!name) return -1;
    if (!PicKindAccepted(kindFilter) || index < 0 || index >= kPicParamCount) {
        *name = nullptr;
        return -1;
    }
    *name = PicByteString(kPicParams[index].name);
    return 0;
}

// Turns a parameter name, case ignored, into the index and value kind that SetParam and GetParam
// expect: "width" gives index 2 and kParamNumber. An unknown name returns -1 and leaves type
// unchanged.
int APIC_OBJ::GetParamType(const char* kindFilter, const char* name, QLT_PARAMTYPE* type) {
    if (!PicKindAccepted(kindFilter) || !name || !*name || *name == ' ' || !type) return -1;
    for (int i = 0; i < kPicParamCount; ++i) {
        if (strcasecmp(name, kPicParams[i].name) != 0) continue;
        type->valueKind = kPicParams[i].valueKind;
        type->index = i;
        // As in GetParam, info must hold null or a valid BSTR on entry.
        SysFreeString(type->info);
        type->info = PicByteString(kPicParams[i].values);
        return 0;
    }
    return -1;
}
