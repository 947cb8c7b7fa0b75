// What the ruler's tests share: a ruler in a window that stands in for the
// editor container.  The window records every ruler message it gets and
// applies it to the ruler's copy of the paragraph as the container applies
// it to the control and copies it back (tab stops kept in order, indents
// and scrolling taken as they come), so that the ruler sees the result of
// what it asked for.  The mouse is the layer's hardware input.
#pragma once
#include <gtest/gtest.h>

#include <afxwin.h>
#include <platform/testing.h>
#include <platform/user/WindowObject.h>

#include "Ruler.h"
#include "RulerTabDialog.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ruler_test {

struct Sent {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Sent&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Sent& s) {
    return os << "{0x" << std::hex << s.message << std::dec << ", " << s.wParam << ", " << s.lParam << "}";
}

class RulerHost : public CWnd {
public:
    std::vector<Sent> sent;
    CRulerControl* ruler = nullptr;

    // The messages of one kind, in order.
    std::vector<Sent> Of(UINT message) const {
        std::vector<Sent> out;
        for (const Sent& s : sent)
            if (s.message == message) out.push_back(s);
        return out;
    }
    // The messages that change the paragraph (no drag steps, no repaints).
    std::vector<Sent> Changes() const {
        std::vector<Sent> out;
        for (const Sent& s : sent)
            if (s.message != RULER_DRAGGING && !(s.message == RULER_SCROLL && s.lParam == 0)) out.push_back(s);
        return out;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= RULER_SET_FIRST_INDENT && message <= RULER_DRAGGING) {
            sent.push_back({message, wParam, lParam});
            if (ruler && ruler->m_hWnd) Apply(message, wParam, lParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

public:
    // The paragraph's tab stops as the control holds them, in order.
    std::vector<CRulerControl::TABSTOP> tabs;

    // Gives the ruler the control's tab stops, as the container's refresh
    // does.
    void CopyTabs() {
        CRulerControl::PARAGRAPH& p = ruler->GetParagraph();
        p.nTabCount = static_cast<int>(std::min<size_t>(tabs.size(), CRulerControl::MAX_TABS));
        std::copy(tabs.begin(), tabs.begin() + p.nTabCount, p.tabs);
        ruler->Invalidate(FALSE);
    }

private:
    void Apply(UINT message, WPARAM wParam, LPARAM lParam) {
        CRulerControl::PARAGRAPH& p = ruler->GetParagraph();
        const LONG at = static_cast<LONG>(lParam);
        auto same = [&](const CRulerControl::TABSTOP& t) { return t.lPosition == at; };
        switch (message) {
            case RULER_SET_FIRST_INDENT: p.lFirstLineIndent = static_cast<short>(LOWORD(lParam)); break;
            case RULER_SET_LEFT_INDENT: p.lLeftIndent = at; break;
            case RULER_SET_RIGHT_INDENT: p.lRightIndent = at; break;
            case RULER_ADD_TAB: {
                auto place = std::find_if(tabs.begin(), tabs.end(),
                                          [&](const CRulerControl::TABSTOP& t) { return t.lPosition >= at; });
                if (place != tabs.end() && place->lPosition == at)
                    place->nAlignment = static_cast<LONG>(wParam);
                else
                    tabs.insert(place, {at, static_cast<LONG>(wParam)});
                CopyTabs();
                break;
            }
            case RULER_DELETE_TAB:
                std::erase_if(tabs, same);
                // With wParam 1 the container leaves the ruler's copy alone.
                if (wParam == 0) CopyTabs();
                break;
            case RULER_SET_TAB_ALIGNMENT:
                if (lParam >= 0 && lParam < static_cast<LPARAM>(tabs.size()))
                    tabs[static_cast<size_t>(lParam)].nAlignment = static_cast<LONG>(wParam);
                CopyTabs();
                break;
            case RULER_SCROLL: p.lScrollPos += at; break;
            default: return;
        }
        ruler->Invalidate(FALSE);
    }
};

}  // namespace ruler_test

// A 600 x 25 ruler over a paragraph six inches wide whose position 0 lies
// 20 pixels from the ruler's left end (a text margin of 300 twips; 15
// twips a pixel at the test screen's 96 dpi and the scale 1:1).
class RulerTest : public ::testing::Test {
protected:
    static constexpr int kOrigin = 20;
    static constexpr LONG kTwipsPerPixel = 15;

    void SetUp() override {
        ASSERT_TRUE(top_.CreateEx(0, AfxRegisterWndClass(0), "ruler test", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  CRect(20, 20, 700, 400), nullptr, 0));
        ASSERT_TRUE(host_.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 650, 300),
                                   &top_, 100));
        CRulerControl::PARAGRAPH& p = ruler_.GetParagraph();
        p.lTextLeftMargin = 300;
        p.lDocWidth = 8640;
        p.nScaleNum = p.nScaleDen = 1;
        ASSERT_TRUE(ruler_.Create(CRect(0, 0, 600, 25), &host_, &host_));
        host_.ruler = &ruler_;
        platform::testing::PumpUntilIdle(500);
    }
    void TearDown() override {
        ::SetDoubleClickTime(0);
        if (::GetCapture()) ::ReleaseCapture();
        if (ruler_.GetTabDialog() && ruler_.GetTabDialog()->m_hWnd) ruler_.GetTabDialog()->DestroyWindow();
        if (ruler_.m_hWnd) ruler_.DestroyWindow();
        if (top_.m_hWnd) top_.DestroyWindow();
        platform::testing::PumpUntilIdle(200);
    }

    CRulerControl::PARAGRAPH& Para() { return ruler_.GetParagraph(); }
    void SetTabs(std::initializer_list<CRulerControl::TABSTOP> tabs) {
        host_.tabs.assign(tabs);
        host_.CopyTabs();
    }
    // The ruler's x of a position.
    static int X(LONG twips) { return kOrigin + static_cast<int>(twips / kTwipsPerPixel); }

    POINT Screen(POINT client) {
        ::ClientToScreen(ruler_.m_hWnd, &client);
        return client;
    }
    void MoveTo(POINT client, DWORD pump = 500) {
        platform::user::InjectMouseMove(Screen(client));
        platform::testing::PumpUntilIdle(pump);
    }
    void Press(POINT client) {
        MoveTo(client);
        platform::user::InjectMouseButton(VK_LBUTTON, true, Screen(client));
        platform::testing::PumpUntilIdle(500);
    }
    void Release(POINT client) {
        platform::user::InjectMouseButton(VK_LBUTTON, false, Screen(client));
        platform::testing::PumpUntilIdle(500);
    }
    void DragTo(POINT from, POINT to) {
        Press(from);
        MoveTo({(from.x + to.x) / 2, (from.y + to.y) / 2});
        MoveTo(to);
        Release(to);
    }
    void ClickAt(POINT client) {
        Press(client);
        Release(client);
    }
    // A single click, then the wait until the ruler takes it for one.
    void SingleClickAt(POINT client) {
        ClickAt(client);
        ::Sleep(::GetDoubleClickTime() + 30);
        platform::testing::PumpUntilIdle(500);
    }

    CWnd top_;
    ruler_test::RulerHost host_;
    CRulerControl ruler_;
};
