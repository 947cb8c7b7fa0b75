// The print spooler: the printers there are, their settings and their
// capabilities.
//
// The printers are those of the layer's catalogue: "Print to PDF" (always
// there, writing PDF files) and the destinations of a CUPS server when one
// answers.  All are local printers; PRINTER_ENUM_CONNECTIONS adds none.
// There is no printer user interface: DocumentProperties treats DM_IN_PROMPT
// as if no prompt was asked for and answers IDOK.
#pragma once
#include <windef.h>
#include <winerror.h>
#include <platform/gdi/devmode.h>


// With 64-bit pointers this takes 32 bytes: 4 for Flags, 4 of padding and three pointers.
// PRINTER_INFO_5A has the same size but another layout, so the size of a record does not reveal
// its level.
typedef struct _PRINTER_INFO_1A {
    DWORD Flags;
    LPSTR pDescription;
    LPSTR pName;
    LPSTR pComment;
} PRINTER_INFO_1A, *PPRINTER_INFO_1A, *LPPRINTER_INFO_1A;
// The layout equals that of the A form, and a cast between the two compiles, yet the text behind
// the pointers has units of another width.
typedef struct _PRINTER_INFO_1W {
    DWORD Flags;
    LPWSTR pDescription;
    LPWSTR pName;
    LPWSTR pComment;
} PRINTER_INFO_1W, *PPRINTER_INFO_1W, *LPPRINTER_INFO_1W;

// The fullest of the records here: thirteen pointers followed by eight DWORDs, 136 bytes with
// 64-bit pointers and no padding. The field order is part of the binary interface, so new fields
// cannot be slipped in between.
typedef struct _PRINTER_INFO_2A {
    LPSTR pServerName;
    LPSTR pPrinterName;
    LPSTR pShareName;
    LPSTR pPortName;
    LPSTR pDriverName;
    LPSTR pComment;
    LPSTR pLocation;
    // DEVMODEA and DEVMODEW hold their names inline as characters of different width. This pointer
    // therefore cannot be cast between the two forms, unlike a pointer to a record whose strings
    // lie outside it.
    LPDEVMODEA pDevMode;
    LPSTR pSepFile;
    LPSTR pPrintProcessor;
    LPSTR pDatatype;
    LPSTR pParameters;
    PSECURITY_DESCRIPTOR pSecurityDescriptor;
    // A combination of PRINTER_ATTRIBUTE_ bits; test single bits, not the whole value.
    DWORD Attributes;
    DWORD Priority;
    DWORD DefaultPriority;
    DWORD StartTime;
    DWORD UntilTime;
    // A combination of PRINTER_STATUS_ bits. Several conditions can hold at once, such as PAUSED
    // with PAPER_OUT giving 0x00000011; zero means that no condition is reported.
    DWORD Status;
    DWORD cJobs;
    DWORD AveragePPM;
} PRINTER_INFO_2A, *PPRINTER_INFO_2A, *LPPRINTER_INFO_2A;
typedef struct _PRINTER_INFO_2W {
    LPWSTR pServerName;
    LPWSTR pPrinterName;
    LPWSTR pShareName;
    LPWSTR pPortName;
    LPWSTR pDriverName;
    LPWSTR pComment;
    LPWSTR pLocation;
    LPDEVMODEW pDevMode;
    LPWSTR pSepFile;
    LPWSTR pPrintProcessor;
    LPWSTR pDatatype;
    LPWSTR pParameters;
    PSECURITY_DESCRIPTOR pSecurityDescriptor;
    DWORD Attributes;
    DWORD Priority;
    DWORD DefaultPriority;
    DWORD StartTime;
    DWORD UntilTime;
    DWORD Status;
    DWORD cJobs;
    DWORD AveragePPM;
} PRINTER_INFO_2W, *PPRINTER_INFO_2W, *LPPRINTER_INFO_2W;

// The printer name comes first here and the server name second, the reverse of PRINTER_INFO_2A.
// Use the field names rather than a cast between levels.
typedef struct _PRINTER_INFO_4A {
    LPSTR pPrinterName;
    LPSTR pServerName;
    DWORD Attributes;
} PRINTER_INFO_4A, *PPRINTER_INFO_4A, *LPPRINTER_INFO_4A;
typedef struct _PRINTER_INFO_4W {
    LPWSTR pPrinterName;
    LPWSTR pServerName;
    DWORD Attributes;
} PRINTER_INFO_4W, *PPRINTER_INFO_4W, *LPPRINTER_INFO_4W;

// Two pointers and three DWORDs make 28 bytes, padded to 32 with 64-bit pointers so that the
// records of an array stay aligned.
typedef struct _PRINTER_INFO_5A {
    LPSTR pPrinterName;
    LPSTR pPortName;
    DWORD Attributes;
    DWORD DeviceNotSelectedTimeout;
    DWORD TransmissionRetryTimeout;
} PRINTER_INFO_5A, *PPRINTER_INFO_5A, *LPPRINTER_INFO_5A;
typedef struct _PRINTER_INFO_5W {
    LPWSTR pPrinterName;
    LPWSTR pPortName;
    DWORD Attributes;
    DWORD DeviceNotSelectedTimeout;
    DWORD TransmissionRetryTimeout;
} PRINTER_INFO_5W, *PPRINTER_INFO_5W, *LPPRINTER_INFO_5W;

// The optional third argument of OpenPrinterA. DesiredAccess takes the PRINTER_ACCESS_ rights
// defined further down.
typedef struct _PRINTER_DEFAULTSA {
    LPSTR pDatatype;
    LPDEVMODEA pDevMode;
    ACCESS_MASK DesiredAccess;
} PRINTER_DEFAULTSA, *PPRINTER_DEFAULTSA, *LPPRINTER_DEFAULTSA;
typedef struct _PRINTER_DEFAULTSW {
    LPWSTR pDatatype;
    LPDEVMODEW pDevMode;
    ACCESS_MASK DesiredAccess;
} PRINTER_DEFAULTSW, *PPRINTER_DEFAULTSW, *LPPRINTER_DEFAULTSW;

// EnumPrinters flags.
#define PRINTER_ENUM_DEFAULT 0x00000001
#define PRINTER_ENUM_LOCAL 0x00000002
#define PRINTER_ENUM_CONNECTIONS 0x00000004
// The same bit as PRINTER_ENUM_CONNECTIONS, so the two names cannot be told apart in a flags value
// or stand as separate cases of a switch.
#define PRINTER_ENUM_FAVORITE 0x00000004
#define PRINTER_ENUM_NAME 0x00000008
#define PRINTER_ENUM_REMOTE 0x00000010
#define PRINTER_ENUM_SHARED 0x00000020
#define PRINTER_ENUM_NETWORK 0x00000040
#define PRINTER_ENUM_EXPAND 0x00004000
#define PRINTER_ENUM_CONTAINER 0x00008000
// Covers the eight icon bits that follow, 0x00010000 up to 0x00800000.
#define PRINTER_ENUM_ICONMASK 0x00ff0000
#define PRINTER_ENUM_ICON1 0x00010000
#define PRINTER_ENUM_ICON2 0x00020000
#define PRINTER_ENUM_ICON3 0x00040000
#define PRINTER_ENUM_ICON4 0x00080000
#define PRINTER_ENUM_ICON5 0x00100000
#define PRINTER_ENUM_ICON6 0x00200000
#define PRINTER_ENUM_ICON7 0x00400000
#define PRINTER_ENUM_ICON8 0x00800000

// PRINTER_INFO Attributes.
#define PRINTER_ATTRIBUTE_QUEUED 0x00000001
#define PRINTER_ATTRIBUTE_DIRECT 0x00000002
#define PRINTER_ATTRIBUTE_DEFAULT 0x00000004
#define PRINTER_ATTRIBUTE_SHARED 0x00000008
#define PRINTER_ATTRIBUTE_NETWORK 0x00000010
#define PRINTER_ATTRIBUTE_HIDDEN 0x00000020
#define PRINTER_ATTRIBUTE_LOCAL 0x00000040
#define PRINTER_ATTRIBUTE_ENABLE_DEVQ 0x00000080
#define PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS 0x00000100
#define PRINTER_ATTRIBUTE_DO_COMPLETE_FIRST 0x00000200
#define PRINTER_ATTRIBUTE_WORK_OFFLINE 0x00000400
#define PRINTER_ATTRIBUTE_ENABLE_BIDI 0x00000800
#define PRINTER_ATTRIBUTE_RAW_ONLY 0x00001000
#define PRINTER_ATTRIBUTE_PUBLISHED 0x00002000
#define PRINTER_ATTRIBUTE_FAX 0x00004000
#define PRINTER_ATTRIBUTE_TS 0x00008000

// PRINTER_INFO_2 Status.
#define PRINTER_STATUS_PAUSED 0x00000001
#define PRINTER_STATUS_ERROR 0x00000002
#define PRINTER_STATUS_PENDING_DELETION 0x00000004
#define PRINTER_STATUS_PAPER_JAM 0x00000008
#define PRINTER_STATUS_PAPER_OUT 0x00000010
#define PRINTER_STATUS_MANUAL_FEED 0x00000020
#define PRINTER_STATUS_PAPER_PROBLEM 0x00000040
#define PRINTER_STATUS_OFFLINE 0x00000080
#define PRINTER_STATUS_IO_ACTIVE 0x00000100
#define PRINTER_STATUS_BUSY 0x00000200
#define PRINTER_STATUS_PRINTING 0x00000400
#define PRINTER_STATUS_OUTPUT_BIN_FULL 0x00000800
#define PRINTER_STATUS_NOT_AVAILABLE 0x00001000
#define PRINTER_STATUS_WAITING 0x00002000
#define PRINTER_STATUS_PROCESSING 0x00004000
#define PRINTER_STATUS_INITIALIZING 0x00008000
#define PRINTER_STATUS_WARMING_UP 0x00010000
#define PRINTER_STATUS_TONER_LOW 0x00020000
#define PRINTER_STATUS_NO_TONER 0x00040000
#define PRINTER_STATUS_PAGE_PUNT 0x00080000
#define PRINTER_STATUS_USER_INTERVENTION 0x00100000
#define PRINTER_STATUS_OUT_OF_MEMORY 0x00200000
#define PRINTER_STATUS_DOOR_OPEN 0x00400000
#define PRINTER_STATUS_SERVER_UNKNOWN 0x00800000
#define PRINTER_STATUS_POWER_SAVE 0x01000000

// OpenPrinter access rights.
#define PRINTER_ACCESS_ADMINISTER 0x00000004
#define PRINTER_ACCESS_USE 0x00000008
// Equals STANDARD_RIGHTS_REQUIRED (0x000F0000) combined with the administer (4) and use (8)
// rights.
#define PRINTER_ALL_ACCESS 0x000F000C

// DocumentProperties modes.  With none of them the call answers the size of
// the printer's DEVMODE.
#define DM_UPDATE 1
// These modes share their prefix with the DEVMODE field flags of the platform, where the same
// numbers mean other things. Use them for fMode, not for dmFields.
#define DM_COPY 2
#define DM_PROMPT 4
#define DM_MODIFY 8
// The IN and OUT names are aliases that say which way the data goes. DM_IN_BUFFER | DM_OUT_BUFFER
// is 8 | 2 = 10, the usual request to merge the caller's settings and hand back the result.
#define DM_IN_BUFFER DM_MODIFY
#define DM_IN_PROMPT DM_PROMPT
#define DM_OUT_BUFFER DM_COPY
#define DM_OUT_DEFAULT DM_UPDATE

extern "C" {
// Level selects the PRINTER_INFO structure. By the Win32 contract the caller asks first with an
// empty buffer, allocates pcbNeeded bytes and calls again. The strings lie in that same buffer
// behind the records, so it must outlive their use, and a raw copy of it still points into the old
// one.
PLATFORM_API BOOL WINAPI EnumPrintersA(DWORD Flags, LPSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf,
                                       LPDWORD pcbNeeded, LPDWORD pcReturned);
// cbBuf and pcbNeeded count bytes in this form too, not wide characters.
PLATFORM_API BOOL WINAPI EnumPrintersW(DWORD Flags, LPWSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf,
                                       LPDWORD pcbNeeded, LPDWORD pcReturned);
// A handle obtained here is given back with ClosePrinter. Use the value in phPrinter only when the
// call returned TRUE.
PLATFORM_API BOOL WINAPI OpenPrinterA(LPSTR pPrinterName, LPHANDLE phPrinter, LPPRINTER_DEFAULTSA pDefault);
PLATFORM_API BOOL WINAPI OpenPrinterW(LPWSTR pPrinterName, LPHANDLE phPrinter, LPPRINTER_DEFAULTSW pDefault);
PLATFORM_API BOOL WINAPI ClosePrinter(HANDLE hPrinter);
// Works to the same size-then-fetch pattern as EnumPrintersA but for one open printer, hence no
// count of records.
PLATFORM_API BOOL WINAPI GetPrinterA(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf, LPDWORD pcbNeeded);
PLATFORM_API BOOL WINAPI GetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf, LPDWORD pcbNeeded);
// The meaning of the result depends on fMode: a size in bytes when it is 0, otherwise IDOK, with a
// negative value for failure. Allocate the output by the returned size and not by
// sizeof(DEVMODEA), because driver data may follow the public part.
PLATFORM_API LONG WINAPI DocumentPropertiesA(HWND hWnd, HANDLE hPrinter, LPSTR pDeviceName,
                                             PDEVMODEA pDevModeOutput, PDEVMODEA pDevModeInput, DWORD fMode);
PLATFORM_API LONG WINAPI DocumentPropertiesW(HWND hWnd, HANDLE hPrinter, LPWSTR pDeviceName,
                                             PDEVMODEW pDevModeOutput, PDEVMODEW pDevModeInput, DWORD fMode);
// What pOutput receives depends on fwCapability and is often not text in spite of its type; arrays
// of WORD or POINT are cast to it. By the Win32 contract a NULL output asks for the count of
// entries, and -1 reports failure.
PLATFORM_API int WINAPI DeviceCapabilitiesA(LPCSTR pDevice, LPCSTR pPort, WORD fwCapability, LPSTR pOutput,
                                            const DEVMODEA* pDevMode);
PLATFORM_API int WINAPI DeviceCapabilitiesW(LPCWSTR pDevice, LPCWSTR pPort, WORD fwCapability, LPWSTR pOutput,
                                            const DEVMODEW* pDevMode);
// pcchBuffer counts characters including the terminating null, unlike the byte counts of
// EnumPrinters and GetPrinter.
PLATFORM_API BOOL WINAPI GetDefaultPrinterA(LPSTR pszBuffer, LPDWORD pcchBuffer);
PLATFORM_API BOOL WINAPI GetDefaultPrinterW(LPWSTR pszBuffer, LPDWORD pcchBuffer);
PLATFORM_API BOOL WINAPI SetDefaultPrinterA(LPCSTR pszPrinter);
PLATFORM_API BOOL WINAPI SetDefaultPrinterW(LPCWSTR pszPrinter);
}

#define PRINTER_INFO_1 PRINTER_INFO_1A
#define PPRINTER_INFO_1 PPRINTER_INFO_1A
#define LPPRINTER_INFO_1 LPPRINTER_INFO_1A
#define PRINTER_INFO_2 PRINTER_INFO_2A
#define PPRINTER_INFO_2 PPRINTER_INFO_2A
#define LPPRINTER_INFO_2 LPPRINTER_INFO_2A
#define PRINTER_INFO_4 PRINTER_INFO_4A
#define PPRINTER_INFO_4 PPRINTER_INFO_4A
#define LPPRINTER_INFO_4 LPPRINTER_INFO_4A
#define PRINTER_INFO_5 PRINTER_INFO_5A
#define PPRINTER_INFO_5 PPRINTER_INFO_5A
#define LPPRINTER_INFO_5 LPPRINTER_INFO_5A
#define PRINTER_DEFAULTS PRINTER_DEFAULTSA
#define PPRINTER_DEFAULTS PPRINTER_DEFAULTSA
#define LPPRINTER_DEFAULTS LPPRINTER_DEFAULTSA
// These are plain text replacements: a class method named GetPrinter or OpenPrinter is renamed as
// well, so its declaration and its callers must both see this header or neither.
#define EnumPrinters EnumPrintersA
#define OpenPrinter OpenPrinterA
#define GetPrinter GetPrinterA
#define DocumentProperties DocumentPropertiesA
#define DeviceCapabilities DeviceCapabilitiesA
#define GetDefaultPrinter GetDefaultPrinterA
#define SetDefaultPrinter SetDefaultPrinterA
