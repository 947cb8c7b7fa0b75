// An editor host for the tests: every feature switchable, a small palette,
// the display's device context, the ruler's units, and file paths answered
// with the name they were asked for.  It registers itself with the library
// while it lives.  It records what the editors asked it.
//
// EditorTest: the editor environment with a test host and editors made
// through CRichQlt::Create, each below the one before.
#pragma once
#include <afxwin.h>

#include "EditTestSupport.h"
#include "KvEdit98.h"
#include "KvEditHost.h"
#include "RichQlt.h"

#include <array>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace edit_test {

class TestEditHost final : public CKvEditHost {
public:
    // The palette's colours: black, white and the three primaries.
    static constexpr COLORREF kPaletteColors[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 255, 0),
                                                  RGB(0, 0, 255)};

    TestEditHost() {
        struct {
            LOGPALETTE head;
            PALETTEENTRY more[std::size(kPaletteColors) - 1];
        } block{};
        block.head.palVersion = 0x300;
        block.head.palNumEntries = static_cast<WORD>(std::size(kPaletteColors));
        PALETTEENTRY* entries = block.head.palPalEntry;
        for (size_t i = 0; i < std::size(kPaletteColors); ++i)
            entries[i] = PALETTEENTRY{GetRValue(kPaletteColors[i]), GetGValue(kPaletteColors[i]),
                                      GetBValue(kPaletteColors[i]), 0};
        palette_.CreatePalette(&block.head);
        displayDC_ = ::GetDC(nullptr);
        CKvEdit98::SetHost(this);
    }
    ~TestEditHost() override {
        CKvEdit98::SetHost(nullptr);
        if (displayDC_) ::ReleaseDC(nullptr, displayDC_);
    }
    TestEditHost(const TestEditHost&) = delete;
    TestEditHost& operator=(const TestEditHost&) = delete;

    // ---- switches
    void EnableFeature(FEATURE feature, bool on) { features_.at(static_cast<size_t>(feature)) = on; }
    void EnableAllFeatures(bool on) { features_.fill(on); }
    void SetMeasurements(iMeasure measure) { measure_ = measure; }
    void SetAccessibility(int on) { accessibility_ = on; }
    // A null palette makes GetPalete answer null.
    void SetPalette(CPalette* palette) { current_ = palette; usePalette_ = false; }

    // ---- what was asked
    struct PathRequest {
        std::string name;
        int type;
        int check;
    };
    std::vector<PathRequest> pathRequests;
    std::vector<FEATURE> featureRequests;

    CPalette& Palette() { return palette_; }
    HDC DisplayDC() const { return displayDC_; }

    // ---- CKvEditHost
    CPalette* GetPalete() override { return usePalette_ ? &palette_ : current_; }
    iMeasure GetMeasurements() const override { return measure_; }
    HDC GetPrinterStateViewAsDC() override { return displayDC_; }
    int EnableActiveAccessibility() override { return accessibility_; }
    CString CompleteFilePath(const char* name, CVariant::fileType type, int check) override {
        pathRequests.push_back({name ? name : "", static_cast<int>(type), check});
        return CString(name ? name : "");
    }
    int IsFeatureEnabled(FEATURE feature) override {
        featureRequests.push_back(feature);
        const auto index = static_cast<size_t>(feature);
        return index < features_.size() && features_[index] ? TRUE : FALSE;
    }

private:
    std::array<bool, 4> features_{true, true, true, true};
    iMeasure measure_ = measureInches;
    int accessibility_ = 0;
    CPalette palette_;
    CPalette* current_ = nullptr;
    bool usePalette_ = true;
    HDC displayDC_ = nullptr;
};

}  // namespace edit_test

namespace edit_test {

// A command-UI object that records what the update rule set: -1 for what
// it left alone.
class CmdUIProbe : public CCmdUI {
public:
    explicit CmdUIProbe(UINT id) { m_nID = id; }
    int enabled = -1;
    int checked = -1;
    std::string text;
    bool textSet = false;
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    void SetCheck(int check) override { checked = check; }
    void SetText(LPCSTR value) override {
        text = value ? value : "";
        textSet = true;
    }
};

// Runs command id through the target's routing; TRUE when someone handled it.
inline BOOL Execute(CCmdTarget& target, UINT id) { return target.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }

// Asks the target's update rule of the command; the probe's state is what
// it set.
inline CmdUIProbe Update(CCmdTarget& target, UINT id, CMenu* subMenu = nullptr) {
    CmdUIProbe probe(id);
    probe.m_pSubMenu = subMenu;
    target.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    return probe;
}

}  // namespace edit_test

class EditorTest : public EditEnvironmentTest {
protected:
    void DestroyControls() override {
        for (auto& editor : editors_)
            if (editor->m_hWnd) editor->DestroyWindow();
        editors_.clear();
    }

    // The i-th editor, made on first use (visible child, ids from 200).
    CRichQlt& Editor(size_t i = 0) {
        while (editors_.size() <= i) {
            auto editor = std::make_unique<CRichQlt>();
            const int row = static_cast<int>(editors_.size());
            EXPECT_TRUE(editor->Create(WS_CHILD | WS_VISIBLE, CRect(10, 10 + 110 * row, 410, 110 + 110 * row), &parent_,
                                       200 + static_cast<UINT>(row)));
            editors_.push_back(std::move(editor));
        }
        return *editors_[i];
    }

    edit_test::TestEditHost host_;
    std::vector<std::unique_ptr<CRichQlt>> editors_;
};
