// The dispatch properties that carry texts: the control's own copies
// (FileName, dpText), the stock Text through the engine, the header and
// footer texts by index, and InternalBound, the whole document as one
// string in the DataType format (the data-binding value).
#include "shell/Controls.h"

#include "formats/PlainText.h"
#include "formats/RtfReader.h"
#include "formats/RtfWriter.h"
#include "formats/Stream.h"
#include "model/LongString.h"
#include "model/Notify.h"
#include "model/Text.h"
#include "model/Undo.h"
#include "shell/CtlProc.h"
#include "shell/TextCtx.h"

#include <cstring>
#include <string>

namespace {

// The document's end (paragraph 32000, character 32100 clamped): the last
// paragraph's end, or (0, 0) without paragraphs.
TEXTPOS DocumentEnd(const TEXT* doc) {
    TEXTPOS end{};
    if (doc->parCount > 0) {
        end.par = doc->parCount - 1;
        const TEXTPAR* last = ParAt(doc, end.par);
        end.chr = last ? last->charCount : 0;
    }
    return end;
}

// The RTF part flags of the DataType values 1-3 (the private form, the
// private form with more parts, every part).
int RtfFlagsOfDataType(int32_t dataType, int32_t extDataType) {
    switch (dataType) {
        case 1: return 4;
        case 2: return 109;
        case 3: return 127;
        case 4: return extDataType;
        default: return -1;
    }
}

}  // namespace

// ---- copies kept by the control

BSTR CQLT32Ctrl::GetFileName() { return AnsiBstr(m_fileName.data(), m_fileName.size()); }
void CQLT32Ctrl::SetFileName(LPCSTR lpszNewValue) {
    m_fileName = lpszNewValue ? lpszNewValue : "";
    EngineSet(78, reinterpret_cast<LPARAM>(m_fileName.c_str()));
}

BSTR CQLT32Ctrl::GetdpText() {
    ThrowIfDesignMode();
    return AnsiBstr(m_dpText.data(), m_dpText.size());
}
void CQLT32Ctrl::SetdpText(LPCSTR lpszNewValue) {
    m_dpText = lpszNewValue ? lpszNewValue : "";
    EngineSet(53, reinterpret_cast<LPARAM>(m_dpText.c_str()));
}

// ---- the stock Text through the engine (the whole document as plain text)

BSTR CQLT32Ctrl::GetText() { return GetEngineString(75, kRun); }
void CQLT32Ctrl::SetText(LPCSTR lpszNewValue) { SetEngineString(75, lpszNewValue); }

// ---- header and footer texts: the value and the index in a record; a
// change counts as a change of the data

BSTR CQLT32Ctrl::GetFooterFText(short whatFooter) { return IndexedString(142, whatFooter); }
void CQLT32Ctrl::SetFooterFText(short whatFooter, LPCSTR lpszNewValue) {
    IndexedSetString(142, whatFooter, lpszNewValue);
}

BSTR CQLT32Ctrl::GetHeaderFText(short whatHeader) { return IndexedString(141, whatHeader); }
void CQLT32Ctrl::SetHeaderFText(short whatHeader, LPCSTR lpszNewValue) {
    IndexedSetString(141, whatHeader, lpszNewValue);
}

BSTR CQLT32Ctrl::IndexedString(int32_t number, short index) {
    LPARAM value = 0;
    EngineIndexed(QLTM_GETPROPERTY, number, index, &value);
    BSTR text = reinterpret_cast<BSTR>(value);
    return text ? text : AnsiBstr("", 0);
}

void CQLT32Ctrl::IndexedSetString(int32_t number, short index, LPCSTR text) {
    std::string copy = text ? text : "";
    LPARAM value = reinterpret_cast<LPARAM>(copy.c_str());
    EngineIndexed(QLTM_SETPROPERTY, number, index, &value);
    SetModifiedFlag();
    MarkDataChanged(this, kChangeKindData);
}

// ---- InternalBound

BSTR CQLT32Ctrl::GetInternalBound() {
    ThrowIfDesignMode();
    TEXTCTX ctx(this, GetWindow());
    TEXT* doc = ctx.text;
    if (!doc) return AnsiBstr("", 0);
    std::string out;
    {
        REAL2_QLTSTREAM stream(doc, nullptr, this, GetWindow(), nullptr, -1);
        stream.flushOnClose = 0;
        const TEXTPOS savedStart = doc->selStart, savedEnd = doc->selEnd;
        doc->selStart = TEXTPOS{};
        doc->selEnd = DocumentEnd(doc);
        const int flags = RtfFlagsOfDataType(m_dataType, m_data.externalDataType);
        if (m_dataType == 0)
            PutTXT(&stream, doc);
        else if (flags >= 0)
            PutRTF(&stream, doc, &doc->selStart, &doc->selEnd, flags, 1);
        doc->selStart = savedStart;
        doc->selEnd = savedEnd;
        stream.Flush();
        HGLOBAL block = stream.lstr ? stream.lstr->Detach() : nullptr;
        if (block) {
            const SIZE_T size = GlobalSize(block);
            if (const auto* bytes = static_cast<const char*>(GlobalLock(block))) {
                const void* zero = std::memchr(bytes, 0, size);
                out.assign(bytes, zero ? static_cast<const char*>(zero) - bytes : size);
                GlobalUnlock(block);
            }
            GlobalFree(block);
        }
    }
    return AnsiBstr(out.data(), out.size());
}

void CQLT32Ctrl::SetInternalBound(LPCSTR lpszNewValue) {
    const char* value = lpszNewValue ? lpszNewValue : "";
    const size_t length = std::strlen(value);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, length + 1);
    if (!block) return;
    if (auto* bytes = static_cast<char*>(GlobalLock(block))) {
        std::memcpy(bytes, value, length + 1);
        GlobalUnlock(block);
    }
    {
        TEXTCTX ctx(this, GetWindow());
        TEXT* doc = ctx.text;
        if (doc) {
            REAL2_QLTSTREAM stream(doc, nullptr, this, GetWindow(), block, -1);
            stream.flushOnClose = 0;
            // The terminating zero is not text.
            if (stream.lstr) stream.lstr->size = static_cast<int32_t>(length);
            // The next change notification reports everything.
            ForceAllNotifications(doc->lastNotified);
            ctx.AcquireDC();
            doc->selStart = TEXTPOS{};
            doc->selEnd = DocumentEnd(doc);
            const int32_t savedProtect = doc->writeProtect;
            doc->writeProtect = 2;
            // Everything goes, and with it the undo history.
            ctx.InsertString("", 15, 0, nullptr, 0);
            ctx.CloseUndoGroups();
            doc->undo.Clear();
            int32_t kind = m_dataType;
            if (kind == 4) kind = m_data.externalDataType ? 3 : 0;
            TEXTPOS at = doc->cursor;
            HDC dc = ctx.hdc ? ctx.hdc : doc->screenDC;
            if (kind == 0)
                GetTXT(this, dc, doc, &at, &stream);
            else if (kind >= 1 && kind <= 3)
                GetRTF(this, dc, doc, &at, &stream, 0);
            if (stream.lstr) stream.lstr->Detach();
            // Reading may have replaced the document record.
            doc = EnsureControlDocument(this);
            ctx.text = doc;
            ctx.data = &m_data;
            // The readers record their insertion; the loaded document starts
            // a history of its own.
            ctx.CloseUndoGroups();
            doc->undo.Clear();
            doc->selEnd = doc->selStart;
            m_data.hOrigin = 0;
            m_data.vPosition = 0;
            doc->hScroll = 0;
            doc->vScroll = 0;
            doc->lastCaretPos.par = -1;
            ctx.SetCursor(0, 0, 0, 1, 1);
            doc->writeProtect = savedProtect;
            ctx.UpdateScrollBars(1);
        }
    }
    GlobalFree(block);
    InvalidateWithChildren(GetWindow());
    SetModifiedFlag();
}
