// The bullet test: a bulleted paragraph begins with a character in a symbol
// font followed by a tab.
#include "layout/Line.h"
#include "model/Fonts.h"
#include "model/Text.h"
#include "shell/TextCtx.h"

int TEXTCTX::IsBulletedPar(const TEXTPAR* par) {
    if (!par || !par->text) return 0;
    int32_t length = par->StrLen();
    if (length < 2) return 0;
    bool blank = true;
    for (int32_t i = 0; i < length && blank; ++i) {
        char c = par->text[i];
        blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    }
    if (blank || par->lines.count == 0) return 0;
    int32_t lineStart = par->lines.At<TEXTLINE>(0)->firstChar;
    FONTTABLE* table = DocFontTable(text);
    int32_t font = RunValueAt(&par->fontRuns, lineStart);
    if (font < 0 || font >= table->count || !IsSymbolFont(&table->records[font])) return 0;
    return par->text[1] == '\t' ? 1 : 0;
}

int TEXTCTX::ParIsBulleted(int32_t index) { return IsBulletedPar(ParAt(text, index)); }
