// The class library's standard resource ids: command ids of the standard
// menus and toolbars, status-bar indicators, control-bar and pane window ids,
// and the ids of the string resources the class library itself loads
// (AFX_IDS_* texts and AFX_IDP_* prompts).
//
// Resource scripts include this header alone and expect the window, dialog
// and control styles to come with it, so it pulls in the platform's master
// header.
#pragma once
#include <windows.h>

// A control that no code addresses.
#define IDC_STATIC (-1)

// ---------------------------------------------------------------------------
// Command ids
// ---------------------------------------------------------------------------
#define ID_SEPARATOR 0

// File
#define ID_FILE_NEW 0xE100
// Menus, toolbars, accelerators and message maps meet only through these numbers, and resource
// scripts compile them in, so changing one means rebuilding resources and code together. A string
// resource with the same id as a command supplies its status-bar prompt.
#define ID_FILE_OPEN 0xE101
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104
#define ID_FILE_PAGE_SETUP 0xE105
#define ID_FILE_PRINT_SETUP 0xE106
#define ID_FILE_PRINT 0xE107
#define ID_FILE_PRINT_DIRECT 0xE108
#define ID_FILE_PRINT_PREVIEW 0xE109
#define ID_FILE_UPDATE 0xE10A
#define ID_FILE_SAVE_COPY_AS 0xE10B
#define ID_FILE_SEND_MAIL 0xE10C
#define ID_FILE_NEW_FRAME 0xE10D

// The most-recently-used file list
#define ID_FILE_MRU_FIRST 0xE110
// The list entries must stay consecutive, because a handler for the whole range finds the entry by
// subtraction: ID_FILE_MRU_FILE10 is 0xE119, and 0xE119 - 0xE110 = 9, the tenth file counting from
// 0.
#define ID_FILE_MRU_FILE1 0xE110
#define ID_FILE_MRU_FILE2 0xE111
#define ID_FILE_MRU_FILE3 0xE112
#define ID_FILE_MRU_FILE4 0xE113
#define ID_FILE_MRU_FILE5 0xE114
#define ID_FILE_MRU_FILE6 0xE115
#define ID_FILE_MRU_FILE7 0xE116
#define ID_FILE_MRU_FILE8 0xE117
#define ID_FILE_MRU_FILE9 0xE118
#define ID_FILE_MRU_FILE10 0xE119
#define ID_FILE_MRU_FILE11 0xE11A
#define ID_FILE_MRU_FILE12 0xE11B
#define ID_FILE_MRU_FILE13 0xE11C
#define ID_FILE_MRU_FILE14 0xE11D
#define ID_FILE_MRU_FILE15 0xE11E
#define ID_FILE_MRU_FILE16 0xE11F
// Inclusive end of the range, so it equals ID_FILE_MRU_FILE16. The next value, 0xE120, is already
// ID_EDIT_CLEAR, which leaves no room for a seventeenth file.
#define ID_FILE_MRU_LAST 0xE11F

// Edit
#define ID_EDIT_CLEAR 0xE120
#define ID_EDIT_CLEAR_ALL 0xE121
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_FIND 0xE124
#define ID_EDIT_PASTE 0xE125
#define ID_EDIT_PASTE_LINK 0xE126
#define ID_EDIT_PASTE_SPECIAL 0xE127
#define ID_EDIT_REPEAT 0xE128
#define ID_EDIT_REPLACE 0xE129
#define ID_EDIT_SELECT_ALL 0xE12A
#define ID_EDIT_UNDO 0xE12B
#define ID_EDIT_REDO 0xE12C

// Window
#define ID_WINDOW_NEW 0xE130
#define ID_WINDOW_ARRANGE 0xE131
#define ID_WINDOW_CASCADE 0xE132
#define ID_WINDOW_TILE_HORZ 0xE133
#define ID_WINDOW_TILE_VERT 0xE134
#define ID_WINDOW_SPLIT 0xE135
// Bounds for handling the window commands as one range. The first bound shares its value with
// ID_WINDOW_NEW, and the range runs on past ID_WINDOW_SPLIT (0xE135) to 0xE13F.
#define AFX_IDM_WINDOW_FIRST 0xE130
#define AFX_IDM_WINDOW_LAST 0xE13F
// The MDI client window numbers its children upwards from this id, and their entries in the window
// menu send it as a command. It lies above the other ids here so that child numbers cannot run
// into them.
#define AFX_IDM_FIRST_MDICHILD 0xFF00

// Application and help
#define ID_APP_ABOUT 0xE140
#define ID_APP_EXIT 0xE141
#define ID_HELP_INDEX 0xE142
#define ID_HELP_FINDER 0xE143
#define ID_HELP_USING 0xE144
#define ID_CONTEXT_HELP 0xE145
#define ID_HELP 0xE146
#define ID_DEFAULT_HELP 0xE147

// Panes and formatting
#define ID_NEXT_PANE 0xE150
#define ID_PREV_PANE 0xE151
#define ID_FORMAT_FONT 0xE160

// OLE
#define ID_OLE_INSERT_NEW 0xE200
#define ID_OLE_EDIT_LINKS 0xE201
#define ID_OLE_EDIT_CONVERT 0xE202
#define ID_OLE_EDIT_CHANGE_ICON 0xE203
#define ID_OLE_EDIT_PROPERTIES 0xE204
// The verbs of the selected OLE object are numbered from here, the verb being the id minus this
// base: 0xE212 asks for verb 2. The range has room for sixteen, 0 to 15.
#define ID_OLE_VERB_FIRST 0xE210
#define ID_OLE_VERB_LAST 0xE21F

// Print preview
#define AFX_ID_PREVIEW_CLOSE 0xE300
#define AFX_ID_PREVIEW_NUMPAGE 0xE301
#define AFX_ID_PREVIEW_NEXT 0xE302
#define AFX_ID_PREVIEW_PREV 0xE303
#define AFX_ID_PREVIEW_PRINT 0xE304
#define AFX_ID_PREVIEW_ZOOMIN 0xE305
#define AFX_ID_PREVIEW_ZOOMOUT 0xE306

// Status-bar indicators
#define ID_INDICATOR_EXT 0xE700
// An indicator id names both the status-bar pane and the string resource with the pane's text,
// which also determines the pane's width.
#define ID_INDICATOR_CAPS 0xE701
#define ID_INDICATOR_NUM 0xE702
#define ID_INDICATOR_SCRL 0xE703
#define ID_INDICATOR_OVR 0xE704
#define ID_INDICATOR_REC 0xE705
#define ID_INDICATOR_KANA 0xE706

// View
#define ID_VIEW_TOOLBAR 0xE800
// Equal to AFX_IDW_TOOLBAR, as ID_VIEW_STATUS_BAR and ID_VIEW_REBAR equal their AFX_IDW_
// counterparts. The show or hide command can therefore serve directly as the window id of the bar
// to toggle, so each pair has to change together.
#define ID_VIEW_STATUS_BAR 0xE801
#define ID_VIEW_REBAR 0xE804
#define ID_VIEW_AUTOARRANGE 0xE805
#define ID_VIEW_SMALLICON 0xE810
#define ID_VIEW_LARGEICON 0xE811
#define ID_VIEW_LIST 0xE812
#define ID_VIEW_DETAILS 0xE813
#define ID_VIEW_LINEUP 0xE814
#define ID_VIEW_BYNAME 0xE815
// Aliases bounding the list-view commands, 0xE810 to 0xE815, for range handlers. A view command
// added after ID_VIEW_BYNAME is outside the range until the upper alias moves.
#define AFX_ID_VIEW_MINIMUM ID_VIEW_SMALLICON
#define AFX_ID_VIEW_MAXIMUM ID_VIEW_BYNAME

// Record views
#define ID_RECORD_FIRST 0xE900
// Last comes before next and previous in value, so the numbers do not follow the order of
// movement. They also coincide with the first pane ids below, which does no harm while one set is
// used for commands and the other for child windows.
#define ID_RECORD_LAST 0xE901
#define ID_RECORD_NEXT 0xE902
#define ID_RECORD_PREV 0xE903

// ---------------------------------------------------------------------------
// Window ids of control bars and panes
// ---------------------------------------------------------------------------
#define AFX_IDW_CONTROLBAR_FIRST 0xE800
// Inclusive end of the 256 ids by which a frame recognises a child window as a control bar. The
// bar ids that follow, dock bars included, all fall inside it.
#define AFX_IDW_CONTROLBAR_LAST 0xE8FF
#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_STATUS_BAR 0xE801
#define AFX_IDW_PREVIEW_BAR 0xE802
#define AFX_IDW_RESIZE_BAR 0xE803
#define AFX_IDW_REBAR 0xE804
#define AFX_IDW_DIALOGBAR 0xE805
#define AFX_IDW_DOCKBAR_TOP 0xE81B
#define AFX_IDW_DOCKBAR_LEFT 0xE81C
#define AFX_IDW_DOCKBAR_RIGHT 0xE81D
#define AFX_IDW_DOCKBAR_BOTTOM 0xE81E
#define AFX_IDW_DOCKBAR_FLOAT 0xE81F
#define AFX_IDW_PANE_FIRST 0xE900
// A splitter numbers its panes as the first id + row * 16 + column, so row 1, column 2 gets 0xE900
// + 16 + 2 = 0xE912. The 256 ids therefore cover at most 16 rows by 16 columns.
#define AFX_IDW_PANE_LAST 0xE9FF
#define AFX_IDW_HSCROLL_FIRST 0xEA00
// Shared scroll bars are numbered by column from 0xEA00 and by row from here. The sixteen ids
// between the two bases match the splitter's limit of sixteen columns.
#define AFX_IDW_VSCROLL_FIRST 0xEA10
#define AFX_IDW_SIZE_BOX 0xEA20
// Parks the main pane's id while print preview occupies AFX_IDW_PANE_FIRST. It lies outside the
// pane range, so a search for panes does not find the parked window.
#define AFX_IDW_PANE_SAVE 0xEA21

// ---------------------------------------------------------------------------
// String ids: texts
// ---------------------------------------------------------------------------
#define AFX_IDS_APP_TITLE 0xE000
#define AFX_IDS_IDLEMESSAGE 0xE001
#define AFX_IDS_HELPMODEMESSAGE 0xE002
#define AFX_IDS_APP_TITLE_EMBEDDING 0xE003
#define AFX_IDS_COMPANY_NAME 0xE004
#define AFX_IDS_OBJ_TITLE_INPLACE 0xE005

// System-menu command prompts
#define AFX_IDS_SCFIRST 0xEF00
// The offset from AFX_IDS_SCFIRST comes from the system command: subtract 0xF000 and shift right
// by 4. SC_SIZE (0xF000) gives 0.
#define AFX_IDS_SCSIZE 0xEF00
#define AFX_IDS_SCMOVE 0xEF01
#define AFX_IDS_SCMINIMIZE 0xEF02
#define AFX_IDS_SCMAXIMIZE 0xEF03
#define AFX_IDS_SCNEXTWINDOW 0xEF04
#define AFX_IDS_SCPREVWINDOW 0xEF05
#define AFX_IDS_SCCLOSE 0xEF06
// The jump from 0xEF06 follows from the same formula: SC_RESTORE is 0xF120, and 0x120 >> 4 = 0x12,
// hence 0xEF12. Renumbering to close the gap would break the lookup.
#define AFX_IDS_SCRESTORE 0xEF12
#define AFX_IDS_SCTASKLIST 0xEF13
// One prompt shared by all the child-window commands from AFX_IDM_FIRST_MDICHILD upwards, since
// the children have no strings of their own.
#define AFX_IDS_MDICHILD 0xEF1F

// File dialogs, documents and printing
#define AFX_IDS_OPENFILE 0xF000
#define AFX_IDS_SAVEFILE 0xF001
#define AFX_IDS_ALLFILTER 0xF002
#define AFX_IDS_UNTITLED 0xF003
#define AFX_IDS_SAVEFILECOPY 0xF004
#define AFX_IDS_PREVIEW_CLOSE 0xF005
#define AFX_IDS_UNNAMED_FILE 0xF006
#define AFX_IDS_HIDE 0xF011
#define AFX_IDS_PRINTONPORT 0xF040
#define AFX_IDS_ONEPAGE 0xF041
#define AFX_IDS_TWOPAGE 0xF042
#define AFX_IDS_PRINTPAGENUM 0xF043
#define AFX_IDS_PREVIEWPAGEDESC 0xF044
#define AFX_IDS_PRINTDEFAULTEXT 0xF045
#define AFX_IDS_PRINTDEFAULT 0xF046
#define AFX_IDS_PRINTFILTER 0xF047
#define AFX_IDS_PRINTCAPTION 0xF048
#define AFX_IDS_PRINTTOFILE 0xF049

// ---------------------------------------------------------------------------
// String ids: prompts shown in message boxes
// ---------------------------------------------------------------------------
#define AFX_IDP_INVALID_FILENAME 0xF100
#define AFX_IDP_FAILED_TO_OPEN_DOC 0xF101
#define AFX_IDP_FAILED_TO_SAVE_DOC 0xF102
#define AFX_IDP_ASK_TO_SAVE 0xF103
#define AFX_IDP_FAILED_TO_CREATE_DOC 0xF104
#define AFX_IDP_FILE_TOO_LARGE 0xF105
#define AFX_IDP_FAILED_TO_START_PRINT 0xF106
#define AFX_IDP_FAILED_TO_LAUNCH_HELP 0xF107
#define AFX_IDP_INTERNAL_FAILURE 0xF108
#define AFX_IDP_COMMAND_FAILURE 0xF109
#define AFX_IDP_FAILED_MEMORY_ALLOC 0xF10A
#define AFX_IDP_UNREG_DONE 0xF10B
#define AFX_IDP_UNREG_FAILURE 0xF10C
#define AFX_IDP_DLL_LOAD_FAILED 0xF10D
#define AFX_IDP_DLL_BAD_VERSION 0xF10E

// ---------------------------------------------------------------------------
// Dialog templates of the class library and their controls
// ---------------------------------------------------------------------------
#define AFX_IDD_PRINTDLG 30720            // "Printing": the job in progress, with Cancel
// The same kind of number as the dialog before it, but in the toolbar or dialog resource space;
// resource ids need to be unique only within their type.
#define AFX_IDD_PREVIEW_TOOLBAR 30721     // the print preview's bar
#define AFX_IDR_PREVIEW_ACCEL 30722       // the print preview's keys (Escape closes it)
#define AFX_IDC_PRINT_DOCNAME 30741       // the document printed
#define AFX_IDC_PRINT_PRINTERNAME 30742   // "on <printer>"
#define AFX_IDC_PRINT_PORTNAME 30743      // "on <port>" or "to <file>"
#define AFX_IDC_PRINT_PAGENUM 30744       // "Page <n>"

// Dialog data exchange and validation
#define AFX_IDP_PARSE_INT 0xF110
#define AFX_IDP_PARSE_REAL 0xF111
#define AFX_IDP_PARSE_INT_RANGE 0xF112
#define AFX_IDP_PARSE_REAL_RANGE 0xF113
#define AFX_IDP_PARSE_STRING_SIZE 0xF114
#define AFX_IDP_PARSE_RADIO_BUTTON 0xF115
#define AFX_IDP_PARSE_BYTE 0xF116
#define AFX_IDP_PARSE_UINT 0xF117
#define AFX_IDP_PARSE_DATETIME 0xF118
#define AFX_IDP_PARSE_CURRENCY 0xF119

// Document load and save failures
#define AFX_IDP_FAILED_INVALID_FORMAT 0xF120
#define AFX_IDP_FAILED_INVALID_PATH 0xF121
#define AFX_IDP_FAILED_DISK_FULL 0xF122
// Access and I/O failures come in read and write forms, so the message can be chosen by whether
// the document was being loaded or saved.
#define AFX_IDP_FAILED_ACCESS_READ 0xF123
#define AFX_IDP_FAILED_ACCESS_WRITE 0xF124
#define AFX_IDP_FAILED_IO_ERROR_READ 0xF125
#define AFX_IDP_FAILED_IO_ERROR_WRITE 0xF126

// OLE
#define AFX_IDP_STATIC_OBJECT 0xF180
#define AFX_IDP_FAILED_TO_CONNECT 0xF181
#define AFX_IDP_SERVER_BUSY 0xF182
#define AFX_IDP_BAD_VERB 0xF183
#define AFX_IDP_FAILED_TO_NOTIFY 0xF185
#define AFX_IDP_FAILED_TO_LAUNCH 0xF186
#define AFX_IDP_ASK_TO_UPDATE 0xF187
#define AFX_IDP_FAILED_TO_UPDATE 0xF188
#define AFX_IDP_FAILED_TO_REGISTER 0xF189
#define AFX_IDP_FAILED_TO_AUTO_REGISTER 0xF18A
#define AFX_IDP_FAILED_TO_CONVERT 0xF18B
#define AFX_IDP_GET_NOT_SUPPORTED 0xF18C
#define AFX_IDP_SET_NOT_SUPPORTED 0xF18D
#define AFX_IDP_ASK_TO_DISCARD 0xF18E
#define AFX_IDP_FAILED_TO_CREATE 0xF18F

// Simple MAPI
#define AFX_IDP_FAILED_MAPI_LOAD 0xF190
#define AFX_IDP_INVALID_MAPI_DLL 0xF191
#define AFX_IDP_FAILED_MAPI_SEND 0xF192

// File exceptions, one per CFileException cause
#define AFX_IDP_FILE_NONE 0xF1A0
// Each id is 0xF1A0 plus the numeric CFileException cause, so the message is found by addition:
// diskFull is 13, giving 0xF1AD. The order must follow the enumeration.
#define AFX_IDP_FILE_GENERIC 0xF1A1
#define AFX_IDP_FILE_NOT_FOUND 0xF1A2
#define AFX_IDP_FILE_BAD_PATH 0xF1A3
#define AFX_IDP_FILE_TOO_MANY_OPEN 0xF1A4
#define AFX_IDP_FILE_ACCESS_DENIED 0xF1A5
#define AFX_IDP_FILE_INVALID_FILE 0xF1A6
#define AFX_IDP_FILE_REMOVE_CURRENT 0xF1A7
#define AFX_IDP_FILE_DIR_FULL 0xF1A8
#define AFX_IDP_FILE_BAD_SEEK 0xF1A9
#define AFX_IDP_FILE_HARD_IO 0xF1AA
#define AFX_IDP_FILE_SHARING 0xF1AB
#define AFX_IDP_FILE_LOCKING 0xF1AC
#define AFX_IDP_FILE_DISKFULL 0xF1AD
#define AFX_IDP_FILE_EOF 0xF1AE

// Archive exceptions, one per CArchiveException cause
#define AFX_IDP_ARCH_NONE 0xF1B0
// The same scheme with base 0xF1B0: CArchiveException::endOfFile is 3, giving 0xF1B3. The file
// causes above can grow only to 0xF1AF before they meet this block.
#define AFX_IDP_ARCH_GENERIC 0xF1B1
#define AFX_IDP_ARCH_READONLY 0xF1B2
#define AFX_IDP_ARCH_ENDOFFILE 0xF1B3
#define AFX_IDP_ARCH_WRITEONLY 0xF1B4
#define AFX_IDP_ARCH_BADINDEX 0xF1B5
#define AFX_IDP_ARCH_BADCLASS 0xF1B6
#define AFX_IDP_ARCH_BADSCHEMA 0xF1B7
