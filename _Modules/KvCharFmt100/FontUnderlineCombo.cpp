#include "FontUnderlineCombo.h"

#include <uisupport/SetNoRedraw.h>

#include "KvCharFmt100.h"
#include "resource.h"

IMPLEMENT_DYNAMIC(CFontUnderlineCombo, CComboBox)

void CFontUnderlineCombo::Populate() {
    CSetNoRedraw noRedraw(this);
    CArray<const CTriStateUnderlineType::TYPE_DESC*, const CTriStateUnderlineType::TYPE_DESC*> types;
    CTriStateUnderlineType::GetUnderlineTypes(&types);
    for (INT_PTR i = 0; i < types.GetSize(); ++i) {
        const CTriStateUnderlineType::TYPE_DESC* row = types[i];
        CString text = row->sample;
        if (text.IsEmpty())
            text.LoadString(CKvCharFmt100::GetInstanceHandle(), IDS_UNDERLINE_NONE);
        int item = AddString(text);
        if (item >= 0)
            SetItemData(item, (DWORD_PTR)row->type);
    }
    if (GetCount() > 0)
        SetCurSel(0);
}

CTriStateUnderlineType CFontUnderlineCombo::Get() const {
    int item = GetCurSel();
    if (item < 0)
        return CTriStateUnderlineType();
    return CTriStateUnderlineType((CTriStateUnderlineType::UNDERLINE_TYPE)GetItemData(item));
}

void CFontUnderlineCombo::Set(const CTriStateUnderlineType& value) {
    if (value.IsDefined()) {
        for (int i = 0; i < GetCount(); ++i) {
            if (GetItemData(i) == (DWORD_PTR)value.GetValue()) {
                SetCurSel(i);
                return;
            }
        }
    }
    SetCurSel(-1);
}
