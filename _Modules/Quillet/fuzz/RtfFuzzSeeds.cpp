// The seed inputs of the RTF fuzz target: documents and fragments of the
// control's dialect (as its writer produces them, with the private words),
// and foreign RTF of the kinds other programs write.  Each seed starts with
// the byte that chooses how it is read.
#include "RtfFuzz.h"

#include "tests/PictureBytes.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct Seed {
    const char* name;
    char mode;
    const char* rtf;  // "@META@" stands for the hex of a small metafile
};

const Seed kSeeds[] = {
    {"own-document", 0,
     "{\\rtf1\\ansi\\deff0\\deflang1033\r\n{\\fonttbl\r\n{\\f0\\fswiss\\fcharset0 ARIAL;}\r\n"
     "{\\f1\\froman\\fcharset0 TIMES NEW ROMAN;}{\\f2\\fnil\\fcharset2 SYMBOL;}}\r\n"
     "{\\colortbl\r\n\\red0\\green0\\blue0;\\red128\\green0\\blue0;\\red0\\green128\\blue0;\\red128\\green128\\blue0;\r\n"
     "\\red10\\green20\\blue30;}\r\n\\QLTph15840 \\QLTAutoTabShift0 \\paperw12240\\margl1440\\margr1440 "
     "\\pard\\QLTpt2 \\qc\\plain\\f0\\fs40\\b Jordan Rivera\\par\r\n"
     "\\pard\\QLTts360 \\sb240\\sa60\\brdrb\\brdrs\\brdrw15\\brsp20\\QLTbrdr8 \\fs24\\cf4 OBJECTIVE\\par\r\n"
     "\\pard\\fi-360\\li720\\tx720{\\f2\\'b7}\\tab \\QLTht3 \\QLTnt5 Led a team\\QLTul1025 \\QLTsh17 x\\QLTv3 y\\par\r\n"
     "\\pard\\tqr\\tx9360\\b Senior Project Manager\\b0\\tab 2019 - present\\par}"},
    {"fragment", 0, "\\b x\\par \\i y{\\ul z}\\QLTwd20 w\\super 2\\nosupersub\\sub 3\\plain q"},
    {"headers", 0,
     "{\\rtf1{\\header \\pard hello\\par}{\\footerl left}{\\headerf first}{\\*\\QLTComment note}body}"},
    {"objects", 0,
     "{\\rtf1 a{\\object\\objemb\\objw100\\objh100{\\*\\objdata 0102}{\\result r}}b"
     "{\\object\\objlink{\\*\\objdata 01}}c{\\pict\\wmetafile8 0a0b}d}"},
    {"foreign-word", 0,
     "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}"
     "{\\f2\\fnil\\fcharset2 Symbol;}{\\f3 NoFamily;}}{\\colortbl;\\red0\\green0\\blue0;\\red31\\green56\\blue100;}"
     "\\paperw12240\\paperh15840\\margl1440\\margr1440\\margt1080\\margb1080"
     "\\pard\\qc\\f0\\fs40\\b\\cf2 Name\\b0\\par\\pard\\fs20\\cf1 Street \\'b7 city\\par"
     "{\\*\\generator x;}\\u8226?\\uc1\\ulw w\\pntext\\pard\\trowd\\cellx100\\intbl a\\cell b\\row}"},
    {"theme-colours", 0, "{\\rtf1{\\colortbl;\\ctint200\\red1\\green2\\blue3; \\red4 \\green5\\blue6;}\\cf1 x}"},
    {"mid-paragraph", 1, "A\\par B\\par C"},
    {"whole-paragraphs", 2, "{\\rtf1 one\\par two}"},
    {"single-line", 4, "{\\rtf1 a\\par b\\tab c\\tx100 d}"},
    {"hidden", 8, "{\\rtf1 visible{\\v hidden}\\QLTv2 also\\QLTv0 shown}"},
    {"tabs-borders", 0,
     "\\tx1440\\tqc\\tx2880\\tqr\\tx-1\\box\\brdrdb\\brdrsh a\\tab b\\tab c\\par\\pard\\brdrt\\brdrth x\\sect y"},
    {"nesting", 0, "{{{{{{{{{{{{{{{{{{{{x}}}}}}}}}}}}}}}}}}}}"},
    // Pictures the picture module reads: a metafile, a bitmap, then a
    // picture whose group gives no size of its own.
    {"pictures", 0,
     "{\\rtf1 a{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal2880\\pichgoal720\\qltwidth7 "
     "@META@}"
     "b{\\pict\\wbitmap0\\wbmbitspixel1\\wbmplanes1\\wbmwidthbytes2\\picw16\\pich2\\qltwidth16\\qltheight2"
     "\\qltframe1\\qltdiscent3 ffff0000}c{\\pict\\wmetafile8 "
     "@META@}d\\par}"},
    // Sizes that overflowed: a font size whose half-points overflow 32 bits,
    // and a picture goal whose twips do.
    {"huge-font-size", 0, "{\\rtf1\\fs400000000 big\\fs-400000000 small\\par}"},
    {"huge-picture-goal", 0,
     "{\\rtf1{\\pict\\wmetafile8\\picw2\\pich2\\picwgoal2000000000\\pichgoal2000000000\\picscalex9999 "
     "@META@}\\par}"},
    {"symbols", 0, "\\~\\_\\-\\*\\lquote\\rquote\\ldblquote\\rdblquote\\bullet\\endash\\emdash\\line\\page\\'41\\'zz\\\\\\{\\}"},
};

}  // namespace

namespace rtf_fuzz {

int WriteSeedCorpus(const char* dir) {
    std::filesystem::create_directories(dir);
    const std::string meta = picture_bytes::Hex(picture_bytes::MakeMetafileBytes(1440, 720));
    int n = 0;
    for (const Seed& s : kSeeds) {
        std::ofstream out(std::filesystem::path(dir) / s.name, std::ios::binary);
        std::string rtf = s.rtf;
        for (size_t at; (at = rtf.find("@META@")) != std::string::npos;) rtf.replace(at, 6, meta);
        out.put(s.mode);
        out << rtf;
        n += out ? 1 : 0;
    }
    return n;
}

}  // namespace rtf_fuzz
