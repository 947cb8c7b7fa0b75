// EXTOBJ: the base of every embedded object, and LISTELEMENT, the group of
// hidden text.
//
// The control never knows the concrete classes of its objects: it talks to
// each through the 24 operations below, in this slot order, which object
// modules built apart from the control implement as well.  Entry 0 is the
// deleting destructor; the others take the object as their implicit first
// argument.  An object stands in its paragraph's text as one object
// character; the paragraph owns it.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cstdint>

struct TEXT;
struct TEXTPAR;
struct QLTSTREAM;
struct QLT_PARAMTYPE;

constexpr int kExtObjKindObject = 1000;   // ordinary embedded object
constexpr int kExtObjKindHidden = 1;      // hidden-text group
constexpr int kExtObjNotPlaced = -32000;  // x or y before the first paint
// The control window's private message that inserts the object given as
// its long parameter at the cursor (a null object is ignored).
constexpr UINT kInsertObjectMessage = 1361;

struct EXTOBJ {
    EXTOBJ();

    // 0: the deleting destructor; bit 0 of flags frees the memory.
    virtual EXTOBJ* DeletingDtor(unsigned flags);
    virtual int Insert(const char* description);                                   // 1
    virtual int Create(const char* description);                                   // 2
    virtual int GetData(int bufferSize, void* buffer, int* width, int* height, int* isDib);  // 3
    virtual void PrintAt(HDC dc, int x, int y);                                    // 4
    virtual int PaintAt(HDC dc, int x, int y);                                     // 5
    virtual void DrawAt(HDC dc, int x, int y, const RECT* target);                 // 6
    virtual void PlaceWindow(HWND control, int x, int y);                          // 7
    virtual void GetRect(RECT* out);                                               // 8
    virtual void DoVerb(HWND control, int verb);                                   // 9
    virtual void Reserved10(intptr_t a, intptr_t b);                               // 10
    virtual const char* GetName();                                                 // 11
    virtual int GetNumber();                                                       // 12
    virtual int Write(QLTSTREAM* stream, const char* format);                      // 13
    virtual int Read(QLTSTREAM* stream, const char* format);                       // 14
    virtual void Release();                                                        // 15
    virtual void Hide(TEXTPAR* holder);                                            // 16
    virtual int Reserved17();                                                      // 17
    virtual int SetParam(const char* kindFilter, int index, const char* value, int valueKind);  // 18
    virtual int GetParam(const char* kindFilter, int index, BSTR* value, int valueKind);        // 19
    virtual int GetParamName(const char* kindFilter, int index, BSTR* name);                   // 20
    virtual int GetParamType(const char* kindFilter, const char* name, QLT_PARAMTYPE* type);   // 21
    virtual void Reserved22(intptr_t a);                                           // 22
    virtual int IsSame(const EXTOBJ* other);                                       // 23

    int x;                // left edge relative to the paragraph's left edge, twips
    int y;                // top edge relative to the paragraph's top, twips
    int baselineDescent;  // how far the object reaches below the baseline, twips
    int kind;             // 1000 object, 1 hidden-text group

protected:
    virtual ~EXTOBJ();
};

struct LISTELEMENT : EXTOBJ {
    LISTELEMENT();

    EXTOBJ* DeletingDtor(unsigned flags) override;
    void GetRect(RECT* out) override;

    virtual LISTELEMENT* LinkBefore(LISTELEMENT* other);  // 24
    virtual LISTELEMENT* LinkAfter(LISTELEMENT* other);   // 25
    virtual LISTELEMENT* Unlink();                        // 26
    virtual LISTELEMENT* Unlink0();                       // 27

    LISTELEMENT* next;
    LISTELEMENT* prev;
    TEXTPAR* paragraph;   // the hidden text as a paragraph record of its own, or null
    int partial;          // 1: a piece cut out of a paragraph
    int toParagraphEnd;   // 1: the piece ran to the end of its paragraph
    int hiddenLevel;      // the lowest hidden level met when it was hidden

protected:
    ~LISTELEMENT() override;
};

// Finds an object in the document: 1 with its paragraph, chunk index and
// character offset, else 0.
int FindExtObj(TEXT* doc, const EXTOBJ* object, int* parIndex, int* chunkIndex, int* charOffset);
