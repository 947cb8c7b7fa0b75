// The RTF destination table's intake of the words object modules register.
// The table itself and its operations are declared with the reader
// (formats/RtfReader.h).
#pragma once

#include "formats/ObjRegistry.h"

// Makes sure the destination table exists and puts the module's word at its
// front with the module's creator; 1 when the word was taken, 0 when the
// table could not be built or the word was refused.  The object registry
// reaches it through g_compoundWordIntake.
int TakeModuleCompoundWord(const char* word, NewExtObjFn creator);
