// CPictureHolder and CFontHolder over the standard picture and font.
#include <afxctl.h>

#include <gtest/gtest.h>

namespace {

HBITMAP GreenBitmap(int width, int height) {
    HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, width, height};
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(dc, &all, green);
    DeleteObject(green);
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

TEST(PictureHolder, BitmapOwnershipFollowsTheTransfer) {
    CBitmap kept;
    kept.Attach(GreenBitmap(4, 4));
    {
        CPictureHolder holder;
        EXPECT_EQ(holder.GetType(), PICTYPE_UNINITIALIZED);
        ASSERT_TRUE(holder.CreateFromBitmap(&kept, nullptr, FALSE));
        EXPECT_EQ(holder.GetType(), PICTYPE_BITMAP);
        EXPECT_NE(kept.GetSafeHandle(), nullptr);
    }
    EXPECT_EQ(kept.GetObjectType(), DWORD(OBJ_BITMAP));  // not the picture's to destroy

    HGDIOBJ handle = kept.GetSafeHandle();
    {
        CPictureHolder holder;
        ASSERT_TRUE(holder.CreateFromBitmap(&kept));  // transferred by default
        EXPECT_EQ(kept.GetSafeHandle(), nullptr);
    }
    EXPECT_EQ(GetObjectType(handle), 0u);
}

TEST(PictureHolder, RendersAndExchangesThePictureAsDispatch) {
    CPictureHolder holder;
    ASSERT_TRUE(holder.CreateFromBitmap(GreenBitmap(8, 8), nullptr, TRUE));
    CString text;
    ASSERT_TRUE(holder.GetDisplayString(text));
    EXPECT_STREQ(text, "(Bitmap)");

    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap target;
    target.CreateBitmap(16, 16, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&target);
    holder.Render(&dc, CRect(0, 0, 16, 16), CRect(0, 0, 16, 16));
    EXPECT_EQ(dc.GetPixel(8, 8) & 0xFFFFFF, RGB(0, 255, 0));
    dc.SelectObject(old);

    LPPICTUREDISP dispatch = holder.GetPictureDispatch();
    ASSERT_NE(dispatch, nullptr);
    CPictureHolder other;
    other.SetPictureDispatch(dispatch);
    dispatch->Release();
    EXPECT_EQ(other.GetType(), PICTYPE_BITMAP);
    EXPECT_EQ(static_cast<IUnknown*>(other.m_pPict), static_cast<IUnknown*>(holder.m_pPict));

    other.SetPictureDispatch(nullptr);
    EXPECT_EQ(other.GetType(), PICTYPE_NONE);
    other.GetDisplayString(text);
    EXPECT_STREQ(text, "(None)");
}

TEST(PictureHolder, IconAndMetafilePictures) {
    CPictureHolder icon;
    HBITMAP color = GreenBitmap(16, 16);
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, color};
    ASSERT_TRUE(icon.CreateFromIcon(CreateIconIndirect(&info), TRUE));
    DeleteObject(color);
    DeleteObject(mask);
    EXPECT_EQ(icon.GetType(), PICTYPE_ICON);

    HDC recorder = CreateMetaFileA(nullptr);
    Rectangle(recorder, 0, 0, 10, 10);
    CPictureHolder metafile;
    ASSERT_TRUE(metafile.CreateFromMetafile(CloseMetaFile(recorder), 1000, 500, TRUE));
    EXPECT_EQ(metafile.GetType(), PICTYPE_METAFILE);
    OLE_XSIZE_HIMETRIC width = 0;
    metafile.m_pPict->get_Width(&width);
    EXPECT_EQ(width, 1000);
    EXPECT_FALSE(metafile.CreateFromMetafile(nullptr, 1000, 500));
    EXPECT_EQ(metafile.GetType(), PICTYPE_METAFILE);  // a failed create keeps the picture
}

TEST(FontHolder, InitialisesRealisesAndClonesAnAmbientFont) {
    FONTDESC desc{sizeof(FONTDESC), const_cast<LPOLESTR>(u"Arial"), {}, FW_BOLD, ANSI_CHARSET, TRUE, FALSE, FALSE};
    desc.cySize.int64 = 120000;
    CFontHolder holder(nullptr);
    EXPECT_EQ(holder.GetFontHandle(), nullptr);
    holder.InitializeFont(&desc);
    ASSERT_NE(holder.m_pFont, nullptr);
    HFONT screen = holder.GetFontHandle();
    LOGFONTA logical{};
    ASSERT_NE(GetObjectA(screen, sizeof logical, &logical), 0);
    EXPECT_EQ(logical.lfHeight, -16);
    EXPECT_EQ(logical.lfWeight, FW_BOLD);
    EXPECT_TRUE(logical.lfItalic);
    HFONT printer = holder.GetFontHandle(600, 2540);
    GetObjectA(printer, sizeof logical, &logical);
    EXPECT_EQ(logical.lfHeight, -100);

    TEXTMETRIC metrics{};
    holder.QueryTextMetrics(&metrics);
    EXPECT_NEAR(metrics.tmHeight - metrics.tmInternalLeading, 16, 1);
    EXPECT_EQ(metrics.tmWeight, FW_BOLD);

    LPFONTDISP dispatch = holder.GetFontDispatch();
    ASSERT_NE(dispatch, nullptr);
    CFontHolder clone(nullptr);
    clone.InitializeFont(nullptr, dispatch);
    dispatch->Release();
    ASSERT_NE(clone.m_pFont, nullptr);
    EXPECT_NE(clone.m_pFont, holder.m_pFont);
    EXPECT_EQ(clone.m_pFont->IsEqual(holder.m_pFont), S_OK);

    CFontHolder standard(nullptr);
    standard.InitializeFont();
    CY size{};
    standard.m_pFont->get_Size(&size);
    EXPECT_EQ(size.int64, 80000);
    standard.ReleaseFont();
    EXPECT_EQ(standard.m_pFont, nullptr);
    TEXTMETRIC none{};
    none.tmHeight = 99;
    standard.QueryTextMetrics(&none);
    EXPECT_EQ(none.tmHeight, 0);
}

}  // namespace
