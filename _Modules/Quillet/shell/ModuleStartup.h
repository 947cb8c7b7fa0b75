// The process-wide values that the control module sets when it starts.
#pragma once

#include <windows.h>

// Keeps the module handle, makes the null pen, registers "Rich Text Format",
// reads the screen's pixel factors, sets the points factors, the tab
// tolerance and the live-control list.  Runs once; later calls do nothing.
void QltModuleStartup(HINSTANCE module);
// Releases what start-up made.
void QltModuleShutdown();
