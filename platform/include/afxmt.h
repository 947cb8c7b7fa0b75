// The class library's synchronisation classes: events, critical sections,
// mutexes, semaphores and the single and multiple locks over them.
#pragma once
#include <afx.h>

#include <platform/mfc/afx_sync.h>
