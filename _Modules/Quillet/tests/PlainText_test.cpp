// Plain text in and out: one paragraph per line read, line ends across
// chunks, single-line documents, the indents of the paragraph pasted into,
// the selection written with CR LF between paragraphs, objects and line
// breaks, and a memory stream's limit reported when it cuts the text.
#include "formats/PlainText.h"

#include "model/LongString.h"
#include "model/Notify.h"
#include "tests/RtfChunkStream.h"
#include "tests/RtfTestSupport.h"

#include <string>
#include <vector>

namespace {

class PlainTextTest : public RtfReadTest {
protected:
    int ReadText(std::vector<std::string> pieces, TEXTPOS at = TEXTPOS{0, 0, nullptr}) {
        PiecewiseStream stream(std::move(pieces));
        return GetTXT(control_, dc_, doc_, &at, &stream);
    }
    // The selection as PutTXT writes it, and its result.
    std::pair<int, std::string> Write(TEXTPOS start, TEXTPOS end) {
        doc_->selStart = start;
        doc_->selEnd = end;
        REAL2_QLTSTREAM s(doc_, nullptr, control_, nullptr, nullptr, -1);
        int result = PutTXT(&s, doc_);
        s.Flush();
        std::string text;
        if (s.lstr->handle) {
            auto* p = static_cast<const char*>(GlobalLock(s.lstr->handle));
            text.assign(p, static_cast<size_t>(s.lstr->Size()));
            GlobalUnlock(s.lstr->handle);
        }
        return {result, text};
    }
};

TEST_F(PlainTextTest, ReadsOneParagraphPerLine) {
    struct {
        std::vector<std::string> pieces;
        const char* before;  // RTF of the document first; null: empty
        TEXTPOS at;
        int singleLine;
        const char* paragraphs;
    } cases[] = {
        {{"one\r\ntwo\r\n"}, nullptr, {0, 0, nullptr}, 0, "one|two|"},
        // The last line joins the text after the insertion point.
        {{"a\n\nb"}, "XY", {0, 1, nullptr}, 0, "Xa||bY"},
        {{"a\r\nb"}, nullptr, {0, 0, nullptr}, 1, "a\vb"},
        // A CR LF cut between two chunks is one line end.
        {{"a\r", "\nb\r\n"}, nullptr, {0, 0, nullptr}, 0, "a|b|"},
        {{"a\r", "\n", "\n", "b"}, nullptr, {0, 0, nullptr}, 0, "a||b"},
        // A zero byte ends its chunk.
        {{std::string("ab\0cd", 5), "ef"}, nullptr, {0, 0, nullptr}, 0, "abef"},
    };
    for (auto& c : cases) {
        DeleteParagraphs(doc_, 0, doc_->parCount, 1);
        doc_->parCount = 0;
        doc_->singleLineEdit = 0;
        if (c.before) {
            ASSERT_EQ(Read(c.before), 1);
        }
        doc_->singleLineEdit = c.singleLine;
        EXPECT_EQ(ReadText(c.pieces, c.at), 1);
        EXPECT_EQ(Paragraphs(), c.paragraphs) << c.paragraphs;
        EXPECT_EQ(doc_->streamBusy, 0);
    }
}

TEST_F(PlainTextTest, PastedLinesKeepTheIndentsOfTheParagraphTheyGoInto) {
    // Left indent without a first-line indent, with a hanging one, with a
    // first-line one; and a right indent.
    struct {
        const char* rtf;
        int32_t leftEdge, firstIndent;
    } cases[] = {
        {"\\li720\\ri1000 target\\par", 735, 0},
        {"\\li720\\fi-360\\ri1000 target\\par", 375, -360},
        {"\\li720\\fi360\\ri1000 target\\par", 735, 360},
    };
    for (auto& c : cases) {
        DeleteParagraphs(doc_, 0, doc_->parCount, 1);
        doc_->parCount = 0;
        ASSERT_EQ(Read(c.rtf), 1);
        const int32_t textWidth = ParAt(doc_, 0)->textWidth;
        ASSERT_EQ(ReadText({"one\r\ntwo\r\n"}, TEXTPOS{0, 6, nullptr}), 1);
        ASSERT_GE(doc_->parCount, 3);
        EXPECT_EQ(Text(1), "two") << c.rtf;
        for (int32_t i : {0, 1, 2}) {
            EXPECT_EQ(ParAt(doc_, i)->leftEdge, c.leftEdge) << c.rtf << " paragraph " << i;
            EXPECT_EQ(ParAt(doc_, i)->firstIndent, c.firstIndent) << c.rtf << " paragraph " << i;
            EXPECT_EQ(ParAt(doc_, i)->textWidth, textWidth) << c.rtf << " paragraph " << i;
        }
    }
}

TEST_F(PlainTextTest, WritesTheSelectionWithLineEndsBetweenParagraphs) {
    ASSERT_EQ(Read("first\\par sec\\line ond\\par third"), 1);
    TEXTPAR* second = ParAt(doc_, 1);
    second->text[1] = kChObject;  // "s<object>c\vond"
    struct {
        TEXTPOS start, end;
        int32_t code;
        int singleLine;
        int result;
        const char* text;
    } cases[] = {
        {{0, 2, nullptr}, {2, 3, nullptr}, 0, 0, 1, "rst\r\ns" "c\vond\r\nthi"},
        {{0, 2, nullptr}, {2, 3, nullptr}, 64, 1, 1, "rst\r\ns@c\r\nond\r\nthi"},
        {{0, 1, nullptr}, {0, 4, nullptr}, 0, 0, 1, "irs"},
        {{1, 0, nullptr}, {1, 0, nullptr}, 0, 0, 1, ""},
        {{0, 9, nullptr}, {1, 2, nullptr}, 0, 0, 0, ""},
    };
    for (auto& c : cases) {
        doc_->objectCode = c.code;
        doc_->singleLineEdit = c.singleLine;
        auto [result, text] = Write(c.start, c.end);
        EXPECT_EQ(result, c.result) << c.text;
        if (c.result) {
            EXPECT_EQ(text, c.text);
        }
    }
    doc_->singleLineEdit = 0;
}

TEST_F(PlainTextTest, AMemoryStreamThatCutsTheTextSaysSo) {
    REAL2_QLTSTREAM s(doc_, nullptr, control_, nullptr, nullptr, 10);
    s.raw = 1;
    EXPECT_EQ(s.Put("0123456789abcdef", 16), 0);
    EXPECT_EQ(s.Flush(), 0);
    EXPECT_EQ(s.lstr->Size(), 10);
    EXPECT_EQ(s.Put("more", 4), 0);
    s.Flush();
    EXPECT_EQ(s.lstr->Size(), 10);
    ASSERT_EQ(events_.errors.size(), 1u);
    EXPECT_EQ(events_.errors[0].first, ErrorTableEntry(kErrTooManyCharacters).code);
    // Within its limit a stream says nothing.
    REAL2_QLTSTREAM fits(doc_, nullptr, control_, nullptr, nullptr, 16);
    fits.raw = 1;
    EXPECT_EQ(fits.Put("0123456789abcdef", 16), 0);
    EXPECT_EQ(fits.Flush(), 0);
    EXPECT_EQ(events_.errors.size(), 1u);
}

}  // namespace
