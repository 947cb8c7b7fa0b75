// Replays the RTF reader's fuzz target without libFuzzer (see FuzzReplay.h),
// with a mutator that also edits the way RTF goes wrong: words, braces,
// numbers and escapes put in, taken out and repeated.
#include "FuzzReplay.h"
#include "RtfFuzz.h"

#include <cstring>
#include <string>

namespace {

using platform::fuzz::Input;

const char* const kTokens[] = {
    "{", "}", "\\", "\\par ", "\\pard", "\\plain", "\\b", "\\b0", "\\fs", "\\fs-", "\\f9", "\\cf7", "\\super",
    "\\sub", "\\tx", "\\tqr", "\\li-99999999", "\\fi-720", "\\'", "\\'ff", "\\u", "\\*", "{\\fonttbl", "{\\colortbl",
    "{\\header ", "{\\footerf ", "{\\*\\QLTComment ", "{\\object", "{\\*\\objdata ", "{\\pict ", "{\\result ",
    "\\QLTnt", "\\QLTht", "\\QLTpt", "\\QLTdefpt", "\\QLTBulletIndent", "\\QLTph", "\\QLTts", "\\QLTbrdr",
    "\\paperw", "\\margl", "\\margr", "\\rtf1", "\\red255", "\\green", "\\blue", ";", "\\fcharset", "\\fprq",
    "\\fswiss ", "\\v", "\\QLTv", "\\ul", "\\uldb", "\\tab", "\\line", "\\page", "\\sect", "\\row", "\\cell",
    "\\pntext", "2147483647", "-2147483648", "99999999999", "0", "\r\n", " ",
};

Input RtfMutate(const Input& base, const std::vector<Input>& seeds, std::mt19937& rng) {
    if (rng() % 2 == 0 || base.size() < 2) return platform::fuzz::GenericMutate(base, seeds, rng);
    Input input = base;
    int edits = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < edits; ++i) {
        // Byte 0 chooses the reading; the RTF follows.
        size_t pos = 1 + rng() % input.size();
        if (pos > input.size()) pos = input.size();
        const char* token = kTokens[rng() % (sizeof kTokens / sizeof kTokens[0])];
        size_t times = rng() % 8 == 0 ? 1 + rng() % 300 : 1;
        std::string text;
        for (size_t t = 0; t < times; ++t) text += token;
        input.insert(input.begin() + static_cast<long>(pos), text.begin(), text.end());
    }
    return input;
}

}  // namespace

int main(int argc, char** argv) {
    return platform::fuzz::RunReplay(argc, argv, {rtf_fuzz::WriteSeedCorpus, 20261217u, RtfMutate});
}
