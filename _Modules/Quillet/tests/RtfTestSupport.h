// Test support: RTF read from a string into a control's document, with the
// engine's events recorded.
#pragma once

#include "formats/RtfReader.h"
#include "formats/Stream.h"
#include "layout/Chunks.h"
#include "tests/ParFixture.h"
#include "tests/QltTestSupport.h"
#include "tests/RtfStringRead.h"

#include <string>
#include <vector>

class RtfReadTest : public ControlDocTest {
protected:
    void SetUp() override {
        ControlDocTest::SetUp();
        g_rtfWidthSettled = 0;
        control_->SetEvents(&events_);
    }
    void TearDown() override {
        control_->SetEvents(nullptr);
        g_rtfWidthSettled = 0;
        ControlDocTest::TearDown();
    }
    // Reads the RTF at the position (none: the document's start); GetRTF's
    // result.
    int Read(const std::string& rtf, TEXTPOS at = TEXTPOS{0, 0, nullptr}, int wholeParagraphs = 0) {
        return ReadRtfString(control_, dc_, doc_, rtf, at, wholeParagraphs);
    }
    std::string Text(int32_t par) const {
        TEXTPAR* p = ParAt(doc_, par);
        return p ? std::string(p->text, static_cast<size_t>(p->charCount)) : std::string("<none>");
    }
    // Every paragraph's text, joined by '|'.
    std::string Paragraphs() const {
        std::string out;
        for (int32_t i = 0; i < doc_->parCount; ++i) out += (i ? "|" : "") + Text(i);
        return out;
    }
    // The runs of one of a paragraph's run arrays as (value, end) pairs.
    static std::vector<std::pair<int32_t, int32_t>> Runs(const DYNARR& runs) {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (unsigned i = 0; i < runs.count; ++i) out.emplace_back(runs.At<TEXTRUN>(i)->value, runs.At<TEXTRUN>(i)->end);
        return out;
    }
    const FONTREC& FontOfRun(int32_t par, unsigned run) const {
        return g_fontTable.records[ParAt(doc_, par)->fontRuns.At<TEXTRUN>(run)->value];
    }
    size_t ParseErrors() const {
        size_t n = 0;
        for (auto& e : events_.errors) n += e.first == kRtfParseError && e.second == kRtfParseErrorText;
        return n;
    }

    RecordingEvents events_;
};

// A document read from RTF and laid out paragraph by paragraph at the
// editing scale 1/1, for the operations that work through the selection.
class RtfLaidOutTest : public RtfReadTest {
protected:
    void SetUp() override {
        RtfReadTest::SetUp();
        doc_->editScaleNum = doc_->editScaleDen = 1;
    }
    // The whole RTF read into the empty document and laid out; the undo
    // list cleared and the selection collapsed at the start.
    void BuildLaidOut(const std::string& rtf) {
        ASSERT_EQ(Read(rtf), 1);
        for (int32_t p = 0; p < doc_->parCount; ++p) ASSERT_EQ(EnsureParLayout(doc_, ParAt(doc_, p)), 1);
        doc_->undo.Clear();
        Select(0, 0, 0, 0);
    }
    void Select(int32_t p1, int32_t c1, int32_t p2, int32_t c2) {
        doc_->selStart = doc_->anchor = TEXTPOS{p1, c1, nullptr};
        doc_->selEnd = doc_->cursor = TEXTPOS{p2, c2, nullptr};
    }
    int32_t FontIndexAt(int32_t p, int32_t c) const { return RunValueAt(&ParAt(doc_, p)->fontRuns, c); }
    const FONTREC& FontAt(int32_t p, int32_t c) const { return g_fontTable.records[FontIndexAt(p, c)]; }
};
