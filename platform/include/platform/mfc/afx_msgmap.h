// Message maps: the static tables through which a command target receives
// window messages, commands, notifications and command-UI updates.
//
// Each entry of a map matches a message (or a command and its code, or a
// notification code, with a range of control ids) and holds a typed thunk:
// a function, written by the ON_ macro, that decodes the message's
// parameters and calls the handler with its documented signature.  A map
// chains to its base class's map; dispatch searches the most derived map
// first, so a derived class's entry hides its base's.
//
// Handlers are named the way the class library names them: the ON_WM_
// macros call the fixed handler of that message (ON_WM_SIZE calls OnSize);
// the others take the handler as a pointer to member, `&CMyView::OnEditCopy`.
#pragma once
#include <windows.h>

// Builds the static tables that connect messages to member functions. BEGIN_MESSAGE_MAP opens a
// function holding an array, the ON_ macros each add one element with a small lambda, and
// END_MESSAGE_MAP closes the array and links it to the base class's map. A dispatcher fills an
// AFX_MSGCALL, finds the matching element and calls its thunk, which unpacks the parameters, runs
// the handler and may leave an answer in lResult. The macros name classes such as CWnd, CDC and
// CPoint, so the place where a map is defined must see their full declarations.
class CCmdTarget;
class CCmdUI;

// The codes of OnCmdMsg: a command, and the command-UI update question.
#define CN_COMMAND 0
// All 32 bits are set, so this code cannot equal a 16-bit notification code taken from a message;
// a command and its update entry can therefore share an id and stay apart.
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
#define CN_EVENT ((UINT)(-2))
#define CN_OLECOMMAND ((UINT)(-3))
#define CN_OLE_UNREGISTER ((UINT)(-4))

// Messages a parent reflects back to the control that sent them are
// numbered from here (WM_REFLECT_BASE + WM_COMMAND, + WM_NOTIFY, ...).
#define WM_REFLECT_BASE 0xBC00

// The class library's private messages.
#define WM_QUERYAFXWNDPROC 0x0360
#define WM_SIZEPARENT 0x0361
#define WM_SETMESSAGESTRING 0x0362
#define WM_IDLEUPDATECMDUI 0x0363
#define WM_INITIALUPDATE 0x0364
#define WM_COMMANDHELP 0x0365
#define WM_HELPHITTEST 0x0366
#define WM_EXITHELPMODE 0x0367
#define WM_RECALCPARENT 0x0368
#define WM_SIZECHILD 0x0369
#define WM_KICKIDLE 0x036A
#define WM_QUERYCENTERWND 0x036B
#define WM_DISABLEMODAL 0x036C
#define WM_FLOATSTATUS 0x036D
#define WM_ACTIVATETOPLEVEL 0x036E
#define WM_RESERVED_036F 0x036F
#define WM_RESERVED_0370 0x0370
#define WM_RESERVED_0371 0x0371
#define WM_RESERVED_0372 0x0372
#define WM_SOCKET_NOTIFY 0x0373
#define WM_SOCKET_DEAD 0x0374
#define WM_POPMESSAGESTRING 0x0375
#define WM_HELPPROMPTADDR 0x0376
#define WM_QUEUE_SENTINEL 0x0379

// Handlers carry this marker in class declarations.
#define afx_msg

// What a thunk is given: the message and its parameters, or the command's
// id, code and extra data (the CCmdUI* of an update, the AFX_NOTIFY* of a
// notification); the thunk leaves the handler's answer in lResult.
struct AFX_MSGCALL {
    // No thunk built here reads message or nCode: they serve the search for an entry, which is
    // over by the time a thunk runs. Window message thunks read wParam and lParam, command and
    // notification thunks read nID and pExtra.
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT nID;
    UINT nCode;
    // Untyped, so the kind of entry alone decides the cast: CCmdUI* for update entries,
    // AFX_NOTIFY* for WM_NOTIFY entries. A structure of the wrong kind would not be detected.
    void* pExtra;
    // Entries whose handler returns void leave this untouched, apart from those that set it to
    // TRUE themselves, so the caller has to give it a value before the call.
    LRESULT lResult;
};

// The extra data of a WM_NOTIFY routed through OnCmdMsg.
struct AFX_NOTIFY {
    // Where the handler of a notification writes its answer; the notification thunks pass this
    // pointer on and do not touch lResult.
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// A thunk answers whether the entry handled the call: TRUE for every
// handler but the _EX ones, whose BOOL says whether routing stops.
typedef BOOL (*AFX_PMSGTHUNK)(CCmdTarget* pTarget, AFX_MSGCALL& call);

// How an entry matches.
enum AfxSig : UINT_PTR {
    // The last row of a map carries this value, so a search knows where to stop without a stored
    // length.
    AfxSig_end = 0,       // the end of a map
    AfxSig_msg,           // a window message, nMessage
    AfxSig_registered,    // a registered message: *pnRegistered
    AfxSig_cmd,           // a command or notification: nMessage/nCode/nID..nLastID
};

// The macros fill these members by position, so changing their order or number means changing each
// brace list below: END_MESSAGE_MAP, the entry builders, and the entries written out in full for
// registered messages and reflected colours.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;   // the window message (WM_COMMAND and WM_NOTIFY for commands and notifications)
    UINT nCode;      // the control notification or command code
    UINT nID;        // the first control id (0 for window messages)
    UINT nLastID;    // the last id of a range (nID otherwise)
    UINT_PTR nSig;   // how the entry matches (AfxSig)
    // Made from a lambda without captures, the only kind that converts to a plain function
    // pointer, so a thunk has nothing to work with but its two arguments; null in the closing row.
    AFX_PMSGTHUNK pfn;
    // The address is stored because the number is known only once RegisterWindowMessage has run,
    // possibly after the table is set up; matching reads the value through it. Null in entries of
    // other kinds.
    const UINT* pnRegistered;  // the variable holding a registered message
};

struct AFX_MSGMAP {
    // A function instead of a pointer to the map: the base's map is a static inside that function,
    // so it can't be named from outside and is reached by calling.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// What OnCmdMsg reports when asked only whether a handler exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    const AFX_MSGMAP_ENTRY* pEntry;
};

// ---------------------------------------------------------------------------
// Declaring and defining a map.
#define DECLARE_MESSAGE_MAP()                                   \
protected:                                                      \
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();        \
    const AFX_MSGMAP* GetMessageMap() const override;           \
                                                                \
public:

// Leaves a function body and an array initialiser open, so nothing but entry macros may follow
// until END_MESSAGE_MAP. ThisClass is what the lambdas cast their target to, and the sizeof keeps
// it in use in a map without entries. A base class name containing a comma, as in a template with
// two arguments, would be split by the preprocessor and needs a typedef.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap() {                          \
        typedef theClass ThisClass;                                                   \
        typedef baseClass TheBaseClass;                                               \
        (void)sizeof(ThisClass*);                                                     \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// For a class template with one type parameter: both functions become templates, so the map must
// be visible where the class is instantiated. type_name is the parameter's name and can be used in
// baseClass and in the entries.
#define BEGIN_TEMPLATE_MESSAGE_MAP(theClass, type_name, baseClass)                                  \
    template <typename type_name>                                                                   \
    const AFX_MSGMAP* theClass<type_name>::GetMessageMap() const { return GetThisMessageMap(); }   \
    template <typename type_name>                                                                   \
    const AFX_MSGMAP* PASCAL theClass<type_name>::GetThisMessageMap() {                             \
        typedef theClass<type_name> ThisClass;                                                      \
        typedef baseClass TheBaseClass;                                                             \
        (void)sizeof(ThisClass*);                                                                   \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// Adds the closing row and returns a map that joins this table to the base's function. Table and
// map are static locals, so the pointer stays valid after the return and each call gives the same
// one. It uses TheBaseClass, set by the BEGIN macros.
#define END_MESSAGE_MAP()                                                      \
    {0, 0, 0, 0, AfxSig_end, nullptr, nullptr}                                 \
    }                                                                          \
    ;                                                                          \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap,   \
                                          &_messageEntries[0]};                \
    return &messageMap;                                                        \
    }

// ---------------------------------------------------------------------------
// Entry builders (used by the ON_ macros below).
#define AFX_MSG_ENTRY(msg, body) \
    {(msg), 0, 0, 0, AfxSig_msg, [](CCmdTarget* _t, AFX_MSGCALL& _c) -> BOOL { ThisClass* _p = static_cast<ThisClass*>(_t); (void)_p; (void)_c; body; return TRUE; }, nullptr},
// Command entries keep their code and ids as words, the way OnCmdMsg
// receives them (LOWORD of the code); the update code stays whole.
#define AFX_CMD_CODE(code) ((UINT)(code) == CN_UPDATE_COMMAND_UI ? CN_UPDATE_COMMAND_UI : (UINT)(WORD)(code))
// The body must return the thunk's answer itself, unlike in AFX_MSG_ENTRY, which adds return TRUE.
// Cutting to words makes the stored values comparable with those packed in a message: an id of -1
// is kept as 0xFFFF, and NM_CLICK, -2, as 0xFFFE. A comma in the body has to stand inside
// parentheses, or the preprocessor takes it for the next argument.
#define AFX_CMD_ENTRY(msg, code, id, idLast, body)                                                                 \
    {(msg), AFX_CMD_CODE(code), (UINT)(WORD)(id), (UINT)(WORD)(idLast), AfxSig_cmd,                              \
     [](CCmdTarget* _t, AFX_MSGCALL& _c) -> BOOL { ThisClass* _p = static_cast<ThisClass*>(_t); (void)_p; (void)_c; body; }, \
     nullptr},

// The casts through short keep the sign, since points left of or above the origin are negative:
// 0x0014FFF6 gives (-10, 20).
#define AFX_LPARAM_POINT(lp) CPoint((int)(short)LOWORD(lp), (int)(short)HIWORD(lp))
// FromHandle may wrap the window in a temporary object, so a handler should use the pointer during
// the call and not store it; keep the handle instead.
#define AFX_MSG_WND(h) CWnd::FromHandle((HWND)(h))

// ---------------------------------------------------------------------------
// Commands, notifications and updates.
#define ON_COMMAND(id, memberFxn) AFX_CMD_ENTRY(WM_COMMAND, CN_COMMAND, id, id, (_p->*(memberFxn))(); return TRUE)
// The handler gets the id and its BOOL is the thunk's answer: FALSE means not handled, so routing
// can go on to another target.
#define ON_COMMAND_EX(id, memberFxn) \
    AFX_CMD_ENTRY(WM_COMMAND, CN_COMMAND, id, id, return (BOOL)((_p->*(memberFxn))(_c.nID)))
// One handler serves the ids from id to idLast and learns from its argument which one was chosen.
// Its result is not used, so the command counts as handled.
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    AFX_CMD_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, (_p->*(memberFxn))(_c.nID); return TRUE)
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn) \
    AFX_CMD_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, return (BOOL)((_p->*(memberFxn))(_c.nID)))
// Differs from ON_COMMAND for the same id only in the stored code, 0xFFFFFFFF against 0, and in
// the argument: the handler gets the CCmdUI through which it answers.
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
    AFX_CMD_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, (_p->*(memberFxn))((CCmdUI*)_c.pExtra); return TRUE)
// Unlike ON_COMMAND_RANGE it does not pass the id; the handler has to learn from the CCmdUI which
// item is asked about.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
    AFX_CMD_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast, (_p->*(memberFxn))((CCmdUI*)_c.pExtra); return TRUE)

// The handler takes no argument, so it is not told which control or code called it. BN_CLICKED is
// 0, the value of CN_COMMAND, so ON_BN_CLICKED(id, f) builds the same entry as ON_COMMAND(id, f).
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
    AFX_CMD_ENTRY(WM_COMMAND, wNotifyCode, id, id, (_p->*(memberFxn))(); return TRUE)
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn) \
    AFX_CMD_ENTRY(WM_COMMAND, wNotifyCode, id, idLast, (_p->*(memberFxn))(_c.nID); return TRUE)
// This goes in the map of the control itself, hence the id of 0. The shifted number, 0xBC00 +
// 0x0111 = 0xBD11, keeps a reflected command apart from a WM_COMMAND that the control's own
// children send it.
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) \
    AFX_CMD_ENTRY(WM_REFLECT_BASE + WM_COMMAND, wNotifyCode, 0, 0, (_p->*(memberFxn))(); return TRUE)
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn) \
    AFX_CMD_ENTRY(WM_REFLECT_BASE + WM_COMMAND, wNotifyCode, 0, 0, return (BOOL)((_p->*(memberFxn))()))

#define AFX_NOTIFY_OF(c) (static_cast<AFX_NOTIFY*>((c).pExtra))
// The handler takes (NMHDR*, LRESULT*) and answers through the second; the notification counts as
// handled whatever it writes there.
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                                   \
    AFX_CMD_ENTRY(WM_NOTIFY, wNotifyCode, id, id,                                                              \
                  (_p->*(memberFxn))(AFX_NOTIFY_OF(_c)->pNMHDR, AFX_NOTIFY_OF(_c)->pResult); return TRUE)
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                                     \
    AFX_CMD_ENTRY(WM_NOTIFY, wNotifyCode, id, idLast,                                                          \
                  (_p->*(memberFxn))(_c.nID, AFX_NOTIFY_OF(_c)->pNMHDR, AFX_NOTIFY_OF(_c)->pResult); return TRUE)
// Here the id comes first in the argument list even for a single id, and two answers are separate:
// the BOOL says whether routing stops, *pResult what the control is told.
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                                                                \
    AFX_CMD_ENTRY(WM_NOTIFY, wNotifyCode, id, id,                                                              \
                  return (BOOL)((_p->*(memberFxn))(_c.nID, AFX_NOTIFY_OF(_c)->pNMHDR, AFX_NOTIFY_OF(_c)->pResult)))
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn)                                                  \
    AFX_CMD_ENTRY(WM_NOTIFY, wNotifyCode, id, idLast,                                                          \
                  return (BOOL)((_p->*(memberFxn))(_c.nID, AFX_NOTIFY_OF(_c)->pNMHDR, AFX_NOTIFY_OF(_c)->pResult)))
// No id is passed, as the control is its own sender; the number to match is 0xBC00 + 0x004E =
// 0xBC4E.
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                                               \
    AFX_CMD_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, wNotifyCode, 0, 0,                                              \
                  (_p->*(memberFxn))(AFX_NOTIFY_OF(_c)->pNMHDR, AFX_NOTIFY_OF(_c)->pResult); return TRUE)
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn)                                                            \
    AFX_CMD_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, wNotifyCode, 0, 0,                                              \
                  return (BOOL)((_p->*(memberFxn))(AFX_NOTIFY_OF(_c)->pNMHDR, AFX_NOTIFY_OF(_c)->pResult)))

// User-defined and registered messages, to windows and to threads.
#define ON_MESSAGE(message, memberFxn) AFX_MSG_ENTRY(message, _c.lResult = (_p->*(memberFxn))(_c.wParam, _c.lParam))
// 0xC000 is only a marker, the start of the range RegisterWindowMessage hands out; the real number
// is read through the stored address. The argument therefore has to be a variable that lives as
// long as the table, not a literal or a call.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                                                  \
    {0xC000, 0, 0, 0, AfxSig_registered,                                                                     \
     [](CCmdTarget* _t, AFX_MSGCALL& _c) -> BOOL {                                                           \
         _c.lResult = (static_cast<ThisClass*>(_t)->*(memberFxn))(_c.wParam, _c.lParam);                     \
         return TRUE;                                                                                        \
     },                                                                                                      \
     &(nMessageVariable)},
// The handler's result is not used, since a message posted to a thread has no sender waiting for
// an answer; lResult stays as it was.
#define ON_THREAD_MESSAGE(message, memberFxn) AFX_MSG_ENTRY(message, (_p->*(memberFxn))(_c.wParam, _c.lParam))
#define ON_REGISTERED_THREAD_MESSAGE(nMessageVariable, memberFxn)                                           \
    {0xC000, 0, 0, 0, AfxSig_registered,                                                                     \
     [](CCmdTarget* _t, AFX_MSGCALL& _c) -> BOOL {                                                           \
         (static_cast<ThisClass*>(_t)->*(memberFxn))(_c.wParam, _c.lParam);                                  \
         return TRUE;                                                                                        \
     },                                                                                                      \
     &(nMessageVariable)},

// Control notifications by control.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
// BN_DBLCLK and BN_DOUBLECLICKED are the same value, so this and the macro above build equal
// entries; use one of them per id.
#define ON_BN_DBLCLK(id, memberFxn) ON_CONTROL(BN_DBLCLK, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_BN_PUSHED(id, memberFxn) ON_CONTROL(BN_PUSHED, id, memberFxn)
#define ON_BN_UNPUSHED(id, memberFxn) ON_CONTROL(BN_UNPUSHED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_EN_ERRSPACE(id, memberFxn) ON_CONTROL(EN_ERRSPACE, id, memberFxn)
#define ON_EN_HSCROLL(id, memberFxn) ON_CONTROL(EN_HSCROLL, id, memberFxn)
#define ON_EN_VSCROLL(id, memberFxn) ON_CONTROL(EN_VSCROLL, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
// The list box sends this only with the LBS_NOTIFY style.
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(LBN_SELCANCEL, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
// LBN_ERRSPACE is -2, so AFX_CMD_CODE stores 0xFFFE, the form in which the code arrives in the
// high word of wParam.
#define ON_LBN_ERRSPACE(id, memberFxn) ON_CONTROL(LBN_ERRSPACE, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_CBN_ERRSPACE(id, memberFxn) ON_CONTROL(CBN_ERRSPACE, id, memberFxn)
// A static control reports clicks only with the SS_NOTIFY style.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
#define ON_STN_ENABLE(id, memberFxn) ON_CONTROL(STN_ENABLE, id, memberFxn)
#define ON_STN_DISABLE(id, memberFxn) ON_CONTROL(STN_DISABLE, id, memberFxn)

// ---------------------------------------------------------------------------
// Window messages, each to its fixed handler with the documented signature.
#define ON_WM_CREATE() AFX_MSG_ENTRY(WM_CREATE, _c.lResult = (LRESULT)_p->OnCreate((LPCREATESTRUCT)_c.lParam))
// FALSE from the handler stops the window's creation; in ON_WM_CREATE it is -1 that does so, and 0
// that lets it go on.
#define ON_WM_NCCREATE() AFX_MSG_ENTRY(WM_NCCREATE, _c.lResult = (LRESULT)_p->OnNcCreate((LPCREATESTRUCT)_c.lParam))
#define ON_WM_DESTROY() AFX_MSG_ENTRY(WM_DESTROY, _p->OnDestroy())
#define ON_WM_NCDESTROY() AFX_MSG_ENTRY(WM_NCDESTROY, _p->OnNcDestroy())
#define ON_WM_MOVE() AFX_MSG_ENTRY(WM_MOVE, _p->OnMove((int)(short)LOWORD(_c.lParam), (int)(short)HIWORD(_c.lParam)))
#define ON_WM_SIZE() \
    AFX_MSG_ENTRY(WM_SIZE, _p->OnSize((UINT)_c.wParam, (int)(short)LOWORD(_c.lParam), (int)(short)HIWORD(_c.lParam)))
// The handler edits the drag rectangle through the pointer, in screen coordinates; the TRUE set
// afterwards reports that the message was processed.
#define ON_WM_SIZING() AFX_MSG_ENTRY(WM_SIZING, _p->OnSizing((UINT)_c.wParam, (LPRECT)_c.lParam); _c.lResult = TRUE)
#define ON_WM_MOVING() AFX_MSG_ENTRY(WM_MOVING, _p->OnMoving((UINT)_c.wParam, (LPRECT)_c.lParam); _c.lResult = TRUE)
#define ON_WM_ENTERSIZEMOVE() AFX_MSG_ENTRY(WM_ENTERSIZEMOVE, _p->OnEnterSizeMove())
#define ON_WM_EXITSIZEMOVE() AFX_MSG_ENTRY(WM_EXITSIZEMOVE, _p->OnExitSizeMove())
// wParam is split: the low word says how the window is activated, the high word is nonzero when it
// is minimised. The other window in lParam may be null.
#define ON_WM_ACTIVATE()                                                                                       \
    AFX_MSG_ENTRY(WM_ACTIVATE, _p->OnActivate((UINT)LOWORD(_c.wParam), AFX_MSG_WND(_c.lParam), (BOOL)HIWORD(_c.wParam)))
#define ON_WM_ACTIVATEAPP() AFX_MSG_ENTRY(WM_ACTIVATEAPP, _p->OnActivateApp((BOOL)_c.wParam, (DWORD)_c.lParam))
#define ON_WM_NCACTIVATE() AFX_MSG_ENTRY(WM_NCACTIVATE, _c.lResult = (LRESULT)_p->OnNcActivate((BOOL)_c.wParam))
#define ON_WM_MOUSEACTIVATE()                                                                                   \
    AFX_MSG_ENTRY(WM_MOUSEACTIVATE, _c.lResult = (LRESULT)_p->OnMouseActivate(AFX_MSG_WND(_c.wParam),              \
                                                                              (UINT)LOWORD(_c.lParam),        \
                                                                              (UINT)HIWORD(_c.lParam)))
#define ON_WM_CHILDACTIVATE() AFX_MSG_ENTRY(WM_CHILDACTIVATE, _p->OnChildActivate())
#define ON_WM_SETFOCUS() AFX_MSG_ENTRY(WM_SETFOCUS, _p->OnSetFocus(AFX_MSG_WND(_c.wParam)))
#define ON_WM_KILLFOCUS() AFX_MSG_ENTRY(WM_KILLFOCUS, _p->OnKillFocus(AFX_MSG_WND(_c.wParam)))
#define ON_WM_ENABLE() AFX_MSG_ENTRY(WM_ENABLE, _p->OnEnable((BOOL)_c.wParam))
#define ON_WM_PAINT() AFX_MSG_ENTRY(WM_PAINT, _p->OnPaint())
#define ON_WM_NCPAINT() AFX_MSG_ENTRY(WM_NCPAINT, _p->OnNcPaint())
#define ON_WM_ERASEBKGND() \
    AFX_MSG_ENTRY(WM_ERASEBKGND, _c.lResult = (LRESULT)_p->OnEraseBkgnd(CDC::FromHandle((HDC)_c.wParam)))
#define ON_WM_CLOSE() AFX_MSG_ENTRY(WM_CLOSE, _p->OnClose())
#define ON_WM_QUERYENDSESSION() AFX_MSG_ENTRY(WM_QUERYENDSESSION, _c.lResult = (LRESULT)_p->OnQueryEndSession())
#define ON_WM_ENDSESSION() AFX_MSG_ENTRY(WM_ENDSESSION, _p->OnEndSession((BOOL)_c.wParam))
#define ON_WM_SHOWWINDOW() AFX_MSG_ENTRY(WM_SHOWWINDOW, _p->OnShowWindow((BOOL)_c.wParam, (UINT)_c.lParam))
// lParam here is a pointer to an AFX_CTLCOLOR, not the child's handle as in the system's own
// colour messages, so the dispatcher has to pack one first. That structure and WM_CTLCOLOR are
// defined at the end of the header, which works because a macro's names are looked up where it is
// expanded.
#define ON_WM_CTLCOLOR()                                                                                          \
    AFX_MSG_ENTRY(WM_CTLCOLOR,                                                                                   \
                  _c.lResult = (LRESULT)_p->OnCtlColor(CDC::FromHandle(((AFX_CTLCOLOR*)_c.lParam)->hDC),        \
                                                       AFX_MSG_WND(((AFX_CTLCOLOR*)_c.lParam)->hWnd),             \
                                                       ((AFX_CTLCOLOR*)_c.lParam)->nCtlType))
// A reflected WM_CTLCOLOR whose handler answers NULL goes back to the parent.
#define ON_WM_CTLCOLOR_REFLECT()                                                                                 \
    {WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, AfxSig_msg,                                                         \
     [](CCmdTarget* _t, AFX_MSGCALL& _c) -> BOOL {                                                               \
         const AFX_CTLCOLOR* _ctl = (const AFX_CTLCOLOR*)_c.lParam;                                              \
         _c.lResult = (LRESULT) static_cast<ThisClass*>(_t)->CtlColor(CDC::FromHandle(_ctl->hDC), _ctl->nCtlType); \
         return _c.lResult != 0;                                                                                 \
     },                                                                                                          \
     nullptr},
#define ON_WM_SYSCOLORCHANGE() AFX_MSG_ENTRY(WM_SYSCOLORCHANGE, _p->OnSysColorChange())
#define ON_WM_SETTINGCHANGE() AFX_MSG_ENTRY(WM_SETTINGCHANGE, _p->OnSettingChange((UINT)_c.wParam, (LPCSTR)_c.lParam))
// WM_WININICHANGE and WM_SETTINGCHANGE share one number, so this entry and the one above match the
// same message; this handler does not get wParam.
#define ON_WM_WININICHANGE() AFX_MSG_ENTRY(WM_WININICHANGE, _p->OnWinIniChange((LPCSTR)_c.lParam))
#define ON_WM_DEVMODECHANGE() AFX_MSG_ENTRY(WM_DEVMODECHANGE, _p->OnDevModeChange((LPSTR)_c.lParam))
#define ON_WM_FONTCHANGE() AFX_MSG_ENTRY(WM_FONTCHANGE, _p->OnFontChange())
#define ON_WM_TIMECHANGE() AFX_MSG_ENTRY(WM_TIMECHANGE, _p->OnTimeChange())
#define ON_WM_CANCELMODE() AFX_MSG_ENTRY(WM_CANCELMODE, _p->OnCancelMode())
#define ON_WM_SETCURSOR()                                                                                        \
    AFX_MSG_ENTRY(WM_SETCURSOR, _c.lResult = (LRESULT)_p->OnSetCursor(AFX_MSG_WND(_c.wParam), (UINT)LOWORD(_c.lParam), \
                                                                      (UINT)HIWORD(_c.lParam)))
#define ON_WM_GETMINMAXINFO() AFX_MSG_ENTRY(WM_GETMINMAXINFO, _p->OnGetMinMaxInfo((MINMAXINFO*)_c.lParam))
#define ON_WM_DRAWITEM() AFX_MSG_ENTRY(WM_DRAWITEM, _p->OnDrawItem((int)_c.wParam, (LPDRAWITEMSTRUCT)_c.lParam); _c.lResult = TRUE)
#define ON_WM_MEASUREITEM() \
    AFX_MSG_ENTRY(WM_MEASUREITEM, _p->OnMeasureItem((int)_c.wParam, (LPMEASUREITEMSTRUCT)_c.lParam); _c.lResult = TRUE)
#define ON_WM_DELETEITEM() \
    AFX_MSG_ENTRY(WM_DELETEITEM, _p->OnDeleteItem((int)_c.wParam, (LPDELETEITEMSTRUCT)_c.lParam); _c.lResult = TRUE)
// The answer is the sort order, -1, 0 or 1, so it goes to lResult unchanged where the neighbouring
// entries store TRUE.
#define ON_WM_COMPAREITEM() \
    AFX_MSG_ENTRY(WM_COMPAREITEM, _c.lResult = (LRESULT)_p->OnCompareItem((int)_c.wParam, (LPCOMPAREITEMSTRUCT)_c.lParam))
#define ON_WM_DRAWITEM_REFLECT() \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_DRAWITEM, _p->DrawItem((LPDRAWITEMSTRUCT)_c.lParam); _c.lResult = TRUE)
#define ON_WM_MEASUREITEM_REFLECT() \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_MEASUREITEM, _p->MeasureItem((LPMEASUREITEMSTRUCT)_c.lParam); _c.lResult = TRUE)
#define ON_WM_DELETEITEM_REFLECT() \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_DELETEITEM, _p->DeleteItem((LPDELETEITEMSTRUCT)_c.lParam); _c.lResult = TRUE)
#define ON_WM_COMPAREITEM_REFLECT() \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_COMPAREITEM, _c.lResult = (LRESULT)_p->CompareItem((LPCOMPAREITEMSTRUCT)_c.lParam))
// The key is in the low word and the caret position in the high word. The handler answers with an
// item's index, -1 for the default action or -2 when it has dealt with the key itself.
#define ON_WM_CHARTOITEM()                                                                                       \
    AFX_MSG_ENTRY(WM_CHARTOITEM, _c.lResult = (LRESULT)_p->OnCharToItem((UINT)LOWORD(_c.wParam),                \
                                                                        (CListBox*)AFX_MSG_WND(_c.lParam),         \
                                                                        (UINT)HIWORD(_c.wParam)))
#define ON_WM_VKEYTOITEM()                                                                                       \
    AFX_MSG_ENTRY(WM_VKEYTOITEM, _c.lResult = (LRESULT)_p->OnVKeyToItem((UINT)LOWORD(_c.wParam),                \
                                                                        (CListBox*)AFX_MSG_WND(_c.lParam),         \
                                                                        (UINT)HIWORD(_c.wParam)))
#define ON_WM_QUERYDRAGICON() AFX_MSG_ENTRY(WM_QUERYDRAGICON, _c.lResult = (LRESULT)_p->OnQueryDragIcon())
#define ON_WM_WINDOWPOSCHANGING() AFX_MSG_ENTRY(WM_WINDOWPOSCHANGING, _p->OnWindowPosChanging((WINDOWPOS*)_c.lParam))
#define ON_WM_WINDOWPOSCHANGED() AFX_MSG_ENTRY(WM_WINDOWPOSCHANGED, _p->OnWindowPosChanged((WINDOWPOS*)_c.lParam))
// From the keyboard lParam is -1, which unpacks to the point (-1, -1), so the handler has to pick
// a place of its own. Otherwise the point is in screen coordinates.
#define ON_WM_CONTEXTMENU() AFX_MSG_ENTRY(WM_CONTEXTMENU, _p->OnContextMenu(AFX_MSG_WND(_c.wParam), AFX_LPARAM_POINT(_c.lParam)))
#define ON_WM_STYLECHANGED() AFX_MSG_ENTRY(WM_STYLECHANGED, _p->OnStyleChanged((int)_c.wParam, (LPSTYLESTRUCT)_c.lParam))
#define ON_WM_STYLECHANGING() AFX_MSG_ENTRY(WM_STYLECHANGING, _p->OnStyleChanging((int)_c.wParam, (LPSTYLESTRUCT)_c.lParam))
#define ON_WM_HELPINFO() AFX_MSG_ENTRY(WM_HELP, _c.lResult = (LRESULT)_p->OnHelpInfo((HELPINFO*)_c.lParam))
#define ON_WM_GETDLGCODE() AFX_MSG_ENTRY(WM_GETDLGCODE, _c.lResult = (LRESULT)_p->OnGetDlgCode())
// The handler changes the rectangles in place; lResult is left as the caller set it.
#define ON_WM_NCCALCSIZE() \
    AFX_MSG_ENTRY(WM_NCCALCSIZE, _p->OnNcCalcSize((BOOL)_c.wParam, (NCCALCSIZE_PARAMS*)_c.lParam))
#define ON_WM_NCHITTEST() AFX_MSG_ENTRY(WM_NCHITTEST, _c.lResult = (LRESULT)_p->OnNcHitTest(AFX_LPARAM_POINT(_c.lParam)))
// For the non-client area wParam is a hit-test code and the point is in screen coordinates, while
// the macros built on AFX_MOUSE_ENTRY pass key flags and client coordinates.
#define AFX_NC_MOUSE_ENTRY(msg, fn) AFX_MSG_ENTRY(msg, _p->fn((UINT)_c.wParam, AFX_LPARAM_POINT(_c.lParam)))
#define ON_WM_NCMOUSEMOVE() AFX_NC_MOUSE_ENTRY(WM_NCMOUSEMOVE, OnNcMouseMove)
#define ON_WM_NCLBUTTONDOWN() AFX_NC_MOUSE_ENTRY(WM_NCLBUTTONDOWN, OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() AFX_NC_MOUSE_ENTRY(WM_NCLBUTTONUP, OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() AFX_NC_MOUSE_ENTRY(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
#define ON_WM_NCRBUTTONDOWN() AFX_NC_MOUSE_ENTRY(WM_NCRBUTTONDOWN, OnNcRButtonDown)
#define ON_WM_NCRBUTTONUP() AFX_NC_MOUSE_ENTRY(WM_NCRBUTTONUP, OnNcRButtonUp)
#define ON_WM_NCRBUTTONDBLCLK() AFX_NC_MOUSE_ENTRY(WM_NCRBUTTONDBLCLK, OnNcRButtonDblClk)
#define ON_WM_NCMBUTTONDOWN() AFX_NC_MOUSE_ENTRY(WM_NCMBUTTONDOWN, OnNcMButtonDown)
#define ON_WM_NCMBUTTONUP() AFX_NC_MOUSE_ENTRY(WM_NCMBUTTONUP, OnNcMButtonUp)
#define ON_WM_NCMBUTTONDBLCLK() AFX_NC_MOUSE_ENTRY(WM_NCMBUTTONDBLCLK, OnNcMButtonDblClk)
// Splits lParam into the repeat count and the flags word, which holds the scan code and the
// previous key state. wParam is a virtual key for the up and down messages but a character for the
// CHAR ones, though both go through this macro.
#define AFX_KEY_ENTRY(msg, fn) \
    AFX_MSG_ENTRY(msg, _p->fn((UINT)_c.wParam, (UINT)LOWORD(_c.lParam), (UINT)HIWORD(_c.lParam)))
#define ON_WM_KEYDOWN() AFX_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_KEY_ENTRY(WM_CHAR, OnChar)
#define ON_WM_DEADCHAR() AFX_KEY_ENTRY(WM_DEADCHAR, OnDeadChar)
#define ON_WM_SYSKEYDOWN() AFX_KEY_ENTRY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_KEY_ENTRY(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_SYSCHAR() AFX_KEY_ENTRY(WM_SYSCHAR, OnSysChar)
#define ON_WM_SYSDEADCHAR() AFX_KEY_ENTRY(WM_SYSDEADCHAR, OnSysDeadChar)
// wParam is passed whole, but the system uses its low four bits itself, so a handler compares nID
// & 0xFFF0 with the SC_ codes.
#define ON_WM_SYSCOMMAND() AFX_MSG_ENTRY(WM_SYSCOMMAND, _p->OnSysCommand((UINT)_c.wParam, _c.lParam))
#define ON_WM_TIMER() AFX_MSG_ENTRY(WM_TIMER, _p->OnTimer((UINT_PTR)_c.wParam))
// The position goes through short and then UINT, so 0xFFFB becomes 0xFFFFFFFB and casting it back
// to int gives -5. It carries 16 bits only; a longer range needs GetScrollInfo. For the window's
// own scroll bar lParam is 0, so the handler must not count on a control.
#define ON_WM_HSCROLL()                                                                                  \
    AFX_MSG_ENTRY(WM_HSCROLL, _p->OnHScroll((UINT)LOWORD(_c.wParam), (UINT)(short)HIWORD(_c.wParam),     \
                                             (CScrollBar*)AFX_MSG_WND(_c.lParam)))
#define ON_WM_VSCROLL()                                                                                  \
    AFX_MSG_ENTRY(WM_VSCROLL, _p->OnVScroll((UINT)LOWORD(_c.wParam), (UINT)(short)HIWORD(_c.wParam),     \
                                             (CScrollBar*)AFX_MSG_WND(_c.lParam)))
#define ON_WM_HSCROLL_REFLECT() \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_HSCROLL, _p->HScroll((UINT)LOWORD(_c.wParam), (UINT)(short)HIWORD(_c.wParam)))
#define ON_WM_VSCROLL_REFLECT() \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_VSCROLL, _p->VScroll((UINT)LOWORD(_c.wParam), (UINT)(short)HIWORD(_c.wParam)))
#define ON_WM_INITMENU() AFX_MSG_ENTRY(WM_INITMENU, _p->OnInitMenu(CMenu::FromHandle((HMENU)_c.wParam)))
// The low word of lParam is the popup's position in its parent, the high word is nonzero for the
// window menu.
#define ON_WM_INITMENUPOPUP()                                                                              \
    AFX_MSG_ENTRY(WM_INITMENUPOPUP, _p->OnInitMenuPopup(CMenu::FromHandle((HMENU)_c.wParam),              \
                                                        (UINT)LOWORD(_c.lParam), (BOOL)HIWORD(_c.lParam)))
// The menu comes as a raw HMENU here, not as a CMenu* as in the neighbouring entries. Flags of
// 0xFFFF with a null menu mean that the menu has closed.
#define ON_WM_MENUSELECT() \
    AFX_MSG_ENTRY(WM_MENUSELECT, _p->OnMenuSelect((UINT)LOWORD(_c.wParam), (UINT)HIWORD(_c.wParam), (HMENU)_c.lParam))
#define ON_WM_MENUCHAR()                                                                                  \
    AFX_MSG_ENTRY(WM_MENUCHAR, _c.lResult = _p->OnMenuChar((UINT)LOWORD(_c.wParam), (UINT)HIWORD(_c.wParam), \
                                                            CMenu::FromHandle((HMENU)_c.lParam)))
#define ON_WM_ENTERMENULOOP() AFX_MSG_ENTRY(WM_ENTERMENULOOP, _p->OnEnterMenuLoop((BOOL)_c.wParam))
#define ON_WM_EXITMENULOOP() AFX_MSG_ENTRY(WM_EXITMENULOOP, _p->OnExitMenuLoop((BOOL)_c.wParam))
#define ON_WM_ENTERIDLE() AFX_MSG_ENTRY(WM_ENTERIDLE, _p->OnEnterIdle((UINT)_c.wParam, AFX_MSG_WND(_c.lParam)))
#define AFX_MOUSE_ENTRY(msg, fn) AFX_MSG_ENTRY(msg, _p->fn((UINT)_c.wParam, AFX_LPARAM_POINT(_c.lParam)))
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_MOUSE_ENTRY(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_MOUSE_ENTRY(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_MBUTTONDBLCLK, OnMButtonDblClk)
#define ON_WM_MOUSEHOVER() AFX_MOUSE_ENTRY(WM_MOUSEHOVER, OnMouseHover)
#define ON_WM_MOUSELEAVE() AFX_MSG_ENTRY(WM_MOUSELEAVE, _p->OnMouseLeave())
// The high word is signed: 0xFF88 is -120, one notch towards the user. The point is in screen
// coordinates, unlike those passed through AFX_MOUSE_ENTRY.
#define ON_WM_MOUSEWHEEL()                                                                                       \
    AFX_MSG_ENTRY(WM_MOUSEWHEEL, _c.lResult = (LRESULT)_p->OnMouseWheel((UINT)LOWORD(_c.wParam),                \
                                                                        (short)HIWORD(_c.wParam),               \
                                                                        AFX_LPARAM_POINT(_c.lParam)))
#define ON_WM_PARENTNOTIFY() AFX_MSG_ENTRY(WM_PARENTNOTIFY, _p->OnParentNotify((UINT)_c.wParam, _c.lParam))
#define ON_WM_PARENTNOTIFY_REFLECT() \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_PARENTNOTIFY, _p->ParentNotify((UINT)_c.wParam, _c.lParam))
// A child frame gets this both when it gains and when it loses activation. lParam names the child
// being activated, so comparing it with the own handle yields bActivate: if A gives way to B, A
// sees FALSE, B sees TRUE, and both get B and A in that order.
#define ON_WM_MDIACTIVATE() \
    AFX_MSG_ENTRY(WM_MDIACTIVATE, _p->OnMDIActivate(_p->m_hWnd == (HWND)_c.lParam, AFX_MSG_WND(_c.lParam), AFX_MSG_WND(_c.wParam)))
#define ON_WM_DROPFILES() AFX_MSG_ENTRY(WM_DROPFILES, _p->OnDropFiles((HDROP)_c.wParam))
#define ON_WM_CAPTURECHANGED() AFX_MSG_ENTRY(WM_CAPTURECHANGED, _p->OnCaptureChanged(AFX_MSG_WND(_c.lParam)))
#define ON_WM_RENDERFORMAT() AFX_MSG_ENTRY(WM_RENDERFORMAT, _p->OnRenderFormat((UINT)_c.wParam))
#define ON_WM_RENDERALLFORMATS() AFX_MSG_ENTRY(WM_RENDERALLFORMATS, _p->OnRenderAllFormats())
#define ON_WM_DESTROYCLIPBOARD() AFX_MSG_ENTRY(WM_DESTROYCLIPBOARD, _p->OnDestroyClipboard())
#define ON_WM_PRINTCLIENT() \
    AFX_MSG_ENTRY(WM_PRINTCLIENT, _c.lResult = _p->OnPrintClient(CDC::FromHandle((HDC)_c.wParam), (UINT)_c.lParam))
#define ON_WM_SETTEXT() AFX_MSG_ENTRY(WM_SETTEXT, _c.lResult = (LRESULT)_p->OnSetText((LPCSTR)_c.lParam))
#define ON_WM_GETTEXT() AFX_MSG_ENTRY(WM_GETTEXT, _c.lResult = (LRESULT)_p->OnGetText((int)_c.wParam, (LPSTR)_c.lParam))
#define ON_WM_GETTEXTLENGTH() AFX_MSG_ENTRY(WM_GETTEXTLENGTH, _c.lResult = (LRESULT)_p->OnGetTextLength())
#define ON_WM_SETFONT() AFX_MSG_ENTRY(WM_SETFONT, _p->OnSetFont(CFont::FromHandle((HFONT)_c.wParam), (BOOL)_c.lParam))
#define ON_WM_GETFONT() AFX_MSG_ENTRY(WM_GETFONT, _c.lResult = (LRESULT)_p->OnGetFont())
#define ON_WM_QUERYNEWPALETTE() AFX_MSG_ENTRY(WM_QUERYNEWPALETTE, _c.lResult = (LRESULT)_p->OnQueryNewPalette())
#define ON_WM_PALETTECHANGED() AFX_MSG_ENTRY(WM_PALETTECHANGED, _p->OnPaletteChanged(AFX_MSG_WND(_c.wParam)))
#define ON_WM_DISPLAYCHANGE() \
    AFX_MSG_ENTRY(WM_DISPLAYCHANGE, _p->OnDisplayChange((UINT)_c.wParam, LOWORD(_c.lParam), HIWORD(_c.lParam)))
#define ON_WM_NCMOUSELEAVE() AFX_MSG_ENTRY(WM_NCMOUSELEAVE, _p->OnNcMouseLeave())
#define ON_WM_NCMOUSEHOVER() AFX_MSG_ENTRY(WM_NCMOUSEHOVER, _p->OnNcMouseHover((UINT)_c.wParam, AFX_LPARAM_POINT(_c.lParam)))

// WM_CTLCOLOR (0x0019) is how a map names all the WM_CTLCOLOR* messages;
// the handler learns which one from nCtlType (CTLCOLOR_BTN ...).
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif
// Gathers what one of the system's colour messages spreads over its number, wParam and lParam.
// Both colour macros read it through lParam, so it has to stay alive until the thunk returns.
struct AFX_CTLCOLOR {
    HWND hWnd;
    HDC hDC;
    UINT nCtlType;
};
