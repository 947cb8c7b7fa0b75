// Resource ids of the program (201-4000).  Each folder of the program keeps
// its ids in its own section.
#pragma once

// ---- [document] documents, sections, items, undo, auto-save, passwords ----

// ---- [render] page format, RTF routines, style sets, renderer ----

// ---- [app] string lists, measurement units, file-error texts, dialogs ----

// ---- [wizard] audit findings, wizard, section sheets ----
