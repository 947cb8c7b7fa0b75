// Test support: paragraph records built directly (text, runs and, when
// asked, one line) and appended to a document, and a control whose document
// measures on a memory device context with only the default font record.
#pragma once

#include "layout/Line.h"
#include "model/Fonts.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

struct TestParRuns {
    std::vector<TEXTRUN> fonts;
    std::vector<TEXTRUN> colours;  // none: the colour array is left unconstructed
    std::vector<TEXTRUN> hTags, nTags;
    int32_t tag = 0;
    bool oneLine = false;          // a laid-out paragraph of one line from 0
};

inline void FillTestRuns(DYNARR* runs, const std::vector<TEXTRUN>& values) {
    DAConstruct__(sizeof(TEXTRUN), runs, 2, static_cast<uint16_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) *runs->At<TEXTRUN>(static_cast<unsigned>(i)) = values[i];
}

inline TEXTPAR* AppendTestPar(TEXT* doc, const char* text, const TestParRuns& runs) {
    TEXTPAR record{};
    size_t len = std::strlen(text);
    record.text = static_cast<char*>(std::calloc(len + 4, 1));
    std::memcpy(record.text, text, len);
    record.charCount = static_cast<int32_t>(len);
    record.textSize = static_cast<int32_t>(len + 4);
    record.parTag = runs.tag;
    FillTestRuns(&record.fontRuns, runs.fonts);
    if (!runs.colours.empty()) FillTestRuns(&record.colourRuns, runs.colours);
    if (!runs.hTags.empty()) FillTestRuns(&record.hTagRuns, runs.hTags);
    if (!runs.nTags.empty()) FillTestRuns(&record.nTagRuns, runs.nTags);
    if (runs.oneLine) {
        DAConstruct__(sizeof(TEXTLINE), &record.lines, 2, 1);
        *record.lines.At<TEXTLINE>(0) = TEXTLINE{};
    }
    int32_t index = doc->parCount;
    EXPECT_EQ(ParListInsert(doc, index, &record), 1);
    ++doc->parCount;
    return ParAt(doc, index);
}

// The control's document as the tests start from it: the engine's creation
// at construction limits font colours to the palette, paints straight to the
// screen and makes the staging paragraph; the tests that need those set them.
inline TEXT* BareControlDocument(CQLT32Ctrl* control) {
    TEXT* doc = EnsureControlDocument(control);
    doc->limitFontColors = 0;
    doc->noBuffering = 0;
    control->FreeStagingParagraph();
    return doc;
}

class ControlDocTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreeFontRecords(&g_fontTable);
        dc_ = CreateCompatibleDC(nullptr);
        control_ = new CQLT32Ctrl();
        doc_ = BareControlDocument(control_);
        doc_->fontTable = &g_fontTable;
        doc_->screenDC = dc_;
        CreateDefaultFontRecord(doc_);
        doc_->cachedFontIndex = 0;
        ctx_ = new TEXTCTX(control_);
    }
    void TearDown() override {
        delete ctx_;
        doc_->screenDC = nullptr;
        delete control_;
        FreeFontRecords(&g_fontTable);
        DeleteDC(dc_);
    }
    int32_t AddFont(const char* face, int32_t height, int32_t bold, int32_t charset, int32_t family) {
        FONTREC rec{};
        std::strncpy(rec.face, face, kFaceSize - 1);
        rec.height = height;
        rec.bold = bold;
        rec.charset = charset;
        rec.pitchFamily = family;
        ComputeDeviceRequest(doc_, &rec);
        return FindOrAddFont(doc_, &rec, -1, -1);
    }

    HDC dc_ = nullptr;
    CQLT32Ctrl* control_ = nullptr;
    TEXT* doc_ = nullptr;
    TEXTCTX* ctx_ = nullptr;
};

// A control's document 8640 twips wide for the writers' tests: paragraphs
// and font records made directly.
class WriterDocTest : public ControlDocTest {
public:
    void SetUp() override {
        ControlDocTest::SetUp();
        doc_->docWidth = 8640;
    }
    // A paragraph of the document's width without indents, in the runs
    // given (none: font 0 throughout).
    TEXTPAR* AddPar(const char* text, std::vector<TEXTRUN> fonts = {{0, kParEnd}},
                    std::vector<TEXTRUN> colours = {{0, kParEnd}}) {
        TestParRuns runs;
        runs.fonts = std::move(fonts);
        runs.colours = std::move(colours);
        runs.hTags = {{0, kParEnd}};
        runs.nTags = {{0, kParEnd}};
        TEXTPAR* p = AppendTestPar(doc_, text, runs);
        p->leftEdge = p->leftIndent = kTextXOffset;
        p->textWidth = doc_->docWidth - kTextXOffset;
        p->spaceBefore = 1;
        return p;
    }
    // The index of a font record of the face and height, changed further by
    // `more` when given.
    int32_t Font(const char* face, int32_t height, int32_t family = FF_SWISS, int32_t charset = DEFAULT_CHARSET,
                 std::function<void(FONTREC&)> more = nullptr) {
        FONTREC rec{};
        std::strncpy(rec.face, face, kFaceSize - 1);
        rec.height = height;
        rec.charset = charset;
        rec.pitchFamily = family;
        if (more) more(rec);
        ComputeDeviceRequest(doc_, &rec);
        return FindOrAddFont(doc_, &rec, -1, -1);
    }
    int32_t Font(const char* face, int32_t height, int32_t family, std::function<void(FONTREC&)> more) {
        return Font(face, height, family, DEFAULT_CHARSET, std::move(more));
    }
};
