// OLE controls' helpers: standard pictures and fonts (OleCreatePictureIndirect,
// OleLoadPicture, OleCreateFontIndirect), their dispatch identifiers and the
// control error codes; the stock and ambient dispatch identifiers and
// OLE_COLOR with OleTranslateColor.
#pragma once
#include <ocidl.h>
#include <ole2.h>

// Control errors (FACILITY_CONTROL).
#define CTL_E_ILLEGALFUNCTIONCALL MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 5)
#define CTL_E_OVERFLOW MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 6)
#define CTL_E_OUTOFMEMORY MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 7)
#define CTL_E_INVALIDPROPERTYVALUE MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 380)
#define CTL_E_SETNOTPERMITTED MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 383)
#define CTL_E_INVALIDPICTURE MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 481)

// {0be35203-8f91-11ce-9de3-00aa004bb851}
inline constexpr CLSID CLSID_StdFont = {0x0be35203, 0x8f91, 0x11ce, {0x9d, 0xe3, 0x00, 0xaa, 0x00, 0x4b, 0xb8, 0x51}};
// {0be35204-8f91-11ce-9de3-00aa004bb851}
inline constexpr CLSID CLSID_StdPicture = {0x0be35204, 0x8f91, 0x11ce,
                                           {0x9d, 0xe3, 0x00, 0xaa, 0x00, 0x4b, 0xb8, 0x51}};

// Picture types (IPicture::get_Type, PICTDESC.picType).
#define PICTYPE_UNINITIALIZED (-1)
#define PICTYPE_NONE 0
#define PICTYPE_BITMAP 1
#define PICTYPE_METAFILE 2
#define PICTYPE_ICON 3
#define PICTYPE_ENHMETAFILE 4

// IPicture::get_Attributes.
#define PICTURE_SCALABLE 0x1
#define PICTURE_TRANSPARENT 0x2

// What a picture is made from.  cbSizeofstruct is sizeof(PICTDESC); the
// union's member is the one picType names.  The extents of a metafile are
// in HIMETRIC.
typedef struct tagPICTDESC {
    UINT cbSizeofstruct;
    UINT picType;
    union {
        struct {
            HBITMAP hbitmap;
            HPALETTE hpal;
        } bmp;
        struct {
            HMETAFILE hmeta;
            int xExt;
            int yExt;
        } wmf;
        struct {
            HICON hicon;
        } icon;
        struct {
            HENHMETAFILE hemf;
        } emf;
    };
} PICTDESC, *LPPICTDESC;

// What a font is made from; cbSizeofstruct is sizeof(FONTDESC).
typedef struct tagFONTDESC {
    UINT cbSizeofstruct;
    LPOLESTR lpstrName;
    CY cySize;
    SHORT sWeight;
    SHORT sCharset;
    BOOL fItalic;
    BOOL fUnderline;
    BOOL fStrikethrough;
} FONTDESC, *LPFONTDESC;

// IPictureDisp's dispatch identifiers.
#define DISPID_PICT_HANDLE 0
#define DISPID_PICT_HPAL 2
#define DISPID_PICT_TYPE 3
#define DISPID_PICT_WIDTH 4
#define DISPID_PICT_HEIGHT 5
#define DISPID_PICT_RENDER 6

// IFontDisp's dispatch identifiers.
#define DISPID_FONT_NAME 0
#define DISPID_FONT_SIZE 2
#define DISPID_FONT_BOLD 3
#define DISPID_FONT_ITAL 4
#define DISPID_FONT_UNDER 5
#define DISPID_FONT_STRIKE 6
#define DISPID_FONT_WEIGHT 7
#define DISPID_FONT_CHARSET 8
#define DISPID_FONT_CHANGED 9

// OleLoadPictureEx's flags: the colours of an icon's image to prefer.
#define LP_DEFAULT 0x00
#define LP_MONOCHROME 0x01
#define LP_VGACOLOR 0x02
#define LP_COLOR 0x04

extern "C" {
// A picture over the handle the description gives.  With fOwn the picture
// destroys the handle when it goes; a palette is never destroyed.
// E_INVALIDARG for a description of another size or an unknown type;
// E_POINTER for a NULL result.  A NULL description makes an uninitialised
// picture.
PLATFORM_API HRESULT WINAPI OleCreatePictureIndirect(LPPICTDESC lpPictDesc, REFIID riid, BOOL fOwn,
                                                     LPVOID* lplpvObj);
// A picture read from the stream: a .bmp, JPEG, PNG, GIF (its first frame),
// .ico file, an enhanced metafile or a placeable Windows metafile, bare or
// in the standard picture's stream form.  lSize bytes are read (0: the rest
// of the stream).  KeepOriginalFormat starts as !fRunmode.  Damaged or
// unknown data gives CTL_E_INVALIDPICTURE; a stream that cannot be read
// gives its error.
PLATFORM_API HRESULT WINAPI OleLoadPicture(LPSTREAM lpstream, LONG lSize, BOOL fRunmode, REFIID riid,
                                           LPVOID* lplpvObj);
// The same, choosing among an icon file's images the one nearest
// xSizeDesired x ySizeDesired pixels (0: the system icon size) in the
// colours dwFlags (LP_*) prefers.
PLATFORM_API HRESULT WINAPI OleLoadPictureEx(LPSTREAM lpstream, LONG lSize, BOOL fRunmode, REFIID riid,
                                             DWORD xSizeDesired, DWORD ySizeDesired, DWORD dwFlags,
                                             LPVOID* lplpvObj);
// A standard font.  A NULL description gives 8-point "MS Sans Serif".
// E_INVALIDARG for a description of another size or without a name.
PLATFORM_API HRESULT WINAPI OleCreateFontIndirect(LPFONTDESC lpFontDesc, REFIID riid, LPVOID* lplpvObj);
}

// ---- Stock and ambient properties, colours ----

// A colour as controls pass it: 0x00bbggrr an RGB value, 0x0100iiii an
// index into a palette, 0x02bbggrr a palette-relative RGB value, 0x800000ii
// the system colour ii (COLOR_*).
typedef DWORD OLE_COLOR;

// The container's ambient properties, read through the site's IDispatch.
#define DISPID_AMBIENT_BACKCOLOR (-701)
#define DISPID_AMBIENT_DISPLAYNAME (-702)
#define DISPID_AMBIENT_FONT (-703)
#define DISPID_AMBIENT_FORECOLOR (-704)
#define DISPID_AMBIENT_LOCALEID (-705)
#define DISPID_AMBIENT_MESSAGEREFLECT (-706)
#define DISPID_AMBIENT_SCALEUNITS (-707)
#define DISPID_AMBIENT_TEXTALIGN (-708)
#define DISPID_AMBIENT_USERMODE (-709)
#define DISPID_AMBIENT_UIDEAD (-710)
#define DISPID_AMBIENT_SHOWGRABHANDLES (-711)
#define DISPID_AMBIENT_SHOWHATCHING (-712)
#define DISPID_AMBIENT_DISPLAYASDEFAULT (-713)
#define DISPID_AMBIENT_SUPPORTSMNEMONICS (-714)
#define DISPID_AMBIENT_AUTOCLIP (-715)
#define DISPID_AMBIENT_APPEARANCE (-716)
#define DISPID_AMBIENT_CODEPAGE (-725)
#define DISPID_AMBIENT_PALETTE (-726)
#define DISPID_AMBIENT_CHARSET (-727)
#define DISPID_AMBIENT_TRANSFERPRIORITY (-728)
#define DISPID_AMBIENT_RIGHTTOLEFT (-732)
#define DISPID_AMBIENT_TOPTOBOTTOM (-733)

// Stock properties of controls.
#define DISPID_AUTOSIZE (-500)
#define DISPID_BACKCOLOR (-501)
#define DISPID_BACKSTYLE (-502)
#define DISPID_BORDERCOLOR (-503)
#define DISPID_BORDERSTYLE (-504)
#define DISPID_BORDERWIDTH (-505)
#define DISPID_DRAWMODE (-507)
#define DISPID_DRAWSTYLE (-508)
#define DISPID_DRAWWIDTH (-509)
#define DISPID_FILLCOLOR (-510)
#define DISPID_FILLSTYLE (-511)
#define DISPID_FONT (-512)
#define DISPID_FORECOLOR (-513)
#define DISPID_ENABLED (-514)
#define DISPID_HWND (-515)
#define DISPID_TABSTOP (-516)
#define DISPID_TEXT (-517)
#define DISPID_CAPTION (-518)
#define DISPID_BORDERVISIBLE (-519)
#define DISPID_APPEARANCE (-520)
#define DISPID_MOUSEPOINTER (-521)
#define DISPID_MOUSEICON (-522)
#define DISPID_PICTURE (-523)
#define DISPID_VALID (-524)
#define DISPID_READYSTATE (-525)

// Stock methods.
#define DISPID_REFRESH (-550)
#define DISPID_DOCLICK (-551)
#define DISPID_ABOUTBOX (-552)

// Stock events.
#define DISPID_CLICK (-600)
#define DISPID_DBLCLICK (-601)
#define DISPID_KEYDOWN (-602)
#define DISPID_KEYPRESS (-603)
#define DISPID_KEYUP (-604)
#define DISPID_MOUSEDOWN (-605)
#define DISPID_MOUSEMOVE (-606)
#define DISPID_MOUSEUP (-607)
#define DISPID_ERROREVENT (-608)
#define DISPID_READYSTATECHANGE (-609)

extern "C" {
// The COLORREF an OLE_COLOR stands for.  A system colour becomes its
// current RGB value; a palette index and a palette-relative value stay as
// they are; an RGB value stays RGB without a palette and becomes
// palette-relative (0x02bbggrr) with one.  E_INVALIDARG for an unknown
// form, a system colour the system does not have, or, with a palette, an
// index the palette lacks.  pcolorref may be NULL to validate only.
PLATFORM_API HRESULT WINAPI OleTranslateColor(OLE_COLOR clr, HPALETTE hpal, COLORREF* pcolorref);
}

// ---- end of stock and ambient properties, colours ----
