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
