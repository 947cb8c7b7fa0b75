/*
 * Defines the storage and start values of the state that the engine's controls share. Most entries
 * start null, zero or empty and are filled in by other code as it runs. The rest start with values
 * that are usable before module start-up, such as screen factors and module entry points.
 */
#include "shell/EngineState.h"

#include "formats/OleModule.h"
#include "formats/RtfDestinations.h"
#include "layout/Tabs_fun.h"

HINSTANCE ControlModuleHandle = nullptr;
HPEN g_nullPen = nullptr;
HPALETTE g_controlPalette = nullptr;
uint16_t g_rtfClipboardFormat = 0;

int32_t g_screenDpiX = 96;
int32_t g_screenDpiY = 96;
float g_twipsPerPixelX = 15.0f;
float g_twipsPerPixelY = 15.0f;
float g_pointsPerPixelX = 0.75f;
float g_pointsPerPixelY = 0.75f;
float g_pointsPerTwipX = 0.05f;
float g_pointsPerTwipY = 0.05f;

int32_t g_tabTolerance = kTabTolerance;
int32_t g_tabAlignReached = 0;
int32_t g_errorKind = 0;

// Constructed by the font table code at process start.
FONTTABLE g_fontTable = {};
LOGFONTA g_sharedLogFont = {};

DYNARR g_liveControls = {};
// Drops, drags and file transfers copy this count before running code that may destroy the
// control, then pass the copy to ControlGoneSince before touching it again.
uint32_t g_destroyedWindows = 0;
UINT_PTR g_liveTimer = 0;
int32_t g_liveRotation = 0;
int32_t g_modalLoopRunning = 0;
int32_t g_backgroundCacheWidth = 0;
int32_t g_backgroundCacheHeight = 0;

SHAREDPRINTERDC g_sharedPrinter = {};
SHAREDCARET g_caret = {};
HBITMAP g_offscreenBitmap = nullptr;
int32_t g_cursorChar = -1;
int32_t g_hitChar = -1;
int32_t g_hitOverText = 0;
int32_t g_notifying = 0;
int32_t g_printCorrection = 0;
HDC g_printScreenDC = nullptr;
int32_t g_hiddenScanLevel = 32000;
int32_t g_printError = 0;
HWND g_printDialog = nullptr;
int32_t g_printPage = 0;
int32_t g_printEvents = 1;
int32_t g_printSelecting = 0;
std::string g_printSelection;

OBJREGISTRY g_objRegistry = {};
int32_t g_builtinModulesRegistered = 0;
// Filled by position, so the order must match the members of OBJMODULEENTRIES.
OBJMODULEENTRIES g_pictureModuleEntries = {PictureNewExtObj, PictureSetOldCreator, PictureItsI, PictureExtObjVersion};
PICMODULESTATE g_picModule = {};
PICTUREDEFAULTS g_pictureDefaults = {0, 4, 30, 30};
APIC_REGISTRY g_pictureRegistry;
int32_t g_pictureActionRunning = 0;
OBJMODULEENTRIES g_oleModuleEntries = {OleModuleNewObject, OleModuleSetOldCreator, OleModuleItsI, OleModuleVersion};
int32_t g_oleObjectCounter = 0;
char g_oleNameBuffer[32] = {};
COleDocument* g_oleContainer = nullptr;
FARPROC g_oleModuleExternAction = nullptr;
FARPROC g_oleModuleObjLocation = nullptr;
CQLT32Ctrl*(WINAPI* g_oleModuleGetControl)(HWND window) = nullptr;
HINSTANCE g_oleModulePrevHandle = nullptr;
// Set from the start, so that module words registered before the first
// read find the table.
CompoundWordIntake g_compoundWordIntake = TakeModuleCompoundWord;

// Reusing a document's existing context in DragContextOf leaves this count unchanged.
int32_t g_dragContexts = 0;

LPARAM g_lastDragPoint = 0;
int32_t g_scrollSuppressed = 0;
int32_t g_thumbSteps = 0;

DiagnosticObserver g_diagnosticObserver = nullptr;

// LoadFile clears this for data type 3 alone, just before GetRTF.
int32_t g_rtfWidthSettled = 0;
DYNARR g_compoundTable{};
int32_t g_compoundSearchable = 0;
