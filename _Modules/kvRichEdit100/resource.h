// Resource ids of the rich-text front end.  Each part of the library keeps
// its ids in its own section.
#pragma once

// ---- [editor] editor interface, its implementation, ranges, default host ----

// ---- [pool] hidden-editor pool, RTF engine, rich-text value ----
// The message of a loan refused on a thread that does not own the editors.
#define IDS_POOL_WRONG_THREAD 13200

// ---- [fields] rich-text dialog fields ----
