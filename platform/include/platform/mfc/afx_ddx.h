// Dialog data exchange and validation: the DDX_ routines move a member to
// its control (pDX->m_bSaveAndValidate FALSE) or back (TRUE); the DDV_
// routines check the member a DDX_ routine has just saved.
//
// A value the user typed that is not a number, or a member out of its
// range, is reported with the class library's standard prompt (from the
// string table when it holds the AFX_IDP_ string, else the text noted
// here); then the focus goes back to the control and the exchange stops
// (CDataExchange::Fail, which throws CUserException to UpdateData).
// Numbers are read and written in the C locale.
//
// The members have Windows widths: a LONG member exchanges through the int
// overloads and a DWORD member through the UINT ones.
#pragma once
#include <afxwin.h>

// The prompts, as the string table numbers them.
#ifndef AFX_IDP_PARSE_INT
#define AFX_IDP_PARSE_INT 0xF110           // "Please enter an integer."
#endif
#ifndef AFX_IDP_PARSE_REAL
#define AFX_IDP_PARSE_REAL 0xF111          // "Please enter a number."
#endif
#ifndef AFX_IDP_PARSE_INT_RANGE
#define AFX_IDP_PARSE_INT_RANGE 0xF112     // "Please enter an integer between %1 and %2."
#endif
#ifndef AFX_IDP_PARSE_REAL_RANGE
#define AFX_IDP_PARSE_REAL_RANGE 0xF113    // "Please enter a number between %1 and %2."
#endif
#ifndef AFX_IDP_PARSE_STRING_SIZE
#define AFX_IDP_PARSE_STRING_SIZE 0xF114   // "Please enter no more than %1 characters."
#endif
#ifndef AFX_IDP_PARSE_RADIO_BUTTON
#define AFX_IDP_PARSE_RADIO_BUTTON 0xF115  // "Please select a button."
#endif
#ifndef AFX_IDP_PARSE_BYTE
#define AFX_IDP_PARSE_BYTE 0xF116          // "Please enter an integer between 0 and 255."
#endif
#ifndef AFX_IDP_PARSE_UINT
#define AFX_IDP_PARSE_UINT 0xF117          // "Please enter a positive integer."
#endif

// Edit controls (and any control with window text).
PLATFORM_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
PLATFORM_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
PLATFORM_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, short& value);
PLATFORM_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value);
PLATFORM_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
PLATFORM_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, float& value);
PLATFORM_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value);

// Buttons: a check box's state (0, 1, 2), and the index of the checked
// radio button of the group that starts at nIDC (-1 when none is).
PLATFORM_API void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value);
PLATFORM_API void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value);

// List boxes: the selected item's text (loading selects the first item
// that starts with it, or exactly it), or its index.
PLATFORM_API void AFXAPI DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
PLATFORM_API void AFXAPI DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value);
PLATFORM_API void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);

// Combo boxes: the text (a combo with an edit field takes text that no item
// has), or the selected index.
PLATFORM_API void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
PLATFORM_API void AFXAPI DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
PLATFORM_API void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);

// A scroll bar control's position, a trackbar's position.
PLATFORM_API void AFXAPI DDX_Scroll(CDataExchange* pDX, int nIDC, int& value);
PLATFORM_API void AFXAPI DDX_Slider(CDataExchange* pDX, int nIDC, int& value);

// Attaches rControl to control nIDC (subclassing it) the first time; later
// calls find it attached and do nothing.
PLATFORM_API void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// Validation, after the DDX_ routine of the same control.  Loading never
// fails; DDV_MaxChars also limits the edit control's text when loading.
PLATFORM_API void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
PLATFORM_API void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
PLATFORM_API void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
PLATFORM_API void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, LONG value, LONG minVal, LONG maxVal);
PLATFORM_API void AFXAPI DDV_MinMaxDWord(CDataExchange* pDX, DWORD const& value, DWORD minVal, DWORD maxVal);
PLATFORM_API void AFXAPI DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal);
PLATFORM_API void AFXAPI DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal);
PLATFORM_API void AFXAPI DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal);
PLATFORM_API void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal);
