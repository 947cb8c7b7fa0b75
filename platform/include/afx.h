// The class library's core: objects and run-time classes, exceptions,
// strings, archives, files, times, geometry and the module state.
#pragma once
#include <windows.h>

#include <platform/mfc/afx_core.h>
#include <platform/mfc/afx_string.h>
#include <platform/mfc/afx_archive.h>
#include <platform/mfc/afx_file.h>
#include <platform/mfc/afx_time.h>
#include <platform/mfc/afx_geometry.h>
#include <platform/mfc/afx_module.h>
