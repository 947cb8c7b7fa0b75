// The thesaurus kit: sessions, thesaurus files, and the lookups of a word's
// meanings (categories), the terms of a meaning, antonyms and suggestions
// for a word the thesaurus does not know.
//
//   SHORT s = WTHES_OpenSession();
//   SHORT t = WTHES_OpenThesaurus(s, "C:\\App\\thes\\thesgplgam4.cth");
//   char cat[260], term[260];
//   for (int r = WTHES_GetFirstCategory(s, "house", cat, 260); r > 0;
//        r = WTHES_GetNextCategory(s, cat, 260))
//       for (int q = WTHES_GetFirstTerm(s, cat, term, 260); q > 0;
//            q = WTHES_GetNextTerm(s, term, 260))
//           ...
//   WTHES_CloseSession(s);
//
// Thesaurus files.  A thesaurus file (".cth") is a small text file; its
// lines that are neither empty nor comments (# ...) are
//   mythes <index> <data>   a MyThes thesaurus: the index and data file
//                           names, looked up in the system's thesaurus
//                           folder (/usr/share/mythes, or the folder named
//                           by CVDESK_MYTHES_DIR) unless they are paths
//                           (relative ones from the .cth file's folder)
//   charset <n>             the ISO 8859 part of the words exchanged with
//                           this thesaurus (1, read as Windows-1252, when
//                           not given)
//   hunspell <name>         the Hunspell dictionary (<name>.aff, <name>.dic
//                           of /usr/share/hunspell or CVDESK_HUNSPELL_DIR)
//                           that gives the base forms of inflected words;
//                           without it, or when it is not installed, words
//                           are looked up only as written
// A file without a "mythes" line opens as an empty thesaurus.  Opening fails
// (a negative id): WTHES_FILE_NOT_FOUND_ERR when the file is missing or
// names a thesaurus that is not installed, WTHES_FILE_READ_ERR for a file
// that is not text, WTHES_BAD_THESAURUS_ERR for an unknown line or an index
// that does not start as a MyThes index does.
//
// Categories.  A category is one meaning of a word: its text is the word as
// the thesaurus lists it, a blank and the part of speech in parentheses
// (left out when the thesaurus gives none), then ": " and the meaning's
// first term ("house (noun): dwelling").  Meanings that would read alike
// take their further terms into the text ("house (noun): family, family
// line"); a meaning with the same terms as an earlier one is left out.  Its
// terms are the meaning's synonyms, without their annotations and without
// the word itself; a term that the thesaurus marks as an antonym
// ("(antonym)", "(antonim)") is not one of its terms but its antonym.  A
// word is looked up as written, then in lower case, then (with a
// "hunspell" line) as its base forms: a plural or a past tense finds the
// categories of its base form.
//
// Enumerations answer a positive value while they write an item into the
// buffer (cut to the buffer's size), and 0 when no item is left or the word
// is not known; the "Next" calls continue the session's last "First" call of
// the same kind.  Every open thesaurus of the session is searched, in
// opening order.
//
// Threads: the calls of one session are serialised by the kit.
#pragma once
#include <platform/export.h>
#include <windef.h>

#define WTHES_BAD_SESSION_ERR (-1)
#define WTHES_FILE_NOT_FOUND_ERR (-2)
#define WTHES_FILE_READ_ERR (-3)
#define WTHES_BAD_THESAURUS_ERR (-4)
#define WTHES_INVALID_ARGUMENT_ERR (-5)

extern "C" {
// A new session (a positive id), or WTHES_BAD_SESSION_ERR when none can be
// made.  Closing a session closes its thesauri.
PLATFORM_API SHORT WINAPI WTHES_OpenSession();
PLATFORM_API SHORT WINAPI WTHES_CloseSession(SHORT sid);
// Opens a thesaurus file into the session: its id (0 or more) or a negative
// error.
PLATFORM_API SHORT WINAPI WTHES_OpenThesaurus(SHORT sid, LPCSTR path);
PLATFORM_API SHORT WINAPI WTHES_CloseThesaurus(SHORT sid, SHORT thesId);

// The meanings of a word.
PLATFORM_API SHORT WINAPI WTHES_GetFirstCategory(SHORT sid, LPCSTR word, LPSTR buffer, SHORT bufferSize);
PLATFORM_API SHORT WINAPI WTHES_GetNextCategory(SHORT sid, LPSTR buffer, SHORT bufferSize);
// The terms of a category (a text that WTHES_GetFirstCategory or
// WTHES_GetNextCategory gave).
PLATFORM_API SHORT WINAPI WTHES_GetFirstTerm(SHORT sid, LPCSTR category, LPSTR buffer, SHORT bufferSize);
PLATFORM_API SHORT WINAPI WTHES_GetNextTerm(SHORT sid, LPSTR buffer, SHORT bufferSize);
// The first antonym of a category; 0 when it has none.
PLATFORM_API SHORT WINAPI WTHES_GetCategoryAntonym(SHORT sid, LPCSTR category, LPSTR buffer, SHORT bufferSize);
// Words of the thesauri's indexes that are spelled like an unknown word
// (one or two edits away), closest first, at most 20 from each thesaurus.
PLATFORM_API SHORT WINAPI WTHES_GetFirstSuggestion(SHORT sid, LPCSTR word, LPSTR buffer, SHORT bufferSize);
PLATFORM_API SHORT WINAPI WTHES_GetNextSuggestion(SHORT sid, LPSTR buffer, SHORT bufferSize);
// The word of the calling thread's last category lookup (the key term: the
// word as the thesaurus lists it when it was found, else as asked), and the
// last term the thread's term enumerations handed out (the selected term);
// empty before any lookup.  Answer the length written.
PLATFORM_API SHORT WINAPI WTHES_GetKeyTerm(LPSTR buffer, SHORT bufferSize);
PLATFORM_API SHORT WINAPI WTHES_GetSelectedTerm(LPSTR buffer, SHORT bufferSize);
}
