// Resource ids of the program (201-4000).  Each folder of the program keeps
// its ids in its own section.
#pragma once

// ---- [document] documents, sections, items, undo, auto-save, passwords ----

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
