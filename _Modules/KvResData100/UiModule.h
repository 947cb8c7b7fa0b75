// The library's strings by id, loaded from its own module.
#pragma once
#include "KvResData100.h"

#include <afxwin.h>

// A string of this library; empty when it has none of that id.
inline CString UiString(UINT nID) {
    CString text;
    text.LoadString(CKvResData100::GetInstanceHandle(), nID);
    return text;
}
