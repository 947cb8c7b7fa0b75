// Test support for editing: a document laid out on a memory device context
// with the default font, built and edited through the engine's own calls.
#pragma once

#include "model/Fonts.h"
#include "model/Text.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

class EditFixture : public ::testing::Test {
public:
    void SetUp() override {
        FreeFontRecords(&g_fontTable);
        g_errorKind = 0;
        dc_ = CreateCompatibleDC(nullptr);
        doc_ = new TEXT();
        TEXT::Init(doc_, 11520, 70);
        doc_->fontTable = &g_fontTable;
        doc_->screenDC = dc_;
        doc_->editScaleNum = doc_->editScaleDen = 1;
        doc_->firstDirtyTop = doc_->backgroundLayoutPar = kNoParagraph;
        CreateDefaultFontRecord(doc_);
        doc_->cachedFontIndex = 0;
        ctx_ = new TEXTCTX(doc_);
    }
    void TearDown() override {
        delete ctx_;
        FreeText(doc_);
        doc_->DeletingDtor(1);
        FreeFontRecords(&g_fontTable);
        DeleteDC(dc_);
        g_errorKind = 0;
    }

    // Paragraphs typed one after the other with Enter between; the undo
    // list is cleared afterwards.
    void Build(const std::vector<std::string>& pars) {
        ctx_->SplitParagraph(0, 0);
        for (size_t i = 0; i < pars.size(); ++i) {
            int32_t p = static_cast<int32_t>(i);
            if (i > 0) ctx_->SplitParagraph(p - 1, ParAt(doc_, p - 1)->charCount);
            if (!pars[i].empty()) {
                Cursor(p, 0);
                ctx_->InsertString(pars[i].c_str(), 15, 0, nullptr, 0);
            }
        }
        doc_->undo.Clear();
        Cursor(0, 0);
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (int32_t p = 0; p < doc_->parCount; ++p) {
            const TEXTPAR* par = ParAt(doc_, p);
            out.emplace_back(par->text ? std::string(par->text, static_cast<size_t>(par->charCount)) : "<null>");
        }
        return out;
    }
    void Cursor(int32_t p, int32_t c) {
        doc_->cursor = doc_->selStart = doc_->selEnd = doc_->anchor = TEXTPOS{p, c, nullptr};
    }
    void Select(int32_t p1, int32_t c1, int32_t p2, int32_t c2) {
        doc_->selStart = doc_->anchor = TEXTPOS{p1, c1, nullptr};
        doc_->selEnd = doc_->cursor = TEXTPOS{p2, c2, nullptr};
    }
    // Types text at the cursor as the keyboard handler does: the text goes
    // in, then the typing is recorded.
    void Type(const char* str) {
        ctx_->InsertString(str, 15, 0, nullptr, 0);
        doc_->undo.RecordTypedText(ctx_, str);
    }
    int32_t AddFont(const char* face, int32_t height, int32_t bold = 0, int32_t hidden = 0) {
        FONTREC rec{};
        std::strncpy(rec.face, face, kFaceSize - 1);
        rec.height = height;
        rec.bold = bold;
        rec.hidden = hidden;
        rec.charset = ANSI_CHARSET;
        ComputeDeviceRequest(doc_, &rec);
        // Adding a record makes it the document's current format; new text
        // keeps the format it had.
        int32_t current = doc_->cachedFontIndex;
        int32_t index = FindOrAddFont(doc_, &rec, -1, -1);
        doc_->cachedFontIndex = current;
        return index;
    }
    // Gives characters [from, to) of paragraph p the font through the
    // engine's format change.
    void SetFont(int32_t p, int32_t from, int32_t to, int32_t font) {
        Select(p, from, p, to);
        BeginCharFormatChange(doc_);
        std::memcpy(&doc_->pending, &g_fontTable.records[font], kFontKeySize);
        ctx_->FormatSelection();
    }
    int32_t FontAt(int32_t p, int32_t c) const { return RunValueAt(&ParAt(doc_, p)->fontRuns, c); }

    HDC dc_ = nullptr;
    TEXT* doc_ = nullptr;
    TEXTCTX* ctx_ = nullptr;
};

using ParTexts = std::vector<std::string>;
