// Resource ids of the program (201-4000).  Each folder of the program keeps
// its ids in its own section.
#pragma once

// ---- [document] documents, sections, items, undo, auto-save, passwords ----
// Why a document file cannot be read.
#define IDS_FILE_NOT_COMPATIBLE             677
#define IDS_FILE_FROM_NEWER_VERSION         821
// Asked before a changed resume or letter is printed or sent.
#define IDS_SPELLCHECK_FIRST                697
// The font classes of a document: a name, a line feed, a description.
#define IDS_FONTCLASS_NAME                  775
#define IDS_FONTCLASS_HEADING               777
#define IDS_FONTCLASS_EMPLOYER              783
#define IDS_FONTCLASS_JOBTITLE              785
#define IDS_FONTCLASS_TEXT                  786
#define IDS_FONTCLASS_DATES                 788
#define IDS_FONTCLASS_PUBLICATION           790
#define IDS_FONTCLASS_SCHOOL                795
#define IDS_FONTCLASS_CV                    796
#define IDS_FONTCLASS_TOPIC                 800
#define IDS_FONTCLASS_DEGREE                802
#define IDS_FONTCLASS_ADDRESS               803
#define IDS_FONTCLASS_SUPERTEXT             805
// The tool bar of resume and letter windows (New, Open, Save, Print).
#define IDB_DOCUMENT_TOOLBAR                2478
// The document-properties dialog: one edit for each of the five values,
// in the order of the values; its help id; the command that opens it.
#define IDD_DOCUMENT_PROPERTIES             718
#define IDC_DOCPROP_TITLE                   1152
#define IDC_DOCPROP_SUBJECT                 1153
#define IDC_DOCPROP_AUTHOR                  1154
#define IDC_DOCPROP_KEYWORDS                1155
#define IDC_DOCPROP_COMMENTS                1156
#define IDH_DOCUMENT_PROPERTIES             1029
#define ID_DOCUMENT_PROPERTIES              2530
// The password dialogs: asked on opening a protected document, and set,
// changed or removed by the File menu's command.
#define IDD_PASSWORD_CHECK                  2897
#define IDD_PASSWORD_SET                    207
#define IDC_PASSWORD                        950
#define IDC_PASSWORD_AGAIN                  951
#define IDC_PASSWORD_INSTRUCTION            930
#define IDC_PASSWORD_WARNING                931
#define ID_FILE_PASSWORD                    2897
#define IDS_PASSWORDS_DIFFER                706
#define IDS_PASSWORD_WRONG                  707
#define IDS_PASSWORD_TOO_SHORT              708
#define IDS_PASSWORD_FIRST_WARNING          709
// Auto-save: the prefix of the copies' names, and the offer to get the
// copies of an interrupted session back.
#define IDS_AUTOSAVE_PREFIX                 1706
#define IDS_AUTOSAVE_RECOVER                2833

// ---- [render] page format, RTF routines, style sets, renderer ----

// ---- [app] string lists, measurement units, file-error texts, dialogs ----
// File-error texts by file-exception cause: cause n is string 679 + n.
#define IDS_FILE_ERR_GENERIC                680
#define IDS_FILE_ERR_FILE_NOT_FOUND         681
#define IDS_FILE_ERR_BAD_PATH               682
#define IDS_FILE_ERR_TOO_MANY_OPEN_FILES    683
#define IDS_FILE_ERR_ACCESS_DENIED          684
#define IDS_FILE_ERR_INVALID_FILE           685
#define IDS_FILE_ERR_REMOVE_CURRENT_DIR     686
#define IDS_FILE_ERR_DIRECTORY_FULL         687
#define IDS_FILE_ERR_BAD_SEEK               688
#define IDS_FILE_ERR_HARDWARE_ERROR         689
#define IDS_FILE_ERR_SHARING_VIOLATION      690
#define IDS_FILE_ERR_LOCK_VIOLATION         691
#define IDS_FILE_ERR_DISK_FULL              692
#define IDS_FILE_ERR_END_OF_FILE            693

// ---- [wizard] audit findings, wizard, section sheets ----
// The text of a finding's link back to its place in the document.
#define IDS_AUDIT_FIX_IT 676
