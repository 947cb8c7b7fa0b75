// The installer's package database calls: a package's Property table
// through a view, and its summary information, answered by the installer
// stand-in (platform/include/platform/kits/installer.h).
//
// A package here is a text file in the format of the installation's
// configuration: "name=value" lines, blank lines and '#' comments.  Lines
// before any section heading, and those under "[Property]", are the rows of
// the Property table (names keep their case; a later row of the same name
// wins).  Lines under "[SummaryInformation]" are summary properties by
// number ("9={...}"): PID_CODEPAGE is a 16-bit integer; PID_PAGECOUNT,
// PID_WORDCOUNT, PID_CHARCOUNT and PID_SECURITY are 32-bit integers;
// PID_LASTPRINTED, PID_CREATE_DTM and PID_LASTSAVE_DTM are times written
// "yyyy/mm/dd hh:mm:ss" (UTC); every other number is text.  Lines under any
// other heading are ignored.  The installation's own configuration file is
// therefore the package of the installed product.
//
// Views understand the queries the Property table needs:
//   SELECT <columns> FROM Property [WHERE Property = '<name>']
// where <columns> is "*" or a list of Property and Value, keywords in any
// case, names optionally in `backquotes`.  Anything else is
// ERROR_BAD_QUERY_SYNTAX.  Databases open read-only only.
#pragma once
#include <msi.h>
#include <wtypes.h>

// MsiOpenDatabase's persistence modes.
#define MSIDBOPEN_READONLY ((LPCSTR)0)
#define MSIDBOPEN_TRANSACT ((LPCSTR)1)
#define MSIDBOPEN_DIRECT ((LPCSTR)2)
#define MSIDBOPEN_CREATE ((LPCSTR)3)
#define MSIDBOPEN_CREATEDIRECT ((LPCSTR)4)

// Summary property numbers.
#define PID_CODEPAGE 1
#define PID_TITLE 2
#define PID_SUBJECT 3
#define PID_AUTHOR 4
#define PID_KEYWORDS 5
#define PID_COMMENTS 6
#define PID_TEMPLATE 7
#define PID_LASTAUTHOR 8
#define PID_REVNUMBER 9
#define PID_EDITTIME 10
#define PID_LASTPRINTED 11
#define PID_CREATE_DTM 12
#define PID_LASTSAVE_DTM 13
#define PID_PAGECOUNT 14
#define PID_WORDCOUNT 15
#define PID_CHARCOUNT 16
#define PID_THUMBNAIL 17
#define PID_APPNAME 18
#define PID_SECURITY 19

// Value types of summary properties: VT_I2, VT_I4, VT_LPSTR, VT_FILETIME
// and VT_EMPTY of <wtypes.h>.

extern "C" {

// ERROR_SUCCESS; ERROR_INVALID_PARAMETER for a null path or handle output,
// or a persistence mode other than MSIDBOPEN_READONLY (this stand-in never
// writes a package); ERROR_OPEN_FAILED when the file cannot be read.
PLATFORM_API UINT WINAPI MsiOpenDatabaseA(LPCSTR szDatabasePath, LPCSTR szPersist, MSIHANDLE* phDatabase);

// The summary information of an open database (hDatabase non-zero; the path
// is then not used) or of the package at szDatabasePath.  uiUpdateCount
// must be 0: the stand-in cannot write it (ERROR_INVALID_PARAMETER).
PLATFORM_API UINT WINAPI MsiGetSummaryInformationA(MSIHANDLE hDatabase, LPCSTR szDatabasePath, UINT uiUpdateCount,
                                                   MSIHANDLE* phSummaryInfo);
// *puiDataType receives VT_I2, VT_I4, VT_FILETIME, VT_LPSTR or VT_EMPTY (a
// property the package does not set); integers go to *piValue, times to
// *pftValue, text to szValueBuf (*pcchValueBuf characters, terminator
// included; set to the text's length; ERROR_MORE_DATA when it does not
// fit).  Any output may be null.  ERROR_INVALID_HANDLE, ERROR_UNKNOWN_PROPERTY
// for a number outside 1–19.
PLATFORM_API UINT WINAPI MsiSummaryInfoGetPropertyA(MSIHANDLE hSummaryInfo, UINT uiProperty, UINT* puiDataType,
                                                    INT* piValue, FILETIME* pftValue, LPSTR szValueBuf,
                                                    DWORD* pcchValueBuf);

// ERROR_SUCCESS; ERROR_INVALID_HANDLE; ERROR_BAD_QUERY_SYNTAX.
PLATFORM_API UINT WINAPI MsiDatabaseOpenViewA(MSIHANDLE hDatabase, LPCSTR szQuery, MSIHANDLE* phView);
// Runs the view (hRecord, the parameter record, must be 0: the queries above
// take none).
PLATFORM_API UINT WINAPI MsiViewExecute(MSIHANDLE hView, MSIHANDLE hRecord);
// The next row as a record; ERROR_NO_MORE_ITEMS after the last row,
// ERROR_FUNCTION_SEQUENCE when the view was not executed.
PLATFORM_API UINT WINAPI MsiViewFetch(MSIHANDLE hView, MSIHANDLE* phRecord);
// Field 1 onwards of a record; field 0 and fields past the last are empty.
PLATFORM_API UINT WINAPI MsiRecordGetFieldCount(MSIHANDLE hRecord);
// As MsiGetProductInfoA: the text of a field, ERROR_MORE_DATA when the
// buffer is too small; ERROR_INVALID_HANDLE.
PLATFORM_API UINT WINAPI MsiRecordGetStringA(MSIHANDLE hRecord, UINT iField, LPSTR szValueBuf, DWORD* pcchValueBuf);

}

#ifndef ERROR_FUNCTION_SEQUENCE
#define ERROR_FUNCTION_SEQUENCE ERROR_FUNCTION_NOT_CALLED
#endif

#define MsiOpenDatabase MsiOpenDatabaseA
#define MsiGetSummaryInformation MsiGetSummaryInformationA
#define MsiSummaryInfoGetProperty MsiSummaryInfoGetPropertyA
#define MsiDatabaseOpenView MsiDatabaseOpenViewA
#define MsiRecordGetString MsiRecordGetStringA
