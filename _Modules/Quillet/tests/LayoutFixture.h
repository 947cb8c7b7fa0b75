// A document laid out against a real reference device context: a memory
// device context at the screen's resolution, or the "Print to PDF" printer.
// Fonts are real records of the process-wide table, realised on that device.
#pragma once

#include "formats/ExtObj.h"
#include "layout/Chunks.h"
#include "layout/Line.h"
#include "layout/Units.h"
#include "model/Fonts.h"
#include "model/Paragraph.h"
#include "model/Text.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace layout_test {

// An embedded object that counts destructions and hides and reports a fixed
// rectangle (pixels).
struct CountedObj : EXTOBJ {
    static inline int destroyed = 0;
    int hides = 0;
    RECT rect{0, 0, 20, 10};
    EXTOBJ* DeletingDtor(unsigned flags) override {
        ++destroyed;
        if (flags & 1) delete this;
        return this;
    }
    void GetRect(RECT* out) override { *out = rect; }
    void Hide(TEXTPAR*) override { ++hides; }
};

// A document over the process-wide font table, measured on ref and shown on screen.
inline TEXT* NewDoc(HDC screen, HDC ref) {
    TEXT* doc = new TEXT();
    TEXT::Init(doc, 11520, 70);
    doc->fontTable = &g_fontTable;
    doc->screenDC = screen;
    doc->refDC = ref;
    doc->firstDirtyTop = kNoParagraph;
    doc->backgroundLayoutPar = kNoParagraph;
    return doc;
}

// A paragraph of the text at the document's end (or at index), with font
// runs {font, end}; not laid out.
inline TEXTPAR* AddParTo(TEXT* doc, const std::string& text, std::vector<TEXTRUN> fonts = {}, int32_t index = -1) {
    TEXTPAR record{};
    record.text = static_cast<char*>(std::calloc(text.size() + 4, 1));
    std::memcpy(record.text, text.data(), text.size());
    record.charCount = static_cast<int32_t>(text.size());
    record.textSize = static_cast<int32_t>(text.size() + 4);
    if (fonts.empty()) fonts.push_back(TEXTRUN{0, kParEnd});
    fonts.back().end = kParEnd;
    DAConstruct__(sizeof(TEXTRUN), &record.fontRuns, 2, static_cast<uint16_t>(fonts.size()));
    for (size_t i = 0; i < fonts.size(); ++i) *record.fontRuns.At<TEXTRUN>(static_cast<unsigned>(i)) = fonts[i];
    for (DYNARR* runs : {&record.colourRuns, &record.hTagRuns, &record.nTagRuns}) {
        DAConstruct__(sizeof(TEXTRUN), runs, 2, 1);
        *runs->At<TEXTRUN>(0) = TEXTRUN{0, kParEnd};
    }
    DAConstruct__(4, &record.tabs, 2, 0);
    DAConstruct__(kPtrElemSize, &record.objects, 4, 0);
    record.leftEdge = record.leftIndent = kTextXOffset;
    record.textWidth = doc->docWidth - kTextXOffset;
    record.spaceBefore = 1;
    int32_t at = index < 0 ? doc->parCount : index;
    EXPECT_EQ(ParListInsert(doc, at, &record), 1);
    ++doc->parCount;
    return ParAt(doc, at);
}

enum class RefDevice { Memory, Pdf };

inline const char* RefDeviceName(const ::testing::TestParamInfo<RefDevice>& info) {
    return info.param == RefDevice::Memory ? "MemoryDC" : "PdfPrinter";
}

class LayoutFixture : public ::testing::TestWithParam<RefDevice> {
protected:
    void SetUp() override {
        FreeFontRecords(&g_fontTable);
        HDC screen = GetDC(nullptr);
        screenDC_ = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        refDC_ = GetParam() == RefDevice::Memory ? CreateCompatibleDC(screenDC_)
                                                 : CreateDCA(nullptr, "Print to PDF", nullptr, nullptr);
        ASSERT_NE(refDC_, nullptr);
        SetMap(refDC_, 1, 1);
        SetMap(screenDC_, 1, 1);
        doc_ = NewDoc(screenDC_, refDC_);
        ASSERT_EQ(CreateDefaultFontRecord(doc_), 0);
    }
    void TearDown() override {
        FreeText(doc_);
        doc_->DeletingDtor(1);
        ResetMeasuringFonts();
        FreeFontRecords(&g_fontTable);
        DeleteDC(refDC_);
        DeleteDC(screenDC_);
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
    const FONTREC& Font(int32_t i) const { return g_fontTable.records[i]; }

    // Width of text in a font's reference set, measured by the font's
    // outlines at one twip per device unit.
    int32_t RefWidth(const std::string& text, int32_t font = 0) const {
        HGDIOBJ old = SelectObject(refDC_, Font(font).refFont);
        SIZE size{};
        GetTextExtentPoint32A(refDC_, text.data(), static_cast<int>(text.size()), &size);
        SelectObject(refDC_, old);
        return size.cx;
    }

    // A paragraph of the text at the document's end (or at index), with font
    // runs {font, end}; not laid out.
    TEXTPAR* AddPar(const std::string& text, std::vector<TEXTRUN> fonts = {}, int32_t index = -1) {
        return AddParTo(doc_, text, std::move(fonts), index);
    }

    TEXTPAR* LaidOutPar(const std::string& text, std::vector<TEXTRUN> fonts = {}) {
        TEXTPAR* par = AddPar(text, std::move(fonts));
        EXPECT_EQ(EnsureParLayout(doc_, par), 1);
        return par;
    }

    // One paragraph for each text, every one laid out, then placed by a full pass.
    std::vector<TEXTPAR*> LaidOutDoc(const std::vector<std::string>& texts) {
        std::vector<TEXTPAR*> pars;
        for (const std::string& t : texts) pars.push_back(LaidOutPar(t));
        RecalcParPositions(doc_, 0, 0);
        return pars;
    }
    // Layout and placement again after paragraph fields changed.
    void ReLayOut() {
        for (int32_t i = 0; i < doc_->parCount; ++i) {
            ParAt(doc_, i)->layoutFlags &= ~kParLinesValid;
            EXPECT_EQ(EnsureParLayout(doc_, ParAt(doc_, i)), 1);
        }
        RecalcParPositions(doc_, 0, 0);
    }

    static const TEXTLINE& Line(const TEXTPAR* par, int i) { return *par->lines.At<TEXTLINE>(static_cast<unsigned>(i)); }
    static const TEXTCHUNK& Chunk(const TEXTPAR* par, int i) { return *par->chunks.At<TEXTCHUNK>(static_cast<unsigned>(i)); }

    // The text of every line, "|" between them.
    static std::string LineTexts(const TEXTPAR* par) {
        std::string s;
        for (int i = 0; i < par->lines.count; ++i) {
            int32_t from = Line(par, i).firstChar;
            int32_t to = i + 1 < par->lines.count ? Line(par, i + 1).firstChar : par->StrLen();
            if (i) s += "|";
            s.append(par->text + from, static_cast<size_t>(to - from));
        }
        return s;
    }

    // The line height for an ascent and descent by the pixel rule.
    static int32_t PixelRuleHeight(int32_t ascent, int32_t descent) {
        return PixelsToTwipsY(TwipsToPixelsY(ascent + descent + PixelsToTwipsY(1)));
    }

    HDC screenDC_ = nullptr;
    HDC refDC_ = nullptr;
    TEXT* doc_ = nullptr;
};

}  // namespace layout_test
