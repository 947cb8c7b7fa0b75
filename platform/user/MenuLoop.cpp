// The modal menu loop.  It runs on the calling thread with the mouse
// captured by the owner window, reads the thread's messages itself (after
// the WH_MSGFILTER hooks with MSGF_MENU), handles keyboard and mouse input
// for the open menus and dispatches everything else (timers, paint, sent
// messages), sending the owner the documented notifications on the way:
// WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP before each popup opens,
// WM_MENUSELECT on each selection change and (0xFFFF, 0) at the close,
// WM_UNINITMENUPOPUP as each popup goes, WM_ENTERIDLE when the queue is
// empty, WM_MENUCHAR for characters no item answers, WM_EXITMENULOOP.
#include "MenuLoop.h"

#include "MenuLayout.h"
#include "MenuObject.h"
#include "PopupMenuWindow.h"

#include <cctype>
#include <vector>

namespace platform::user::menu {

namespace {

constexpr UINT_PTR kShowTimer = 0x4D53;  // the submenu show delay

class Loop;
thread_local Loop* tActiveLoop = nullptr;

struct ItemCopy {
    bool exists = false;
    MenuItem item;
};

ItemCopy CopyItem(HMENU menu, int index) {
    ItemCopy c;
    auto lock = LockUser();
    Menu* m = PeekMenu(menu);
    if (!m || index < 0 || static_cast<std::size_t>(index) >= m->items.size()) return c;
    c.exists = true;
    c.item = m->items[static_cast<std::size_t>(index)];
    return c;
}

int ItemCount(HMENU menu) {
    auto lock = LockUser();
    Menu* m = PeekMenu(menu);
    return m ? static_cast<int>(m->items.size()) : 0;
}

bool IsSystemMenu(HMENU menu) {
    auto lock = LockUser();
    Menu* m = PeekMenu(menu);
    return m && m->system;
}

void SetMenuPopupWindow(HMENU menu, HWND window) {
    auto lock = LockUser();
    if (Menu* m = PeekMenu(menu)) m->popupWindow = window;
}

SIZE ScreenSize() { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

// Moves the rectangle inside the screen (its size kept where it fits).
void KeepOnScreen(RECT& r) {
    SIZE s = ScreenSize();
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    if (r.right > s.cx) r.left = s.cx - w;
    if (r.bottom > s.cy) r.top = s.cy - h;
    if (r.left < 0) r.left = 0;
    if (r.top < 0) r.top = 0;
    r.right = r.left + w;
    r.bottom = r.top + h;
}

bool Overlaps(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}


// The screen point of a mouse message: client coordinates of the window it
// was queued for, or screen coordinates for the non-client ones.
POINT MessagePoint(const MSG& msg) {
    POINT p{static_cast<SHORT>(LOWORD(msg.lParam)), static_cast<SHORT>(HIWORD(msg.lParam))};
    if (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK) return p;
    if (msg.hwnd) ClientToScreen(msg.hwnd, &p);
    return p;
}

bool IsMouseMessage(UINT m) {
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}

bool IsKeyMessage(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }

class Loop {
public:
    Loop(HWND owner, UINT flags, bool barMode) : owner_(owner), flags_(flags), barMode_(barMode) {
        notify_ = !(flags & TPM_NONOTIFY);
        previous_ = tActiveLoop;
        tActiveLoop = this;
    }
    ~Loop() { tActiveLoop = previous_; }

    void Cancel() { done_ = true; }

    // Starts a popup loop.
    bool StartPopup(const PopupRequest& r) {
        topMenu_ = r.menu;
        rootSystem_ = r.system;
        rootPoint_ = r.at;
        if (r.exclude) {
            exclude_ = *r.exclude;
            hasExclude_ = true;
        }
        Enter(true);
        if (notify_) Send(WM_INITMENU, reinterpret_cast<WPARAM>(r.menu), 0);
        if (!OpenPopup(r.menu, 0, r.system, Placement::Root, false)) {
            // Nothing to show (an empty menu): the loop ends at once.
            done_ = true;
        }
        return true;
    }

    void StartBar(HMENU bar, int item, bool open, bool byMouse, POINT mouse) {
        bar_ = bar;
        topMenu_ = bar;
        Enter(false);
        Send(WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
        if (item < 0) item = BarItemAt(mouse);
        if (item < 0) {
            done_ = true;
            return;
        }
        SelectBar(item, byMouse);
        if (open) OpenBarPopup(!byMouse);
        buttonDown_ = byMouse;
    }

    void Run() {
        bool idleSent = false;
        while (!done_) {
            if (GetCapture() != owner_) {
                // Someone took the capture (WM_CANCELMODE): the menu closes.
                break;
            }
            MSG msg;
            if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (!idleSent && notify_) {
                    idleSent = true;
                    Send(WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(TopWindow()));
                    continue;  // the idle handler may have queued something or ended the menu
                }
                WaitMessage();
                continue;
            }
            idleSent = false;
            if (msg.message == WM_QUIT) {
                // Leave the quit for the program's own loop.
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (CallMsgFilterA(&msg, MSGF_MENU)) continue;
            if (IsKeyMessage(msg.message)) {
                HandleKey(msg);
            } else if (IsMouseMessage(msg.message)) {
                HandleMouse(msg);
            } else if (msg.message == WM_TIMER && msg.wParam == kShowTimer && LevelOf(msg.hwnd) >= 0) {
                KillTimer(msg.hwnd, kShowTimer);
                OpenSubmenuOf(static_cast<std::size_t>(LevelOf(msg.hwnd)), false);
            } else {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        Finish();
    }

    const MenuChoice& Choice() const { return choice_; }
    HMENU TopMenu() const { return topMenu_; }

private:
    enum class Placement { Root, Bar, Submenu };
    struct Level {
        HMENU menu = nullptr;
        HWND window = nullptr;
        bool system = false;
    };

    LRESULT Send(UINT msg, WPARAM w, LPARAM l) { return SendMessageA(owner_, msg, w, l); }

    void Enter(bool trackPopup) {
        SetCapture(owner_);
        if (notify_) Send(WM_ENTERMENULOOP, trackPopup ? TRUE : FALSE, 0);
        trackPopup_ = trackPopup;
    }

    HWND TopWindow() const { return levels_.empty() ? nullptr : levels_.back().window; }

    int LevelOf(HWND window) const {
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            if (levels_[i].window == window) return static_cast<int>(i);
        }
        return -1;
    }

    // --- notifications ---------------------------------------------------

    void NotifySelect(HMENU menu, int index, bool byMouse, bool system) {
        if (!notify_) return;
        ItemCopy c = CopyItem(menu, index);
        if (!c.exists) return;
        const MenuItem& item = c.item;
        UINT flags = (item.type & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_MENUBARBREAK | MF_MENUBREAK)) |
                     (item.state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT)) | MF_HILITE;
        if (item.IsPopup()) flags |= MF_POPUP;
        if (system) flags |= MF_SYSMENU;
        if (byMouse) flags |= MF_MOUSESELECT;
        UINT word = item.IsPopup() ? static_cast<UINT>(index) : item.id;
        Send(WM_MENUSELECT, MAKEWPARAM(word, flags), reinterpret_cast<LPARAM>(menu));
    }

    // --- the bar ---------------------------------------------------------

    int BarItemAt(POINT screen) {
        if (!bar_) return -1;
        RECT wr{};
        GetWindowRect(owner_, &wr);
        RECT bar = BarRectInWindow(owner_, bar_);
        POINT local{screen.x - wr.left - bar.left, screen.y - wr.top - bar.top};
        if (local.y < 0 || local.y >= bar.bottom - bar.top || local.x < 0) return -1;
        return ItemAt(bar_, local);
    }

    RECT BarItemScreenRect(int index) {
        ItemCopy c = CopyItem(bar_, index);
        RECT wr{};
        GetWindowRect(owner_, &wr);
        RECT bar = BarRectInWindow(owner_, bar_);
        RECT r = c.item.rect;
        int dx = wr.left + bar.left;
        int dy = wr.top + bar.top;
        return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    }

    void ShowBarState(int index, bool pushed) {
        {
            auto lock = LockUser();
            Menu* m = PeekMenu(bar_);
            if (!m) return;
            m->barSelected = index;
            m->barPushed = pushed;
        }
        RedrawBarNow(owner_);
    }

    void SelectBar(int index, bool byMouse) {
        if (index == barSel_) return;
        barSel_ = index;
        ShowBarState(index, false);
        if (index >= 0) NotifySelect(bar_, index, byMouse, false);
    }

    void OpenBarPopup(bool selectFirst) {
        ItemCopy c = CopyItem(bar_, barSel_);
        if (!c.exists || !c.item.IsPopup() || c.item.IsDisabled()) return;
        ShowBarState(barSel_, true);
        if (!OpenPopup(c.item.subMenu, barSel_, false, Placement::Bar, selectFirst)) ShowBarState(barSel_, false);
    }

    int NextBarItem(int from, int step) {
        int n = ItemCount(bar_);
        if (n <= 0) return -1;
        int i = from;
        for (int k = 0; k < n; ++k) {
            i = (i + step + n) % n;
            ItemCopy c = CopyItem(bar_, i);
            if (c.exists && !c.item.IsSeparator()) return i;
        }
        return from;
    }

    void MoveBar(int step) {
        bool wasOpen = !levels_.empty();
        CloseFrom(0);
        int next = NextBarItem(barSel_, step);
        SelectBar(next, false);
        if (wasOpen) OpenBarPopup(true);
    }

    // --- popups ----------------------------------------------------------

    RECT Place(SIZE size, Placement how, HMENU parentMenu, int parentIndex) {
        RECT r{0, 0, size.cx, size.cy};
        SIZE screen = ScreenSize();
        if (how == Placement::Root) {
            int x = rootPoint_.x;
            int y = rootPoint_.y;
            if (flags_ & TPM_CENTERALIGN) x -= size.cx / 2;
            else if (flags_ & TPM_RIGHTALIGN) x -= size.cx;
            if (flags_ & TPM_VCENTERALIGN) y -= size.cy / 2;
            else if (flags_ & TPM_BOTTOMALIGN) y -= size.cy;
            // A menu that does not fit flips to the other side of the point.
            if (x + size.cx > screen.cx && x - size.cx >= 0) x -= size.cx;
            if (y + size.cy > screen.cy && y - size.cy >= 0) y -= size.cy;
            r = {x, y, x + size.cx, y + size.cy};
            if (hasExclude_ && Overlaps(r, exclude_)) {
                if (flags_ & TPM_VERTICAL) {
                    if (exclude_.bottom + size.cy <= screen.cy) r.top = exclude_.bottom;
                    else r.top = exclude_.top - size.cy;
                    r.bottom = r.top + size.cy;
                } else {
                    if (exclude_.right + size.cx <= screen.cx) r.left = exclude_.right;
                    else r.left = exclude_.left - size.cx;
                    r.right = r.left + size.cx;
                }
            }
        } else if (how == Placement::Bar) {
            RECT item = BarItemScreenRect(parentIndex);
            r = {item.left, item.bottom, item.left + size.cx, item.bottom + size.cy};
            if (r.bottom > screen.cy && item.top - size.cy >= 0) {
                r.top = item.top - size.cy;
                r.bottom = item.top;
            }
        } else {
            // Beside the parent item, overlapping the parent's border.
            HWND parentWindow = nullptr;
            for (const Level& l : levels_) {
                if (l.menu == parentMenu) parentWindow = l.window;
            }
            RECT pw{};
            GetWindowRect(parentWindow, &pw);
            ItemCopy c = CopyItem(parentMenu, parentIndex);
            int y = pw.top + c.item.rect.top - kPopupBorder;
            int x = pw.right - kPopupBorder;
            if (x + size.cx > screen.cx) x = pw.left - size.cx + kPopupBorder;
            r = {x, y, x + size.cx, y + size.cy};
        }
        KeepOnScreen(r);
        return r;
    }

    bool OpenPopup(HMENU menu, int indexInParent, bool system, Placement how, bool selectFirst) {
        HMENU parentMenu = levels_.empty() ? nullptr : levels_.back().menu;
        if (notify_) {
            Send(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(indexInParent, system ? 1 : 0));
        }
        if (!IsMenu(menu) || ItemCount(menu) == 0) return false;
        SIZE size = LayoutPopup(menu, owner_);
        RECT where = Place(size, how, parentMenu, indexInParent);
        HWND window = CreatePopupMenuWindow(menu, owner_, where);
        if (!window) return false;
        levels_.push_back({menu, window, system});
        SetMenuPopupWindow(menu, window);
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        UpdateWindow(window);
        if (selectFirst) Select(levels_.size() - 1, NextItem(menu, -1, 1), false);
        return true;
    }

    // Closes the popups from level `from` up.
    void CloseFrom(std::size_t from) {
        while (levels_.size() > from) {
            Level l = levels_.back();
            levels_.pop_back();
            KillTimer(l.window, kShowTimer);
            SetMenuPopupWindow(l.menu, nullptr);
            DestroyWindow(l.window);
            if (notify_) {
                Send(WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(l.menu), MAKELPARAM(0, l.system ? MF_SYSMENU : 0));
            }
        }
        if (bar_ && from == 0 && barSel_ >= 0) ShowBarState(barSel_, false);
    }

    int NextItem(HMENU menu, int from, int step) {
        int n = ItemCount(menu);
        if (n <= 0) return -1;
        int i = from < 0 ? (step > 0 ? -1 : n) : from;
        for (int k = 0; k < n; ++k) {
            i = ((i + step) % n + n) % n;
            ItemCopy c = CopyItem(menu, i);
            if (c.exists && !c.item.IsSeparator()) return i;
        }
        return -1;
    }

    void Select(std::size_t level, int index, bool byMouse) {
        if (level >= levels_.size()) return;
        Level& l = levels_[level];
        if (PopupSelection(l.window) == index) return;
        KillTimer(l.window, kShowTimer);
        SetPopupSelection(l.window, index);
        if (index >= 0) NotifySelect(l.menu, index, byMouse, l.system);
    }

    // Opens the submenu of the level's selected item.
    bool OpenSubmenuOf(std::size_t level, bool selectFirst) {
        if (level >= levels_.size()) return false;
        int index = PopupSelection(levels_[level].window);
        ItemCopy c = CopyItem(levels_[level].menu, index);
        if (!c.exists || !c.item.IsPopup() || c.item.IsDisabled()) return false;
        if (levels_.size() > level + 1 && levels_[level + 1].menu == c.item.subMenu) {
            if (selectFirst) Select(level + 1, NextItem(c.item.subMenu, -1, 1), false);
            return true;
        }
        CloseFrom(level + 1);
        return OpenPopup(c.item.subMenu, index, levels_[level].system, Placement::Submenu, selectFirst);
    }

    void Execute(HMENU menu, int index, bool system, bool byMouse, POINT pt) {
        ItemCopy c = CopyItem(menu, index);
        if (!c.exists || c.item.IsSeparator() || c.item.IsDisabled() || c.item.IsPopup()) return;
        choice_.chosen = true;
        choice_.id = c.item.id;
        choice_.menu = menu;
        choice_.position = index;
        choice_.system = system || IsSystemMenu(menu);
        choice_.byMouse = byMouse;
        choice_.mouse = byMouse ? pt : POINT{0, 0};
        done_ = true;
    }

    // Activates the item (keyboard): opens its submenu or chooses it.
    void Activate(std::size_t level, int index) {
        Level l = levels_[level];
        Select(level, index, false);
        ItemCopy c = CopyItem(l.menu, index);
        if (!c.exists) return;
        if (c.item.IsPopup()) {
            OpenSubmenuOf(level, true);
            return;
        }
        if (c.item.IsDisabled()) {
            // Enter on a grayed item closes the menu without a command.
            done_ = true;
            return;
        }
        Execute(l.menu, index, l.system, false, {});
    }

    // --- keyboard --------------------------------------------------------

    void HandleKey(MSG& msg) {
        const UINT m = msg.message;
        if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
            if (HandleKeyDown(static_cast<UINT>(msg.wParam))) return;
            // Other keys give their characters for the mnemonics.
            TranslateMessage(&msg);
            return;
        }
        if (m == WM_CHAR || m == WM_SYSCHAR) HandleChar(static_cast<char>(msg.wParam & 0xFF));
        // Key releases and dead characters are taken by the menu.
    }

    bool HandleKeyDown(UINT vk) {
        const bool onBar = barMode_ && levels_.empty();
        switch (vk) {
        case VK_MENU:
        case VK_F10:
            done_ = true;
            return true;
        case VK_ESCAPE:
            if (levels_.empty()) done_ = true;
            else if (levels_.size() == 1 && !barMode_) done_ = true;
            else CloseFrom(levels_.size() - 1);
            return true;
        case VK_UP:
        case VK_DOWN:
            if (onBar) {
                OpenBarPopup(true);
            } else if (!levels_.empty()) {
                std::size_t top = levels_.size() - 1;
                int cur = PopupSelection(levels_[top].window);
                Select(top, NextItem(levels_[top].menu, cur, vk == VK_DOWN ? 1 : -1), false);
            }
            return true;
        case VK_LEFT:
            if (onBar) MoveBar(-1);
            else if (levels_.size() > 1) CloseFrom(levels_.size() - 1);
            else if (barMode_) MoveBar(-1);
            return true;
        case VK_RIGHT:
            if (onBar) {
                MoveBar(1);
            } else if (!levels_.empty()) {
                if (!OpenSubmenuOf(levels_.size() - 1, true) && barMode_) MoveBar(1);
            }
            return true;
        case VK_RETURN:
            if (onBar) {
                OpenBarPopup(true);
            } else if (!levels_.empty()) {
                std::size_t top = levels_.size() - 1;
                int cur = PopupSelection(levels_[top].window);
                if (cur >= 0) Activate(top, cur);
                else if (!barMode_) done_ = true;
            }
            return true;
        default:
            return false;
        }
    }

    // The items of `menu` that answer `ch`: their & mnemonics, or else the
    // first letters of items without one.
    std::vector<int> MnemonicMatches(HMENU menu, char ch) {
        std::vector<int> byPrefix, byFirst;
        const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        int n = ItemCount(menu);
        for (int i = 0; i < n; ++i) {
            ItemCopy c = CopyItem(menu, i);
            if (!c.exists || c.item.IsSeparator() || (c.item.type & (MFT_BITMAP | MFT_OWNERDRAW))) continue;
            char mn = Mnemonic(c.item.text);
            if (mn) {
                if (mn == up) byPrefix.push_back(i);
            } else if (!c.item.text.empty() &&
                       std::toupper(static_cast<unsigned char>(c.item.text[0])) == static_cast<unsigned char>(up)) {
                byFirst.push_back(i);
            }
        }
        return byPrefix.empty() ? byFirst : byPrefix;
    }

    void HandleChar(char ch) {
        const bool onBar = barMode_ && levels_.empty();
        HMENU menu = onBar ? bar_ : (levels_.empty() ? nullptr : levels_.back().menu);
        if (!menu) return;
        std::vector<int> matches = MnemonicMatches(menu, ch);
        if (matches.size() == 1) {
            if (onBar) {
                SelectBar(matches[0], false);
                OpenBarPopup(true);
            } else {
                Activate(levels_.size() - 1, matches[0]);
            }
            return;
        }
        if (matches.size() > 1) {
            // Several items share the letter: each press selects the next.
            int cur = onBar ? barSel_ : PopupSelection(levels_.back().window);
            int pick = matches[0];
            for (int m : matches) {
                if (m > cur) {
                    pick = m;
                    break;
                }
            }
            if (onBar) SelectBar(pick, false);
            else Select(levels_.size() - 1, pick, false);
            return;
        }
        UINT flags = onBar ? 0 : MF_POPUP;
        if (!onBar && levels_.back().system) flags |= MF_SYSMENU;
        LRESULT r = Send(WM_MENUCHAR, MAKEWPARAM(static_cast<BYTE>(ch), flags), reinterpret_cast<LPARAM>(menu));
        const int item = LOWORD(r);
        switch (HIWORD(r)) {
        case MNC_CLOSE:
            done_ = true;
            break;
        case MNC_EXECUTE:
            if (onBar) {
                SelectBar(item, false);
                OpenBarPopup(true);
            } else {
                Activate(levels_.size() - 1, item);
            }
            break;
        case MNC_SELECT:
            if (onBar) SelectBar(item, false);
            else Select(levels_.size() - 1, item, false);
            break;
        default:
            MessageBeep(0);
            break;
        }
    }

    // --- mouse -----------------------------------------------------------

    // Where a screen point is: a popup level and item, or the bar.
    struct Hit {
        int level = -1;     // -1: no popup
        int item = -1;
        bool bar = false;
    };

    Hit HitTest(POINT pt) {
        Hit h;
        for (int i = static_cast<int>(levels_.size()) - 1; i >= 0; --i) {
            RECT wr{};
            GetWindowRect(levels_[static_cast<std::size_t>(i)].window, &wr);
            if (PtInRect(&wr, pt)) {
                h.level = i;
                h.item = ItemAt(levels_[static_cast<std::size_t>(i)].menu, POINT{pt.x - wr.left, pt.y - wr.top});
                return h;
            }
        }
        if (bar_) {
            int item = BarItemAt(pt);
            if (item >= 0) {
                h.bar = true;
                h.item = item;
            }
        }
        return h;
    }

    bool ButtonAccepted(UINT m) const {
        if (m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_NCLBUTTONDOWN || m == WM_NCLBUTTONUP) return true;
        if (m == WM_RBUTTONDOWN || m == WM_RBUTTONUP || m == WM_NCRBUTTONDOWN || m == WM_NCRBUTTONUP) {
            return (flags_ & TPM_RIGHTBUTTON) != 0;
        }
        return false;
    }

    void HandleMouse(const MSG& msg) {
        const UINT m = msg.message;
        const POINT pt = MessagePoint(msg);
        const Hit h = HitTest(pt);
        const bool down = m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN ||
                          m == WM_NCLBUTTONDOWN || m == WM_NCRBUTTONDOWN || m == WM_NCMBUTTONDOWN ||
                          m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK;
        const bool up = m == WM_LBUTTONUP || m == WM_RBUTTONUP || m == WM_NCLBUTTONUP || m == WM_NCRBUTTONUP;
        if (m == WM_MOUSEMOVE || m == WM_NCMOUSEMOVE) {
            MouseMove(h);
            return;
        }
        if (down) {
            if (h.level < 0 && !h.bar) {
                // A click outside every menu dismisses it without a command.
                done_ = true;
                return;
            }
            if (h.bar) {
                if (h.item == barSel_ && !levels_.empty()) {
                    // A click on the open bar item closes its menu.
                    done_ = true;
                    return;
                }
                CloseFrom(0);
                barSel_ = -1;
                SelectBar(h.item, true);
                OpenBarPopup(false);
                buttonDown_ = true;
                return;
            }
            if (h.item >= 0) {
                Select(static_cast<std::size_t>(h.level), h.item, true);
                OpenSubmenuOf(static_cast<std::size_t>(h.level), false);
            }
            buttonDown_ = true;
            return;
        }
        if (up) {
            buttonDown_ = false;
            if (!ButtonAccepted(m) || h.level < 0 || h.item < 0) return;
            Level l = levels_[static_cast<std::size_t>(h.level)];
            ItemCopy c = CopyItem(l.menu, h.item);
            // Grayed items, separators and submenu items choose nothing.
            if (!c.exists || c.item.IsPopup()) return;
            Execute(l.menu, h.item, l.system, true, pt);
        }
    }

    void MouseMove(const Hit& h) {
        if (h.bar) {
            if (h.item != barSel_) {
                bool wasOpen = !levels_.empty();
                CloseFrom(0);
                SelectBar(h.item, true);
                if (wasOpen || buttonDown_) OpenBarPopup(false);
            }
            return;
        }
        if (h.level < 0) {
            // Off the menus: the deepest menu loses its selection unless it
            // leads to an open submenu.
            if (!levels_.empty()) {
                Level& top = levels_.back();
                ItemCopy c = CopyItem(top.menu, PopupSelection(top.window));
                if (c.exists && !c.item.IsPopup()) SetPopupSelection(top.window, -1);
            }
            return;
        }
        std::size_t level = static_cast<std::size_t>(h.level);
        if (h.item < 0) return;
        if (PopupSelection(levels_[level].window) == h.item) return;
        Select(level, h.item, true);
        ItemCopy c = CopyItem(levels_[level].menu, h.item);
        // A submenu opens after the show delay; moving to another item
        // closes the deeper menus.
        if (levels_.size() > level + 1 && !(c.item.IsPopup() && levels_[level + 1].menu == c.item.subMenu)) {
            CloseFrom(level + 1);
        }
        if (c.exists && c.item.IsPopup() && !c.item.IsDisabled()) {
            UINT delay = 400;
            SystemParametersInfoA(SPI_GETMENUSHOWDELAY, 0, &delay, 0);
            if (delay == 0) OpenSubmenuOf(level, false);
            else SetTimer(levels_[level].window, kShowTimer, delay, nullptr);
        }
    }

    // --- the end ---------------------------------------------------------

    void Finish() {
        CloseFrom(0);
        if (bar_) {
            barSel_ = -1;
            ShowBarState(-1, false);
        }
        if (notify_) Send(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        if (GetCapture() == owner_) ReleaseCapture();
        if (notify_) Send(WM_EXITMENULOOP, trackPopup_ ? TRUE : FALSE, 0);
    }

    HWND owner_;
    UINT flags_;
    bool barMode_;
    bool notify_ = true;
    bool trackPopup_ = true;
    Loop* previous_ = nullptr;
    HMENU bar_ = nullptr;
    HMENU topMenu_ = nullptr;
    int barSel_ = -1;
    bool rootSystem_ = false;
    POINT rootPoint_{};
    RECT exclude_{};
    bool hasExclude_ = false;
    bool buttonDown_ = false;
    std::vector<Level> levels_;
    bool done_ = false;
    MenuChoice choice_;
};

}  // namespace

bool TrackPopup(HWND owner, const PopupRequest& request, MenuChoice& choice) {
    if (!IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    if (!IsMenu(request.menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return false;
    }
    if (tActiveLoop && !(request.flags & TPM_RECURSE)) {
        SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
        return false;
    }
    Loop loop(owner, request.flags, false);
    loop.StartPopup(request);
    loop.Run();
    choice = loop.Choice();
    return true;
}

void TrackBar(HWND owner, int item, bool open, bool byMouse, POINT mouse) {
    HMENU bar = GetMenu(owner);
    if (!bar || tActiveLoop) return;
    Loop loop(owner, 0, true);
    loop.StartBar(bar, item, open, byMouse, mouse);
    loop.Run();
    MenuChoice choice = loop.Choice();
    if (choice.chosen) PostChoice(owner, choice, bar);
}

void PostChoice(HWND owner, const MenuChoice& choice, HMENU topMenu) {
    if (!choice.chosen) return;
    if (choice.system) {
        PostMessageA(owner, WM_SYSCOMMAND, choice.id, MAKELPARAM(choice.mouse.x, choice.mouse.y));
        return;
    }
    DWORD style = 0;
    {
        auto lock = LockUser();
        if (Menu* m = PeekMenu(topMenu)) style = m->style;
    }
    if (style & MNS_NOTIFYBYPOS) {
        PostMessageA(owner, WM_MENUCOMMAND, static_cast<WPARAM>(choice.position),
                     reinterpret_cast<LPARAM>(choice.menu));
    } else {
        PostMessageA(owner, WM_COMMAND, MAKEWPARAM(choice.id, 0), 0);
    }
}

bool MenuLoopActive() { return tActiveLoop != nullptr; }

bool CancelMenuLoop() {
    if (!tActiveLoop) return false;
    tActiveLoop->Cancel();
    return true;
}

}  // namespace platform::user::menu
