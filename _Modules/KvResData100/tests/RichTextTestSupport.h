// What the tests of the bullet style, the greeting style and the item
// fields share: the rich-text front end's pool test environment (the
// editor library's registry, OLE and control container, a top-level window
// that is the application's main window, a test host, and the pool emptied
// before the window and OLE go).
#pragma once
#include <PoolTestSupport.h>

using RichTextTest = PoolTest;
