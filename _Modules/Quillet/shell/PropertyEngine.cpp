// The numbered-property engine's entry: a number goes to the group that
// owns it; a number that no group knows does nothing and answers 0.
#include "shell/Controls.h"
#include "shell/TextCtx.h"

int32_t TEXTCTX::SetProperty(int32_t number, LPARAM value) {
    if (control) data = control->GetControlData();
    int32_t result = 0;
    if (SetParGroupProperty(number, value, &result)) return result;
    if (SetFormatGroupProperty(number, value, &result)) return result;
    if (SetTextGroupProperty(number, value, &result)) return result;
    return 0;
}

int32_t TEXTCTX::GetProperty(int32_t number, LPARAM out) {
    if (control) data = control->GetControlData();
    int32_t result = 0;
    if (GetParGroupProperty(number, out, &result)) return result;
    if (GetFormatGroupProperty(number, out, &result)) return result;
    if (GetTextGroupProperty(number, out, &result)) return result;
    return 0;
}
