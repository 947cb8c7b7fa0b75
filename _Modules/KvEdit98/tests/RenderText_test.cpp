// The fixed-width renderer driven directly: wrapping, indents,
// justification, alignment, tab stops of every kind, bullets and rules, the
// tokens and the unit conversions, and lines wider than the usual line
// buffer.  Every case compares the whole text written.
#include <gtest/gtest.h>

#include "RenderText.h"

#include <functional>
#include <sstream>
#include <string>

namespace {

// What a renderer writes from creation to destruction.
std::string Render(const std::function<void(CRenderText&)>& feed) {
    std::ostringstream out;
    {
        CRenderText render(out);
        feed(render);
    }
    return out.str();
}

// Text fed under a ruler of the given justification, indents and margin.
std::string Render(CRuler::EJust just, LONG leftIndent, LONG firstIndent, LONG rightMargin, const std::string& text) {
    return Render([&](CRenderText& r) {
        r.GetRuler().SetRuler(just, 0, leftIndent, firstIndent, rightMargin);
        r.AddText(text);
    });
}

std::string Spaces(size_t n) { return std::string(n, ' '); }

}  // namespace

TEST(RenderTextLayout, ParagraphsWrapAtWordsUnderIndentsAndJustification) {
    const struct {
        const char* name;
        CRuler::EJust just;
        LONG leftIndent, firstIndent, rightMargin;
        const char* text;
        std::string expected;
    } cases[] = {
        // A word that would pass the margin starts the next line; a space
        // that does not fit is dropped.
        {"wrap", CRuler::left, 0, 0, 20, "the quick brown fox jumps over the lazy dog\r\n",
         "the quick brown fox \njumps over the lazy \ndog\n"},
        {"first-line indent", CRuler::left, 0, 4, 20, "aaaa bbbb cccc dddd eeee\n",
         "    aaaa bbbb cccc \ndddd eeee\n"},
        {"hanging indent", CRuler::left, 4, -4, 20, "aaaa bbbb cccc dddd eeee\n",
         "aaaa bbbb cccc dddd \n    eeee\n"},
        {"left indent on every line", CRuler::left, 3, 0, 12, "aaaa bbbb cccc\n", "   aaaa bbbb\n   cccc\n"},
        // Wrapped justified lines end in the margin's last column; the
        // paragraph's last line is not spread.
        {"justified, even gaps", CRuler::justified, 0, 0, 20, "aa bb cc dd eeeeeeeeeeee\n",
         "aa    bb    cc    dd\neeeeeeeeeeee\n"},
        {"justified, rightmost gaps take the rest", CRuler::justified, 0, 0, 21, "aa bb cc dd eeeeeeeeeeee\n",
         "aa    bb    cc     dd\neeeeeeeeeeee\n"},
        {"justified after a bullet and its tab", CRuler::justified, 0, 0, 20, "\x95\taa bb cc dd eeeeeeeeeeee\n",
         "*      aa bb  cc  dd\neeeeeeeeeeee\n"},
        {"justified line without gaps", CRuler::justified, 0, 0, 10, "abcdefgh ijk\n", "abcdefgh \nijk\n"},
        // 60 - 21 + 1 spaces (the line feed counted in the column), and
        // (60 - 21) / 2 = 19.5 rounded.
        {"right", CRuler::right, 0, 0, 60, "abcdefghij klmnopqrs\n", Spaces(40) + "abcdefghij klmnopqrs\n"},
        {"centred", CRuler::centre, 0, 0, 60, "abcdefghij klmnopqrs\n", Spaces(20) + "abcdefghij klmnopqrs\n"},
        {"bullet byte", CRuler::left, 0, 0, 80, "\x95\tItem\n", "*      Item\n"},
        {"empty paragraphs", CRuler::left, 0, 0, 80, "a\n\nb\n", "a\n\nb\n"},
        // An overlong word on an empty line stays there, with no empty line
        // before it.
        {"word longer than the margin", CRuler::left, 0, 0, 8, "abcdefghijkl mn\n", "abcdefghijkl\nmn\n"},
        {"first indent left of the page", CRuler::left, 0, -4, 20, "abc def\n", "abc def\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Render(c.just, c.leftIndent, c.firstIndent, c.rightMargin, c.text), c.expected) << c.name;
}

TEST(RenderTextTabs, DefaultStopsLieOneBeforeEveryEighthColumn) {
    const struct {
        LONG column;
        LONG stop;
    } cases[] = {{0, 7}, {3, 7}, {6, 7}, {7, 14}, {8, 15}, {11, 15}, {14, 15}, {15, 22}, {78, 79}, {79, 0}};
    for (const auto& c : cases) {
        CRuler ruler;
        ruler.SetDefaultRuler(CRuler::left, 0, 0, c.column, 80);
        ruler.DefaultRuler();
        ASSERT_EQ(ruler.GetColumn(), c.column);
        const CTab stop = ruler.GetTabs().NextTabLocation(ruler);
        EXPECT_EQ(stop.m_lPosition, c.stop) << c.column;
        EXPECT_EQ(stop.m_eJust, CTab::left) << c.column;
    }
}

TEST(RenderTextTabs, StopsBeforeTheLeftIndentGiveWayToIt) {
    CRuler ruler;
    ruler.SetDefaultRuler(CRuler::left, 0, 12, 0, 80);
    ruler.DefaultRuler();
    ruler.SetTab(20, CTab::right);
    // From column 0, before the left indent: the indent, as a left stop.
    EXPECT_EQ(ruler.GetTabs().NextTabLocation(ruler).m_lPosition, 12);
    EXPECT_EQ(ruler.GetTabs().NextTabLocation(ruler).m_eJust, CTab::left);
}

TEST(RenderTextTabs, TextMovesToLeftRightAndCentredStops) {
    const struct {
        const char* name;
        std::function<void(CRuler&)> stops;
        const char* text;
        std::string expected;
    } cases[] = {
        // The tab's own space takes column 6 to 7, whose next stop is 14.
        {"default stop from column 6", [](CRuler&) {}, "abcdef\tX\n", "abcdef" + Spaces(8) + "X\n"},
        {"left stop", [](CRuler& r) { r.SetTab(20, CTab::left); }, "ab\tcd\n", "ab" + Spaces(18) + "cd\n"},
        // Past the margin the default stop is the left indent, behind the
        // column: the text goes on on a new line.
        {"stop behind the column starts a new line", [](CRuler& r) { r.SetRightMargin(12); },
         "abcdefghij\tX\n", "abcdefghij \nX\n"},
        {"right stop", [](CRuler& r) { r.SetTab(40, CTab::right); }, "\tabcdef\n", Spaces(34) + "abcdef\n"},
        {"right stop after text", [](CRuler& r) { r.SetTab(40, CTab::right); }, "Name\tPage 1\n",
         "Name" + Spaces(30) + "Page 1\n"},
        {"centred stop", [](CRuler& r) { r.SetTab(30, CTab::centre); }, "\tabcd\n", Spaces(28) + "abcd\n"},
        {"right stop then a left one", [](CRuler& r) {
             r.SetTab(20, CTab::right);
             r.SetTab(30, CTab::left);
         },
         "\tab\tcd\n", Spaces(18) + "ab" + Spaces(10) + "cd\n"},
        {"bullet after a right stop", [](CRuler& r) { r.SetTab(10, CTab::right); }, "\t\x95x\n",
         Spaces(8) + "*x\n"},
        // Text after a right or centre stop that no tab or line end
        // follows is still written when the renderer ends.
        {"unended right stop", [](CRuler& r) { r.SetTab(40, CTab::right); }, "\tabcdef", Spaces(34) + "abcdef"},
        {"unended centred stop", [](CRuler& r) { r.SetTab(30, CTab::centre); }, "x\tabcd", "x" + Spaces(27) + "abcd"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Render([&](CRenderText& r) {
                      c.stops(r.GetRuler());
                      r.AddText(c.text);
                  }),
                  c.expected)
            << c.name;
    }
}

TEST(RenderTextTabs, TheDefaultRulerEndsAnUnfinishedLine) {
    EXPECT_EQ(Render([](CRenderText& r) {
                  r.GetRuler().SetDefaultRuler(CRuler::left, 0, 0, 0, 60);
                  r.GetRuler().SetTab(20, CTab::right);
                  r.AddText("\tabc");
                  r.DefaultRuler();
                  r.AddText("next\n");
              }),
              Spaces(17) + "abc\nnext\n");
}

TEST(RenderTextTabs, StopsAreSortedAndAStopAtAHeldPositionReplacesItsKind) {
    CRuler ruler;
    ruler.SetTab(40, CTab::right);
    ruler.SetTab(10, CTab::left);
    ruler.SetTab(25, CTab::centre);
    ruler.SetTab(10, CTab::right);
    std::ostringstream out;
    ruler.GetTabs().Display(out);
    EXPECT_EQ(out.str(), "-----\nR 10\nC 25\nR 40\n-----\n");

    // A copy of the renderer has stops of its own.
    std::ostringstream copyOut;
    CRenderText original(copyOut);
    original.GetRuler().SetTab(7, CTab::left);
    CRenderText copy(original);
    copy.GetRuler().SetTab(3, CTab::right);
    std::ostringstream a, b;
    original.GetRuler().GetTabs().Display(a);
    copy.GetRuler().GetTabs().Display(b);
    EXPECT_EQ(a.str(), "-----\nL 7\n-----\n");
    EXPECT_EQ(b.str(), "-----\nR 3\nL 7\n-----\n");
}

TEST(RenderTextRules, RulesRunTheWidthOfTheMarginAndNeverCoverText) {
    const struct {
        const char* name;
        std::function<void(CRenderText&)> feed;
        std::string expected;
    } cases[] = {
        {"underscores", [](CRenderText& r) { r.Border(); }, std::string(10, '_') + "\n"},
        {"dashes after a paragraph", [](CRenderText& r) {
             r.AddText("text\n");
             r.BorderMid();
         },
         "text\n" + std::string(10, '-') + "\n"},
        {"tildes between paragraphs", [](CRenderText& r) {
             r.AddText("a\n");
             r.BorderTilde();
             r.AddText("b\n");
         },
         "a\n" + std::string(10, '~') + "\nb\n"},
        // The unfinished line is ended first, not painted over.
        {"after an unfinished line", [](CRenderText& r) {
             r.AddText("hello");
             r.BorderMid();
         },
         "hello\n" + std::string(10, '-') + "\n"},
        {"after unended tab text", [](CRenderText& r) {
             r.GetRuler().SetTab(8, CTab::right);
             r.AddText("\tab");
             r.BorderMid();
         },
         Spaces(6) + "ab\n" + std::string(10, '-') + "\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Render([&](CRenderText& r) {
                      r.GetRuler().SetRightMargin(10);
                      c.feed(r);
                  }),
                  c.expected)
            << c.name;
    }
}

TEST(RenderTextParser, TokensOfEachKind) {
    using T = CParser;
    const struct {
        const char* text;
        int keepSpaces;
        std::vector<std::pair<CParser::EToken, std::string>> tokens;
    } cases[] = {
        {"ab\tc d\r\n\x95", 0,
         {{T::tokenWord, "ab"}, {T::tokenTab, ""}, {T::tokenWord, "c"}, {T::tokenSpace, " "}, {T::tokenWord, "d"},
          {T::tokenLineEnd, ""}, {T::tokenBullet, "*"}}},
        {"x\r\r\ny\x95z", 0,
         {{T::tokenWord, "x"}, {T::tokenLineEnd, ""}, {T::tokenWord, "y"}, {T::tokenBullet, "*"}, {T::tokenWord, "z"}}},
        {"a b\tc", 1, {{T::tokenWord, "a b"}, {T::tokenTab, ""}, {T::tokenWord, "c"}}},
        {" a b", 2, {{T::tokenWord, " a"}, {T::tokenWord, " b"}}},
        {"", 0, {}},
    };
    for (const auto& c : cases) {
        CParser parser(c.text);
        for (const auto& [type, text] : c.tokens) {
            EXPECT_EQ(parser.Scan(c.keepSpaces), type) << c.text;
            EXPECT_EQ(parser.GetText(), text) << c.text;
        }
        EXPECT_EQ(parser.Scan(c.keepSpaces), T::tokenEnd) << c.text;
        EXPECT_EQ(parser.Scan(c.keepSpaces), T::tokenEnd) << c.text;
    }
}

TEST(RenderTextUnits, TwipsAndColumnsConvertAtTenCharactersPerInch) {
    std::ostringstream out;
    CRenderText render(out);
    const struct {
        LONG twips;
        LONG columns;
    } toColumns[] = {{0, 0}, {143, 0}, {144, 1}, {1440, 10}, {12240, 85}, {-143, 0}, {-144, -1}, {320000, 2222}};
    for (const auto& c : toColumns) EXPECT_EQ(render.ConvertToRenderCoord(c.twips), c.columns) << c.twips;
    const struct {
        LONG columns;
        LONG twips;
    } toTwips[] = {{0, 0}, {1, 144}, {7, 1008}, {-3, -432}, {2222, 319968}};
    for (const auto& c : toTwips) EXPECT_EQ(render.RenderCoordToTwips(c.columns), c.twips) << c.columns;
    EXPECT_EQ(render.GetTextExtent("abc de"), 6);
    EXPECT_EQ(render.GetTextExtent(""), 0);
}

// Margins wider than the usual 1024-character line, words longer than the
// line and stops beyond it: the line grows to the margin, and nothing is
// written past its end.
TEST(RenderTextWideLines, WideMarginsAndOverlongWordsStayInsideTheLine) {
    const std::string x5000(5000, 'x');
    const struct {
        const char* name;
        std::function<void(CRenderText&)> feed;
        std::string expected;
    } cases[] = {
        // A single-line editor's width: 320,000 twips are 2,222 columns.
        {"right-aligned at 2222", [](CRenderText& r) {
             r.GetRuler().SetRuler(CRuler::right, 0, 0, 0, 2222);
             r.AddText("abc\n");
         },
         Spaces(2219) + "abc\n"},
        {"centred at 2222", [](CRenderText& r) {
             r.GetRuler().SetRuler(CRuler::centre, 0, 0, 0, 2222);
             r.AddText("abc\n");
         },
         Spaces(1109) + "abc\n"},
        {"rule at 2222", [](CRenderText& r) {
             r.GetRuler().SetRightMargin(2222);
             r.BorderTilde();
         },
         std::string(2222, '~') + "\n"},
        {"justified at 2222", [&](CRenderText& r) {
             r.GetRuler().SetRuler(CRuler::justified, 0, 0, 0, 2222);
             r.AddText("a b " + std::string(2220, 'c') + "\n");
         },
         "a" + Spaces(2220) + "b\n" + std::string(2220, 'c') + "\n"},
        {"tab stop at 2000", [](CRenderText& r) {
             r.GetRuler().SetRightMargin(2222);
             r.GetRuler().SetTab(2000, CTab::right);
             r.AddText("\tend\n");
         },
         Spaces(1997) + "end\n"},
        // An overlong word breaks at the line's end.
        {"5000-character word, margin 80", [&](CRenderText& r) { r.AddText(x5000 + "\n"); },
         std::string(1023, 'x') + "\n" + std::string(1023, 'x') + "\n" + std::string(1023, 'x') + "\n" +
             std::string(1023, 'x') + "\n" + std::string(908, 'x') + "\n"},
        {"5000-character word, margin 2222", [&](CRenderText& r) {
             r.GetRuler().SetRightMargin(2222);
             r.AddText(x5000 + "\n");
         },
         std::string(2222, 'x') + "\n" + std::string(2222, 'x') + "\n" + std::string(556, 'x') + "\n"},
        {"overlong word after an indent", [&](CRenderText& r) {
             r.GetRuler().SetRuler(CRuler::left, 0, 1000, 0, 80);
             r.AddText(std::string(30, 'y') + "\n");
         },
         Spaces(1000) + std::string(23, 'y') + "\n" + Spaces(1000) + std::string(7, 'y') + "\n"},
        // Stops and indents beyond the line are taken at its end.
        {"left stop beyond the line", [](CRenderText& r) {
             r.GetRuler().SetTab(5000, CTab::left);
             r.AddText("a\tb\n");
         },
         "a" + Spaces(1022) + "\nb\n"},
        {"right stop beyond the line", [](CRenderText& r) {
             r.GetRuler().SetTab(5000, CTab::right);
             r.AddText("\tab\n");
         },
         Spaces(1023) + "\nab\n"},
        {"margin beyond any editor", [](CRenderText& r) {
             r.GetRuler().SetRightMargin(1000000);
             r.Border();
         },
         std::string(CBuffer::kMaxColumns, '_') + "\n"},
        {"negative margin", [](CRenderText& r) {
             r.GetRuler().SetRightMargin(-5);
             r.AddText("ab c\n");
             r.Border();
         },
         "ab\nc\n\n"},
    };
    for (const auto& c : cases) {
        const std::string written = Render(c.feed);
        EXPECT_EQ(written.size(), c.expected.size()) << c.name;
        EXPECT_TRUE(written == c.expected) << c.name;
    }
}

// ---- a real editor, its document given as RTF

#include "TestEditHost.h"

namespace {

using RenderEditorTest = EditorTest;

std::string Export(CRichQlt& editor) {
    std::ostringstream out;
    {
        CRenderText render(out);
        render.ExportFormatedAscii(editor);
    }
    return out.str();
}

}  // namespace

TEST_F(RenderEditorTest, AFormattedDocumentIsWrittenAsFixedWidthText) {
    CRichQlt& editor = Editor();
    editor.SetFText(
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fmodern Courier New;}}\\f0\\fs20 "
        "\\pard\\tx1440\\tqc\\tx4320\\tqr\\tx8208 Name\\tab Left\\tab Centre\\tab Right\\par "
        "\\pard\\li720\\fi-720 Hanging:\\tab a paragraph with a hanging indent that wraps onto a second line\\par "
        "\\pard\\fi576 A first line indented by four columns, then the lines that follow start at the margin\\par "
        "\\pard\\qj Justified text is spread to the right margin on every line but its last one, which keeps its "
        "gaps\\par "
        "\\pard\\qr Right aligned\\par "
        "\\pard\\qc Centred\\par "
        "\\pard\\brdrb\\brdrs A ruled paragraph\\par "
        "\\pard\\'95\\tab A bullet\\par "
        "\\pard\\ri1440 A right indent of ten columns wraps this paragraph earlier\\par "
        "\\pard\\qr Last}");
    // 8640 twips: 60 columns.  The right stop at 8208 twips (57 columns)
    // lies within four columns of the width and moves onto it.
    editor.SetDocWidth(8640);
    const std::string expected = "Name      Left" + Spaces(13) + "Centre" + Spaces(22) + "Right\n" +
                                 "Hanging:       a paragraph with a hanging indent that wraps \n"
                                 "     onto a second line\n"
                                 "    A first line indented by four columns, then the lines \n"
                                 "that follow start at the margin\n"
                                 "Justified text is spread to the right margin on  every  line\n"
                                 "but its last one, which keeps its gaps\n" +
                                 Spaces(47) + "Right aligned\n" + Spaces(26) + "Centred\n" +
                                 "A ruled paragraph\n" + std::string(60, '-') + "\n" +
                                 "*      A bullet\n"
                                 "A right indent of ten columns wraps this paragraph\n"
                                 "earlier\n" +
                                 Spaces(56) + "Last";
    EXPECT_EQ(Export(editor), expected);
}

// A single-line editor's width of 320,000 twips is 2,222 columns, more
// than the usual line buffer holds.
TEST_F(RenderEditorTest, ASingleLineEditorsWidthIsRenderedInFull) {
    CRichQlt& editor = Editor();
    editor.SetFText("{\\rtf1\\ansi\\pard\\qr right\\par\\pard\\brdrb\\brdrs ruled\\par\\pard\\qc end}");
    editor.SetDocWidth(320000);
    EXPECT_EQ(Export(editor), Spaces(2217) + "right\nruled\n" + std::string(2222, '-') + "\n" + Spaces(1109) + "end");
}
