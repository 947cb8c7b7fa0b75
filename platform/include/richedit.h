// The rich-edit control's character and paragraph records, their mask and
// effect bits, and the messages that read and apply them.
//
// The records keep the platform's published layout byte for byte: archives
// store CHARFORMAT2A as it lies in memory, and the RTF engine and the editor
// exchange PARAFORMAT2 records, so the sizes and offsets are checked below.
#pragma once
#include <windows.h>

// The window class of version 2 of the control.
#define RICHEDIT_CLASSA "RichEdit20A"
#define RICHEDIT_CLASS RICHEDIT_CLASSA

#include <cstddef>

// ---- Character records -----------------------------------------------------

// The 60-byte character record: the attributes of version 1 of the control.
// Its last two bytes are the alignment gap after szFaceName.
struct CHARFORMATA {
    UINT cbSize;
    DWORD dwMask;
    DWORD dwEffects;
    LONG yHeight;   // twips
    LONG yOffset;   // twips; positive raises the baseline
    COLORREF crTextColor;
    BYTE bCharSet;
    BYTE bPitchAndFamily;
    char szFaceName[LF_FACESIZE];
};

// The 84-byte record of version 2: the whole CHARFORMATA, gap included, then
// the attributes that version added, from byte 60 on.
struct CHARFORMAT2A : CHARFORMATA {
    WORD wWeight;
    SHORT sSpacing;  // twips
    COLORREF crBackColor;
    LCID lcid;
    DWORD dwReserved;
    SHORT sStyle;
    WORD wKerning;  // twips
    BYTE bUnderlineType;
    BYTE bAnimation;
    BYTE bRevAuthor;
    BYTE bReserved1;
};

typedef CHARFORMATA CHARFORMAT;
typedef CHARFORMAT2A CHARFORMAT2;

// dwMask bits of the character records.
#define CFM_BOLD 0x00000001
#define CFM_ITALIC 0x00000002
#define CFM_UNDERLINE 0x00000004
#define CFM_STRIKEOUT 0x00000008
#define CFM_PROTECTED 0x00000010
#define CFM_LINK 0x00000020
#define CFM_SMALLCAPS 0x00000040
#define CFM_ALLCAPS 0x00000080
#define CFM_HIDDEN 0x00000100
#define CFM_OUTLINE 0x00000200
#define CFM_SHADOW 0x00000400
#define CFM_EMBOSS 0x00000800
#define CFM_IMPRINT 0x00001000
#define CFM_DISABLED 0x00002000
#define CFM_REVISED 0x00004000
#define CFM_REVAUTHOR 0x00008000
#define CFM_SUBSCRIPT 0x00030000  // subscript and superscript share two bits
#define CFM_SUPERSCRIPT CFM_SUBSCRIPT
#define CFM_ANIMATION 0x00040000
#define CFM_STYLE 0x00080000
#define CFM_KERNING 0x00100000
#define CFM_SPACING 0x00200000
#define CFM_WEIGHT 0x00400000
#define CFM_UNDERLINETYPE 0x00800000
#define CFM_LCID 0x02000000
#define CFM_BACKCOLOR 0x04000000
#define CFM_CHARSET 0x08000000
#define CFM_OFFSET 0x10000000
#define CFM_FACE 0x20000000
#define CFM_COLOR 0x40000000
#define CFM_SIZE 0x80000000

#define CFM_EFFECTS (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_COLOR | CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK)
#define CFM_ALL (CFM_EFFECTS | CFM_SIZE | CFM_FACE | CFM_OFFSET | CFM_CHARSET)

// dwEffects bits.  The automatic colours have effect bits but no mask bits
// of their own: they travel under CFM_COLOR and CFM_BACKCOLOR.
#define CFE_BOLD 0x00000001
#define CFE_ITALIC 0x00000002
#define CFE_UNDERLINE 0x00000004
#define CFE_STRIKEOUT 0x00000008
#define CFE_PROTECTED 0x00000010
#define CFE_LINK 0x00000020
#define CFE_SMALLCAPS 0x00000040
#define CFE_ALLCAPS 0x00000080
#define CFE_HIDDEN 0x00000100
#define CFE_OUTLINE 0x00000200
#define CFE_SHADOW 0x00000400
#define CFE_EMBOSS 0x00000800
#define CFE_IMPRINT 0x00001000
#define CFE_DISABLED 0x00002000
#define CFE_REVISED 0x00004000
#define CFE_SUBSCRIPT 0x00010000
#define CFE_SUPERSCRIPT 0x00020000
#define CFE_AUTOBACKCOLOR 0x04000000
#define CFE_AUTOCOLOR 0x40000000

// bUnderlineType values.
#define CFU_UNDERLINENONE 0
#define CFU_UNDERLINE 1
#define CFU_UNDERLINEWORD 2
#define CFU_UNDERLINEDOUBLE 3
#define CFU_UNDERLINEDOTTED 4
#define CFU_UNDERLINEDASH 5
#define CFU_UNDERLINEDASHDOT 6
#define CFU_UNDERLINEDASHDOTDOT 7
#define CFU_UNDERLINEWAVE 8
#define CFU_UNDERLINETHICK 9
#define CFU_UNDERLINEHAIRLINE 10
// The low nibble of bUnderlineType is the kind above; the high nibble picks
// the underline's colour from the control's table of sixteen (0: the text's
// own colour), so 0x58 is a red wave.
#define CFU_UNDERLINEKINDMASK 0x0F

// wParam of EM_SETCHARFORMAT: which text the record applies to.
#define SCF_DEFAULT 0x0000
#define SCF_SELECTION 0x0001
#define SCF_WORD 0x0002
#define SCF_ALL 0x0004
#define SCF_USEUIRULES 0x0008
#define SCF_ASSOCIATEFONT 0x0010
#define SCF_NOKBUPDATE 0x0020

// ---- Paragraph records -----------------------------------------------------

#define MAX_TAB_STOPS 32

// The 156-byte paragraph record of version 1.
struct PARAFORMAT {
    UINT cbSize;
    DWORD dwMask;
    WORD wNumbering;
    union {
        WORD wReserved;  // version 1
        WORD wEffects;   // version 2 (PFE_ bits)
    };
    LONG dxStartIndent;
    LONG dxRightIndent;
    LONG dxOffset;
    WORD wAlignment;
    SHORT cTabCount;
    LONG rgxTabs[MAX_TAB_STOPS];
};

// The 188-byte record of version 2: PARAFORMAT, then spacing, style,
// shading, numbering and border attributes from byte 156 on.
struct PARAFORMAT2 : PARAFORMAT {
    LONG dySpaceBefore;
    LONG dySpaceAfter;
    LONG dyLineSpacing;
    SHORT sStyle;
    BYTE bLineSpacingRule;
    BYTE bOutlineLevel;
    WORD wShadingWeight;
    WORD wShadingStyle;
    WORD wNumberingStart;
    WORD wNumberingStyle;
    WORD wNumberingTab;
    WORD wBorderSpace;
    WORD wBorderWidth;
    WORD wBorders;
};

// dwMask bits of the paragraph records.
#define PFM_STARTINDENT 0x00000001
#define PFM_RIGHTINDENT 0x00000002
#define PFM_OFFSET 0x00000004
#define PFM_ALIGNMENT 0x00000008
#define PFM_TABSTOPS 0x00000010
#define PFM_NUMBERING 0x00000020
#define PFM_SPACEBEFORE 0x00000040
#define PFM_SPACEAFTER 0x00000080
#define PFM_LINESPACING 0x00000100
#define PFM_STYLE 0x00000400
#define PFM_BORDER 0x00000800
#define PFM_SHADING 0x00001000
#define PFM_NUMBERINGSTYLE 0x00002000
#define PFM_NUMBERINGTAB 0x00004000
#define PFM_NUMBERINGSTART 0x00008000
#define PFM_RTLPARA 0x00010000
#define PFM_KEEP 0x00020000
#define PFM_KEEPNEXT 0x00040000
#define PFM_PAGEBREAKBEFORE 0x00080000
#define PFM_NOLINENUMBER 0x00100000
#define PFM_NOWIDOWCONTROL 0x00200000
#define PFM_DONOTHYPHEN 0x00400000
#define PFM_SIDEBYSIDE 0x00800000
#define PFM_TABLE 0x40000000
#define PFM_OFFSETINDENT 0x80000000

// wEffects bits of PARAFORMAT2: the paragraph effect mask bits shifted down.
#define PFE_RTLPARA (PFM_RTLPARA >> 16)
#define PFE_KEEP (PFM_KEEP >> 16)
#define PFE_KEEPNEXT (PFM_KEEPNEXT >> 16)
#define PFE_PAGEBREAKBEFORE (PFM_PAGEBREAKBEFORE >> 16)
#define PFE_NOLINENUMBER (PFM_NOLINENUMBER >> 16)
#define PFE_NOWIDOWCONTROL (PFM_NOWIDOWCONTROL >> 16)
#define PFE_DONOTHYPHEN (PFM_DONOTHYPHEN >> 16)
#define PFE_SIDEBYSIDE (PFM_SIDEBYSIDE >> 16)
#define PFE_TABLE 0x4000

// wNumbering values.
#define PFN_BULLET 1

// wAlignment values.
#define PFA_LEFT 1
#define PFA_RIGHT 2
#define PFA_CENTER 3
#define PFA_JUSTIFY 4

// ---- Ranges ------------------------------------------------------------------

// A range of character positions; cpMax -1 reaches to the end of the text.
struct CHARRANGE {
    LONG cpMin;
    LONG cpMax;
};

// EM_GETTEXTRANGE: the range to copy and a buffer large enough for it and
// its terminating NUL.
struct TEXTRANGEA {
    CHARRANGE chrg;
    LPSTR lpstrText;
};
typedef TEXTRANGEA TEXTRANGE;

// EM_GETTEXTLENGTHEX: how to count.
struct GETTEXTLENGTHEX {
    DWORD flags;    // GTL_ bits
    UINT codepage;  // CP_ACP for the program's code page
};
#define GTL_DEFAULT 0
#define GTL_USECRLF 1  // a paragraph end counts as CR LF (two characters)
#define GTL_PRECISE 2
#define GTL_CLOSE 4
#define GTL_NUMCHARS 8
#define GTL_NUMBYTES 16

// ---- Messages ----------------------------------------------------------------

#define EM_CANPASTE (WM_USER + 50)
#define EM_DISPLAYBAND (WM_USER + 51)
// lParam points at a CHARRANGE.
#define EM_EXGETSEL (WM_USER + 52)
#define EM_EXLIMITTEXT (WM_USER + 53)
#define EM_EXLINEFROMCHAR (WM_USER + 54)
#define EM_EXSETSEL (WM_USER + 55)
#define EM_FINDTEXT (WM_USER + 56)
#define EM_FORMATRANGE (WM_USER + 57)
// wParam TRUE reads the selection's format, FALSE the default; lParam points
// at a CHARFORMATA or CHARFORMAT2A whose cbSize tells which.
#define EM_GETCHARFORMAT (WM_USER + 58)
#define EM_GETEVENTMASK (WM_USER + 59)
// lParam points at an IRichEditOle* that receives the control's interface.
#define EM_GETOLEINTERFACE (WM_USER + 60)
#define EM_GETPARAFORMAT (WM_USER + 61)
#define EM_GETSELTEXT (WM_USER + 62)
#define EM_HIDESELECTION (WM_USER + 63)
#define EM_PASTESPECIAL (WM_USER + 64)
#define EM_REQUESTRESIZE (WM_USER + 65)
#define EM_SELECTIONTYPE (WM_USER + 66)
// wParam nonzero: the system window colour; else lParam is the colour.
#define EM_SETBKGNDCOLOR (WM_USER + 67)
// wParam is an SCF_ value; lParam points at the record.
#define EM_SETCHARFORMAT (WM_USER + 68)
#define EM_SETEVENTMASK (WM_USER + 69)
// lParam is an IRichEditOleCallback*, or null to drop the callback.
#define EM_SETOLECALLBACK (WM_USER + 70)
#define EM_SETPARAFORMAT (WM_USER + 71)
#define EM_SETTARGETDEVICE (WM_USER + 72)
#define EM_STREAMIN (WM_USER + 73)
#define EM_STREAMOUT (WM_USER + 74)
#define EM_GETTEXTRANGE (WM_USER + 75)
#define EM_FINDWORDBREAK (WM_USER + 76)
// wParam is an ECOOP_ operation, lParam ECO_ bits.
#define EM_SETOPTIONS (WM_USER + 77)
#define EM_GETOPTIONS (WM_USER + 78)
#define EM_FINDTEXTEX (WM_USER + 79)
#define EM_GETWORDBREAKPROCEX (WM_USER + 80)
#define EM_SETWORDBREAKPROCEX (WM_USER + 81)
#define EM_SETUNDOLIMIT (WM_USER + 82)
#define EM_REDO (WM_USER + 84)
#define EM_CANREDO (WM_USER + 85)
#define EM_GETUNDONAME (WM_USER + 86)
#define EM_GETREDONAME (WM_USER + 87)
#define EM_STOPGROUPTYPING (WM_USER + 88)
// wParam holds TM_ bits; only an empty control changes mode.
#define EM_SETTEXTMODE (WM_USER + 89)
#define EM_GETTEXTMODE (WM_USER + 90)
#define EM_AUTOURLDETECT (WM_USER + 91)
#define EM_GETAUTOURLDETECT (WM_USER + 92)
#define EM_SETPALETTE (WM_USER + 93)
#define EM_GETTEXTEX (WM_USER + 94)
// wParam points at a GETTEXTLENGTHEX.
#define EM_GETTEXTLENGTHEX (WM_USER + 95)
#define EM_SHOWSCROLLBAR (WM_USER + 96)
#define EM_SETTEXTEX (WM_USER + 97)

// ---- Notifications -------------------------------------------------------------

// WM_NOTIFY codes (EN_CHANGE, EN_UPDATE and the scroll codes come through
// WM_COMMAND as from the edit control).
#define EN_MSGFILTER 0x0700
#define EN_REQUESTRESIZE 0x0701
#define EN_SELCHANGE 0x0702
#define EN_DROPFILES 0x0703
#define EN_PROTECTED 0x0704
#define EN_CORRECTTEXT 0x0705
#define EN_STOPNOUNDO 0x0706
#define EN_IMECHANGE 0x0707
#define EN_SAVECLIPBOARD 0x0708
#define EN_OLEOPFAILED 0x0709
#define EN_OBJECTPOSITIONS 0x070A
#define EN_LINK 0x070B
#define EN_DRAGDROPDONE 0x070C

// Event mask bits (EM_SETEVENTMASK): which notifications the parent gets.
#define ENM_NONE 0x00000000
#define ENM_CHANGE 0x00000001
#define ENM_UPDATE 0x00000002
#define ENM_SCROLL 0x00000004
#define ENM_SCROLLEVENTS 0x00000008
#define ENM_DRAGDROPDONE 0x00000010
#define ENM_KEYEVENTS 0x00010000
#define ENM_MOUSEEVENTS 0x00020000
#define ENM_REQUESTRESIZE 0x00040000
#define ENM_SELCHANGE 0x00080000
#define ENM_DROPFILES 0x00100000
#define ENM_PROTECTED 0x00200000
#define ENM_CORRECTTEXT 0x00400000
#define ENM_IMECHANGE 0x00800000
#define ENM_LANGCHANGE 0x01000000
#define ENM_OBJECTPOSITIONS 0x02000000
#define ENM_LINK 0x04000000

// EN_SELCHANGE: the new selection and what it holds (SEL_ bits).
struct SELCHANGE {
    NMHDR nmhdr;
    CHARRANGE chrg;
    WORD seltyp;
};
#define SEL_EMPTY 0x0000
#define SEL_TEXT 0x0001
#define SEL_OBJECT 0x0002
#define SEL_MULTICHAR 0x0004
#define SEL_MULTIOBJECT 0x0008
// Added to the selection type given to IRichEditOleCallback::GetContextMenu
// when the menu is for a right-button drop.
#define GCM_RIGHTMOUSEDROP 0x8000

// EN_MSGFILTER: a keyboard or mouse message about to be handled.  The
// parent may change it in place, or answer nonzero to have it ignored.
struct MSGFILTER {
    NMHDR nmhdr;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// ---- Options and text modes ------------------------------------------------------

// EM_SETOPTIONS operations.
#define ECOOP_SET 0x0001
#define ECOOP_OR 0x0002
#define ECOOP_AND 0x0003
#define ECOOP_XOR 0x0004

// Options; the ones that are window styles have the style's value.
#define ECO_AUTOWORDSELECTION 0x00000001
#define ECO_AUTOVSCROLL 0x00000040
#define ECO_AUTOHSCROLL 0x00000080
#define ECO_NOHIDESEL 0x00000100
#define ECO_READONLY 0x00000800
#define ECO_WANTRETURN 0x00001000
#define ECO_SAVESEL 0x00008000
#define ECO_SELECTIONBAR 0x01000000
#define ECO_VERTICAL 0x00400000

// Text modes (EM_SETTEXTMODE, EM_GETTEXTMODE): one of each pair.
#define TM_PLAINTEXT 1
#define TM_RICHTEXT 2
#define TM_SINGLELEVELUNDO 4
#define TM_MULTILEVELUNDO 8
#define TM_SINGLECODEPAGE 16
#define TM_MULTICODEPAGE 32

// ---- Layout checks -------------------------------------------------------------

// The version 2 records extend version 1 by inheritance, as the published
// C++ form does; offsetof on them is well defined for this compiler.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(CHARFORMATA) == 60);
static_assert(offsetof(CHARFORMATA, dwMask) == 4);
static_assert(offsetof(CHARFORMATA, dwEffects) == 8);
static_assert(offsetof(CHARFORMATA, yHeight) == 12);
static_assert(offsetof(CHARFORMATA, yOffset) == 16);
static_assert(offsetof(CHARFORMATA, crTextColor) == 20);
static_assert(offsetof(CHARFORMATA, bCharSet) == 24);
static_assert(offsetof(CHARFORMATA, bPitchAndFamily) == 25);
static_assert(offsetof(CHARFORMATA, szFaceName) == 26);
static_assert(sizeof(CHARFORMAT2A) == 84);
static_assert(offsetof(CHARFORMAT2A, wWeight) == 60);
static_assert(offsetof(CHARFORMAT2A, sSpacing) == 62);
static_assert(offsetof(CHARFORMAT2A, crBackColor) == 64);
static_assert(offsetof(CHARFORMAT2A, lcid) == 68);
static_assert(offsetof(CHARFORMAT2A, dwReserved) == 72);
static_assert(offsetof(CHARFORMAT2A, sStyle) == 76);
static_assert(offsetof(CHARFORMAT2A, wKerning) == 78);
static_assert(offsetof(CHARFORMAT2A, bUnderlineType) == 80);
static_assert(offsetof(CHARFORMAT2A, bAnimation) == 81);
static_assert(offsetof(CHARFORMAT2A, bRevAuthor) == 82);
static_assert(offsetof(CHARFORMAT2A, bReserved1) == 83);

static_assert(sizeof(SELCHANGE) == sizeof(NMHDR) + 8 + 8);  // chrg, seltyp and the gap after it
static_assert(offsetof(SELCHANGE, chrg) == sizeof(NMHDR));
static_assert(offsetof(MSGFILTER, msg) == sizeof(NMHDR));

static_assert(sizeof(PARAFORMAT) == 156);
static_assert(offsetof(PARAFORMAT, wNumbering) == 8);
static_assert(offsetof(PARAFORMAT, wEffects) == 10);
static_assert(offsetof(PARAFORMAT, dxStartIndent) == 12);
static_assert(offsetof(PARAFORMAT, dxRightIndent) == 16);
static_assert(offsetof(PARAFORMAT, dxOffset) == 20);
static_assert(offsetof(PARAFORMAT, wAlignment) == 24);
static_assert(offsetof(PARAFORMAT, cTabCount) == 26);
static_assert(offsetof(PARAFORMAT, rgxTabs) == 28);
static_assert(sizeof(PARAFORMAT2) == 188);
static_assert(offsetof(PARAFORMAT2, dySpaceBefore) == 156);
static_assert(offsetof(PARAFORMAT2, dySpaceAfter) == 160);
static_assert(offsetof(PARAFORMAT2, dyLineSpacing) == 164);
static_assert(offsetof(PARAFORMAT2, sStyle) == 168);
static_assert(offsetof(PARAFORMAT2, bLineSpacingRule) == 170);
static_assert(offsetof(PARAFORMAT2, bOutlineLevel) == 171);
static_assert(offsetof(PARAFORMAT2, wShadingWeight) == 172);
static_assert(offsetof(PARAFORMAT2, wShadingStyle) == 174);
static_assert(offsetof(PARAFORMAT2, wNumberingStart) == 176);
static_assert(offsetof(PARAFORMAT2, wNumberingStyle) == 178);
static_assert(offsetof(PARAFORMAT2, wNumberingTab) == 180);
static_assert(offsetof(PARAFORMAT2, wBorderSpace) == 182);
static_assert(offsetof(PARAFORMAT2, wBorderWidth) == 184);
static_assert(offsetof(PARAFORMAT2, wBorders) == 186);
#pragma GCC diagnostic pop
