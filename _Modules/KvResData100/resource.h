// Resource ids of the shared-services library.  Each part of the library
// keeps its ids in its own section.
#pragma once

// ---- [env] installer properties, folders, paths, switches, policies, templates, registry, online support, module ----

// ---- [model] property bag, character attributes, font table, pictures, records and contacts ----

// ---- [ui] printer state, welcome and page-setup dialogs, print view, themes, manifest ----
