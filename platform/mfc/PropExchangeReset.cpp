// CResetPropExchange: every property to its default, as a control's
// OnResetState does for a new instance or after a failed load.
#include <afxctl.h>

#include "PropExchangeValues.h"

using namespace platform::mfc;

// The direction is loading because values flow from the defaults into the properties.
CResetPropExchange::CResetPropExchange() { m_bLoading = TRUE; }

BOOL CResetPropExchange::ExchangeProp(LPCTSTR, VARTYPE vtProp, void* pvProp, const void* pvDefault) {
    if (pvProp == NULL || !IsExchangeType(vtProp)) return FALSE;
    // Without a default the value stays as it is and the answer is still TRUE, where a load from a
    // bag would answer FALSE.
    if (pvDefault != NULL) CopyPropValue(vtProp, pvProp, pvDefault);
    return TRUE;
}

BOOL CResetPropExchange::ExchangeBlobProp(LPCTSTR, HGLOBAL* phBlob, HGLOBAL hBlobDefault) {
    if (phBlob == NULL) return FALSE;
    // A copy, since the property frees its own handle later.
    ReplaceBlob(phBlob, CopyBlob(hBlobDefault));
    return TRUE;
}

BOOL CResetPropExchange::ExchangeFontProp(LPCTSTR, CFontHolder& font, const FONTDESC* pFontDesc,
                                          LPFONTDISP pFontDispAmbient) {
    font.InitializeFont(pFontDesc, pFontDispAmbient);
    return TRUE;
}

BOOL CResetPropExchange::ExchangePersistentProp(LPCTSTR, LPUNKNOWN* ppUnk, REFIID iid, LPUNKNOWN pUnkDefault) {
    if (ppUnk == NULL) return FALSE;
    // A NULL default, or one that does not answer iid, leaves the property NULL.
    ReplaceUnknown(ppUnk, pUnkDefault, iid);
    return TRUE;
}
