// What the tests of the printer state, the dialogs, the print view and the
// theme catalogue share: a sandbox of folders (the Windows folder with
// WIN.INI, both registry hives, the PDF printer's output), "Print to PDF"
// as the only printer, no scripted dialog answers left over, and an
// application object for the test's lifetime whose profile lives under the
// installation's registry root.  The folder and the variables set for
// the test are the test folder's.
#pragma once
#include "ResEnvTestSupport.h"
#include "VtAppBase.h"

#include <platform/gdi/Printers.h>
#include <platform/testing.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace resui_test {

inline constexpr char kAppName[] = "ResUiTest";

// Runs a modal dialog whose `marker` control identifies it, with one step
// acting as the user once it shows; the dialog is cancelled when the step
// leaves it open.
inline INT_PTR RunModal(CDialog& dialog, int marker, resenv_test::DialogScript::Step step) {
    resenv_test::DialogScript script(marker, {std::move(step)});
    return dialog.DoModal();
}

// Replaces an edit's text as typing would.
inline void Type(HWND dialog, int id, const char* text) {
    HWND edit = ::GetDlgItem(dialog, id);
    ::SetFocus(edit);
    ::SendMessageA(edit, EM_SETSEL, 0, -1);
    ::SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
}

inline CString Text(HWND dialog, int id) { return CString(resenv_test::ItemText(dialog, id).c_str()); }

// Presses a button the way its click does.
inline void Press(HWND dialog, int id) {
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
    platform::testing::PumpUntilIdle();
}

class Sandbox : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        folder_ = root_;
        std::filesystem::create_directories(folder_ / "windows");
        std::filesystem::create_directories(folder_ / "printed");
        std::filesystem::create_directories(folder_ / "registry");
        std::filesystem::create_directories(folder_ / "machine");
        SetEnv("CVDESK_WINDOWS_DIR", (folder_ / "windows").c_str());
        SetEnv("CVDESK_REGISTRY_DIR", (folder_ / "registry").c_str());
        SetEnv("CVDESK_MACHINE_REGISTRY_DIR", (folder_ / "machine").c_str());
        PlatformRegistryReset();
        SetEnv("CVDESK_PRINT_DIR", (folder_ / "printed").c_str());
        platform::gdi::SetCupsPrintersForTesting({}, "");
        ClearDialogs();
        app_ = std::make_unique<CVtAppBase>(kAppName);
        app_->SetRegistryKey(CMsiInterface::GetMsiInterface().GetParam(CMsiInterface::paramRegistryRoot));
    }

    void TearDown() override {
        platform::testing::PumpUntilIdle();
        if (app_->m_pMainWnd != nullptr) app_->m_pMainWnd->DestroyWindow();
        platform::testing::PumpUntilIdle();
        // The main window's end posts WM_QUIT, which would end the next
        // test's loops.
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        CWnd::DeleteTempMap();
        app_.reset();
        ClearDialogs();
        PlatformRegistryReset();
        TestFolder::TearDown();
    }

    static void ClearDialogs() {
        platform::testing::ClearCommonDialogAnswers();
        platform::testing::ClearRecordedCommonDialogs();
        platform::testing::ClearMessageBoxAnswers();
        platform::testing::ClearRecordedMessageBoxes();
    }

    // The PDF files the PDF printer wrote.
    std::vector<std::filesystem::path> Printed() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder_ / "printed"))
            if (entry.path().extension() == ".pdf") files.push_back(entry.path());
        return files;
    }

    std::filesystem::path folder_;
    std::unique_ptr<CVtAppBase> app_;
};

}  // namespace resui_test
