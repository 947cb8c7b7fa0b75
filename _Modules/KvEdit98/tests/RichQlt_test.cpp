// The editor object: selection, the process defaults and ClearAll, the
// character format, the thesaurus word, the right button, the scope
// guards and the font preview.
#include "TestEditHost.h"

#include "KvCharFormat2.h"
#include "RichQlt.h"


namespace {

using RichQltTest = EditorTest;

TEST_F(RichQltTest, SetSelOrdersAndClampsLikeAnEditControl) {
    CRichQlt& editor = Editor();
    editor.SetText("abcdefghijklmnopqrst");
    ASSERT_EQ(editor.GetTextLength(), 20);
    struct Case {
        LONG start, end, wantStart, wantEnd;
    };
    const Case cases[] = {
        {-1, 4, 20, 20}, {-1, -1, 20, 20}, {5, -1, 5, 20}, {8, 3, 3, 8}, {2, 99, 2, 20}, {0, 0, 0, 0}, {30, 40, 20, 20},
    };
    for (const Case& c : cases) {
        editor.SetSel(c.start, c.end);
        LONG start = -7, end = -7;
        editor.GetSel(start, end);
        EXPECT_EQ(start, c.wantStart) << c.start << "," << c.end;
        EXPECT_EQ(end, c.wantEnd) << c.start << "," << c.end;
    }
}

}  // namespace
