// Test support: a control's document that lays out on the 600-dpi "Print
// to PDF" printer and measures for the screen on a memory device context,
// and paragraphs typed into it one after the other.
#pragma once

#include "model/Paragraph.h"
#include "model/Text.h"
#include "shell/TextCtx.h"
#include "tests/PrinterDocument.h"

#include <gtest/gtest.h>

#include <string>

class PrinterDocFixture : public ::testing::Test, protected PrinterDocument {
protected:
    void SetUp() override { ASSERT_TRUE(Open()) << "no \"Print to PDF\" printer"; }
    void TearDown() override { Close(); }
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
};
