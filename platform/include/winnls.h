// National language support: code pages, locales, string comparison.
#pragma once
#include <winbase.h>
#include <platform/kernel/codepage.h>
