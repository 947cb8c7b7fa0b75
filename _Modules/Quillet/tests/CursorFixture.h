// A document laid out against a memory device context at the screen's
// resolution, with real font records of the process-wide table, for the
// hit-testing, cursor and selection tests.
#pragma once

#include "layout/Chunks.h"
#include "layout/Line.h"
#include "layout/Units.h"
#include "model/Fonts.h"
#include "model/Text.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

class CursorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetPixelFactors(96, 96);
        FreeFontRecords(&g_fontTable);
        g_errorKind = 0;
        HDC screen = GetDC(nullptr);
        screenDC_ = CreateCompatibleDC(screen);
        refDC_ = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        SetMap(screenDC_, 1, 1);
        SetMap(refDC_, 1, 1);
        doc_ = new TEXT();
        TEXT::Init(doc_, 11520, 70);
        doc_->fontTable = &g_fontTable;
        doc_->screenDC = screenDC_;
        doc_->refDC = refDC_;
        doc_->editScaleNum = doc_->editScaleDen = 1;
        doc_->firstDirtyTop = doc_->backgroundLayoutPar = kNoParagraph;
        ASSERT_EQ(CreateDefaultFontRecord(doc_), 0);
        doc_->cachedFontIndex = 0;
        ctx_ = new TEXTCTX(doc_);
    }
    void TearDown() override {
        delete ctx_;
        FreeText(doc_);
        doc_->DeletingDtor(1);
        ResetMeasuringFonts();
        FreeFontRecords(&g_fontTable);
        DeleteDC(refDC_);
        DeleteDC(screenDC_);
        g_errorKind = 0;
    }

    int32_t AddFont(const char* face, int32_t height, int bold = 0, int italic = 0, int charset = ANSI_CHARSET) {
        FONTREC rec{};
        std::strncpy(rec.face, face, kFaceSize - 1);
        rec.height = height;
        rec.bold = bold;
        rec.italic = italic;
        rec.charset = charset;
        ComputeDeviceRequest(doc_, &rec);
        return FindOrAddFont(doc_, &rec, -1, -1);
    }

    // The width of text[from, to) of a paragraph in one font, measured
    // directly on the reference device.
    int32_t Width(const std::string& text, int32_t font = 0) const {
        HGDIOBJ old = SelectObject(refDC_, g_fontTable.records[font].refFont);
        SIZE size{};
        GetTextExtentPoint32A(refDC_, text.data(), static_cast<int>(text.size()), &size);
        SelectObject(refDC_, old);
        return size.cx;
    }

    // A paragraph at the document's end with font runs {font, end} (and
    // optionally colour and tag runs), laid out, positions recomputed.
    TEXTPAR* AddPar(const std::string& text, std::vector<TEXTRUN> fonts = {}, int32_t align = 0,
                    std::vector<TEXTRUN> colours = {}, std::vector<TEXTRUN> hTags = {}) {
        TEXTPAR record{};
        record.text = static_cast<char*>(std::calloc(text.size() + 4, 1));
        std::memcpy(record.text, text.data(), text.size());
        record.charCount = static_cast<int32_t>(text.size());
        record.textSize = static_cast<int32_t>(text.size() + 4);
        auto fill = [](DYNARR* runs, std::vector<TEXTRUN> values) {
            if (values.empty()) values.push_back(TEXTRUN{0, kParEnd});
            values.back().end = kParEnd;
            DAConstruct__(sizeof(TEXTRUN), runs, 2, static_cast<uint16_t>(values.size()));
            for (size_t i = 0; i < values.size(); ++i) *runs->At<TEXTRUN>(static_cast<unsigned>(i)) = values[i];
        };
        fill(&record.fontRuns, fonts);
        fill(&record.colourRuns, colours);
        fill(&record.hTagRuns, hTags);
        fill(&record.nTagRuns, {});
        DAConstruct__(4, &record.tabs, 2, 0);
        DAConstruct__(kPtrElemSize, &record.objects, 4, 0);
        record.leftEdge = record.leftIndent = kTextXOffset;
        record.textWidth = doc_->docWidth - kTextXOffset;
        record.spaceBefore = 1;
        record.align = align;
        int32_t at = doc_->parCount;
        EXPECT_EQ(ParListInsert(doc_, at, &record), 1);
        ++doc_->parCount;
        TEXTPAR* par = ParAt(doc_, at);
        EXPECT_EQ(EnsureParLayout(doc_, par), 1);
        int32_t top = 0;
        for (int32_t i = 0; i < doc_->parCount; ++i) {
            ParAt(doc_, i)->top = top;
            top += ParAt(doc_, i)->height;
        }
        doc_->docHeight = top;
        return par;
    }

    static const TEXTLINE& Line(const TEXTPAR* par, int i) {
        return *par->lines.At<TEXTLINE>(static_cast<unsigned>(i));
    }

    HDC screenDC_ = nullptr;
    HDC refDC_ = nullptr;
    TEXT* doc_ = nullptr;
    TEXTCTX* ctx_ = nullptr;
};
