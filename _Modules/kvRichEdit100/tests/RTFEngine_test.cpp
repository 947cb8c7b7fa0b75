// The RTF engine over the pool: conversions in a row, engines nested, the
// editor moved into a window and back, and the engine for users of the
// editor object with the HTML export settings it carries into the control.
#include "PoolTestSupport.h"

#include "KvCharFormat2.h"
#include "RTFEngine.h"
#include "RTFPlus.h"
#include "RichQlt.h"

#include <oleauto.h>
#include <platform/text.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The control's HTML export methods, by DISPID.
constexpr DISPID kDispAddToBulletMap = 160;
constexpr DISPID kDispClearBulletMap = 162;
constexpr DISPID kDispSetHtmlUserDir = 175;
constexpr DISPID kDispSetBackgroundTile = 201;
constexpr DISPID kDispSetHtmlFilePrefix = 202;
constexpr DISPID kDispGetGeneratedAuxFileList = 205;

// Stands between an editor object and its control while it lives and
// records the HTML export calls with their arguments as text
// ("AddToBulletMap 7 dot.gif"); every call goes on to the control, except
// the list of generated files, which it answers itself when told to.
class HtmlCallSpy final : public IDispatch {
public:
    explicit HtmlCallSpy(CWnd& control) : control_(control) {
        real_ = control.m_pCtrlSite->m_dispDriver.m_lpDispatch;
        control.m_pCtrlSite->m_dispDriver.m_lpDispatch = this;
    }
    ~HtmlCallSpy() {
        if (control_.m_pCtrlSite) control_.m_pCtrlSite->m_dispDriver.m_lpDispatch = real_;
    }
    HtmlCallSpy(const HtmlCallSpy&) = delete;
    HtmlCallSpy& operator=(const HtmlCallSpy&) = delete;

    std::vector<std::string> calls;
    // When set, what the control's list of generated files answers.
    const char* generated = nullptr;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
            *out = static_cast<IDispatch*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return real_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT n, LCID lcid, ITypeInfo** info) override {
        return real_->GetTypeInfo(n, lcid, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override {
        return real_->GetIDsOfNames(iid, names, count, lcid, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* info, UINT* argErr) override {
        static const std::pair<DISPID, const char*> kNames[] = {
            {kDispAddToBulletMap, "AddToBulletMap"},       {kDispClearBulletMap, "ClearBulletMap"},
            {kDispSetHtmlUserDir, "SetHtmlUserDir"},       {kDispSetBackgroundTile, "SetBackgroundTile"},
            {kDispSetHtmlFilePrefix, "SetHtmlFilePrefix"}, {kDispGetGeneratedAuxFileList, "GetGeneratedAuxFileList"},
        };
        for (const auto& [dispid, name] : kNames) {
            if (dispid != id) continue;
            std::string call = name;
            // Arguments arrive last first.
            for (UINT i = params ? params->cArgs : 0; i > 0; --i) call += " " + Text(params->rgvarg[i - 1]);
            calls.push_back(call);
        }
        if (id == kDispGetGeneratedAuxFileList && generated && result) {
            const std::u16string wide = platform::AnsiToUtf16(generated);
            VariantInit(result);
            result->vt = VT_BSTR;
            result->bstrVal =
                SysAllocStringLen(reinterpret_cast<const OLECHAR*>(wide.data()), static_cast<UINT>(wide.size()));
            return S_OK;
        }
        return real_->Invoke(id, iid, lcid, flags, params, result, info, argErr);
    }

private:
    static std::string Text(const VARIANT& v) {
        if (v.vt == VT_I2) return std::to_string(v.iVal);
        if (v.vt == VT_BSTR && v.bstrVal)
            return platform::Utf16ToAnsi(
                std::u16string_view(reinterpret_cast<const char16_t*>(v.bstrVal), SysStringLen(v.bstrVal)));
        if (v.vt == VT_BSTR) return "";
        return "?";
    }

    CWnd& control_;
    IDispatch* real_ = nullptr;
};

class FocusRecorder final : public IRichTextEditor::CEventTarget {
public:
    void IRichTextEditor_OnSetFocus(IRichTextEditor*) override {}
};

}  // namespace

using RTFEngineTest = PoolTest;

// A short item of a resume as RTF: a line or two, some of it bold or
// italic, a bullet or a tab here and there.
static CString ResumeItemRTF(int i) {
    CString rtf;
    rtf.Format("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 %s\\b Item %d\\b0  of the list\\tab %d%s\\par}",
               i % 3 == 0 ? "\\bullet  " : "", i, 2000 + i % 25, i % 2 ? " \\i with italics\\i0" : "");
    return rtf;
}

TEST_F(RTFEngineTest, ManyConversionsInARowRoundTripThroughOneEditor) {
    const IRichTextEditor* editor = nullptr;
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        const CString text = CRTFEngine::RTFToASCII(ResumeItemRTF(i));
        CString expected;
        expected.Format("%sItem %d of the list\t%d%s\r\n", i % 3 == 0 ? "\x95 " : "", i, 2000 + i % 25,
                        i % 2 ? " with italics" : "");
        ASSERT_EQ(text, expected);

        // And back: the plain text as RTF in a format, which reads as the
        // same plain text.
        CRTFPlus value;
        value.SetASCII(text);
        ASSERT_TRUE(IRichTextEditor::IsRTF(value.GetRTF())) << (const char*)value.GetRTF();
        ASSERT_EQ(CRTFEngine::RTFToASCII(value.GetRTF()), text);

        // Every one of them borrowed the same editor.
        CRTFEngine engine;
        if (!editor) editor = &engine.Get();
        ASSERT_EQ(&engine.Get(), editor);
    }
}

TEST_F(RTFEngineTest, RTFToASCIIUpperCasesTextInCapitalsThroughout) {
    const struct {
        const char* rtf;
        const char* text;
    } rows[] = {
        {"{\\rtf1\\ansi \\caps Senior Analyst\\caps0\\par}", "SENIOR ANALYST\r\n"},
        {"{\\rtf1\\ansi \\caps Senior\\caps0  Analyst\\par}", "Senior Analyst\r\n"},
        {"{\\rtf1\\ansi Senior Analyst\\par}", "Senior Analyst\r\n"},
        // Text the control cannot read is no text.
        {"{\\rtf1\\ansi{\\fonttbl", ""},
        {"", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rtf);
        EXPECT_EQ(CRTFEngine::RTFToASCII(row.rtf), row.text);
    }
    EXPECT_EQ(CRTFEngine::RTFToASCII(nullptr), "");
}

TEST_F(RTFEngineTest, NestedEnginesEachHaveTheirOwnEditor) {
    CRTFEngine outer;
    outer.Get().SetRTF("{\\rtf1\\ansi outer \\b text\\b0\\par}");
    const IRichTextEditor* inner = nullptr;
    {
        CRTFEngine second;
        EXPECT_NE(&second.Get(), &outer.Get());
        inner = &second.Get();
        second.Get().SetRTF("{\\rtf1\\ansi inner\\par}");
        // Two deep, and a conversion of its own on top.
        EXPECT_EQ(CRTFEngine::RTFToASCII("{\\rtf1\\ansi third\\par}"), "third\r\n");
        EXPECT_EQ(second.Get().GetASCII(), "inner\r\n");
    }
    EXPECT_EQ(outer.Get().GetASCII(), "outer text\r\n");
    // The inner editor went back and serves the next loan.
    CRTFEngine again;
    EXPECT_EQ(&again.Get(), inner);
}

TEST_F(RTFEngineTest, AttachShowsTheEditorInItsParentAndDetachHandsItBack) {
    CWnd field;
    ASSERT_TRUE(field.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 60), &parent_,
                               5));
    FocusRecorder target;
    CRTFEngine engine(IRichTextEditor::FLAGS_SINGLELINE);
    IRichTextEditor& editor = engine.Get();

    engine.AttachToParent(FALSE, &field, &target);
    EXPECT_EQ(editor.GetParent(), &field);
    EXPECT_EQ(editor.GetEventTarget(), &target);
    EXPECT_FALSE(editor.IsWindowVisible());

    engine.AttachToParent(TRUE, &field, &target);
    EXPECT_TRUE(editor.IsWindowVisible());

    engine.DetachFromParent();
    EXPECT_EQ(editor.GetParent(), &parent_);
    EXPECT_EQ(editor.GetEventTarget(), nullptr);
    EXPECT_FALSE(editor.IsWindowVisible());
    field.DestroyWindow();
}

TEST_F(RTFEngineTest, AnEditorMadeWithoutAMainWindowBecomesAChildInAParentAndTopLevelAgainWithout) {
    app_->m_pMainWnd = nullptr;
    CRTFEngine engine;
    IRichTextEditor& editor = engine.Get();
    ASSERT_FALSE(editor.GetStyle() & WS_CHILD);

    engine.AttachToParent(TRUE, &parent_, nullptr);
    EXPECT_EQ(editor.GetParent(), &parent_);
    EXPECT_TRUE(editor.GetStyle() & WS_CHILD);

    engine.DetachFromParent();
    EXPECT_EQ(editor.GetParent(), nullptr);
    EXPECT_FALSE(editor.GetStyle() & WS_CHILD);
    EXPECT_FALSE(editor.IsWindowVisible());

    // With a main window again, the editor goes back to it as its child.
    app_->m_pMainWnd = &parent_;
    engine.DetachFromParent();
    EXPECT_EQ(editor.GetParent(), &parent_);
    EXPECT_TRUE(editor.GetStyle() & WS_CHILD);
    editor.SetRTF("{\\rtf1\\ansi still here\\par}");
    EXPECT_EQ(editor.GetASCII(), "still here\r\n");
}

// ---- the HTML export settings

TEST_F(RTFEngineTest, TheListOfWrittenFilesGrowsByCommaAndName) {
    CHTMLBulletContext context;
    context.AppendAuxFileList("a.jpg");
    context.AppendAuxFileList("");
    context.AppendAuxFileList(nullptr);
    context.AppendAuxFileList("b.jpg\tc.jpg");
    EXPECT_EQ(context.GetGeneratedAuxFileList(), ",a.jpg,b.jpg\tc.jpg");
    context.ClearBulletMap();
    EXPECT_EQ(context.GetGeneratedAuxFileList(), "");
}

TEST_F(RTFEngineTest, CopyToGivesTheControlTheMapOnceThenTheFolderPrefixAndTile) {
    CRTFEngine engine;
    CRichQlt& qlt = *engine.Get().GetRichQlt();
    HtmlCallSpy spy(qlt);

    CHTMLBulletContext context;
    context.SetHtmlUserDir("C:\\html");
    context.SetHtmlFilePrefix("resume_");
    context.SetBackgroundTile("tile.jpg");
    context.AddToBulletMap(7, "first.gif");
    context.AddToBulletMap(7, "dot.gif");
    context.AddToBulletMap(-73, "arrow.gif");
    context.CopyTo(qlt);

    ASSERT_EQ(spy.calls.size(), 6u);
    EXPECT_EQ(spy.calls[0], "ClearBulletMap");
    // The map's own order.
    const std::set<std::string> entries(spy.calls.begin() + 1, spy.calls.begin() + 3);
    EXPECT_EQ(entries, (std::set<std::string>{"AddToBulletMap 7 dot.gif", "AddToBulletMap -73 arrow.gif"}));
    EXPECT_EQ(spy.calls[3], "SetHtmlUserDir C:\\html");
    EXPECT_EQ(spy.calls[4], "SetHtmlFilePrefix resume_");
    EXPECT_EQ(spy.calls[5], "SetBackgroundTile tile.jpg");

    // Emptying the map keeps the folder, the prefix and the tile.
    spy.calls.clear();
    context.ClearBulletMap();
    context.CopyTo(qlt);
    EXPECT_EQ(spy.calls, (std::vector<std::string>{"ClearBulletMap", "SetHtmlUserDir C:\\html",
                                                   "SetHtmlFilePrefix resume_", "SetBackgroundTile tile.jpg"}));
}

TEST_F(RTFEngineTest, AnEngineForTheEditorObjectCarriesTheSettingsInAndTheWrittenFilesOut) {
    CHTMLBulletContext& context = CRTFEngineQlt::m_htmlBulletContext;
    context.ClearBulletMap();
    context.SetHtmlUserDir("out");
    context.SetHtmlFilePrefix("p_");
    context.SetBackgroundTile("");
    context.AddToBulletMap(3, "three.gif");

    // The engine borrows the editors the plain loans use: take the pool's
    // editor once, so that the spy sits in it before the engine comes.
    IRichTextEditor* pooled = nullptr;
    {
        CRTFEngine plain;
        pooled = &plain.Get();
    }
    HtmlCallSpy spy(*pooled->GetRichQlt());
    spy.generated = "p_File0000.jpg\tp_Symbol_1.jpg";
    {
        CRTFEngineQlt engine;
        EXPECT_EQ(&engine.Get(), pooled->GetRichQlt());
        EXPECT_EQ(pooled->GetFlags(), IRichTextEditor::FLAGS_NONE);
        EXPECT_EQ(spy.calls,
                  (std::vector<std::string>{"ClearBulletMap", "AddToBulletMap 3 three.gif", "SetHtmlUserDir out",
                                            "SetHtmlFilePrefix p_", "SetBackgroundTile "}));
    }
    EXPECT_EQ(spy.calls.back(), "GetGeneratedAuxFileList");
    EXPECT_EQ(context.GetGeneratedAuxFileList(), ",p_File0000.jpg\tp_Symbol_1.jpg");

    // A control that wrote nothing adds nothing.
    spy.generated = nullptr;
    { CRTFEngineQlt engine; }
    EXPECT_EQ(context.GetGeneratedAuxFileList(), ",p_File0000.jpg\tp_Symbol_1.jpg");
    context.ClearBulletMap();
}
