// Resource ids of the editor host library.  Each part of the library keeps
// its ids in its own section.
#pragma once

// ---- [module] library module, host and control wrapper ----

// ---- [charformat] extended character format ----

// ---- [state] editor state and typed facade ----

// ---- [editor] editor object, bullets and menus ----

// ---- [commands] editing commands ----

// ---- [ruler] ruler, tabs dialog and editor container ----

// ---- [spell] spell-check operations and correction dialog ----

// ---- [render] formatted plain-text renderer and diagnostics harness ----
