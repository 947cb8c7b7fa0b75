// Test support: a control's document that lays out on the 600-dpi "Print
// to PDF" printer and measures for the screen on a memory device context,
// and paragraphs typed into it one after the other.
#pragma once

#include "layout/Units.h"
#include "model/Fonts.h"
#include "model/Paragraph.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <gtest/gtest.h>

#include <string>

class PrinterDocFixture : public ::testing::Test {
protected:
    void SetUp() override {
        FreeFontRecords(&g_fontTable);
        SetPixelFactors(96, 96);
        printer_ = CreateICA(nullptr, "Print to PDF", nullptr, nullptr);
        ASSERT_NE(printer_, nullptr);
        SetMap(printer_, 1, 1);
        screen_ = CreateCompatibleDC(nullptr);
        control_ = new CQLT32Ctrl();
        doc_ = EnsureControlDocument(control_);
        doc_->fontTable = &g_fontTable;
        doc_->screenDC = screen_;
        doc_->refDC = printer_;
        doc_->editScaleNum = doc_->editScaleDen = 1;
        doc_->firstDirtyTop = doc_->backgroundLayoutPar = kNoParagraph;
        CreateDefaultFontRecord(doc_);
        doc_->cachedFontIndex = 0;
    }
    void TearDown() override {
        doc_->screenDC = nullptr;
        doc_->refDC = nullptr;
        delete control_;
        FreeFontRecords(&g_fontTable);
        DeleteDC(screen_);
        DeleteDC(printer_);
    }
    // count paragraphs with Enter between them, paragraph p holding
    // textOf(p) (an empty text leaves it empty), laid out and placed.
    template <class TextOf>
    void TypeParagraphs(int32_t count, TextOf textOf) {
        TEXTCTX ctx(doc_);
        ctx.SplitParagraph(0, 0);
        for (int32_t p = 0; p < count; ++p) {
            if (p > 0) ctx.SplitParagraph(p - 1, ParAt(doc_, p - 1)->charCount);
            const std::string text = textOf(p);
            if (text.empty()) continue;
            doc_->selStart = doc_->anchor = doc_->selEnd = doc_->cursor = TEXTPOS{p, 0, nullptr};
            ctx.InsertString(text.c_str(), 15, 0, nullptr, 0);
        }
        for (int32_t p = 0; p < doc_->parCount; ++p) {
            PARITER it{doc_, p, ParAt(doc_, p)};
            ctx.EnsureLayout(&it);
        }
        RecalcParPositions(doc_, 0, 0);
    }
    int32_t Top(int p) const { return ParAt(doc_, p)->top; }

    HDC printer_ = nullptr, screen_ = nullptr;
    CQLT32Ctrl* control_ = nullptr;
    TEXT* doc_ = nullptr;
};
