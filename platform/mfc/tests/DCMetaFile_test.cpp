// CMetaFileDC: the attribute context of each kind of metafile DC.
#include <afxwin.h>

#include <gtest/gtest.h>

namespace {

TEST(MetaFileDC, AttributeContextOfEachKind) {
    CMetaFileDC windows;
    ASSERT_TRUE(windows.Create());
    EXPECT_NE(windows.m_hDC, nullptr);
    EXPECT_EQ(windows.m_hAttribDC, nullptr) << "a Windows metafile answers no queries";
    EXPECT_TRUE(windows.Rectangle(0, 0, 10, 10));
    HMETAFILE hmf = windows.Close();
    ASSERT_NE(hmf, nullptr);
    EXPECT_EQ(windows.m_hDC, nullptr);
    ::DeleteMetaFile(hmf);

    CMetaFileDC enhanced;
    ASSERT_TRUE(enhanced.CreateEnhanced(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(enhanced.m_hAttribDC, enhanced.m_hDC);
    EXPECT_TRUE(enhanced.Rectangle(0, 0, 10, 10));
    HENHMETAFILE hemf = enhanced.CloseEnhanced();
    ASSERT_NE(hemf, nullptr);
    ::DeleteEnhMetaFile(hemf);

    CMetaFileDC unclosed;  // closed and discarded by its destructor
    ASSERT_TRUE(unclosed.CreateEnhanced(nullptr, nullptr, nullptr, nullptr));
}

}  // namespace
