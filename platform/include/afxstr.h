// The class library's string classes on their own.
#pragma once
#include <platform/mfc/afx_string.h>
