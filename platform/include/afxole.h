// The class library's OLE data transfer: data sources, data objects, drop
// targets and drop sources over the OLE clipboard and drag and drop; and
// the file over an OLE stream; the container and server documents.
#pragma once
#include <afxdisp.h>
#include <afxwin.h>
#include <ole2.h>

#include <platform/mfc/afx_oledata.h>
#include <platform/mfc/afx_olestreamfile.h>
#include <platform/mfc/afx_oleclient.h>
#include <platform/mfc/afx_oleserver.h>
