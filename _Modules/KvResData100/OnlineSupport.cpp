// The support page of a help context.
#include "OnlineSupport.h"

#include "MsiInterface.h"

#include <ExternalBrowser.h>
#include <KvHTTP_Util.h>

#include <afxcoll.h>

namespace {

// The context and the caller's names and values are URL-encoded, so that
// no text can end the query early or add a parameter of its own.
CString SupportURL(LPCSTR context, const CStringArray* pairs) {
    CString url = CMsiInterface::GetMsiInterface().GetParam(CMsiInterface::paramSupportURL);
    url += "&context=";
    url += CKvHTTP_Util::URLEncode(context ? context : "");
    if (pairs) {
        for (INT_PTR i = 0; i + 1 < pairs->GetSize(); i += 2) {
            url += "&" + CKvHTTP_Util::URLEncode(pairs->GetAt(i)) + "=" + CKvHTTP_Util::URLEncode(pairs->GetAt(i + 1));
        }
    }
    return url;
}

}  // namespace

void COnlineSupport::OnHelpSupport(LPCSTR context, const CStringArray* pairs) {
    CExternalBrowser::ViewURLInBrowser(SupportURL(context, pairs));
}
