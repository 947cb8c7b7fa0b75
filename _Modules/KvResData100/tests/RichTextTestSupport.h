// What the tests of the bullet style, the greeting style and the item
// fields share: the editor library's test environment (a registry in which
// the rich-text control is found, OLE and the control container, a
// top-level window) with a test host, an application object whose main
// window is that window (the hidden editors of the front end's pool are its
// children), and the pool emptied before the window and OLE go.
#pragma once
#include <gtest/gtest.h>

#include <afxwin.h>

#include "EditTestSupport.h"
#include "TestEditHost.h"

#include <RichEditAllocator.h>

#include <memory>

class RichTextTest : public EditEnvironmentTest {
protected:
    void SetUp() override {
        app_ = std::make_unique<CWinApp>("rich text items test");
        EditEnvironmentTest::SetUp();
        app_->m_pMainWnd = &parent_;
    }
    void TearDown() override {
        EditEnvironmentTest::TearDown();
        app_.reset();
    }
    void DestroyControls() override {
        CRichEditAllocator::Get().Purge();
        app_->m_pMainWnd = nullptr;
    }

    edit_test::TestEditHost host_;
    std::unique_ptr<CWinApp> app_;
};
