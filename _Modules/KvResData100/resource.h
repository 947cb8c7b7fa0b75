// Resource ids of the shared-services library.  Each part of the library
// keeps its ids in its own section.
#pragma once

// ---- [env] installer properties, folders, paths, switches, policies, templates, registry, online support, module ----
#define IDC_ENV_CD_TEXT 6010
#define IDC_ENV_CD_LOCATION 6011
#define IDD_ENV_CD_NOT_FOUND 6017
#define IDS_ENV_CANNOT_READ_FILE 6019
#define IDS_ENV_REQUIRED_FILE_MISSING 6023
#define IDS_ENV_INSTALLER_ERROR 6078
#define IDS_ENV_RESOURCES_LABELS 6081
#define IDC_ENV_FILELOC_POLICY 6010
#define IDC_ENV_FILELOC_FOLDER 6011
#define IDC_ENV_FILELOC_BROWSE 6012
#define IDC_ENV_FILELOC_DOCUMENTS 6013
#define IDC_ENV_FILELOC_CUSTOM 6015
#define IDD_ENV_FILE_LOCATIONS 6016
#define IDS_ENV_FAMILY_FILES 6022
#define IDS_ENV_AUTOSAVE_PREFIX 6024
#define IDS_ENV_UNTITLED 6025
#define IDS_ENV_SELECT_FOLDER 6026
#define IDJ_ENV_FILE_LOCATIONS 6034

// ---- [model] property bag, character attributes, font table, pictures, records and contacts ----
#define IDS_IMAGE_DEFAULT_EXT           6028
#define IDS_IMAGE_FILTER                6029
#define IDS_IMAGE_INSERT_TITLE          6030
#define IDS_IMAGE_UNKNOWN_EXT           6031
#define IDS_IMAGE_CANNOT_READ           6032
#define IDS_GREETING_COLON              6071
#define IDS_GREETING_DEAR               6072
#define IDS_GREETING_MADAM              6073
#define IDS_GREETING_SIR                6074

// ---- [ui] printer state, welcome and page-setup dialogs, print view, themes, manifest ----
// Dialogs.
#define IDD_KV_OPTIONS 6001
#define IDD_KV_PAGE_SETUP 6002
#define IDD_KV_WELCOME 6007
#define IDD_KV_SPLASH 6018
// Controls of the welcome screen: the links 1024 + BUTTON_INDEX.
#define IDC_WELCOME_FIRST_LINK 1024
#define IDC_WELCOME_LAST_LINK 1035
#define IDC_WELCOME_DISABLE 6003
#define IDC_WELCOME_DOWNLOAD 6012
// Controls of the page set-up dialog.
#define IDC_PAGESETUP_LETTER 1024
#define IDC_PAGESETUP_A4 1025
#define IDC_PAGESETUP_WIDTH 1152
#define IDC_PAGESETUP_HEIGHT 1153
#define IDC_PAGESETUP_TOP 1154
#define IDC_PAGESETUP_BOTTOM 1155
#define IDC_PAGESETUP_LEFT 1156
#define IDC_PAGESETUP_RIGHT 1157
// Controls of the options dialog.
#define IDC_OPTIONS_MAXIMIZED 1040
#define IDC_OPTIONS_SKIP_WELCOME 1041
#define IDC_OPTIONS_INCHES 1056
#define IDC_OPTIONS_METRIC 1057
#define IDC_OPTIONS_VIDEO_TEST 6005
#define IDC_OPTIONS_FILE_LOCATIONS 6012
#define IDC_OPTIONS_LANGUAGE 6014
// The splash picture.
#define IDC_SPLASH_PICTURE 6008
// Strings.
#define IDS_KV_THEME_NAME 6027
#define IDS_KV_TOP_BOTTOM_EXCEED 6069
#define IDS_KV_LEFT_RIGHT_EXCEED 6070
#define IDS_KV_EXPORT_FILTER 6075
#define IDS_KV_EXPORT_TITLE 6076
#define IDS_KV_PAGE_NUMBER 6077
// Pictures.
#define IDR_KV_WELCOME_BACKGROUND 6080
#define IDR_KV_WELCOME_BACKGROUND_LITE 6086
#define IDR_KV_PAGE_SETUP_COLUMN 6089

// ---- [items] section types, headings, greeting style, insert-heading menu, bullet style, item fields ----
#define IDS_BULLET_TITLE                6033
#define IDS_HEADINGS_NAME               6037
#define IDS_HEADINGS_OBJECTIVE          6038
#define IDS_HEADINGS_HIGHLIGHTS         6039
#define IDS_HEADINGS_EXPERIENCE         6040
#define IDS_HEADINGS_ACCOMPLISHMENTS    6041
#define IDS_HEADINGS_EMPLOYMENT         6042
#define IDS_HEADINGS_EDUCATION          6043
#define IDS_HEADINGS_PERSONAL           6044
#define IDS_HEADINGS_AFFILIATIONS       6045
#define IDS_HEADINGS_COMMUNITY          6046
#define IDS_HEADINGS_LANGUAGES          6047
#define IDS_HEADINGS_HOBBIES            6048
#define IDS_HEADINGS_MILITARY           6049
#define IDS_HEADINGS_LICENSE            6050
#define IDS_HEADINGS_PUBLICATIONS       6051
#define IDS_HEADINGS_AWARDS             6052
#define IDS_HEADINGS_SECURITY           6053
#define IDS_HEADINGS_TESTIMONIALS       6054
#define IDS_HEADINGS_OTHER              6055
#define IDS_HEADINGS_REFERENCES         6056
#define IDS_HEADINGS_CV                 6057
#define IDS_HEADINGS_APPRENTICESHIP     6058
#define IDS_HEADINGS_LETTER_CONTACT     6059
#define IDS_HEADINGS_LETTER_BODY        6060
#define IDS_HEADINGS_ENDORSEMENTS       6062
#define IDS_HEADINGS_SECOND_PAGE        6063
#define IDS_HEADINGS_PAGE               6064
#define IDS_HEADINGS_KEYWORDS           6066
#define IDS_GREETING_STYLES             6067
#define IDS_INSERT_HEADING_GROUPS       6079
