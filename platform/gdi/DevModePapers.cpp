// The documented DMPAPER_* paper ids with their names and portrait sizes.
#include <platform/gdi/Printers.h>

#include <cstdlib>

namespace platform::gdi {
namespace {

// Inches in thousandths to tenths of a millimetre, rounded.
constexpr LONG In(LONG thousandths) { return (thousandths * 254 + 500) / 1000; }
constexpr LONG Mm(LONG mm) { return mm * 10; }

}  // namespace

const std::vector<PaperSize>& PaperSizes() {
    static const std::vector<PaperSize> sizes = {
        {DMPAPER_LETTER, "Letter", In(8500), In(11000)},
        {DMPAPER_LETTERSMALL, "Letter Small", In(8500), In(11000)},
        {DMPAPER_TABLOID, "Tabloid", In(11000), In(17000)},
        {DMPAPER_LEDGER, "Ledger", In(17000), In(11000)},
        {DMPAPER_LEGAL, "Legal", In(8500), In(14000)},
        {DMPAPER_STATEMENT, "Statement", In(5500), In(8500)},
        {DMPAPER_EXECUTIVE, "Executive", In(7250), In(10500)},
        {DMPAPER_A3, "A3", Mm(297), Mm(420)},
        {DMPAPER_A4, "A4", Mm(210), Mm(297)},
        {DMPAPER_A4SMALL, "A4 Small", Mm(210), Mm(297)},
        {DMPAPER_A5, "A5", Mm(148), Mm(210)},
        {DMPAPER_B4, "B4 (JIS)", Mm(250), Mm(354)},
        {DMPAPER_B5, "B5 (JIS)", Mm(182), Mm(257)},
        {DMPAPER_FOLIO, "Folio", In(8500), In(13000)},
        {DMPAPER_QUARTO, "Quarto", Mm(215), Mm(275)},
        {DMPAPER_10X14, "10x14", In(10000), In(14000)},
        {DMPAPER_11X17, "11x17", In(11000), In(17000)},
        {DMPAPER_NOTE, "Note", In(8500), In(11000)},
        {DMPAPER_ENV_9, "Envelope #9", In(3875), In(8875)},
        {DMPAPER_ENV_10, "Envelope #10", In(4125), In(9500)},
        {DMPAPER_ENV_11, "Envelope #11", In(4500), In(10375)},
        {DMPAPER_ENV_12, "Envelope #12", In(4750), In(11000)},
        {DMPAPER_ENV_14, "Envelope #14", In(5000), In(11500)},
        {DMPAPER_CSHEET, "C size sheet", In(17000), In(22000)},
        {DMPAPER_DSHEET, "D size sheet", In(22000), In(34000)},
        {DMPAPER_ESHEET, "E size sheet", In(34000), In(44000)},
        {DMPAPER_ENV_DL, "Envelope DL", Mm(110), Mm(220)},
        {DMPAPER_ENV_C5, "Envelope C5", Mm(162), Mm(229)},
        {DMPAPER_ENV_C3, "Envelope C3", Mm(324), Mm(458)},
        {DMPAPER_ENV_C4, "Envelope C4", Mm(229), Mm(324)},
        {DMPAPER_ENV_C6, "Envelope C6", Mm(114), Mm(162)},
        {DMPAPER_ENV_C65, "Envelope C65", Mm(114), Mm(229)},
        {DMPAPER_ENV_B4, "Envelope B4", Mm(250), Mm(353)},
        {DMPAPER_ENV_B5, "Envelope B5", Mm(176), Mm(250)},
        {DMPAPER_ENV_B6, "Envelope B6", Mm(176), Mm(125)},
        {DMPAPER_ENV_ITALY, "Envelope Italy", Mm(110), Mm(230)},
        {DMPAPER_ENV_MONARCH, "Envelope Monarch", In(3875), In(7500)},
        {DMPAPER_ENV_PERSONAL, "6 3/4 Envelope", In(3625), In(6500)},
        {DMPAPER_FANFOLD_US, "US Std Fanfold", In(14875), In(11000)},
        {DMPAPER_FANFOLD_STD_GERMAN, "German Std Fanfold", In(8500), In(12000)},
        {DMPAPER_FANFOLD_LGL_GERMAN, "German Legal Fanfold", In(8500), In(13000)},
        {DMPAPER_ISO_B4, "B4 (ISO)", Mm(250), Mm(353)},
        {DMPAPER_JAPANESE_POSTCARD, "Japanese Postcard", Mm(100), Mm(148)},
        {DMPAPER_9X11, "9x11", In(9000), In(11000)},
        {DMPAPER_10X11, "10x11", In(10000), In(11000)},
        {DMPAPER_15X11, "15x11", In(15000), In(11000)},
        {DMPAPER_ENV_INVITE, "Envelope Invite", Mm(220), Mm(220)},
        {DMPAPER_LETTER_EXTRA, "Letter Extra", In(9500), In(12000)},
        {DMPAPER_LEGAL_EXTRA, "Legal Extra", In(9500), In(15000)},
        {DMPAPER_TABLOID_EXTRA, "Tabloid Extra", In(11690), In(18000)},
        {DMPAPER_A4_EXTRA, "A4 Extra", In(9270), In(12690)},
        {DMPAPER_LETTER_TRANSVERSE, "Letter Transverse", In(8500), In(11000)},
        {DMPAPER_A4_TRANSVERSE, "A4 Transverse", Mm(210), Mm(297)},
        {DMPAPER_LETTER_EXTRA_TRANSVERSE, "Letter Extra Transverse", In(9500), In(12000)},
        {DMPAPER_A_PLUS, "SuperA/A4", Mm(227), Mm(356)},
        {DMPAPER_B_PLUS, "SuperB/A3", Mm(305), Mm(487)},
        {DMPAPER_LETTER_PLUS, "Letter Plus", In(8500), In(12690)},
        {DMPAPER_A4_PLUS, "A4 Plus", Mm(210), Mm(330)},
        {DMPAPER_A5_TRANSVERSE, "A5 Transverse", Mm(148), Mm(210)},
        {DMPAPER_B5_TRANSVERSE, "B5 (JIS) Transverse", Mm(182), Mm(257)},
        {DMPAPER_A3_EXTRA, "A3 Extra", Mm(322), Mm(445)},
        {DMPAPER_A5_EXTRA, "A5 Extra", Mm(174), Mm(235)},
        {DMPAPER_B5_EXTRA, "B5 (ISO) Extra", Mm(201), Mm(276)},
        {DMPAPER_A2, "A2", Mm(420), Mm(594)},
        {DMPAPER_A3_TRANSVERSE, "A3 Transverse", Mm(297), Mm(420)},
        {DMPAPER_A3_EXTRA_TRANSVERSE, "A3 Extra Transverse", Mm(322), Mm(445)},
        {DMPAPER_DBL_JAPANESE_POSTCARD, "Japanese Double Postcard", Mm(200), Mm(148)},
        {DMPAPER_A6, "A6", Mm(105), Mm(148)},
        {DMPAPER_JENV_KAKU2, "Japanese Envelope Kaku #2", Mm(240), Mm(332)},
        {DMPAPER_JENV_KAKU3, "Japanese Envelope Kaku #3", Mm(216), Mm(277)},
        {DMPAPER_JENV_CHOU3, "Japanese Envelope Chou #3", Mm(120), Mm(235)},
        {DMPAPER_JENV_CHOU4, "Japanese Envelope Chou #4", Mm(90), Mm(205)},
        {DMPAPER_LETTER_ROTATED, "Letter Rotated", In(11000), In(8500)},
        {DMPAPER_A3_ROTATED, "A3 Rotated", Mm(420), Mm(297)},
        {DMPAPER_A4_ROTATED, "A4 Rotated", Mm(297), Mm(210)},
        {DMPAPER_A5_ROTATED, "A5 Rotated", Mm(210), Mm(148)},
        {DMPAPER_B4_JIS_ROTATED, "B4 (JIS) Rotated", Mm(364), Mm(257)},
        {DMPAPER_B5_JIS_ROTATED, "B5 (JIS) Rotated", Mm(257), Mm(182)},
        {DMPAPER_JAPANESE_POSTCARD_ROTATED, "Japanese Postcard Rotated", Mm(148), Mm(100)},
        {DMPAPER_DBL_JAPANESE_POSTCARD_ROTATED, "Double Japanese Postcard Rotated", Mm(148), Mm(200)},
        {DMPAPER_A6_ROTATED, "A6 Rotated", Mm(148), Mm(105)},
        {DMPAPER_JENV_KAKU2_ROTATED, "Japanese Envelope Kaku #2 Rotated", Mm(332), Mm(240)},
        {DMPAPER_JENV_KAKU3_ROTATED, "Japanese Envelope Kaku #3 Rotated", Mm(277), Mm(216)},
        {DMPAPER_JENV_CHOU3_ROTATED, "Japanese Envelope Chou #3 Rotated", Mm(235), Mm(120)},
        {DMPAPER_JENV_CHOU4_ROTATED, "Japanese Envelope Chou #4 Rotated", Mm(205), Mm(90)},
        {DMPAPER_B6_JIS, "B6 (JIS)", Mm(128), Mm(182)},
        {DMPAPER_B6_JIS_ROTATED, "B6 (JIS) Rotated", Mm(182), Mm(128)},
        {DMPAPER_12X11, "12x11", In(12000), In(11000)},
        {DMPAPER_JENV_YOU4, "Japanese Envelope You #4", Mm(105), Mm(235)},
        {DMPAPER_JENV_YOU4_ROTATED, "Japanese Envelope You #4 Rotated", Mm(235), Mm(105)},
        {DMPAPER_P16K, "PRC 16K", Mm(146), Mm(215)},
        {DMPAPER_P32K, "PRC 32K", Mm(97), Mm(151)},
        {DMPAPER_P32KBIG, "PRC 32K(Big)", Mm(97), Mm(151)},
        {DMPAPER_PENV_1, "PRC Envelope #1", Mm(102), Mm(165)},
        {DMPAPER_PENV_2, "PRC Envelope #2", Mm(102), Mm(176)},
        {DMPAPER_PENV_3, "PRC Envelope #3", Mm(125), Mm(176)},
        {DMPAPER_PENV_4, "PRC Envelope #4", Mm(110), Mm(208)},
        {DMPAPER_PENV_5, "PRC Envelope #5", Mm(110), Mm(220)},
        {DMPAPER_PENV_6, "PRC Envelope #6", Mm(120), Mm(230)},
        {DMPAPER_PENV_7, "PRC Envelope #7", Mm(160), Mm(230)},
        {DMPAPER_PENV_8, "PRC Envelope #8", Mm(120), Mm(309)},
        {DMPAPER_PENV_9, "PRC Envelope #9", Mm(229), Mm(324)},
        {DMPAPER_PENV_10, "PRC Envelope #10", Mm(324), Mm(458)},
        {DMPAPER_P16K_ROTATED, "PRC 16K Rotated", Mm(215), Mm(146)},
        {DMPAPER_P32K_ROTATED, "PRC 32K Rotated", Mm(151), Mm(97)},
        {DMPAPER_P32KBIG_ROTATED, "PRC 32K(Big) Rotated", Mm(151), Mm(97)},
        {DMPAPER_PENV_1_ROTATED, "PRC Envelope #1 Rotated", Mm(165), Mm(102)},
        {DMPAPER_PENV_2_ROTATED, "PRC Envelope #2 Rotated", Mm(176), Mm(102)},
        {DMPAPER_PENV_3_ROTATED, "PRC Envelope #3 Rotated", Mm(176), Mm(125)},
        {DMPAPER_PENV_4_ROTATED, "PRC Envelope #4 Rotated", Mm(208), Mm(110)},
        {DMPAPER_PENV_5_ROTATED, "PRC Envelope #5 Rotated", Mm(220), Mm(110)},
        {DMPAPER_PENV_6_ROTATED, "PRC Envelope #6 Rotated", Mm(230), Mm(120)},
        {DMPAPER_PENV_7_ROTATED, "PRC Envelope #7 Rotated", Mm(230), Mm(160)},
        {DMPAPER_PENV_8_ROTATED, "PRC Envelope #8 Rotated", Mm(309), Mm(120)},
        {DMPAPER_PENV_9_ROTATED, "PRC Envelope #9 Rotated", Mm(324), Mm(229)},
        {DMPAPER_PENV_10_ROTATED, "PRC Envelope #10 Rotated", Mm(458), Mm(324)},
    };
    return sizes;
}

const PaperSize* FindPaperSize(short id) {
    for (const auto& size : PaperSizes())
        if (size.id == id) return &size;
    return nullptr;
}

short PaperIdForSize(LONG width, LONG length) {
    // The first id in table order is the plain form of a size (Letter before
    // Letter Small, Note and Letter Transverse; A4 before A4 Small).
    for (const auto& size : PaperSizes())
        if (std::abs(size.width - width) <= 10 && std::abs(size.length - length) <= 10) return size.id;
    return 0;
}

}  // namespace platform::gdi
