// Replays the registry store's fuzz target without libFuzzer (see
// FuzzReplay.h).  The seeds are the store texts of the registry's tests:
// a written store with every value type, a hand-edited one, and the damaged
// stores the tests expect to be refused.
#include "FuzzReplay.h"
#include "FuzzSeeds.h"

#include <string>

using platform::fuzz::BytesOf;

namespace {

// A store as FormatStore writes it: nested keys with classes and times,
// values of each type, text that needs escapes and data kept as hex.
constexpr char kWritten[] =
    "cvdesk-registry 1 id=3f2a9c0e1b2d4f6a generation=42\n"
    "; The registry of the CvDesk platform layer, one root per file.\n"
    "[]\n"
    ":time=133497000000000000\n"
    "[Software]\n"
    "[Software\\Acme]\n"
    ":time=133497000000000000\n"
    ":class=\"Settings\"\n"
    "@=sz:\"the default value\"\n"
    "\"Name\"=sz:\"text with \\\"quotes\\\", \\\\ and \\n\\t\\u00e9 \xe2\x82\xac\"\n"
    "\"Path\"=expand_sz:\"%TEMP%\\\\x\"\n"
    "\"List\"=multi_sz:\"a\\0b\\0\"\n"
    "\"Count\"=dword:0000002a\n"
    "\"Big\"=qword:010000000000002a\n"
    "\"Blob\"=hex:01,02,ff\n"
    "\"Odd\"=hex(1):41,00,42\n"
    "[Software\\Acme\\100%0025%0001%d800]\n"
    "\"\xc3\xa4\"=hex(0):\n";

int WriteSeedCorpus(const char* dir) {
    const std::string header = "cvdesk-registry 1 id=00000000000000aa generation=3\n";
    std::string deep = "k";
    for (int i = 0; i < 600; ++i) deep += "\\k";
    return platform::fuzz::WriteSeeds(dir, {
        {"written", BytesOf(kWritten)},
        {"hand-edited", BytesOf("cvdesk-registry 1 id=0000000000000001 generation=1\r\n"
                                "; settings\r\n"
                                "\r\n"
                                "[Software\\Acme\\App]\r\n"
                                "\"Width\"=dword:2a\r\n"
                                "\"Raw\"=hex(7):61,00,00,00\r\n"
                                "[Software]\r\n"
                                "@=sz:\"top\"\r\n")},
        {"empty-root", BytesOf(header + "[]\n:time=133497000000000000\n")},
        {"newer-format", BytesOf("cvdesk-registry 2 id=00000000000000aa generation=3\n[]\n")},
        {"value-before-key", BytesOf(header + "\"v\"=dword:00000001\n")},
        {"bad-number", BytesOf(header + "[Software]\n\"v\"=dword:xyz\n")},
        {"bad-hex-list", BytesOf(header + "[Software]\n\"v\"=hex:1,,2\n")},
        {"unterminated-string", BytesOf(header + "[Software]\n\"v\"=sz:\"open\n")},
        {"bad-escape", BytesOf(header + "[Software]\n\"v\"=sz:\"\\q\\u00e9\"\n")},
        {"invalid-utf8", BytesOf(header + "[Software]\n\"v\"=sz:\"\xff\xfe\"\n")},
        {"empty-path-component", BytesOf(header + "[Software\\\\X]\n")},
        {"truncated-escape", BytesOf(header + "[Soft%00]\n")},
        {"unknown-property", BytesOf(header + "[Software]\n:owner=me\n")},
        {"too-deep", BytesOf(header + "[" + deep + "]\n")},
    });
}

}  // namespace

int main(int argc, char** argv) {
    return platform::fuzz::RunReplay(argc, argv, {WriteSeedCorpus, 20260301u});
}
