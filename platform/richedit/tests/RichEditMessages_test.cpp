// The rich-edit control's messages: text and its paragraph ends, the
// selection, lines of wrapped text, positions, formats, options, text
// modes and the notifications they send.
#include "RichEditTestSupport.h"

#include <cstring>

namespace richedit_test {
namespace {

// Drives a live control through its window messages and compares the replies, text, selection and
// recorded notifications with expected values. Each test makes its control with Make and reads
// state back through the base fixture's helpers. Some case tables run on one control, so a row
// starts from what the row before it left; the table that varies the window style makes a control
// per row. Where notifications are counted, the Recorded() list is cleared just before the action
// that should send them.
class RichEditMessages : public RichEditTest {};

TEST_F(RichEditMessages, ParagraphEndsCountOnceInPositionsAndAsCrLfInWindowText) {
    HWND e = Make(ES_MULTILINE, "");
    // One CR LF and one bare LF go in, and each becomes a single paragraph end. The control then
    // holds 8 characters, while window text gives 10: six letters and two CR LF pairs.
    SendMessageA(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("ab\r\ncd\nef"));
    EXPECT_EQ(TextOf(e), "ab\r\ncd\r\nef");
    EXPECT_EQ(SendMessageA(e, WM_GETTEXTLENGTH, 0, 0), 10);
    struct Case {
        DWORD flags;
        // Six letters and two paragraph ends count 8, and GTL_USECRLF adds one for each end.
        // Asking for characters and bytes at once contradicts itself and answers E_INVALIDARG.
        LRESULT expected;
    } cases[] = {{GTL_DEFAULT, 8}, {GTL_USECRLF, 10}, {GTL_NUMBYTES, 8}, {GTL_NUMCHARS | GTL_NUMBYTES, E_INVALIDARG}};
    for (const Case& c : cases) {
        GETTEXTLENGTHEX g{c.flags, CP_ACP};
        EXPECT_EQ(SendMessageA(e, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&g), 0), c.expected) << c.flags;
    }
    char buf[32] = {};
    // An end of -1 stands for the end of the text, here 8, so 7 characters are copied from
    // position 1.
    TEXTRANGEA tr{{1, -1}, buf};
    EXPECT_EQ(SendMessageA(e, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&tr)), 7);
    EXPECT_STREQ(buf, "b\rcd\ref");
    // Position 2 is the paragraph end, so 1..4 takes "b", a lone CR and "c": three characters,
    // with no LF added.
    SetSel(e, 1, 4);
    EXPECT_EQ(SendMessageA(e, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buf)), 3);
    EXPECT_STREQ(buf, "b\rc");
}

TEST_F(RichEditMessages, SelectionIsClampedAndKeepsItsActiveEnd) {
    HWND e = Make(ES_MULTILINE, "hello world");  // 11 characters
    // The rows share one control and their order counts: {-1, 3} collapses whatever selection it
    // finds, and expects {4, 4} only because the row before left the caret there.
    struct Case {
        LONG a, b;
        CHARRANGE expected;
    } cases[] = {
        {2, 5, {2, 5}}, {5, 2, {2, 5}},  {0, -1, {0, 11}}, {3, 99, {3, 11}},
        {50, 60, {11, 11}}, {4, 4, {4, 4}}, {-1, 3, {4, 4}},  // -1 drops the selection at its end
    };
    for (const Case& c : cases) {
        SetSel(e, c.a, c.b);
        EXPECT_EQ(SelOf(e), c.expected) << c.a << "," << c.b;
    }
    // EM_SETSEL reads the same, and EM_GETSEL answers both ends.
    SendMessageA(e, EM_SETSEL, 7, 3);
    // The ends are read through pointers because the return value packs each into 16 bits. A
    // selection set as 7, 3 comes back in order, 3 then 7.
    DWORD s = 0, t = 0;
    SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&t));
    EXPECT_EQ(s, 3u);
    EXPECT_EQ(t, 7u);
}

TEST_F(RichEditMessages, LineQueriesFollowWordWrapAndParagraphs) {
    // A width of 90 is too narrow for the first paragraph, which forces the wrapping the test
    // needs.
    HWND e = Make(ES_MULTILINE, "", 90, 200);
    const std::string text = "alpha beta gamma delta epsilon zeta\rshort";
    SendMessageA(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    const int lines = static_cast<int>(SendMessageA(e, EM_GETLINECOUNT, 0, 0));
    ASSERT_GT(lines, 3);  // the first paragraph wraps
    std::string joined;
    LONG previous = -1;
    for (int i = 0; i < lines; ++i) {
        const LONG start = static_cast<LONG>(SendMessageA(e, EM_LINEINDEX, static_cast<WPARAM>(i), 0));
        EXPECT_GT(start, previous);
        previous = start;
        // Both messages must undo EM_LINEINDEX. They differ in where the position goes: lParam for
        // EM_EXLINEFROMCHAR, wParam for EM_LINEFROMCHAR.
        EXPECT_EQ(SendMessageA(e, EM_EXLINEFROMCHAR, 0, start), i);
        EXPECT_EQ(SendMessageA(e, EM_LINEFROMCHAR, static_cast<WPARAM>(start), 0), i);
        char buf[64];
        // EM_GETLINE reads the buffer's capacity from its first WORD, so 64 is stored there before
        // the call and the text then overwrites it.
        const WORD room = sizeof buf;
        std::memcpy(buf, &room, sizeof room);
        const int n = static_cast<int>(SendMessageA(e, EM_GETLINE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf)));
        // The result isn't terminated, so the string is built from the returned length. It
        // includes the CR that ends the first paragraph, which is why the length check below
        // subtracts one for that line. line.back() needs a line with at least one character, and
        // this text has no empty paragraph.
        const std::string line(buf, static_cast<size_t>(n));
        // Wrapped lines break after a blank; the length leaves out the paragraph end.
        EXPECT_EQ(SendMessageA(e, EM_LINELENGTH, static_cast<WPARAM>(start), 0),
                  static_cast<LRESULT>(line.size() - (line.back() == '\r' ? 1 : 0)));
        joined += line;
    }
    // The pieces add up to the text only if no line repeats or drops a character, the blanks at
    // the breaks and the CR included.
    EXPECT_EQ(joined, text);
    // Lines count from 0, so an index equal to the line count is one past the last and answers -1.
    EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, static_cast<WPARAM>(lines), 0), -1);
    EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, static_cast<WPARAM>(lines - 1), 0), 36);  // "short"
    // -1: the line of the caret.
    SetSel(e, 38, 38);
    // The caret at 38 is two characters into "short", which starts at 36 after 35 characters and a
    // CR.
    EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, static_cast<WPARAM>(-1), 0), 36);
    EXPECT_EQ(SendMessageA(e, EM_EXLINEFROMCHAR, 0, -1), lines - 1);
}

TEST_F(RichEditMessages, PositionsAndCharactersAtPointsAgree) {
    HWND e = Make(ES_MULTILINE, "first line\rsecond line", 300, 100);
    POINTL p3{}, p14{};
    // The rich-edit form of this message fills a POINTL given in wParam and takes the position in
    // lParam.
    SendMessageA(e, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&p3), 3);
    SendMessageA(e, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&p14), 14);
    EXPECT_GT(p14.y, p3.y);  // on the second line
    // The text has 22 characters. These positions take in the first one, the start of the second
    // line (11) and the last character (21).
    for (LONG pos : {0L, 3L, 11L, 14L, 21L}) {
        POINTL p{};
        SendMessageA(e, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&p), pos);
        // The probe goes a little right and down from the character's top left corner, so that it
        // falls inside the character and not on the edge shared with its neighbour.
        POINTL probe{p.x + 1, p.y + 2};
        EXPECT_EQ(SendMessageA(e, EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&probe)), pos) << pos;
    }
}

TEST_F(RichEditMessages, ChangeNotificationsFollowTheEventMask) {
    // Style 0 makes a single-line control. The two WM_SETTEXT rows with ENM_CHANGE differ only in
    // the style, so they show that the style decides whether EN_CHANGE is sent.
    struct Case {
        DWORD style;
        DWORD mask;
        bool setText;  // WM_SETTEXT, else EM_REPLACESEL
        bool change;
    } cases[] = {
        {ES_MULTILINE, ENM_NONE, false, false},
        {ES_MULTILINE, ENM_CHANGE, false, true},
        {ES_MULTILINE, ENM_CHANGE, true, false},  // a multi-line control's WM_SETTEXT sends none
        {0, ENM_CHANGE, true, true},
        {0, ENM_NONE, true, false},
    };
    for (const Case& c : cases) {
        HWND e = Make(c.style, "text");
        SendMessageA(e, EM_SETEVENTMASK, 0, static_cast<LPARAM>(c.mask));
        EXPECT_EQ(static_cast<DWORD>(SendMessageA(e, EM_GETEVENTMASK, 0, 0)), c.mask);
        // Cleared after the creation and the mask change, so that only the edit below is counted.
        Recorded().commands.clear();
        if (c.setText) SendMessageA(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("other"));
        else SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("more "));
        const auto& got = Recorded().commands;
        // The count has to be exact: a notification sent twice for one edit fails as well as one
        // not sent.
        EXPECT_EQ(std::count(got.begin(), got.end(), EN_CHANGE), c.change ? 1 : 0)
            << c.style << " " << c.mask << " " << c.setText;
        DestroyWindow(e);
    }
}

TEST_F(RichEditMessages, SelectionChangesAreReportedWithTheirType) {
    HWND e = Make(ES_MULTILINE, "abcdef");
    SendMessageA(e, EM_SETEVENTMASK, 0, ENM_SELCHANGE);
    // One selected character is plain SEL_TEXT; SEL_MULTICHAR joins it from two on. Each row must
    // differ from the selection before it, since setting an equal one reports nothing. The last
    // row leaves the caret at 6 for the checks after the loop.
    struct Case {
        LONG a, b;
        WORD seltyp;
    } cases[] = {{2, 2, SEL_EMPTY}, {1, 2, SEL_TEXT}, {0, 4, SEL_TEXT | SEL_MULTICHAR}, {6, 6, SEL_EMPTY}};
    for (const Case& c : cases) {
        Recorded().selChanges.clear();
        SetSel(e, c.a, c.b);
        // The size is asserted first because the next line indexes the list.
        ASSERT_EQ(Recorded().selChanges.size(), 1u) << c.a << "," << c.b;
        const SELCHANGE& sc = Recorded().selChanges[0];
        EXPECT_EQ(sc.chrg, (CHARRANGE{c.a, c.b}));
        EXPECT_EQ(sc.seltyp, c.seltyp);
        EXPECT_EQ(sc.nmhdr.idFrom, 100u);
    }
    // The same selection again tells nothing; typing moves the caret and tells.
    Recorded().selChanges.clear();
    SetSel(e, 6, 6);
    EXPECT_TRUE(Recorded().selChanges.empty());
    SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("g"));
    ASSERT_EQ(Recorded().selChanges.size(), 1u);
    // One character typed at 6 puts the caret at 7.
    EXPECT_EQ(Recorded().selChanges[0].chrg, (CHARRANGE{7, 7}));
}

TEST_F(RichEditMessages, CharacterFormatsApplyToRangesAndReportWhatTheyShare) {
    HWND e = Make(ES_MULTILINE, "one two three");
    SetSel(e, 4, 7);
    ApplyToSelection(e, CFM_BOLD, CFE_BOLD);
    SetSel(e, 8, 13);
    // Only the underline type is named here, not CFE_UNDERLINE, yet the third row below expects
    // that effect: giving a type turns underlining on.
    ApplyToSelection(e, CFM_UNDERLINETYPE, 0, 0x58);
    // mustHave lists attributes the whole range shares, mustLack those that differ inside it. For
    // 6..10 the range holds a bold "o", a plain blank and an underlined "th", so neither bold nor
    // underline may be reported.
    struct Case {
        LONG a, b;
        DWORD mustHave, mustLack;
        DWORD effects;
        BYTE underline;
    } cases[] = {
        {4, 7, CFM_BOLD | CFM_FACE | CFM_SIZE, 0, CFE_BOLD, 0},
        {0, 7, CFM_FACE | CFM_SIZE, CFM_BOLD | CFM_WEIGHT, 0, 0},  // mixed bold
        {8, 13, CFM_UNDERLINETYPE | CFM_UNDERLINE, 0, CFE_UNDERLINE, 0x58},
        {6, 10, CFM_FACE, CFM_BOLD | CFM_UNDERLINETYPE | CFM_UNDERLINE, 0, 0},
    };
    for (const Case& c : cases) {
        SetSel(e, c.a, c.b);
        DWORD mask = 0;
        const CHARFORMAT2A cf = SelFormat(e, &mask);
        EXPECT_EQ(mask & c.mustHave, c.mustHave) << c.a << "," << c.b;
        EXPECT_EQ(mask & c.mustLack, 0u) << c.a << "," << c.b;
        // A value is compared only when its mask bit is set, since for a mixed attribute the field
        // has no single answer.
        if (mask & CFM_BOLD) {
            EXPECT_EQ(cf.dwEffects & (CFE_BOLD | CFE_UNDERLINE), c.effects);
        }
        if (mask & CFM_UNDERLINETYPE) {
            EXPECT_EQ(cf.bUnderlineType, c.underline);
        }
    }
    // A version-1 record carries only version-1 attributes.
    CHARFORMATA small{};
    // cbSize tells the control which record it was given. The shorter one has no room for an
    // underline type, so that bit must stay out of the mask.
    small.cbSize = sizeof small;
    SetSel(e, 4, 7);
    const DWORD mask =
        static_cast<DWORD>(SendMessageA(e, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&small)));
    EXPECT_TRUE(mask & CFM_BOLD);
    EXPECT_FALSE(mask & CFM_UNDERLINETYPE);
    EXPECT_EQ(small.cbSize, sizeof(CHARFORMATA));
}

TEST_F(RichEditMessages, FormatOfAnEmptySelectionIsWhatTypingTakes) {
    HWND e = Make(ES_MULTILINE, "plain");
    SetSel(e, 5, 5);
    // With only a caret at 5 there is no text to change; the italic is kept for the next
    // insertion, so "X" at 5..6 takes it and "plain" before it doesn't.
    ApplyToSelection(e, CFM_ITALIC, CFE_ITALIC);
    SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("X"));
    SetSel(e, 5, 6);
    EXPECT_TRUE(SelFormat(e).dwEffects & CFE_ITALIC);
    SetSel(e, 0, 5);
    EXPECT_FALSE(SelFormat(e).dwEffects & CFE_ITALIC);
    // SCF_ALL reaches every character and the default.
    CHARFORMAT2A cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_SIZE;
    // Heights are in twips, twenty to a point: 360 is 18 points.
    cf.yHeight = 360;
    SendMessageA(e, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf));
    SetSel(e, 0, -1);
    DWORD mask = 0;
    // A single size with its mask bit set over the whole text shows that the plain letters and the
    // italic "X" were both reached.
    EXPECT_EQ(SelFormat(e, &mask).yHeight, 360);
    EXPECT_TRUE(mask & CFM_SIZE);
    CHARFORMAT2A d{};
    d.cbSize = sizeof d;
    SendMessageA(e, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&d));
    EXPECT_EQ(d.yHeight, 360);
}

TEST_F(RichEditMessages, ParagraphFormatsSetAndRead) {
    HWND e = Make(ES_MULTILINE, "left\rcentre\rright", 300, 100);
    // A caret is enough: paragraph formats apply to the whole paragraph around it, here "centre"
    // at 5..11.
    SetSel(e, 6, 6);
    PARAFORMAT2 pf{};
    pf.cbSize = sizeof pf;
    pf.dwMask = PFM_ALIGNMENT | PFM_STARTINDENT;
    pf.wAlignment = PFA_CENTER;
    pf.dxStartIndent = 720;
    EXPECT_TRUE(SendMessageA(e, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
    PARAFORMAT2 got{};
    got.cbSize = sizeof got;
    SendMessageA(e, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&got));
    EXPECT_EQ(got.wAlignment, PFA_CENTER);
    EXPECT_EQ(got.dxStartIndent, 720);
    // Over two paragraphs the alignment is mixed; the first keeps its own.
    SetSel(e, 0, 8);
    // 0..8 runs from "left" into "centre". The mask drops the alignment, while the field still
    // holds the first paragraph's value.
    const DWORD mask = static_cast<DWORD>(SendMessageA(e, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&got)));
    EXPECT_FALSE(mask & PFM_ALIGNMENT);
    EXPECT_EQ(got.wAlignment, PFA_LEFT);
    // The centred line starts further right than the left one.
    POINTL l{}, c{};
    SendMessageA(e, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&l), 0);
    SendMessageA(e, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&c), 5);
    // 720 twips are half an inch, 48 pixels at 96 dpi. Lying beyond that shows the centring at
    // work and not the indent alone.
    EXPECT_GT(c.x, l.x + 48);
    pf.wAlignment = 9;
    pf.dwMask = PFM_ALIGNMENT;
    // An alignment of 9 is refused and the call answers FALSE.
    EXPECT_FALSE(SendMessageA(e, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
}

TEST_F(RichEditMessages, OptionsCombineAndReadOnlyIsTheStyle) {
    HWND e = Make(ES_MULTILINE);
    // Each operation works on the options the row before left: AND drops ECO_AUTOVSCROLL, then XOR
    // clears ECO_READONLY, which was set, and sets ECO_NOHIDESEL, which wasn't.
    struct Case {
        WPARAM op;
        LPARAM flags;
        DWORD expected;
    } cases[] = {
        {ECOOP_SET, ECO_READONLY | ECO_AUTOVSCROLL, ECO_READONLY | ECO_AUTOVSCROLL},
        {ECOOP_OR, ECO_SELECTIONBAR, ECO_READONLY | ECO_AUTOVSCROLL | ECO_SELECTIONBAR},
        {ECOOP_AND, ECO_READONLY | ECO_SELECTIONBAR, ECO_READONLY | ECO_SELECTIONBAR},
        {ECOOP_XOR, ECO_READONLY | ECO_NOHIDESEL, ECO_SELECTIONBAR | ECO_NOHIDESEL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<DWORD>(SendMessageA(e, EM_SETOPTIONS, c.op, c.flags)), c.expected) << c.op;
        EXPECT_EQ(static_cast<DWORD>(SendMessageA(e, EM_GETOPTIONS, 0, 0)), c.expected) << c.op;
        EXPECT_EQ((GetWindowLongA(e, GWL_STYLE) & ES_READONLY) != 0, (c.expected & ECO_READONLY) != 0);
    }
    // The last row left read-only off, so the bit seen next can only come from this message.
    SendMessageA(e, EM_SETREADONLY, TRUE, 0);
    EXPECT_TRUE(SendMessageA(e, EM_GETOPTIONS, 0, 0) & ECO_READONLY);
}

TEST_F(RichEditMessages, TextModeChangesOnlyWhileEmpty) {
    HWND e = Make(ES_MULTILINE);
    EXPECT_EQ(SendMessageA(e, EM_GETTEXTMODE, 0, 0), TM_RICHTEXT | TM_MULTILEVELUNDO | TM_MULTICODEPAGE);
    // Zero means success. Only the code page is changed: the undo level isn't named in the call
    // and keeps its value.
    EXPECT_EQ(SendMessageA(e, EM_SETTEXTMODE, TM_RICHTEXT | TM_SINGLECODEPAGE, 0), 0);
    EXPECT_EQ(SendMessageA(e, EM_GETTEXTMODE, 0, 0), TM_RICHTEXT | TM_MULTILEVELUNDO | TM_SINGLECODEPAGE);
    EXPECT_NE(SendMessageA(e, EM_SETTEXTMODE, TM_PLAINTEXT | TM_RICHTEXT, 0), 0);  // both of a pair
    SendMessageA(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x"));
    EXPECT_NE(SendMessageA(e, EM_SETTEXTMODE, TM_PLAINTEXT, 0), 0);
    EXPECT_EQ(SendMessageA(e, EM_GETTEXTMODE, 0, 0) & TM_RICHTEXT, static_cast<LRESULT>(TM_RICHTEXT));
    // Plain text has one format: a selection's change reaches all of it.
    HWND p = Make(ES_MULTILINE);
    // The mode has to be set before the text goes in, as the control refuses it afterwards.
    ASSERT_EQ(SendMessageA(p, EM_SETTEXTMODE, TM_PLAINTEXT, 0), 0);
    SendMessageA(p, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("abc def"));
    SetSel(p, 0, 2);
    ApplyToSelection(p, CFM_BOLD, CFE_BOLD);
    SetSel(p, 4, 7);
    EXPECT_TRUE(SelFormat(p).dwEffects & CFE_BOLD);
}

TEST_F(RichEditMessages, RectanglesBackgroundModifyAndLimit) {
    HWND e = Make(ES_MULTILINE, "", 200, 100);
    RECT r{5, 6, 150, 90}, got{};
    SendMessageA(e, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&r));
    SendMessageA(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&got));
    EXPECT_TRUE(EqualRect(&r, &got));
    POINTL p{};
    SendMessageA(e, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&p), 0);
    // The first character sits in the corner of the formatting rectangle, at 5, 6.
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 6);
    // The message answers the colour it replaces: first the system's window colour, then the one
    // just set. A nonzero wParam goes back to the system colour and ignores lParam.
    EXPECT_EQ(static_cast<COLORREF>(SendMessageA(e, EM_SETBKGNDCOLOR, 0, RGB(1, 200, 3))), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(static_cast<COLORREF>(SendMessageA(e, EM_SETBKGNDCOLOR, 1, 0)), RGB(1, 200, 3));
    EXPECT_FALSE(SendMessageA(e, EM_GETMODIFY, 0, 0));
    SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("abc"));
    EXPECT_TRUE(SendMessageA(e, EM_GETMODIFY, 0, 0));
    SendMessageA(e, EM_SETMODIFY, FALSE, 0);
    EXPECT_FALSE(SendMessageA(e, EM_GETMODIFY, 0, 0));
    SendMessageA(e, EM_SETEVENTMASK, 0, ENM_CHANGE);
    // "abc" is already there, so a limit of 5 leaves room for "de" only; the rest is cut and
    // EN_MAXTEXT tells the parent.
    SendMessageA(e, EM_EXLIMITTEXT, 0, 5);
    Recorded().commands.clear();
    SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("defgh"));
    EXPECT_EQ(TextOf(e), "abcde");
    EXPECT_NE(std::find(Recorded().commands.begin(), Recorded().commands.end(), EN_MAXTEXT), Recorded().commands.end());
}

}  // namespace
}  // namespace richedit_test
