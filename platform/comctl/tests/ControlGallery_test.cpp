// One dialog holding every standard and common control, each with some
// content, saved headless as a PNG picture of the whole dialog.
#include "ControlTestSupport.h"

#include <platform/comctl/testing.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using comctl_test::Picture;
using ControlGalleryTest = comctl_test::ControlTest;

uint32_t BigEndian(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

TEST_F(ControlGalleryTest, ADialogWithEveryControlIsSavedAsAPicture) {
    HWND dlg = platform::testing::CreateControlGallery();
    ASSERT_NE(dlg, nullptr);
    platform::testing::PumpUntilIdle();
    for (const char* cls : {"Button", "Static", "Edit", "ListBox", "ComboBox", "ScrollBar", WC_LISTVIEWA, WC_TREEVIEWA,
                            WC_TABCONTROLA, PROGRESS_CLASSA, TRACKBAR_CLASSA, UPDOWN_CLASSA, WC_HEADERA,
                            TOOLBARCLASSNAMEA, STATUSCLASSNAMEA})
        EXPECT_NE(platform::testing::FindWindowByClass(cls, dlg), nullptr) << cls;
    EXPECT_EQ(::GetDlgCtrlID(platform::testing::FindWindowByText("&OK", dlg)), 100) << "the ids start at 100";
    EXPECT_EQ(::SendMessageA(::GetDlgItem(dlg, 102), BM_GETCHECK, 0, 0), BST_CHECKED) << "the check box, checked";

    // The picture: a PNG as large as the dialog's window.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("control-gallery-" + std::to_string(::GetCurrentProcessId()) + ".png");
    ASSERT_TRUE(platform::testing::SaveWindowPng(dlg, file.string()));
    // CONTROL_GALLERY_PNG=<file> keeps a copy to look at.
    if (const char* keep = std::getenv("CONTROL_GALLERY_PNG"); keep != nullptr && *keep != '\0')
        platform::testing::SaveWindowPng(dlg, keep);
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::filesystem::remove(file);
    ASSERT_GT(png.size(), 33u);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, png.begin()));
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    RECT rc{};
    ::GetWindowRect(dlg, &rc);
    EXPECT_EQ(BigEndian(&png[16]), static_cast<uint32_t>(rc.right - rc.left));
    EXPECT_EQ(BigEndian(&png[20]), static_cast<uint32_t>(rc.bottom - rc.top));

    // The controls painted: the progress bar's filled part is in the
    // highlight colour, the selected list box item too.
    Picture bar(platform::testing::FindWindowByClass(PROGRESS_CLASSA, dlg));
    EXPECT_GT(bar.Count(::GetSysColor(COLOR_HIGHLIGHT)), 0);
    Picture lb(platform::testing::FindWindowByClass("ListBox", dlg));
    EXPECT_GT(lb.Count(::GetSysColor(COLOR_HIGHLIGHT)), 0);
    ::DestroyWindow(dlg);
}

}  // namespace
