/*
 * Passes an embedded object's action to the host through the control's event and brings the host's
 * changes back. The picture route goes through the module table's externAction entry, raises a
 * shared running flag around the call and turns the returned BSTR into a C string.
 */
#include "formats/ExternAction.h"

#include "shell/Controls.h"
#include "shell/EngineState.h"

#include <cstdlib>
#include <cstring>
#include <string>

int32_t QLT_EXTERNOLEACTION(CQLT32Ctrl* control, int16_t action, const char* kind, int32_t* value1, int32_t* value2,
                            int16_t verb, int32_t* extra, const char* text, BSTR* outText) {
    if (outText) *outText = nullptr;
    if (!control) return 0;
    std::string textValue = text ? text : "";
    const int gone =
        FireExternOleAction(control, &action, kind ? kind : "", value1, value2, &verb, extra, &textValue);
    // A control lost during the event yields 0 and leaves outText null, even if the host changed
    // the text.
    if (gone) return 0;
    if (outText) *outText = SysAllocStringByteLen(textValue.data(), static_cast<UINT>(textValue.size()));
    return action < 0 ? 1 : 0;
}

int PictureExternAction(CQLT32Ctrl* control, int16_t action, const char* kind, int32_t* value1, int32_t* value2,
                        int16_t verb, int32_t* extra, const char* text, char** answer) {
    if (answer) *answer = nullptr;
    BSTR answerText = nullptr;
    // Nested actions keep the flag up until the outermost one ends.
    const int32_t wasRunning = g_pictureActionRunning;
    g_pictureActionRunning = 1;
    const int result = g_picModule.externAction
                           ? g_picModule.externAction(control, action, kind, value1, value2, verb, extra,
                                                      text ? text : "", answer ? &answerText : nullptr)
                           : 0;
    g_pictureActionRunning = wasRunning;
    if (answer && result == 0 && answerText) {
        const UINT length = SysStringByteLen(answerText);
        // The extra zeroed byte terminates the copy. If the allocation fails, the answer stays
        // null while the result is still 0.
        char* copy = static_cast<char*>(std::calloc(length + 1, 1));
        if (copy) std::memcpy(copy, answerText, length);
        *answer = copy;
    }
    // This also frees text that was not copied because the result was nonzero; SysFreeString
    // accepts null.
    SysFreeString(answerText);
    return result;
}
