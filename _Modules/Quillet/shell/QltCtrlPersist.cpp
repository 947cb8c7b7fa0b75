// The control's persistent properties: exchanged with a stream, a storage
// or a property bag under their names, in a fixed order; loaded values are
// applied through the dispatch setters so that the engine receives them.
// Data that cannot be read is refused whole and the defaults stay.
#include "shell/Controls.h"

#include "shell/CtlProc.h"

namespace {

// The persistent values in the order of the exchange.
struct PersistedValues {
    short borderStyle;
    short objectRefreshMethod;
    short writeProtect;
    LONG docWidth;
    LONG backPictureX, backPictureY;
    short scrollBarV, scrollBarH;
    BOOL f2on, formatPaste, overtype;
    short backStyle;
    CString fileName;
    short caretWidth;
    BOOL tabEnabled;
    short mouseHPointer, mousePointer, oleVerb, dataType;
    BOOL f3on;
    short oleCode;
    LONG changeEventMask;
    short dropFileMode;
    BOOL printerDC;
    short selFType;
};

// Exchanges every value but the background picture, which goes between
// "DocWidth" and "BackPictureX" (the caller passes it as a step).
// Whether every value was exchanged (a bag answers FALSE for a key it
// lacks; an archive for data that broke off).
template <class Picture>
bool ExchangeValues(CPropExchange* pPX, PersistedValues& v, Picture&& picture) {
    bool all = true;
    auto note = [&all](BOOL ok) { all = all && ok; };
    note(PX_Short(pPX, "BorderStyle", v.borderStyle, 0));
    note(PX_Short(pPX, "ObjectRefreshMethod", v.objectRefreshMethod));
    note(PX_Short(pPX, "WriteProtect", v.writeProtect));
    note(PX_Long(pPX, "DocWidth", v.docWidth));
    note(picture());
    note(PX_Long(pPX, "BackPictureX", v.backPictureX));
    note(PX_Long(pPX, "BackPictureY", v.backPictureY));
    note(PX_Short(pPX, "ScrollBarV", v.scrollBarV));
    note(PX_Short(pPX, "ScrollBarH", v.scrollBarH));
    note(PX_Bool(pPX, "F2ON", v.f2on));
    note(PX_Bool(pPX, "FormatPaste", v.formatPaste));
    note(PX_Bool(pPX, "Overtype", v.overtype));
    note(PX_Short(pPX, "BackStyle", v.backStyle));
    note(PX_String(pPX, "FileName", v.fileName));
    note(PX_Short(pPX, "CaretWidth", v.caretWidth));
    note(PX_Bool(pPX, "TabEnabled", v.tabEnabled));
    note(PX_Short(pPX, "MouseHPointer", v.mouseHPointer));
    note(PX_Short(pPX, "MousePointer", v.mousePointer));
    note(PX_Short(pPX, "OleVerb", v.oleVerb));
    note(PX_Short(pPX, "DataType", v.dataType));
    note(PX_Bool(pPX, "F3ON", v.f3on));
    note(PX_Short(pPX, "OleCode", v.oleCode));
    note(PX_Long(pPX, "ChangeEventMask", v.changeEventMask));
    note(PX_Short(pPX, "DropFileMode", v.dropFileMode));
    note(PX_Bool(pPX, "PrinterDC", v.printerDC));
    note(PX_Short(pPX, "SelFType", v.selFType));
    return all;
}

bool ScrollBarModeValid(short mode) { return mode >= 0 && mode <= 2; }

}  // namespace

void CQLT32Ctrl::DoPropExchange(CPropExchange* pPX) {
    ExchangeVersion(pPX, MAKELONG(0, 1));
    COleControl::DoPropExchange(pPX);
    ReadRunMode();
    PersistedValues v{m_borderStyle,  m_objectRefreshMethod, m_writeProtect, m_docWidth,     m_backPictureX,
                      m_backPictureY, m_scrollBarV,          m_scrollBarH,   m_F2ON,         m_formatPaste,
                      m_overtype,     m_backStyle,           CString(m_fileName.c_str()), m_caretWidth,
                      m_tabEnabled,   m_mouseHPointer,       m_mousePointer, m_oleVerb,      m_dataType,
                      m_F3ON,         m_oleCode,             m_changeEventMask, m_dropFileMode, m_printerDC,
                      m_selFType};

    if (dynamic_cast<CResetPropExchange*>(pPX)) {
        // A reset: only BorderStyle has a default; OnResetState restores the
        // rest.
        PX_Short(pPX, "BorderStyle", v.borderStyle, 0);
        m_borderStyle = v.borderStyle;
        return;
    }
    if (!pPX->IsLoading()) {
        // An empty or uninitialised background picture is saved as an
        // empty picture.
        if (m_backPicture.GetType() == PICTYPE_UNINITIALIZED || m_backPicture.GetType() == PICTYPE_NONE)
            m_backPicture.CreateEmpty();
        ExchangeValues(pPX, v, [&] { return PX_Picture(pPX, "BackPicture", m_backPicture); });
        return;
    }

    // Loading: everything is read before anything is applied, so that data
    // that breaks off part way leaves the defaults in place.
    CPictureHolder picture;
    BOOL pictureRead = FALSE;
    bool complete = false;
    try {
        complete = ExchangeValues(pPX, v, [&] { return pictureRead = PX_Picture(pPX, "BackPicture", picture); });
    } catch (CException*) {
        OnResetState();
        throw;
    }
    // Binary data holds every value; one missing means it broke off.
    if (!complete && dynamic_cast<CArchivePropExchange*>(pPX)) {
        OnResetState();
        AfxThrowArchiveException(CArchiveException::endOfFile);
    }

    // Each value goes to the engine through its setter, in the order of
    // the exchange.  The scroll-bar modes are applied only when valid.
    m_borderStyle = v.borderStyle;
    OnBorderStyleChanged();
    SetObjectRefreshMethod(v.objectRefreshMethod);
    SetWriteProtect(v.writeProtect);
    SetDocWidth(v.docWidth);
    if (pictureRead && picture.m_pPict) {
        LPPICTUREDISP disp = picture.GetPictureDispatch();
        m_backPicture.SetPictureDispatch(disp);
        if (disp) disp->Release();
    }
    // The engine takes the background picture.
    ToEngine(QLTM_SETPROPERTY, 22, 0);
    SetBackPictureX(v.backPictureX);
    SetBackPictureY(v.backPictureY);
    if (ScrollBarModeValid(v.scrollBarV)) SetScrollBarV(v.scrollBarV);
    if (ScrollBarModeValid(v.scrollBarH)) SetScrollBarH(v.scrollBarH);
    SetF2ON(v.f2on);
    SetFormatPaste(v.formatPaste);
    SetOvertype(v.overtype);
    SetBackStyle(v.backStyle);
    SetFileName(static_cast<LPCSTR>(v.fileName));
    SetCaretWidth(v.caretWidth);
    SetTabEnabled(v.tabEnabled);
    SetMouseHPointer(v.mouseHPointer);
    m_mousePointer = v.mousePointer;
    m_oleVerb = v.oleVerb;
    SetDataType(v.dataType);
    m_F3ON = v.f3on;
    SetOleCode(v.oleCode);
    SetChangeEventMask(v.changeEventMask);
    SetDropFileMode(v.dropFileMode);
    SetPrinterDC(v.printerDC);
    m_selFType = v.selFType;
}

void CQLT32Ctrl::OnResetState() {
    COleControl::OnResetState();
    ReadRunMode();
    ResetPropertyDefaults();
}
