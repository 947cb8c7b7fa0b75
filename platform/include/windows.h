// The platform's master header.
#pragma once
#include <windef.h>
#include <winerror.h>
#include <winbase.h>
#include <winnls.h>
#include <winuser.h>
#include <wingdi.h>
#include <platform/resources/resources.h>
#include <winreg.h>
#include <winver.h>
#include <platform/kernel/crt.h>
#include <commdlg.h>
