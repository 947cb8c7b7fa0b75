// What the tests of the pool, the engine and the rich-text value share: the
// editor library's test environment with a test host, an application
// object whose main window is the test window (the pool's editors are its
// hidden children), and a pool emptied before the window and OLE go, so
// that every test starts from an empty pool.
#pragma once
#include <gtest/gtest.h>

#include <afxwin.h>

#include "EditTestSupport.h"
#include "TestEditHost.h"

#include "RichEditAllocator.h"

#include <memory>

class PoolTest : public EditEnvironmentTest {
protected:
    void SetUp() override {
        app_ = std::make_unique<CWinApp>("pool test");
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
