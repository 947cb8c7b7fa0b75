// The spelling engine kit: sessions, lexicons, word and string checks,
// suggestions, options and the character set, and the word scanner that
// walks the words of a text.
//
//   SHORT s = SSCE_OpenSession();
//   SHORT main = SSCE_OpenLex(s, "C:\\App\\lex\\ssceam2.clx", 0);
//   SHORT tmp = SSCE_CreateLex(s, NULL, SSCE_LANG_AMERICAN_ENGLISH);
//   SSCE_AddToLex(s, tmp, "Kovalenko", SSCE_IGNORE_ACTION, NULL);
//   if (SSCE_CheckWord(s, "recieve", NULL, 0) & SSCE_MISSPELLED_WORD_RSLT) ...
//   SSCE_CloseSession(s);                       // closes its lexicons too
//
// Lexicon files.  A lexicon is one of two kinds:
// - A main lexicon stands for a Hunspell dictionary found in the system's
//   dictionary folder (/usr/share/hunspell, or the folder named by the
//   environment variable CVDESK_HUNSPELL_DIR).  Its file is a small text file
//   whose first line that is neither empty nor a comment (# ...) reads
//   "hunspell <name>", naming <name>.aff and <name>.dic (a plain file name).
//   Opening it fails when that dictionary is not installed.  A dictionary
//   stays loaded for the process while a lexicon uses it, and the last few
//   are kept after that, so that reopening a language is cheap.
// - A text lexicon is a word list: one entry per line, or entries ended by
//   commas; an entry is a word, or a word, a tab, an action letter and (for
//   the change actions) the other word.  Its first line may be the comment
//   "#LID <language id>" (decimal; a main lexicon file may carry it too).
//   A file holding control characters other than tab and line ends, an
//   unknown action letter or a change without its other word is damaged
//   (SSCE_FILE_READ_ERR).  Lexicons made with SSCE_CreateLex are text
//   lexicons held in memory.
// A file is a main lexicon exactly when its first significant line starts
// with "hunspell "; every other file is read as a text lexicon.
//
// Text.  Words and texts are 8-bit strings in the character set last set
// with SSCE_SetCharSet (ISO 8859 part number; part 1 is read as
// Windows-1252, its superset); the kit converts them to each dictionary's
// own encoding and back.  Text lexicons keep the bytes as given.
//
// Checking a word: a word is correct when a text lexicon lists it with the
// ignore action, or when an open main lexicon accepts it (a word with a
// capital first letter, or in capitals, is accepted when its lower-case form
// is; a word in capitals also when its form with one initial capital is).
// A word that a text lexicon lists with the exclude action is misspelled
// whatever the other lexicons say; one listed with a change action is
// misspelled and comes with its replacement.  Words holding digits are
// correct.  With no lexicon open every word is misspelled.  The typographic
// apostrophe (0x92 of Windows-1252) counts as the plain one.
//
// Threads: the calls may come from any thread; each session's calls are
// serialised by the kit.
//
// Errors: the functions answer a negative SSCE_*_ERR value: an unknown
// session or lexicon, a bad argument, a file that cannot be read or written.
#pragma once
#include <platform/export.h>
#include <windef.h>

// Errors (negative answers).
#define SSCE_TOO_MANY_SESSIONS_ERR (-1)
#define SSCE_BAD_SESSION_ID_ERR (-2)
#define SSCE_WORD_NOT_FOUND_ERR (-3)
#define SSCE_FILE_NOT_FOUND_ERR (-4)
#define SSCE_TOO_MANY_LEXICONS_ERR (-5)
#define SSCE_UNKNOWN_ACTION_ERR (-6)
#define SSCE_BAD_LEXICON_ID_ERR (-7)
#define SSCE_BUFFER_TOO_SMALL_ERR (-8)
#define SSCE_READ_ONLY_LEXICON_ERR (-9)
#define SSCE_FILE_READ_ERR (-10)
#define SSCE_FILE_WRITE_ERR (-11)
#define SSCE_INVALID_ARGUMENT_ERR (-12)
#define SSCE_UNSUPPORTED_ACTION_ERR (-13)

// Result bits of the checks (0: the word is correct).
#define SSCE_MISSPELLED_WORD_RSLT 0x0001
// With the misspelled bit, for a word of a change entry:
#define SSCE_AUTO_CHANGE_WORD_RSLT 0x0002          // replacement written
#define SSCE_CONDITIONALLY_CHANGE_WORD_RSLT 0x0004 // replacement offered

// Actions of text-lexicon entries (the letter stored after the tab).
#define SSCE_AUTO_CHANGE_ACTION 'a'
#define SSCE_AUTO_CHANGE_PRESERVE_CASE_ACTION 'A'
#define SSCE_CONDITIONAL_CHANGE_ACTION 'c'
#define SSCE_CONDITIONAL_CHANGE_PRESERVE_CASE_ACTION 'C'
#define SSCE_EXCLUDE_ACTION 'e'
#define SSCE_IGNORE_ACTION 'i'

// Lexicon formats reported by SSCE_GetLexInfo.
#define SSCE_COMPRESSED_LEX_FMT 0
#define SSCE_TEXT_LEX_FMT 1

// Language ids: two ASCII letters, the first in the high byte.
#define SSCE_LANG_ID(a, b) ((SHORT)(((a) << 8) | (b)))
#define SSCE_LANG_AMERICAN_ENGLISH 24941  // 'a','m'
#define SSCE_LANG_ANY 30840               // 'x','x'

// Options (SSCE_SetOption): switches of a session, all off at start.
// A word with an elided article or pronoun in front (l'homme, dell'arte,
// qu'il) is correct when both of its parts are.
#define SSCE_SPLIT_CONTRACTED_WORDS_OPT 0x00000800
// A word that no lexicon lists is correct when it splits into two words of
// at least three letters that are (compounds: Lebenslauf).
#define SSCE_SPLIT_WORDS_OPT 0x00001000
// Hyphenated words are checked part by part.
#define SSCE_SPLIT_HYPHENATED_WORDS_OPT 0x00080000

extern "C" {
// Sessions.  SSCE_OpenSession answers a session id (0 or more) or
// SSCE_TOO_MANY_SESSIONS_ERR; closing a session closes its lexicons,
// without saving them.
PLATFORM_API SHORT WINAPI SSCE_OpenSession();
PLATFORM_API SHORT WINAPI SSCE_CloseSession(SHORT sid);

// Lexicons.  SSCE_OpenLex opens a lexicon file (main or text, see above;
// `memBudget` is accepted and ignored) and answers its id, or a negative
// error: SSCE_FILE_NOT_FOUND_ERR for a missing file or dictionary,
// SSCE_FILE_READ_ERR for one that cannot be read.  SSCE_CreateLex makes a
// text lexicon: in memory when `fileName` is NULL, else also a new empty
// file at that path (SSCE_FILE_WRITE_ERR when a file is there already or
// it cannot be made).  `lang` is the lexicon's language id.
PLATFORM_API SHORT WINAPI SSCE_OpenLex(SHORT sid, LPCSTR fileName, LONG memBudget);
PLATFORM_API SHORT WINAPI SSCE_CreateLex(SHORT sid, LPCSTR fileName, SHORT lang);
PLATFORM_API SHORT WINAPI SSCE_CloseLex(SHORT sid, SHORT lexId);
// Empties a text lexicon (SSCE_READ_ONLY_LEXICON_ERR for a main one).
PLATFORM_API SHORT WINAPI SSCE_ClearLex(SHORT sid, SHORT lexId);
// Adds (or replaces, in its place) an entry of a text lexicon.  `action` is
// one of the SSCE_*_ACTION letters (else SSCE_UNKNOWN_ACTION_ERR); the
// change actions need `otherWord`.  Words hold no tab, line end or comma,
// and at most 255 bytes (else SSCE_INVALID_ARGUMENT_ERR).
PLATFORM_API SHORT WINAPI SSCE_AddToLex(SHORT sid, SHORT lexId, LPCSTR word, SHORT action, LPCSTR otherWord);
// Size in bytes of SSCE_GetLex's answer (terminators included; 0 for a
// main lexicon), format and language id; 0 on success.  Pointers may be
// NULL.
PLATFORM_API SHORT WINAPI SSCE_GetLexInfo(SHORT sid, SHORT lexId, LONG* size, SHORT* format, SHORT* lang);
// The entries of a text lexicon in the order they were added, each as
// "word\t<action>[other word]" ended by a zero byte, then an empty string.
// Answers the bytes written, or SSCE_BUFFER_TOO_SMALL_ERR (the buffer then
// holds as many whole entries as fit, and the final zero);
// SSCE_UNSUPPORTED_ACTION_ERR for a main lexicon.
PLATFORM_API LONG WINAPI SSCE_GetLex(SHORT sid, SHORT lexId, LPSTR buffer, LONG bufferSize);

// Checks one word: result bits, or a negative error.  With an auto-change
// or conditional-change entry, the other word is written into `replWord`
// (when given, at most `replWordSize` bytes with the terminator).
PLATFORM_API SHORT WINAPI SSCE_CheckWord(SHORT sid, LPCSTR word, LPSTR replWord, SHORT replWordSize);
// Checks the words of a text from `*cursor` on and stops at the first that
// is not correct: `*cursor` is then the offset of that word and its result
// bits are answered; the word itself goes to `otherWord` when given.  When
// no such word is left, `*cursor` is the text's length and 0 is answered.
PLATFORM_API SHORT WINAPI SSCE_CheckString(SHORT sid, LPCSTR text, LONG* cursor, LPSTR replWord,
                                           SHORT replWordSize, LPSTR otherWord, SHORT otherWordSize);
// Suggestions for a word, best first, as zero-ended strings followed by an
// empty one in `buffer`; `scores` (when given) receives a score from 0 to
// 100 for each of at most `scoreCount` of them.  `depth` (1 to 100) limits
// how far the search looks: the larger, the more suggestions.  The
// suggestions are the replacement of a change entry for the word, the
// dictionaries' own, and the words of the open text lexicons (the words the
// user added) within a small edit distance, placed among the others by
// distance.  Answers 0, or SSCE_BUFFER_TOO_SMALL_ERR when they do not all
// fit (the buffer then holds the first ones that fit, ended by an empty
// string): the caller asks again with a larger buffer.
PLATFORM_API SHORT WINAPI SSCE_Suggest(SHORT sid, LPCSTR word, SHORT depth, LPSTR buffer, LONG bufferSize,
                                       SHORT* scores, SHORT scoreCount);

// Sets a switch on (value nonzero) or off; answers its previous value (0 or
// 1), or SSCE_INVALID_ARGUMENT_ERR for an option the kit does not know.
PLATFORM_API LONG WINAPI SSCE_SetOption(SHORT sid, DWORD option, DWORD value);

// The character set of the words and texts of every session: an ISO 8859
// part number from 1 to 9 (1 at start).  Answers the previous one, or
// SSCE_INVALID_ARGUMENT_ERR.
PLATFORM_API SHORT WINAPI SSCE_SetCharSet(SHORT charSet);

// The word scanner: the next word of `text` at or after `position`.  Words
// are runs of letters (of the current character set), digits and the
// apostrophes and hyphens inside them; the options are 0.  A position
// inside a word goes on to the next word.  Answers the word's offset and
// writes it (cut to `wordSize` - 1 bytes) into `word`, or answers -1 when
// no word is left.
PLATFORM_API LONG WINAPI WS_GetTextWord(LPCSTR text, LONG position, LONG options, LPSTR word, LONG wordSize);
}
