// The numbered properties that switch the control's behaviour: the Tab
// key, the hover cursor, dropped files, change notification, direct screen
// output, hidden text, object refresh, the colour limit and tag reading;
// the embedded-object numbers; and the about text.
#include "formats/ExtObj.h"
#include "formats/ObjParams.h"
#include "layout/Offscreen.h"
#include "model/Hidden.h"
#include "model/Notify.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <shellapi.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char kAboutText[] =
    "QLT32 Rich-Text Control, Desk Edition 3.2\r\n"
    "Copyright (c) the authors of this control. All rights reserved.";

// The hover cursor of a MouseHPointer value: 1-11 the system's cursors,
// 12 and above the control module's cursor resource of that number (null
// when the module has none of it).
HCURSOR LoadHoverCursor(int32_t value) {
    static const LPCSTR kSystem[] = {IDC_ARROW,  IDC_CROSS,    IDC_IBEAM,  IDC_ARROW,
                                     IDC_SIZEALL, IDC_SIZENESW, IDC_SIZENS, IDC_SIZENWSE,
                                     IDC_SIZEWE, IDC_UPARROW,  IDC_WAIT};
    // The table starts at 0 and the values at 1, so 5 takes entry 4, the size-all cursor. Values 1
    // and 4 both give the arrow.
    if (value >= 1 && value <= 11) return LoadCursorA(nullptr, kSystem[value - 1]);
    if (value >= 12 && ControlModuleHandle)
        return LoadCursorA(ControlModuleHandle, MAKEINTRESOURCEA(static_cast<WORD>(value)));
    // Reached for zero and negative values, and for 12 and above when there is no module handle.
    return nullptr;
}

// ExtObjParam split at its first colon: object name and parameter name.
bool SplitExtObjParam(const TEXT* doc, std::string* object, std::string* parameter) {
    // "a:b:c" splits into "a" and "b:c", and "a" into "a" and an empty parameter. It fails only
    // when no string is set, which is why 133 and 134 need 132 set first.
    if (!doc->extObjParam) return false;
    const std::string text(doc->extObjParam);
    const size_t colon = text.find(':');
    *object = text.substr(0, colon);
    *parameter = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    return true;
}

// The text of a string the object call answered, as 8-bit text.
std::string NarrowBstr(BSTR value) {
    if (!value) return std::string();
    // The BSTR carries 8-bit characters, so its length is taken in bytes; counting wide characters
    // would halve it.
    return std::string(reinterpret_cast<const char*>(value), SysStringByteLen(value));
}

// The embedded object at the caret (its line top + 1), or null.
EXTOBJ* ObjectAtCaret(TEXTCTX* ctx) {
    TEXT* doc = ctx->text;
    if (doc->parCount <= 0) return nullptr;
    TEXTPOS pos{};
    ctx->HitTest(doc->caret.x, doc->caret.y + 1, &pos);
    const TEXTCHUNK* chunk = pos.chunk;
    // The pointer is the chunk's own and gains no reference here. A spot with no chunk, or with a
    // chunk of another kind, gives null.
    return chunk && chunk->Kind() == kChunkObject ? chunk->object : nullptr;
}

}  // namespace

int TEXTCTX::SetSwitchProperty(int32_t number, LPARAM value, int32_t* result) {
    // Numbers 124 and 125 can be set but not read; 115 and 145 stand only in the reader's list.
    static const int32_t kNumbers[] = {91, 106, 107, 116, 124, 125, 132, 133, 134, 138, 144, 147, 148, 149};
    if (!ClaimFormatNumber(number, kNumbers, true, result)) return 0;
    if (*result) return 1;
    TEXT* doc = text;
    const auto v = static_cast<int32_t>(value);
    const bool runMode = control && control->RunMode() == 2;
    switch (number) {
        case 91:
            if (data) data->tabKeyEnabled = v;
            break;
        case 106: {
            const int32_t pointer = v < 0 ? 0 : v;
            if (data) data->hoverPointer = pointer;
            // Outside run mode the value is just saved, and no cursor is loaded.
            if (!runMode) break;
            const BOOL onScreen = control->m_hoverCursorShown;
            if (control->m_hoverCursor) {
                // A cursor must not be destroyed while it is on the screen, so a shared system
                // cursor takes its place first.
                if (onScreen) ::SetCursor(LoadCursorA(nullptr, IDC_WAIT));
                DestroyCursor(control->m_hoverCursor);
                control->m_hoverCursor = nullptr;
            }
            if (pointer == 0) {
                control->m_hoverCursorShown = FALSE;
                // Asks the window to choose its cursor again now, without waiting for the mouse to
                // move.
                if (hwnd) PostMessageA(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, 0));
                break;
            }
            control->m_hoverCursor = LoadHoverCursor(pointer);
            // If the old hover cursor was showing, the new one replaces it at once.
            if (onScreen && control->m_hoverCursor) ::SetCursor(control->m_hoverCursor);
            break;
        }
        case 107: {
            const char* file = reinterpret_cast<const char*>(value);
            // A busy stream, a null pointer and an empty name are refused before anything is
            // touched.
            if (doc->streamBusy || !file || !*file) {
                *result = 1;
                break;
            }
            AcquireDC();
            // 0 when the picture went in, 1 when nothing was inserted.
            *result = InsertPictureFile(this, file);
            break;
        }
        case 116:
            // A code outside 0 to 254 leaves the stored one as it was.
            if (v < 0 || v > 254) *result = 1;
            else doc->objectCode = v;
            break;
        case 124:
            if (data) data->changeEventMask = v;
            ForceAllNotifications(doc->lastNotified);
            break;
        case 125:
            if (data) data->dropFileMode = v;
            // Only 0 and 1 change whether the window accepts files; another value is saved and the
            // window stays as it is.
            if (runMode && hwnd && (v == 0 || v == 1)) DragAcceptFiles(hwnd, v == 1);
            break;
        case 132: {
            const char* text8 = reinterpret_cast<const char*>(value);
            // The document owns this string: the old copy is freed and a new one made, so the
            // caller may release its own. A null value, or a failed allocation, leaves no string.
            std::free(doc->extObjParam);
            doc->extObjParam = nullptr;
            if (text8) {
                const size_t n = std::strlen(text8);
                doc->extObjParam = static_cast<char*>(std::malloc(n + 1));
                if (doc->extObjParam) std::memcpy(doc->extObjParam, text8, n + 1);
            }
            break;
        }
        case 133:
        case 134: {
            std::string object, parameter;
            if (!control || !SplitExtObjParam(doc, &object, &parameter)) {
                *result = 1;
                break;
            }
            if (number == 134) {
                const char* text8 = reinterpret_cast<const char*>(value);
                *result = SetObjParam(control, object.c_str(), parameter.c_str(), text8 ? text8 : "", 0);
                break;
            }
            IDispatch* picture = control->TakeExtObjPicture();
            char number10[32];
            // The picture pointer travels as decimal digits, since SetObjParam takes text; no
            // picture is sent as "0".
            std::snprintf(number10, sizeof number10, "%" PRIuPTR, reinterpret_cast<uintptr_t>(picture));
            *result = SetObjParam(control, object.c_str(), parameter.c_str(), number10, kParamPicture);
            // The reference taken above is given up only after the call, so the picture lives
            // while its number is in use.
            if (picture) picture->Release();
            break;
        }
        case 138:
            doc->noBuffering = v ? 1 : 0;
            // The bitmaps are of no use once output goes straight to the screen.
            if (v) FreeOffscreenBitmaps();
            break;
        case 144: {
            const int8_t shown = v ? 1 : 0;
            // Both sides are compared as true or false, so a repeated value does nothing and the
            // text is not walked again.
            if (!data || (data->showHidden != 0) == (shown != 0)) break;
            // Showing or hiding text is not an edit, so the modified flag is saved here and put
            // back at the end.
            const BOOL modified = control ? control->IsModified() : FALSE;
            RecordShowHiddenToggle(shown);
            data->showHidden = shown;
            // Both bounds of the end position are kParEnd, so the range runs from the first
            // character to the end of the document.
            TEXTPOS from{0, 0, nullptr}, to{kParEnd, kParEnd, nullptr};
            if (shown) ShowHiddenText(this, &from, &to, kParEnd, 1);
            else HideTextRange(&from, &to, 1);
            if (control) control->SetModifiedFlag(modified);
            break;
        }
        case 147:
            if (control) control->m_objectRefreshMethod = static_cast<int16_t>(v);
            break;
        case 148:
            // Once nonzero, property 28 stores new font colours as table indexes.
            doc->limitFontColors = static_cast<int16_t>(v);
            break;
        case 149:
            doc->tagReadSelect = static_cast<int16_t>(v);
            break;
        default:
            break;
    }
    return 1;
}

int TEXTCTX::GetSwitchProperty(int32_t number, LPARAM out, int32_t* result) {
    static const int32_t kNumbers[] = {91, 106, 107, 115, 116, 132, 133, 134, 138, 144, 145, 147, 148, 149};
    if (!ClaimFormatNumber(number, kNumbers, out != 0, result)) return 0;
    if (*result) return 1;
    TEXT* doc = text;
    switch (number) {
        case 91: PutProp16(out, data && data->tabKeyEnabled ? -1 : 0); break;
        case 106: PutProp16(out, data ? data->hoverPointer : 0); break;
        case 107: {
            if (doc->streamBusy) {
                *result = 1;
                break;
            }
            EXTOBJ* object = ObjectAtCaret(this);
            // Reading 107 also acts: the object at the caret is given the control's verb before
            // its name is read, unless that verb is -32000.
            if (object && control && control->m_oleVerb != -32000) object->DoVerb(hwnd, control->m_oleVerb);
            const char* name = object ? object->GetName() : nullptr;
            PutPropText(out, name);
            break;
        }
        case 115: PutPropText(out, kAboutText); break;
        case 116: PutProp16(out, doc->objectCode); break;
        case 132: PutPropText(out, doc->extObjParam); break;
        case 133:
        case 134: {
            std::string object, parameter;
            if (!control || !SplitExtObjParam(doc, &object, &parameter)) {
                *result = 1;
                break;
            }
            // Starts as null so that both the failing and the normal path can free it;
            // SysFreeString accepts null.
            BSTR answer = nullptr;
            const int code = GetObjParam(control, object.c_str(), parameter.c_str(), &answer,
                                         number == 133 ? kParamPicture : 0);
            // The object call's own code goes to the caller, and the slot is not written.
            if (code != 0) {
                SysFreeString(answer);
                *result = code;
                break;
            }
            if (number == 134) {
                PutPropText(out, NarrowBstr(answer).c_str());
            } else {
                // The picture's dispatch pointer whole: the caller's slot
                // holds a pointer-sized number.
                const std::string digits = NarrowBstr(answer);
                *reinterpret_cast<uintptr_t*>(out) = static_cast<uintptr_t>(std::strtoull(digits.c_str(), nullptr, 10));
            }
            SysFreeString(answer);
            break;
        }
        case 138: PutProp16(out, doc->noBuffering ? -1 : 0); break;
        // With no settings block, hidden text counts as shown.
        case 144: PutProp16(out, data ? data->showHidden : 1); break;
        case 145: {
            int32_t hidden = 0;
            // While hidden text is shown the answer stays 0. Otherwise a hidden object at the
            // caret is enough for -1, and a selection is searched only when there is none.
            if (data && !data->showHidden) {
                EXTOBJ* object = ObjectAtCaret(this);
                if (object && object->kind == kExtObjKindHidden) hidden = -1;
                else if (!TextPosEqual(doc->selStart, doc->selEnd) && control &&
                         SelectionHasHiddenGroup(control) == -1)
                    hidden = -1;
            }
            PutProp16(out, hidden);
            break;
        }
        case 147: PutProp16(out, control ? control->m_objectRefreshMethod : 0); break;
        case 148: PutProp16(out, doc->limitFontColors); break;
        case 149: PutProp16(out, doc->tagReadSelect); break;
        default: break;
    }
    return 1;
}
