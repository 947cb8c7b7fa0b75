// The library's dialog templates, opened by the dialog manager on the
// headless display: their styles, sizes, controls, default buttons and tab
// order.
#include <VT10UI02.h>
#include <gtest/gtest.h>
#include <platform/testing.h>

#include <string>
#include <vector>

namespace {

// The commands the dialogs received, in order.
std::vector<int> g_commands;

INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND) g_commands.push_back(LOWORD(wParam));
    return message == WM_INITDIALOG;
}

// A key pressed in the dialog as its message loop gives it to the dialog
// manager.
void PressInDialog(HWND dialog, UINT vk) {
    HWND focus = ::GetFocus();
    MSG msg{focus ? focus : dialog, WM_KEYDOWN, vk, 1, 0, {}};
    ::IsDialogMessageA(dialog, &msg);
}

// One template opened as a modeless dialog for the length of a test.
class OpenedTemplate {
public:
    explicit OpenedTemplate(CVT10UI02::RESOURCE key, HWND parent = nullptr) {
        const CWindowsResource resource = CVT10UI02::GetResource(key, RT_DIALOG);
        HGLOBAL data = resource.Load();
        if (!data) return;
        m_hWnd = ::CreateDialogIndirectParamA(resource.GetInstanceHandle(),
                                              static_cast<LPCDLGTEMPLATEA>(::LockResource(data)), parent,
                                              PlainDialogProc, 0);
    }
    ~OpenedTemplate() {
        if (m_hWnd) ::DestroyWindow(m_hWnd);
    }
    OpenedTemplate(const OpenedTemplate&) = delete;
    OpenedTemplate& operator=(const OpenedTemplate&) = delete;

    HWND hwnd() const { return m_hWnd; }
    // A rectangle of template units in this dialog's pixels.
    CRect Units(int x, int y, int cx, int cy) const {
        CRect r(x, y, x + cx, y + cy);
        ::MapDialogRect(m_hWnd, &r);
        return r;
    }
    // The child's rectangle in client coordinates.
    CRect ChildRect(HWND child) const {
        CRect r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

private:
    HWND m_hWnd = nullptr;
};

std::string TextOf(HWND hwnd) {
    char text[256] = {};
    ::GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

struct Item {
    int id;
    const char* text;
    int x, y, cx, cy;
    bool defaultButton;
};

struct TemplateCase {
    CVT10UI02::RESOURCE key;
    DWORD style;
    const char* caption;
    int cx, cy;  // template units
    std::vector<Item> items;
};

const TemplateCase kTemplates[] = {
    {CVT10UI02::DIALOG_SHEET,
     WS_CAPTION | WS_THICKFRAME | DS_SETFONT,
     " ",
     302,
     143,
     {{57670, "&Help", 7, 125, 36, 11, false},
      {8004, "&Video", 49, 125, 36, 11, false},
      {IDOK, "OK", 171, 125, 36, 11, true},
      {IDCANCEL, "Cancel", 226, 125, 36, 11, false}}},
    {CVT10UI02::PANEL_BACKGROUND,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_SETFOREGROUND,
     "Dialog",
     357,
     179,
     {{8012, "&Help", 50, 154, 50, 14, false},
      {8013, "Cancel", 115, 155, 50, 14, false},
      {8014, "&Back", 174, 153, 50, 14, false},
      {8015, "&Next", 237, 154, 50, 14, true},
      {8016, "&Finish", 297, 151, 50, 14, false}}},
};

TEST(VT10UI02Templates, SheetAndWizardTemplatesHaveTheirStylesSizesAndButtons) {
    for (const TemplateCase& c : kTemplates) {
        SCOPED_TRACE(testing::Message() << "key " << c.key);
        OpenedTemplate dialog(c.key);
        ASSERT_NE(dialog.hwnd(), nullptr);
        const DWORD style = static_cast<DWORD>(::GetWindowLongA(dialog.hwnd(), GWL_STYLE));
        EXPECT_EQ(style & c.style, c.style);
        EXPECT_EQ(style & WS_CHILD, 0u);
        EXPECT_EQ(TextOf(dialog.hwnd()), c.caption);
        CRect client;
        ::GetClientRect(dialog.hwnd(), &client);
        EXPECT_EQ(client.Size(), dialog.Units(0, 0, c.cx, c.cy).Size());

        std::vector<int> order;
        for (HWND child = ::GetWindow(dialog.hwnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            order.push_back(::GetDlgCtrlID(child));
        ASSERT_EQ(order.size(), c.items.size());
        for (size_t i = 0; i < c.items.size(); ++i) {
            const Item& item = c.items[i];
            EXPECT_EQ(order[i], item.id) << "tab order";
            HWND button = ::GetDlgItem(dialog.hwnd(), item.id);
            ASSERT_NE(button, nullptr) << item.id;
            EXPECT_EQ(TextOf(button), item.text);
            EXPECT_EQ(dialog.ChildRect(button), dialog.Units(item.x, item.y, item.cx, item.cy)) << item.id;
            const DWORD buttonStyle = static_cast<DWORD>(::GetWindowLongA(button, GWL_STYLE));
            EXPECT_EQ(buttonStyle & (WS_CHILD | WS_VISIBLE | WS_TABSTOP), DWORD(WS_CHILD | WS_VISIBLE | WS_TABSTOP));
            // A push button; which one looks default follows the focus, so
            // the default is asked of the dialog manager.
            EXPECT_LE(buttonStyle & BS_TYPEMASK, DWORD(BS_DEFPUSHBUTTON));
            if (item.defaultButton) {
                EXPECT_EQ(LOWORD(::SendMessageA(dialog.hwnd(), DM_GETDEFID, 0, 0)), item.id);
            }
        }
    }
}

// The child templates: no caption or frame of their own, and the controls
// their users bind by id.
TEST(VT10UI02Templates, ChildTemplatesHoldTheControlsTheirUsersBind) {
    struct Case {
        CVT10UI02::RESOURCE key;
        int cx, cy;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {CVT10UI02::ID_8010, 343, 164, {57670, 8004, IDOK, IDCANCEL}},
        {CVT10UI02::DIALOG_8040, 315, 150, {1120}},
        {CVT10UI02::DIALOG_8041, 315, 150, {1040, 1041, 1042, 1043, 1044, 1045, 1046, 1047, 1048, 1049, 1050}},
        {CVT10UI02::DIALOG_TEST_PAGE1, 220, 120, {1024, 1040, 1041, 1043, 1056, 1057}},
        {CVT10UI02::DIALOG_TEST_PAGE2, 220, 120, {}},
    };
    platform::testing::ControlParent host{platform::testing::ControlParent::Options{}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key);
        OpenedTemplate dialog(c.key, host.Handle());
        ASSERT_NE(dialog.hwnd(), nullptr);
        const DWORD style = static_cast<DWORD>(::GetWindowLongA(dialog.hwnd(), GWL_STYLE));
        EXPECT_NE(style & WS_CHILD, 0u);
        EXPECT_EQ(style & WS_THICKFRAME, 0u);
        CRect client;
        ::GetClientRect(dialog.hwnd(), &client);
        EXPECT_EQ(client.Size(), dialog.Units(0, 0, c.cx, c.cy).Size());
        for (int id : c.ids) EXPECT_NE(::GetDlgItem(dialog.hwnd(), id), nullptr) << id;
    }
    // The wizard's option page: eleven check boxes, each with its label.
    OpenedTemplate options(CVT10UI02::DIALOG_8041, host.Handle());
    for (int id = 1040; id <= 1050; ++id) {
        HWND box = ::GetDlgItem(options.hwnd(), id);
        EXPECT_EQ(::GetWindowLongA(box, GWL_STYLE) & BS_TYPEMASK, BS_AUTOCHECKBOX) << id;
        EXPECT_FALSE(TextOf(box).empty()) << id;
    }
    // The log of the progress page is a list box.
    char className[32] = {};
    OpenedTemplate progress(CVT10UI02::DIALOG_8040, host.Handle());
    ::GetClassNameA(::GetDlgItem(progress.hwnd(), 1120), className, sizeof className);
    EXPECT_STRCASEEQ(className, "ListBox");
}

// The test dialog through the dialog manager: Tab walks the choices and the
// Go button, Enter presses the default button, Go, and Escape cancels.
TEST(VT10UI02Templates, TestDialogAnswersTheKeyboard) {
    OpenedTemplate dialog(CVT10UI02::DIALOG_TEST_MAIN);
    ASSERT_NE(dialog.hwnd(), nullptr);
    EXPECT_EQ(TextOf(dialog.hwnd()), "Test Dialog");
    const std::pair<int, const char*> controls[] = {{1056, "Property Sheet"}, {1057, "Wizard"}, {1040, "&Resize"},
                                                     {1041, "Multiple pages"}, {1042, "&Image"},  {1024, "&Go"}};
    for (const auto& [id, text] : controls) EXPECT_EQ(TextOf(::GetDlgItem(dialog.hwnd(), id)), text) << id;
    EXPECT_EQ(LOWORD(::SendMessageA(dialog.hwnd(), DM_GETDEFID, 0, 0)), 1024);
    // The tab stops: the radio group once, the three check boxes, Go.
    std::vector<int> stops;
    HWND first = ::GetNextDlgTabItem(dialog.hwnd(), nullptr, FALSE);
    for (HWND at = first; at && stops.size() < 10;) {
        stops.push_back(::GetDlgCtrlID(at));
        at = ::GetNextDlgTabItem(dialog.hwnd(), at, FALSE);
        if (at == first) break;
    }
    EXPECT_EQ(stops, (std::vector<int>{1056, 1040, 1041, 1042, 1024}));

    ::SetFocus(::GetDlgItem(dialog.hwnd(), 1041));
    g_commands.clear();
    PressInDialog(dialog.hwnd(), VK_RETURN);
    PressInDialog(dialog.hwnd(), VK_ESCAPE);
    platform::testing::PumpUntilIdle();
    EXPECT_EQ(g_commands, (std::vector<int>{1024, IDCANCEL}));
}

}  // namespace
