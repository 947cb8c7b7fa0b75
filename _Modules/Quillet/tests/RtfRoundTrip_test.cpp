// RTF written and read back: a document read from RTF, written by the
// writer (through the stream's own line breaks) and read into a second
// control comes back with the same text, character formats, colours, tags,
// paragraph properties, header and footer texts and document words.
#include "formats/RtfWriter.h"
#include "layout/Chunks.h"
#include "model/HeadFoot.h"
#include "model/Hidden.h"
#include "model/ParObjects.h"
#include "model/Tags.h"
#include "tests/RtfTestSupport.h"
#include "tests/RtfStringWrite.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct RoundTrip {
    const char* name;
    const char* rtf;
    bool privateForm;  // also through the private form (no colour table)
};

// One document's contents in comparable form.
struct DocDump {
    std::vector<std::string> lines;
};

class RtfRoundTripTest : public RtfReadTest {
protected:
    void SetUp() override {
        RtfReadTest::SetUp();
        copy_ = new CQLT32Ctrl();
        copyDoc_ = BareControlDocument(copy_);
        copyDoc_->fontTable = &g_fontTable;
        copyDoc_->screenDC = dc_;
        copyDoc_->cachedFontIndex = 0;
        doc_->headFoot = new HEADFOOTTEXT();
        copyDoc_->headFoot = new HEADFOOTTEXT();
    }
    void TearDown() override {
        copyDoc_->screenDC = nullptr;
        delete copy_;
        RtfReadTest::TearDown();
    }
    int ReadCopy(const std::string& rtf) {
        g_rtfWidthSettled = 0;
        return ReadRtfString(copy_, dc_, copyDoc_, rtf, TEXTPOS{0, 0, nullptr});
    }
    void Reset(TEXT* doc) {
        DeleteParagraphs(doc, 0, doc->parCount, 1);
        doc->parCount = 0;
        doc->headFoot->FreeTexts();
        std::free(doc->comment);
        doc->comment = nullptr;
        doc->pageHeight = 0;
        doc->autoTabShift = 0;
    }

    // Every character with its font record's key, colour and tags; every
    // paragraph's properties; the document's words.  Sizes and widths as
    // RTF holds them, in half-points, and faces as the reader keeps them,
    // in capitals.
    static std::string RunsOf(const TEXTPAR* p, int32_t c) {
        const FONTREC& f = g_fontTable.records[RunValueAt(&p->fontRuns, c)];
        std::string face(f.face, strnlen(f.face, kFaceSize));
        for (char& ch : face) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        char buf[256];
        std::snprintf(buf, sizeof buf, "%s/%d/%d/b%d/i%d/s%d/c%d/u%d/sh%d/ss%d/h%d/cs%d/pf%d|col%d|h%d|n%d",
                      face.c_str(), HalfPoints(f.height), HalfPoints(f.width), f.bold, f.italic, f.strike, f.allCaps,
                      f.underline, f.shadow, f.subSup, f.hidden, f.charset, f.pitchFamily,
                      RunValueAt(&p->colourRuns, c), RunValueAt(&p->hTagRuns, c), RunValueAt(&p->nTagRuns, c));
        return buf;
    }
    static int HalfPoints(int32_t twips) { return 2 * static_cast<int>(std::fabs(twips) * 0.05 + 0.5); }
    static void DumpPar(TEXT* doc, TEXTPAR* p, DocDump* out, bool last = false) {
        char buf[256];
        std::snprintf(buf, sizeof buf, "par edge%d first%d width%d sb%d sa%d sl%d al%d step%d brd%d tag%d tabs",
                      p->leftEdge, p->firstIndent, p->textWidth, p->spaceBefore, p->spaceAfter, p->lineSpacing,
                      p->Align(), std::max(p->tabStep, 16), p->borders & ~0x30, p->parTag);
        std::string line = buf;
        for (int i = 0; i < p->TabCount(); ++i) line += " " + std::to_string(p->TabWord(i));
        out->lines.push_back(line);
        out->lines.push_back("text " + std::string(p->text, static_cast<size_t>(p->charCount)));
        for (int32_t c = 0; c < p->charCount; ++c) out->lines.push_back(RunsOf(p, c));
        // The reader leaves an empty last paragraph in the font in force at
        // the break before it; any other empty paragraph keeps its own.
        if (p->charCount == 0 && !last) out->lines.push_back("empty " + RunsOf(p, 0));
        // The text the paragraph's hidden-text blocks hold.
        ForEachParObject(p, [&](int32_t at, TEXTCHUNK*, EXTOBJ* obj) {
            for (LISTELEMENT* g = AsHiddenGroup(obj); g; g = g->next) {
                out->lines.push_back("hidden at " + std::to_string(at) + " end" + std::to_string(g->toParagraphEnd));
                if (g->paragraph) DumpPar(doc, g->paragraph, out);
            }
            return false;
        });
    }
    static DocDump Dump(TEXT* doc) {
        DocDump out;
        char buf[128];
        std::snprintf(buf, sizeof buf, "doc width%d ph%d shift%d pars%d", doc->docWidth, doc->pageHeight,
                      doc->autoTabShift, doc->parCount);
        out.lines.push_back(buf);
        out.lines.push_back(std::string("comment ") + (doc->comment ? doc->comment : ""));
        for (int i = 0; i < kHeadFootSlots; ++i) {
            const char* h = doc->headFoot->Header(i);
            const char* f = doc->headFoot->Footer(i);
            out.lines.push_back("header " + std::string(h ? h : "") + " footer " + std::string(f ? f : ""));
        }
        for (int32_t i = 0; i < doc->parCount; ++i) {
            EnsureParLayout(doc, ParAt(doc, i));
            DumpPar(doc, ParAt(doc, i), &out, i == doc->parCount - 1);
        }
        return out;
    }
    void ExpectSame(const DocDump& a, const DocDump& b) {
        ASSERT_EQ(a.lines.size(), b.lines.size());
        for (size_t i = 0; i < a.lines.size(); ++i) ASSERT_EQ(a.lines[i], b.lines[i]) << "line " << i;
    }

    CQLT32Ctrl* copy_ = nullptr;
    TEXT* copyDoc_ = nullptr;
};

const RoundTrip kRoundTrips[] = {
    {"faces, sizes and effects",
     "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman\\fcharset0 Times New Roman;}"
     "{\\f2\\fmodern Courier New;}}"
     "\\pard plain {\\b bold} {\\i italic} {\\caps caps} {\\strike strike} {\\ul single} {\\uldb double} "
     "{\\uld dotted} {\\up40 raised} {\\dn20 lowered} {\\shad shadow} {\\QLTwd30 wide}\\par"
     "{\\f1\\fs36 Large serif} {\\f2\\fs16 small mono} {\\f1\\b\\i\\fs28 both}\\par}",
     true},
    {"colours",
     "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red10\\green20\\blue30;\\red0\\green0\\blue128;}"
     "a{\\cf1 red}{\\cf2 custom}{\\cf3\\ul navy underlined}b\\par}",
     false},
    {"paragraph words",
     "{\\rtf1 \\pard\\qc Centred\\par\\pard\\qr\\sb240\\sa120 Right\\par\\pard\\qj\\li720\\ri360\\sl60 Justified text"
     "\\par\\pard\\li1080\\fi-360\\tqc\\tx2880\\tqr\\tx5760\\QLTts720 hang\\tab centre\\tab right\\par"
     "\\pard\\QLTpt12 tagged\\par\\pard plain again\\par}",
     true},
    {"borders",
     "{\\rtf1 \\pard\\box\\brdrdb\\brdrsh boxed\\par\\pard\\brdrt\\brdrth\\brdrb\\brdrth thick top and bottom\\par"
     "\\pard\\brdrl\\brdrr sides\\par\\pard none\\par}",
     true},
    {"tags", "{\\rtf1 a\\QLTht5 b\\QLTnt9 c\\QLTht0 d\\QLTnt0 e\\par}", true},
    {"special characters",
     "{\\rtf1 tab\\tab line\\line page\\page x \\lquote q\\rquote \\ldblquote d\\rdblquote \\bullet \\endash \\emdash "
     "nb\\~sp caf\\'e9 \\'ff braces \\{ \\} back\\\\slash\\par}",
     true},
    {"hidden text shown", "{\\rtf1 visible {\\v hidden} {\\b\\v bold hidden} visible again\\par}", true},
    {"empty paragraphs and a long one",
     "{\\rtf1 \\par\\par Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt "
     "ut labore et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut "
     "aliquip ex ea commodo consequat. Duis aute irure dolor in reprehenderit in voluptate velit esse cillum dolore "
     "eu fugiat nulla pariatur. {\\b Excepteur sint occaecat} cupidatat non proident, sunt in culpa qui officia "
     "deserunt mollit anim id est laborum.\\par\\par}",
     true},
    // One face in three character sets: each keeps its own entry, so the
    // text stays in its code page.
    {"character sets",
     "{\\rtf1{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fswiss\\fcharset238 Arial;}"
     "{\\f2\\fswiss\\fcharset204 Arial;}{\\f3\\froman\\fcharset161 Times;}}"
     "\\f0 Za\\f1\\'bf\\'f3\\'b3\\'e6 {\\f2\\'cf\\'f0\\'e8} {\\f3\\'c1}\\par}",
     true},
    {"header, footer, comment and page words",
     "{\\rtf1{\\header {\\b Jordan Rivera} page header}{\\footerl left footer}{\\footer {\\i the footer}}"
     "{\\*\\QLTComment a note}\\QLTph14400 \\QLTAutoTabShift1 body\\par}",
     true},
};

TEST_F(RtfRoundTripTest, DocumentsComeBackAsTheyWereWritten) {
    for (const RoundTrip& c : kRoundTrips) {
        for (int flags : {kRtfFlagsForeign, kRtfFlagsPrivate}) {
            if (flags == kRtfFlagsPrivate && !c.privateForm) continue;
            SCOPED_TRACE(std::string(c.name) + " with flags " + std::to_string(flags));
            Reset(doc_);
            Reset(copyDoc_);
            ASSERT_EQ(Read(c.rtf), 1);
            int result = 0;
            const std::string written = WriteRtfDocument(doc_, flags, false, &result);
            ASSERT_EQ(result, 1);
            ASSERT_EQ(ReadCopy(written), 1) << written;
            ExpectSame(Dump(doc_), Dump(copyDoc_));
            // Saved and loaded again and again, the document stays as it is.
            const std::string again = WriteRtfDocument(copyDoc_, flags, false);
            Reset(doc_);
            ASSERT_EQ(Read(again), 1);
            EXPECT_EQ(WriteRtfDocument(doc_, flags, false), again);
        }
    }
}

TEST_F(RtfRoundTripTest, FoldedHiddenTextIsWrittenAndFoldedAgain) {
    control_->GetControlData()->showHidden = 0;
    copy_->GetControlData()->showHidden = 0;
    ASSERT_EQ(Read("{\\rtf1 before {\\v hidden {\\b bold}} middle\\par second {\\v across\\par the break} after\\par}"),
              1);
    // The hidden text stands in the text as object characters.
    ASSERT_NE(Text(0).find('\n'), std::string::npos);
    // The block's character and the text after it in one font run: what
    // follows the block must take its own format again.
    TEXTPAR* first = ParAt(doc_, 0);
    SetRunRange(&first->fontRuns, first->charCount, 0, first->charCount, RunValueAt(&first->fontRuns, 0));
    ASSERT_EQ(first->fontRuns.count, 1u);
    const std::string written = WriteRtfDocument(doc_, kRtfFlagsForeign, false);
    ASSERT_EQ(ReadCopy(written), 1) << written;
    ExpectSame(Dump(doc_), Dump(copyDoc_));
    EXPECT_NE(written.find("\\v0 \\QLTv0 "), std::string::npos) << written;

    // Shown again, both documents hold the text that was hidden.
    TEXTPOS from{0, 0, nullptr}, to{kParEnd, kParEnd, nullptr};
    TEXTCTX a(doc_), b(copyDoc_);
    ShowHiddenText(&a, &from, &to, 32000, 0);
    from = TEXTPOS{0, 0, nullptr};
    to = TEXTPOS{kParEnd, kParEnd, nullptr};
    ShowHiddenText(&b, &from, &to, 32000, 0);
    EXPECT_NE(Paragraphs().find("hidden bold"), std::string::npos) << Paragraphs();
    ExpectSame(Dump(doc_), Dump(copyDoc_));
}

TEST_F(RtfRoundTripTest, NoLineBreakOfTheStreamTurnsADelimiterIntoText) {
    // A long run of short words, each with its own format, puts the stream's
    // line breaks next to control words many times.
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < 400; ++i) rtf += (i % 2) ? "{\\b x}" : "{\\i y}";
    rtf += "\\par}";
    ASSERT_EQ(Read(rtf), 1);
    const std::string written = WriteRtfDocument(doc_, kRtfFlagsForeign, false);
    ASSERT_NE(written.find("\r\n"), std::string::npos);
    EXPECT_EQ(written.find("\r\n "), std::string::npos);
    ASSERT_EQ(ReadCopy(written), 1);
    ExpectSame(Dump(doc_), Dump(copyDoc_));
}

}  // namespace
