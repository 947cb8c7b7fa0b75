// The content model's texts from this library's string table.
#include "ModelStrings.h"

#include "KvResData100.h"

CString LoadModelString(UINT id) {
    CString text;
    text.LoadString(CKvResData100::GetInstanceHandle(), id);
    return text;
}
