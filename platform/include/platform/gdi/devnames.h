// DEVNAMES: the driver, device and output port names of a printer, each an
// offset in characters from the start of the record to a NUL-terminated
// string that follows it in the same memory block.
#pragma once
#include <windef.h>

typedef struct tagDEVNAMES {
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
} DEVNAMES, *LPDEVNAMES;

// wDefault: the names are those of the default printer.
#define DN_DEFAULTPRN 0x0001
