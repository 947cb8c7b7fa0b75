// AOLE_OBJ: the embedded object that holds an OLE object.
//
// It creates the OLE item from a description, draws and prints it, and
// keeps it in RTF as an embedded object group: the object's storage as an
// OLE 1 data stream in hexadecimal, with a metafile picture of it as the
// group's result.  The items of all controls belong to one process-wide
// container document, made when the control module starts and destroyed
// when it shuts down.  Objects are made only by the built-in OLE module
// (formats/OleModule.h).
#pragma once

#include "formats/ExtObj.h"

#include <windows.h>

#include <cstdint>

class CQLT32Ctrl;
class CQltOleClientItem;
struct QLTSTREAM;

// The item's host names.
constexpr const char kOleHostApp[] = "QLTObj";
constexpr const char kOleHostObject[] = "Quillet Document";
// Descriptions longer than this make no object.
constexpr size_t kOleDescriptionLimit = 500;
// The hexadecimal line: 40 bytes as 80 digits, then CR LF.
constexpr int kOleHexLine = 80;
// The digits collected before they go to the stream.
constexpr int kOleHexBuffer = 12000;

struct AOLE_OBJ : EXTOBJ {
    AOLE_OBJ(HWND window, CQLT32Ctrl* control);

    EXTOBJ* DeletingDtor(unsigned flags) override;
    int Insert(const char* description) override;
    int Create(const char* description) override;
    void PrintAt(HDC dc, int x, int y) override;
    void DrawAt(HDC dc, int x, int y, const RECT* target) override;
    // {0, 0, 100, 100} pixels, or the item's content extent at the screen's
    // pixels per inch.
    void GetRect(RECT* out) override;
    void DoVerb(HWND control, int verb) override;
    // "QLTOLE %ld" with the item's number, in a buffer every object shares
    // (valid until the next call); null without an item.
    const char* GetName() override;
    int GetNumber() override;
    int Write(QLTSTREAM* stream, const char* format) override;
    int Read(QLTSTREAM* stream, const char* format) override;
    void Release() override;

    int32_t number;              // process-wide serial number from 1; 0 once destroyed
    HWND window;                 // the control window the object belongs to
    CQLT32Ctrl* control;         // the control of that window
    CQltOleClientItem* item;     // null until created or read

protected:
    ~AOLE_OBJ() override;
};

// The process-wide container document: made by module start-up, destroyed
// (with the items it still holds) at shutdown.  Making it twice keeps the
// first.
void CreateOleContainer();
void DestroyOleContainer();
// Whether the container document exists.
int OleContainerExists();
// Whether the container document was marked modified since it was made.
int OleContainerModified();

// The hexadecimal form of the OLE 1 stream, one stream put per buffer of
// digits: every byte as two lower-case digits, CR LF after every 80 digits
// counted by *column (shared by all the puts of one object); the number of
// bytes handed over.
int32_t PutOleHex(QLTSTREAM* stream, const void* data, int32_t size, int32_t* column);
// The reverse: up to size bytes from digits of either case, CR and LF
// skipped; any other character, or the stream's end, ends the get with
// the bytes decoded.  *closed is set once a "}" was read, after which
// nothing more is read.
int32_t GetOleHex(QLTSTREAM* stream, void* data, int32_t size, int* closed);
