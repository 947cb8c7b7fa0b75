// Replays the profile functions' fuzz target without libFuzzer (see
// FuzzReplay.h).  The seeds are the .ini files of the profile tests.
#include "FuzzReplay.h"
#include "FuzzSeeds.h"

using platform::fuzz::BytesOf;

namespace {

int WriteSeedCorpus(const char* dir) {
    return platform::fuzz::WriteSeeds(dir, {
        {"sample", BytesOf("; settings of the test\r\n"
                           "[Main]\r\n"
                           "Name = John Smith  \r\n"
                           "Quoted=\"  padded  \"\n"
                           "Single='x'\r\n"
                           "Empty=\r\n"
                           "Count=42\r\n"
                           "\r\n"
                           "[Other]\r\n"
                           "name=other\r\n")},
        {"numbers", BytesOf("[N]\r\na=42\r\nb=-8\r\nc=0x1F\r\nd=55zz\r\ne=abc\r\nf= 7 \r\n")},
        {"struct", BytesOf("[Win]\r\nPos=FDFFFFFF02010000FD\r\nBad=FDFFFFFF02010000FE\r\nOdd=ABC\r\n")},
        {"desktop", BytesOf("[Desktop]\r\nWallpaper=none\r\n[Keep]\r\nme=1\r\n[keep]\r\nME=2\r\nbare\r\n[open\r\n")},
    });
}

}  // namespace

int main(int argc, char** argv) {
    return platform::fuzz::RunReplay(argc, argv, {WriteSeedCorpus, 20260302u});
}
