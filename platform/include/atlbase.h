// The template library's base header: the COM client classes (CComPtr,
// CComQIPtr, CComBSTR, CComVariant) and its exception.
#pragma once
#include <atlcomcli.h>
#include <ole2.h>
