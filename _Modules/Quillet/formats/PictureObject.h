// The picture object: an embedded object that shows a picture (a packed DIB
// with its palette, a Windows metafile or an icon) in the text at a size in
// screen pixels, optionally framed, standing on the baseline with a given
// descent and carrying three free user strings.  Its kind name is "QLTpic".
#pragma once

#include "formats/ExtObj.h"

#include <windows.h>

#include <cstdint>

struct PICTREC;
class CPictureHolder;
class CQLT32Ctrl;

constexpr char kPictureKindName[] = "QLTpic";

// Frame types (bits 0-5 of the frame word).
constexpr int kFrameNone = 0;
constexpr int kFrameSingle = 1;
constexpr int kFrameShadow = 2;
constexpr int kFrameUpp = 3;
constexpr int kFrameDown = 4;
constexpr uint16_t kFrameTypeMask = 0x3F;

// What every new picture starts with (process-wide, shell/EngineState.h).
struct PICTUREDEFAULTS {
    uint16_t frameWord;
    int32_t descent;
    int32_t width, height;   // screen pixels
};

struct APIC_OBJ : EXTOBJ {
    // description: copied (null: none); passed on with verbs.
    explicit APIC_OBJ(const char* description);

    int Insert(const char* description) override;
    int Create(const char* description) override;
    int GetData(int bufferSize, void* buffer, int* width, int* height, int* isDib) override;
    void PrintAt(HDC dc, int x, int y) override;
    void DrawAt(HDC dc, int x, int y, const RECT* target) override;
    void GetRect(RECT* out) override;
    void DoVerb(HWND control, int verb) override;
    const char* GetName() override;
    int GetNumber() override;
    int Write(QLTSTREAM* stream, const char* format) override;
    int Read(QLTSTREAM* stream, const char* format) override;
    void Release() override;
    int Reserved17() override;
    int SetParam(const char* kindFilter, int index, const char* value, int valueKind) override;
    int GetParam(const char* kindFilter, int index, BSTR* value, int valueKind) override;
    int GetParamName(const char* kindFilter, int index, BSTR* name) override;
    int GetParamType(const char* kindFilter, const char* name, QLT_PARAMTYPE* type) override;

    // Makes the OLE picture of the record and gives it to the holder (the
    // holder is emptied first); false when none could be made.
    bool RefreshHolderPicture();
    // Lets go of the holder's OLE picture, which may draw from the record's
    // handles.
    void EmptyHolder();
    // Takes a number from the picture registry and registers the object;
    // the registration's answer.
    int RegisterNumber();

    char* description;
    CQLT32Ctrl* control;
    HWND window;
    int32_t number;           // 0 until the object holds a picture
    uint16_t frameWord;       // bits 0-5 the frame type; the others kept as they are
    int32_t descent;          // equal to baselineDescent
    int32_t width, height;    // display size, screen pixels
    char* userStrings[3];     // owned, null when not set
    PICTREC* picture;         // owned
    CPictureHolder* holder;   // owned; the picture as an OLE picture object

protected:
    ~APIC_OBJ() override;
};

// The picture registry: {object, number} slots of the live pictures.  A
// released picture leaves its slot with a null object and its number,
// which the next picture takes.
struct APIC_REGISTRYSLOT {
    APIC_OBJ* object;
    int32_t number;
};

struct APIC_REGISTRY {
    APIC_REGISTRYSLOT* slots = nullptr;
    int32_t count = 0;

    ~APIC_REGISTRY();
    // The slot index of the object, or -1.
    int Find(const APIC_OBJ* object) const;
    // The first slot with a null object, or -1.
    int FindFree() const;
    // 1 for an empty registry, the number of the first free slot, else count + 1.
    int NextNumber() const;
    // 1 when registered; 0 when the object is registered already or memory
    // runs out.  The first free slot is reused, else the array grows by one.
    int Add(APIC_OBJ* object, int32_t number);
    // 1 when the object was found (its slot's object becomes null), else 0.
    int Remove(const APIC_OBJ* object);
};

// Frees what a picture record holds (it owns its handles: the DIB and its
// palette, the metafile or the icon) and leaves it empty.
void FreePictureRecord(PICTREC* record);

// Picture drawing: the picture of a record put into a rectangle in logical
// units of the device context, resp. into a rectangle whose width and
// height are screen pixels at its top-left corner (converted to twips).
void DrawPicture(HDC dc, const PICTREC* record, const RECT* rect);
void DrawPictureScaled(HDC dc, const PICTREC* record, const RECT* rect);
// The frame style around a rectangle; one unit of a frame line is one
// logical unit of the device context.
void DrawFrame(HDC dc, const RECT* rect, int frameType);
// The size of one device pixel in the device context's logical units,
// horizontally and vertically (at least 1 each).
void DevicePixelUnits(HDC dc, int* unitX, int* unitY);
