#include "KvHtmlToText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Convert(const char* html, int tabs = FALSE) {
    CString text = CKvHtmlToText::Convert(html, tabs);
    return std::string(static_cast<LPCSTR>(text), text.GetLength());
}

TEST(KvHtmlToText, ConvertsInOnePass) {
    struct Case {
        const char* html;
        const char* expected;
    } cases[] = {
        {"Hello   world", "Hello world"},
        {"Hello\r\n\tworld", "Hello world"},
        {"nothing_special", "nothing_special"},
        {"<b>Hi</b> there", "\\b Hi\\b0  there"},
        {"<STRONG>x</strong>", "\\b x\\b0 "},
        {"a &amp; b &xyz; c", "a & b &xyz; c"},
        {"&;", "&;"},
        {"&lt;&GT;&quot;&nbsp;&copy;&reg;", "<>\" (c)(r)"},
        {"&ampere;", "&ampere;"},  // a name of more than four characters is text
        {"<ul><li>x</ul>", "\r\n\r\n\t*x\r\n"},
        {"<a href=x>link</a> rest", " rest"},
        {"a<b", "a<b"},
        {"a<>b", "ab"},
        {"<pre>a\nb</pre>", "a\r\nb"},
        {"<PRE>a\r\nb\rc<br><a href=y>z</a>  d</pre>e", "a\r\nb\r\nc\r\nz</a>  de"},
        {"<textarea>1 <i>2</i></TEXTAREA>", "1 <i>2</i>"},
        {"x<script>if (a < b) c();</script>y", "xy"},
        {"<body bgcolor=white>Hi", "Hi"},
        {"<p>one<p>two", "\r\n\r\none\r\n\r\ntwo"},
        {"<dl><dt>t<dd>d", "\r\n\r\nt\r\n\td"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Convert(c.html), c.expected) << c.html;
    }
    EXPECT_EQ(Convert("<hr>"), "\r\n " + std::string(78, '_') + "\r\n");
}

TEST(KvHtmlToText, TableCellsBecomeTabsOnRequest) {
    EXPECT_EQ(Convert("<td>1<td>2", TRUE), "\t1\t2");
    EXPECT_EQ(Convert("<td>1<td>2", FALSE), "12");
    // A cell's end closes an open bold run.
    EXPECT_EQ(Convert("<td><b>1</td>x", TRUE), "\t\\b 1\\b0 x");
}

TEST(KvHtmlToText, UnterminatedElementsEndTheConversion) {
    EXPECT_EQ(Convert("a<script>never closed"), "a");
    EXPECT_EQ(Convert("a<script>x</script"), "a");
    EXPECT_EQ(Convert("a<pre>b\nc"), "ab\r\nc");
    EXPECT_EQ(Convert("<pre>x<a href"), "x<a href");
}

}  // namespace
