// AOLE_OBJ and its OLE item: creation from a description, drawing and
// printing, and the RTF form (the OLE 1 stream in hexadecimal and a
// metafile result).
#include "formats/OleObject.h"

#include "formats/Stream.h"
#include "layout/Units.h"
#include "model/Notify.h"
#include "shell/EngineState.h"

#include <afxole.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

// The OLE item of one object: tells its owner's window when the object
// changed or saved itself.
class CQltOleClientItem : public COleClientItem {
public:
    CQltOleClientItem(COleDocument* document, AOLE_OBJ* owner) : COleClientItem(document), m_owner(owner) {}
    // An item the container document deletes (at shutdown) leaves its
    // object without an item rather than with a dangling one.
    ~CQltOleClientItem() override {
        // Release nulls m_owner before it deletes the item, so this serves items deleted from
        // elsewhere. The comparison spares an owner that already holds another item.
        if (m_owner && m_owner->item == this) m_owner->item = nullptr;
    }

    void OnChange(OLE_NOTIFICATION nCode, DWORD dwParam) override {
        COleClientItem::OnChange(nCode, dwParam);
        // Other notifications end with the base class. A change or a save goes on to mark the
        // container, which OleContainerModified reports, and to tell the window with the same
        // message Insert sends.
        if (nCode != OLE_CHANGED && nCode != OLE_SAVED) return;
        if (g_oleContainer) g_oleContainer->SetModifiedFlag(TRUE);
        if (m_owner && m_owner->window)
            SendMessageA(m_owner->window, kInsertObjectMessage, 0, reinterpret_cast<LPARAM>(m_owner));
    }
    BOOL FinishCreate(SCODE sc) override { return COleClientItem::FinishCreate(sc); }

    // Not owned; null once Release has cut the item loose, which silences the message to the
    // window.
    AOLE_OBJ* m_owner;
};

// ---- the container document

// The container lives as long as the module.  A document locks the
// application while it exists; this one is the module's own and no client's
// object, so it gives that lock back at once (and takes it again just before
// it goes), leaving the module free to unload when its last control is gone.
void CreateOleContainer() {
    if (g_oleContainer) return;
    g_oleContainer = new COleDocument();
    AfxOleUnlockApp();
}

void DestroyOleContainer() {
    if (!g_oleContainer) return;
    AfxOleLockApp();
    // Items still in the document are deleted with it, and their destructors set the owners' item
    // to null, so the objects may outlive the container.
    delete g_oleContainer;
    g_oleContainer = nullptr;
}

int OleContainerExists() { return g_oleContainer ? 1 : 0; }
int OleContainerModified() { return g_oleContainer && g_oleContainer->IsModified() ? 1 : 0; }

namespace {

const char kOleHexDigits[] = "0123456789abcdef";

// The class identifier registered for a class name: the default value of
// "<name>\CLSID" under HKEY_CLASSES_ROOT.
bool OleClassId(const std::string& name, CLSID* clsid) {
    if (name.empty()) return false;
    char value[300] = {};
    LONG size = sizeof value;
    if (RegQueryValueA(HKEY_CLASSES_ROOT, (name + "\\CLSID").c_str(), value, &size) != ERROR_SUCCESS || !value[0])
        return false;
    value[sizeof value - 1] = 0;
    WCHAR wide[300] = {};
    if (MultiByteToWideChar(CP_ACP, 0, value, -1, wide, 300) <= 0) return false;
    return SUCCEEDED(CLSIDFromString(wide, clsid));
}

// The OLE 1 stream over the object's RTF stream.
struct OleHexStream : OLESTREAM {
    QLTSTREAM* stream;
    // Digits on the current line, carried from one put to the next so that lines stay 80 digits
    // long whatever sizes OLE writes in.
    int32_t column;
    int closed;
};

DWORD CALLBACK OleHexPut(LPOLESTREAM self, const void* data, DWORD size) {
    auto* hex = static_cast<OleHexStream*>(self);
    return static_cast<DWORD>(PutOleHex(hex->stream, data, static_cast<int32_t>(size), &hex->column));
}
DWORD CALLBACK OleHexGet(LPOLESTREAM self, void* data, DWORD size) {
    auto* hex = static_cast<OleHexStream*>(self);
    return static_cast<DWORD>(GetOleHex(hex->stream, data, static_cast<int32_t>(size), &hex->closed));
}

// Every byte as two digits, with no line breaks; 0 when it went out.
int PutOlePictureHex(QLTSTREAM* stream, const unsigned char* data, size_t size) {
    char buffer[kOleHexBuffer];
    int n = 0;
    for (size_t i = 0; i < size; ++i) {
        if (n + 2 > kOleHexBuffer) {
            if (stream->Put(buffer, n)) return 1;
            n = 0;
        }
        buffer[n++] = kOleHexDigits[data[i] >> 4];
        buffer[n++] = kOleHexDigits[data[i] & 15];
    }
    return n ? stream->Put(buffer, n) : 0;
}

// The result picture: the metafile's bits with its size in twips.
int PutOleResultPicture(QLTSTREAM* stream, HMETAFILE metafile, int widthPixels, int heightPixels) {
    const UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
    if (size < sizeof(METAHEADER)) return 1;
    std::vector<unsigned char> bits(size);
    if (GetMetaFileBitsEx(metafile, size, bits.data()) != size) return 1;
    METAHEADER header{};
    std::memcpy(&header, bits.data(), sizeof header);
    // mtSize counts 16-bit words, so twice that is the metafile's length in bytes; taking the
    // smaller value keeps the output within the bits fetched.
    const size_t count = std::min<size_t>(bits.size(), size_t{header.mtSize} * 2);
    const int widthTwips = PixelsToTwipsX(widthPixels);
    const int heightTwips = PixelsToTwipsY(heightPixels);
    // 2540 hundredths of a millimetre over 1440 twips to the inch. The casts drop the fraction:
    // 1500 twips make 2645.83, written as picw 2645, while picwgoal keeps the 1500.
    const float hiMetricPerTwip = 1.7638888f;
    const int picw = static_cast<int>(static_cast<float>(widthTwips) * hiMetricPerTwip);
    const int pich = static_cast<int>(static_cast<float>(heightTwips) * hiMetricPerTwip);
    char words[160];
    std::snprintf(words, sizeof words, "{\\pict\\wmetafile8\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d \r\n", picw, pich,
                  widthTwips, heightTwips);
    if (stream->PutString(words)) return 1;
    if (PutOlePictureHex(stream, bits.data(), count)) return 1;
    return stream->PutString("}");
}

// The item's presentation as a metafile picture, or null.
HMETAFILE OlePresentationMetafile(IOleObject* object, STGMEDIUM* medium) {
    IDataObject* data = nullptr;
    if (!object || FAILED(object->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data)))) return nullptr;
    FORMATETC format{CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT};
    HMETAFILE metafile = nullptr;
    if (SUCCEEDED(data->GetData(&format, medium))) {
        if (medium->tymed == TYMED_MFPICT && medium->hMetaFilePict) {
            if (auto* picture = static_cast<METAFILEPICT*>(GlobalLock(medium->hMetaFilePict))) {
                // The handle still belongs to the medium: the caller uses it and then calls
                // ReleaseStgMedium, which frees the metafile too.
                metafile = picture->hMF;
                GlobalUnlock(medium->hMetaFilePict);
            }
        }
        // With null returned the caller releases nothing, so a medium that was filled but gave no
        // metafile is released here.
        if (!metafile) ReleaseStgMedium(medium);
    }
    data->Release();
    return metafile;
}

}  // namespace

int32_t PutOleHex(QLTSTREAM* stream, const void* data, int32_t size, int32_t* column) {
    if (!stream || !data || size <= 0) return 0;
    const auto* bytes = static_cast<const unsigned char*>(data);
    char buffer[kOleHexBuffer];
    int n = 0;
    int32_t handed = 0;   // bytes whose digits went to the stream
    int32_t pending = 0;  // bytes whose digits are in the buffer
    for (int32_t i = 0; i < size; ++i) {
        // Room for two digits and a possible CR LF. From column 0 a full line takes 82 places, so
        // the first put of a long run comes at 11998 places: 146 lines and 13 bytes more, 5853
        // bytes in all.
        if (n + 4 > kOleHexBuffer) {
            // handed grows after a put has succeeded, so a failure returns the bytes that got out
            // in earlier puts, not those still in the buffer.
            if (stream->Put(buffer, n)) return handed;
            handed += pending;
            pending = 0;
            n = 0;
        }
        buffer[n++] = kOleHexDigits[bytes[i] >> 4];
        buffer[n++] = kOleHexDigits[bytes[i] & 15];
        ++pending;
        *column += 2;
        // A run of 50 bytes from column 0 breaks after 40 and leaves the column at 20; the next
        // run breaks after 30 more.
        if (*column >= kOleHexLine) {
            buffer[n++] = '\r';
            buffer[n++] = '\n';
            *column = 0;
        }
    }
    if (n && stream->Put(buffer, n)) return handed;
    return handed + pending;
}

int32_t GetOleHex(QLTSTREAM* stream, void* data, int32_t size, int* closed) {
    if (!stream || !data || size <= 0) return 0;
    auto* bytes = static_cast<unsigned char*>(data);
    int32_t done = 0;
    while (done < size && !*closed) {
        int value = 0;
        int digits = 0;
        while (digits < 2) {
            const int c = stream->GetChar();
            if (c == '\r' || c == '\n') continue;
            int v = -1;
            if (c >= '0' && c <= '9') v = c - '0';
            else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
            // The character that ends the get is consumed, and a first digit without its partner
            // is dropped: "4f5}" gives one byte, 4 * 16 + 15 = 79.
            if (v < 0) {
                if (c == '}') *closed = 1;
                return done;
            }
            value = value * 16 + v;
            ++digits;
        }
        bytes[done++] = static_cast<unsigned char>(value);
    }
    return done;
}

// ---- the object

AOLE_OBJ::AOLE_OBJ(HWND window_, CQLT32Ctrl* control_)
    : number(++g_oleObjectCounter), window(window_), control(control_), item(nullptr) {}

AOLE_OBJ::~AOLE_OBJ() { Release(); }

EXTOBJ* AOLE_OBJ::DeletingDtor(unsigned flags) {
    number = 0;
    Release();
    return EXTOBJ::DeletingDtor(flags);
}

int AOLE_OBJ::Insert(const char* description) {
    const int created = Create(description);
    if (created == 1 && window) SendMessageA(window, kInsertObjectMessage, 0, reinterpret_cast<LPARAM>(this));
    return created;
}

// The description picks the source: "Name" makes a new object of that class, "Name*file" one from
// the file with that class, and "*file" one from the file with the class registered for its
// extension. An empty or too long description, or a missing container, returns 0 and keeps the
// present item; past those checks the old item is gone even if the creation fails.
int AOLE_OBJ::Create(const char* description) {
    if (!description || !description[0] || std::strlen(description) > kOleDescriptionLimit) return 0;
    if (!g_oleContainer) return 0;
    const std::string work(description);
    Release();
    item = new CQltOleClientItem(g_oleContainer, this);

    bool created = false;
    if (work == "*") {
        // The layer has no Insert Object dialog: the choice ends as if the
        // user had cancelled it.
        created = false;
    } else {
        // For "Some.Class*c:\a.bmp" the star is at 10, so className is "Some.Class" and fileName
        // is "c:\a.bmp".
        const size_t star = work.find('*');
        std::string className = star == std::string::npos ? work : work.substr(0, star);
        const std::string fileName = star == std::string::npos ? std::string() : work.substr(star + 1);
        bool known = true;
        if (star == 0) {
            // The class registered for the file's extension.
            const size_t dot = fileName.rfind('.');
            if (dot == std::string::npos) {
                known = false;
            } else {
                // The extension goes in without its dot. The string returned is freed here, and a
                // null becomes an empty name, which OleClassId refuses.
                char* registered = GetClassFromExtension(fileName.c_str() + dot + 1);
                className = registered ? registered : "";
                std::free(registered);
            }
        }
        CLSID clsid = CLSID_NULL;
        if (known && OleClassId(className, &clsid)) {
            created = star == std::string::npos ? item->CreateNewItem(clsid, OLERENDER_DRAW) != FALSE
                                                : item->CreateFromFile(fileName.c_str(), clsid, OLERENDER_DRAW) != FALSE;
        }
    }
    if (!created) {
        item->Delete(TRUE);
        item = nullptr;
        return 0;
    }
    item->SetHostNames(kOleHostApp, kOleHostObject);
    return 1;
}

void AOLE_OBJ::GetRect(RECT* out) {
    if (!out || !item) return;
    *out = RECT{0, 0, 100, 100};
    SIZE extent{0, 0};
    if (item->GetExtent(&extent, DVASPECT_CONTENT) && extent.cx != 0 && extent.cy != 0) {
        // The extent is in hundredths of a millimetre, 2540 to the inch: at 96 pixels per inch
        // 5080 becomes 192. MulDiv rounds to the nearest pixel.
        out->right = MulDiv(extent.cx, g_screenDpiX, 2540);
        out->bottom = MulDiv(extent.cy, g_screenDpiY, 2540);
    }
}

void AOLE_OBJ::DrawAt(HDC dc, int x, int y, const RECT*) {
    if (!item || !dc) return;
    RECT bounds{0, 0, 0, 0};
    GetRect(&bounds);
    OffsetRect(&bounds, x, y);
    item->Draw(CDC::FromHandle(dc), &bounds, DVASPECT_CONTENT);
}

void AOLE_OBJ::PrintAt(HDC dc, int x, int y) {
    if (!item || !dc) return;
    RECT bounds{0, 0, 0, 0};
    GetRect(&bounds);
    OffsetRect(&bounds, x, y);
    const bool banding = (GetDeviceCaps(dc, RASTERCAPS) & RC_BANDING) != 0;
    if (!banding || IsRectEmpty(&bounds)) {
        item->Draw(CDC::FromHandle(dc), &bounds, DVASPECT_CONTENT);
        return;
    }
    // A banding device gets an image drawn off-screen first.
    POINT size[2] = {{0, 0}, {bounds.right - bounds.left, bounds.bottom - bounds.top}};
    // Converting two corners and taking the difference cancels the context's origin and leaves the
    // size in device pixels; abs covers a mapping whose axis runs the other way.
    LPtoDP(dc, size, 2);
    const int width = std::abs(size[1].x - size[0].x);
    const int height = std::abs(size[1].y - size[0].y);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HDC memory = CreateCompatibleDC(nullptr);
    if (bitmap && memory) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        RECT white{-1, -1, width + 1, height + 1};
        FillRect(memory, &white, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // The memory context has the default mapping, one unit to a pixel, so the item is drawn at
        // device size from 0, 0. The stretch below then places it in the printer's logical units.
        RECT image{0, 0, width, height};
        item->Draw(CDC::FromHandle(memory), &image, DVASPECT_CONTENT);
        StretchBlt(dc, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, memory, 0, 0,
                   width, height, SRCCOPY);
        // A bitmap should not be deleted while it is selected, so the old one goes back first.
        SelectObject(memory, old);
    }
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
}

void AOLE_OBJ::DoVerb(HWND, int) {
    if (item) item->DoVerb(OLEIVERB_PRIMARY, nullptr, nullptr);
}

const char* AOLE_OBJ::GetName() {
    if (!item) return nullptr;
    std::snprintf(g_oleNameBuffer, sizeof g_oleNameBuffer, "QLTOLE %ld", static_cast<long>(item->m_dwItemNumber));
    return g_oleNameBuffer;
}

// The item's number in the container, not the serial number kept in the number field; 0 without an
// item.
int AOLE_OBJ::GetNumber() { return item ? static_cast<int>(item->m_dwItemNumber) : 0; }

// The group has the form {\object\objemb{\*\objdata digits}{\result picture}}. ok carries a failed
// put or conversion forward so that the later parts are not written, and 1 is returned once the
// last braces are out.
int AOLE_OBJ::Write(QLTSTREAM* stream, const char* format) {
    if (!stream || !item || !item->m_lpObject || !item->m_lpStorage) return 0;
    IPersistStorage* persist = nullptr;
    if (FAILED(item->m_lpObject->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&persist))))
        return 0;
    int ok = stream->PutString("{\\object\\objemb{\\*\\objdata \r\n") == 0;
    if (ok) {
        // The conversion below reads the storage, so the object's current state has to be saved
        // and committed to it first. SaveCompleted with null ends the save and lets the object
        // write to its storage again.
        OleSave(persist, item->m_lpStorage, FALSE);
        persist->SaveCompleted(nullptr);
        item->m_lpStorage->Commit(STGC_DEFAULT);
        OLESTREAMVTBL table{OleHexGet, OleHexPut};
        OleHexStream ole{};
        ole.lpstbl = &table;
        ole.stream = stream;
        ole.column = 0;
        ok = SUCCEEDED(OleConvertIStorageToOLESTREAM(item->m_lpStorage, &ole)) && stream->PutString("\r\n}") == 0 &&
             stream->PutString("{\\result ") == 0;
    }
    // Another format, or an object without a metafile picture, leaves the result group empty,
    // which is no failure.
    if (ok && format && strcasecmp(format, "RTF") == 0) {
        STGMEDIUM medium{};
        if (HMETAFILE metafile = OlePresentationMetafile(item->m_lpObject, &medium)) {
            RECT rect{0, 0, 0, 0};
            GetRect(&rect);
            ok = PutOleResultPicture(stream, metafile, rect.right - rect.left, rect.bottom - rect.top) == 0;
            ReleaseStgMedium(&medium);
        }
    }
    persist->Release();
    return ok && stream->PutString("}}") == 0 ? 1 : 0;
}

// Expects the stream at the hexadecimal digits and consumes the data group up to its closing brace
// or the stream's end. The previous item is dropped before anything is read.
int AOLE_OBJ::Read(QLTSTREAM* stream, const char*) {
    if (!stream || !g_oleContainer) return 0;
    Release();
    item = new CQltOleClientItem(g_oleContainer, this);
    item->GetNewItemNumber();
    OLESTREAMVTBL table{OleHexGet, OleHexPut};
    OleHexStream ole{};
    ole.lpstbl = &table;
    ole.stream = stream;
    if (item->GetItemStorage() && SUCCEEDED(OleConvertOLESTREAMToIStorage(&ole, item->m_lpStorage, nullptr))) {
        // OleLoad stores the interface straight in the item's m_lpObject, and FinishCreate is told
        // the outcome so that the item can complete or undo its set-up.
        const HRESULT loaded = OleLoad(item->m_lpStorage, IID_IUnknown, item->GetClientSite(),
                                       reinterpret_cast<void**>(&item->m_lpObject));
        item->FinishCreate(loaded);
    }
    item->SetHostNames(kOleHostApp, kOleHostObject);
    // The rest of the group up to its closing brace.
    while (!ole.closed) {
        const int c = stream->GetChar();
        if (c <= 0 || c == '}') break;
    }
    return 1;
}

// Both links are cut before Delete, so a notification sent while the item closes finds no owner
// and sends no message, and the item's destructor leaves this object alone. A second call does
// nothing.
void AOLE_OBJ::Release() {
    if (!item) return;
    CQltOleClientItem* gone = item;
    item = nullptr;
    gone->m_owner = nullptr;
    gone->Delete(TRUE);
}
