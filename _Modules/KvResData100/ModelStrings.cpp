// The content model's texts from this library's string table.
#include "ModelStrings.h"

CString LoadModelString(UINT id) {
    CString text;
    text.LoadString(::GetModuleHandleA("KvResData100"), id);
    return text;
}
