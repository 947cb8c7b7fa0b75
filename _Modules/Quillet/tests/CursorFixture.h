// A laid-out document with a call context, for the hit-testing, cursor and
// selection tests: paragraphs carry alignment and colour and tag runs, are
// laid out as they are added, and stand one below the other.
#pragma once

#include "tests/LayoutFixture.h"

#include <string>
#include <vector>

class CursorFixture : public layout_test::LayoutFixture {
protected:
    void SetUp() override {
        SetPixelFactors(96, 96);
        g_errorKind = 0;
        LayoutFixture::SetUp();
        doc_->editScaleNum = doc_->editScaleDen = 1;
        doc_->cachedFontIndex = 0;
        ctx_ = new TEXTCTX(doc_);
    }
    void TearDown() override {
        delete ctx_;
        LayoutFixture::TearDown();
        g_errorKind = 0;
    }

    // The width of text in one font, measured directly on the reference device.
    int32_t Width(const std::string& text, int32_t font = 0) const { return RefWidth(text, font); }

    // A paragraph at the document's end with font runs {font, end} (and
    // optionally colour and H-tag runs), laid out; positions recomputed.
    TEXTPAR* AddPar(const std::string& text, std::vector<TEXTRUN> fonts = {}, int32_t align = 0,
                    std::vector<TEXTRUN> colours = {}, std::vector<TEXTRUN> hTags = {}) {
        TEXTPAR* par = LayoutFixture::AddPar(text, std::move(fonts));
        par->align = align;
        SetRuns(&par->colourRuns, std::move(colours));
        SetRuns(&par->hTagRuns, std::move(hTags));
        EXPECT_EQ(EnsureParLayout(doc_, par), 1);
        int32_t top = 0;
        for (int32_t i = 0; i < doc_->parCount; ++i) {
            ParAt(doc_, i)->top = top;
            top += ParAt(doc_, i)->height;
        }
        doc_->docHeight = top;
        return par;
    }

    TEXTCTX* ctx_ = nullptr;

private:
    static void SetRuns(DYNARR* runs, std::vector<TEXTRUN> values) {
        if (values.empty()) return;
        values.back().end = kParEnd;
        DAReplace__(runs, 0, static_cast<unsigned>(runs->count), values.data(), static_cast<unsigned>(values.size()));
    }
};

// Runs a cursor test suite on both reference devices.
#define CURSOR_TEST_DEVICES(Suite)                                                                   \
    INSTANTIATE_TEST_SUITE_P(, Suite,                                                                 \
                             ::testing::Values(layout_test::RefDevice::Memory, layout_test::RefDevice::Pdf), \
                             layout_test::RefDeviceName)
