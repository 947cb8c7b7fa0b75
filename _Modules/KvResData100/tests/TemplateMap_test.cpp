// The document templates by tag and the active document's template.
#include "ResEnvTestSupport.h"

#include <TemplateMap.h>

#include <afxwin.h>

#include <gtest/gtest.h>

namespace {

using resenv_test::ResEnvTest;

struct PlainView : CView {
    void OnDraw(CDC*) override {}
};

class TemplateMapTest : public ResEnvTest {
protected:
    CSingleDocTemplate resume{1, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CView)};
    CSingleDocTemplate letter{2, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CView)};
    CSingleDocTemplate internet{3, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CView)};
    CSingleDocTemplate internet2{4, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CView)};
    CTemplateMap& map = CTemplateMap::GetTemplateMap();
};

TEST_F(TemplateMapTest, TagsFindTheirTemplatesAndTheActiveOne) {
    map.Add(CTemplateMap::tagResume, &resume);
    map.Add(CTemplateMap::tagLetter, &letter);
    map.Add(CTemplateMap::tagInternet, &internet);
    EXPECT_EQ(map.Get(CTemplateMap::tagResume), &resume);
    EXPECT_EQ(map.Get(CTemplateMap::tagLetter, 1), &letter);  // the int has no effect
    EXPECT_EQ(map.Get(CTemplateMap::tagUnused4), nullptr);
    EXPECT_EQ(map.Get(CTemplateMap::tagJobApp), nullptr);
    map.Add(CTemplateMap::tagInternet, &internet2);
    EXPECT_EQ(map.Get(CTemplateMap::tagInternet), &internet2);

    // No main window: no active document, no tag is active.
    EXPECT_EQ(CTemplateMap::GetActiveDocument(), nullptr);
    EXPECT_EQ(map.GetActiveTemplate(), nullptr);
    for (int tag = 0; tag <= 8; ++tag) EXPECT_FALSE(map.IsActive(static_cast<CTemplateMap::templateTag>(tag))) << tag;

    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "main"));
    app.m_pMainWnd = frame;
    EXPECT_EQ(CTemplateMap::GetActiveDocument(), nullptr);  // a frame without a view

    auto* view = new PlainView;
    ASSERT_TRUE(view->Create(nullptr, "view", WS_CHILD, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST));
    CDocument document;
    document.m_bAutoDelete = FALSE;
    letter.AddDocument(&document);
    document.AddView(view);
    frame->SetActiveView(view);
    EXPECT_EQ(CTemplateMap::GetActiveDocument(), &document);
    EXPECT_EQ(map.GetActiveTemplate(), &letter);
    EXPECT_TRUE(map.IsActive(CTemplateMap::tagLetter));
    EXPECT_FALSE(map.IsActive(CTemplateMap::tagResume));
    EXPECT_FALSE(map.IsActive(CTemplateMap::tagUnused4));

    document.RemoveView(view);
    letter.RemoveDocument(&document);
    app.m_pMainWnd = nullptr;
    frame->DestroyWindow();
}

}  // namespace
