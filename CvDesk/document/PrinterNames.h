// Display names for printer properties, each list one text of names
// separated by newlines and indexed by the printer constant's value: paper
// bins (by bin number), paper sizes (by paper number - 1), printer status
// (by status bit number, "Idle" first for no bit) and printer attributes
// (by attribute bit number).  They start with built-in English texts; the
// envelope print set-up replaces them with the program's string table.
#pragma once
#include <afx.h>

const CString& GetPaperSizeNames();
const CString& GetPaperBinNames();
const CString& GetPrinterStatusNames();
const CString& GetPrinterAttributeNames();

void SetPaperSizeNames(const char* names);
void SetPaperBinNames(const char* names);
void SetPrinterStatusNames(const char* names);
void SetPrinterAttributeNames(const char* names);
