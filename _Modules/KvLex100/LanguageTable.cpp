// The table of spelling languages and the map that ties them to Windows
// language identifiers, with the look-ups the spell checker makes in them.
#include "SpellChecker.h"

#include <platform/kits/spell.h>

#include <cstring>

namespace {

// Every spelling language: code, resource name, display name, the lexicons
// to open in order, the main lexicon, the engine's language id, the three
// engine option switches (2048, 4096, 0x80000) and the ISO 8859 part.
const CSpellChecker::LANGUAGE kLanguages[] = {
    {"af", "AfrikaansStr", "Afrikaans", "ssceaf.tlx,ssceaf2.clx", "ssceaf2.clx", SSCE_LANG_ID('a', 'f'), 0, 0, 1, 1},
    {"am", "AmericanEnglishStr", "American English", "ssceam.tlx,ssceam2.clx", "ssceam2.clx", SSCE_LANG_ID('a', 'm'), 0, 0, 1, 1},
    {"ar", "ArabicStr", "Arabic", "sscear.tlx,sscear2.clx", "sscear2.clx", SSCE_LANG_ID('a', 'r'), 0, 0, 1, 6},
    {"be", "ByelorussianStr", "Byelorussian", "sscebe.tlx,sscebe2.clx", "sscebe2.clx", SSCE_LANG_ID('b', 'e'), 0, 0, 1, 5},
    {"bg", "BulgarianStr", "Bulgarian", "sscebg.tlx,sscebg2.clx", "sscebg2.clx", SSCE_LANG_ID('b', 'g'), 0, 0, 1, 5},
    {"br", "BritishEnglishStr", "British English", "sscebr.tlx,sscebr2.clx", "sscebr2.clx", SSCE_LANG_ID('b', 'r'), 0, 0, 1, 1},
    {"ca", "CanadianEnglishStr", "Canadian English", "ssceca.tlx,ssceca2.clx", "ssceca2.clx", SSCE_LANG_ID('c', 'a'), 0, 0, 1, 1},
    {"cs", "CzechStr", "Czech", "sscecs.tlx,sscecs2.clx", "sscecs2.clx", SSCE_LANG_ID('c', 's'), 0, 0, 1, 2},
    {"da", "DanishStr", "Danish", "ssceda.tlx,ssceda2.clx", "ssceda2.clx", SSCE_LANG_ID('d', 'a'), 0, 0, 1, 1},
    {"du", "DutchStr", "Dutch", "sscedu.tlx,sscedu2.clx", "sscedu2.clx", SSCE_LANG_ID('d', 'u'), 0, 0, 1, 1},
    {"el", "GreekStr", "Greek", "ssceel.tlx,ssceel2.clx", "ssceel2.clx", SSCE_LANG_ID('e', 'l'), 0, 0, 1, 7},
    {"eo", "EsperantoStr", "Esperanto", "ssceeo.tlx,ssceeo2.clx", "ssceeo2.clx", SSCE_LANG_ID('e', 'o'), 0, 0, 1, 3},
    {"et", "EstonianStr", "Estonian", "ssceet.tlx,ssceet2.clx", "ssceet2.clx", SSCE_LANG_ID('e', 't'), 0, 0, 1, 4},
    {"eu", "BasqueStr", "Basque", "ssceeu.tlx,ssceeu2.clx", "ssceeu2.clx", SSCE_LANG_ID('e', 'u'), 0, 0, 1, 1},
    {"fc", "FrenchCanadianStr", "French (Canadian)", "sscefr.tlx,sscefr2.clx", "sscefr2.clx", SSCE_LANG_ID('f', 'r'), 1, 0, 0, 1},
    {"fi", "FinnishStr", "Finnish", "sscefi.tlx,sscefi2.clx", "sscefi2.clx", SSCE_LANG_ID('f', 'i'), 0, 1, 1, 1},
    {"fo", "FaroeseStr", "Faroese", "sscefo.tlx,sscefo2.clx", "sscefo2.clx", SSCE_LANG_ID('f', 'o'), 0, 0, 1, 1},
    {"fr", "FrenchEuropeanStr", "French (European)", "sscefr.tlx,sscefr2.clx", "sscefr2.clx", SSCE_LANG_ID('f', 'r'), 1, 0, 1, 1},
    {"ge", "GermanStr", "German", "sscege.tlx,sscege2.clx", "sscege2.clx", SSCE_LANG_ID('g', 'e'), 0, 1, 1, 1},
    {"gn", "GermanPostReformStr", "German (Post Reform)", "sscegn.tlx,sscegn2.clx", "sscegn2.clx", SSCE_LANG_ID('g', 'n'), 0, 1, 1, 1},
    {"go", "GermanPreReformStr", "German (Pre Reform)", "sscego.tlx,sscego2.clx", "sscego2.clx", SSCE_LANG_ID('g', 'o'), 0, 1, 1, 1},
    {"hr", "CroatianStr", "Croatian", "sscehr.tlx,sscehr2.clx", "sscehr2.clx", SSCE_LANG_ID('h', 'r'), 0, 0, 1, 2},
    {"hu", "HungarianStr", "Hungarian", "sscehu.tlx,sscehu2.clx", "sscehu2.clx", SSCE_LANG_ID('h', 'u'), 0, 0, 1, 2},
    {"is", "IcelandicStr", "Icelandic", "ssceis.tlx,ssceis2.clx", "ssceis2.clx", SSCE_LANG_ID('i', 's'), 0, 0, 1, 1},
    {"it", "ItalianStr", "Italian", "ssceit.tlx,ssceit2.clx", "ssceit2.clx", SSCE_LANG_ID('i', 't'), 1, 0, 1, 1},
    {"iw", "HebrewStr", "Hebrew", "ssceiw.tlx,ssceiw2.clx", "ssceiw2.clx", SSCE_LANG_ID('i', 'w'), 0, 0, 1, 8},
    {"ji", "YiddishStr", "Yiddish", "ssceji.tlx,ssceji2.clx", "ssceji2.clx", SSCE_LANG_ID('j', 'i'), 0, 0, 1, 8},
    {"kl", "GreenlandicStr", "Greenlandic", "sscekl.tlx,sscekl2.clx", "sscekl2.clx", SSCE_LANG_ID('k', 'l'), 0, 0, 1, 4},
    {"la", "AmericanEnglishLegalStr", "American English Legal", "ssceam.tlx,ssceam2.clx,sscela.tlx,sscela2.clx", "sscela2.clx", -2, 0, 0, 1, 1},
    {"lb", "BritishEnglishLegalStr", "British English Legal", "sscebr.tlx,sscebr2.clx,sscelb.tlx,sscelb2.clx", "sscelb2.clx", -4, 0, 0, 1, 1},
    {"lt", "LithuanianStr", "Lithuanian", "sscelt.tlx,sscelt2.clx", "sscelt2.clx", SSCE_LANG_ID('l', 't'), 0, 0, 1, 4},
    {"lv", "LativanStr", "Lativan", "sscelv.tlx,sscelv2.clx", "sscelv2.clx", SSCE_LANG_ID('l', 'v'), 0, 0, 1, 4},
    {"ma", "AmericanEnglishMedicalStr", "American English Medical", "ssceam.tlx,ssceam2.clx,sscema.tlx,sscema2.clx", "sscema2.clx", -1, 0, 0, 1, 1},
    {"mb", "BritishEnglishMedicalStr", "British English Medical", "sscebr.tlx,sscebr2.clx,sscemb.tlx,sscemb2.clx", "sscemb2.clx", -3, 0, 0, 1, 1},
    {"mk", "MacedonianStr", "Macedonian", "sscemk.tlx,sscemk2.clx", "sscemk2.clx", SSCE_LANG_ID('m', 'k'), 0, 0, 1, 5},
    {"mt", "MalteseStr", "Maltese", "sscemt.tlx,sscemt2.clx", "sscemt2.clx", SSCE_LANG_ID('m', 't'), 0, 0, 1, 3},
    {"nb", "NorwegianBokmalStr", "Norwegian (Bokmal)", "sscenb.tlx,sscenb2.clx", "sscenb2.clx", SSCE_LANG_ID('n', 'b'), 0, 0, 1, 1},
    {"nn", "NorwegianNynorskStr", "Norwegian (Nynorsk)", "ssceno.tlx,ssceno2.clx", "ssceno2.clx", SSCE_LANG_ID('n', 'n'), 0, 0, 1, 1},
    {"pb", "BrazilianPortugueseStr", "Brazilian Portuguese", "sscepb.tlx,sscepb2.clx", "sscepb2.clx", SSCE_LANG_ID('p', 'b'), 0, 0, 1, 1},
    {"pl", "PolishStr", "Polish", "sscepl.tlx,sscepl2.clx", "sscepl2.clx", SSCE_LANG_ID('p', 'l'), 0, 0, 1, 2},
    {"po", "PortugueseIberianStr", "Portuguese (Iberian)", "sscepo.tlx,sscepo2.clx", "sscepo2.clx", SSCE_LANG_ID('p', 'o'), 0, 0, 1, 1},
    {"rm", "RomanicStr", "Romanic", "sscerm.tlx,sscerm2.clx", "sscerm2.clx", SSCE_LANG_ID('r', 'm'), 0, 0, 1, 1},
    {"ro", "RomanianStr", "Romanian", "sscero.tlx,sscero2.clx", "sscero2.clx", SSCE_LANG_ID('r', 'o'), 0, 0, 1, 2},
    {"ru", "RussianStr", "Russian", "ssceru.tlx,ssceru2.clx", "ssceru2.clx", SSCE_LANG_ID('r', 'u'), 0, 0, 1, 5},
    {"sc", "CatalanStr", "Catalan", "sscesc.tlx,sscesc2.clx", "sscesc2.clx", SSCE_LANG_ID('s', 'c'), 0, 0, 1, 1},
    {"si", "SwahiliStr", "Swahili", "sscesi.tlx,sscesi2.clx", "sscesi2.clx", SSCE_LANG_ID('s', 'i'), 0, 0, 1, 1},
    {"sk", "SlovakStr", "Slovak", "sscesk.tlx,sscesk2.clx", "sscesk2.clx", SSCE_LANG_ID('s', 'k'), 0, 0, 1, 2},
    {"sl", "SlovenianStr", "Slovenian", "sscesl.tlx,sscesl2.clx", "sscesl2.clx", SSCE_LANG_ID('s', 'l'), 0, 0, 1, 2},
    {"sq", "AlbanianStr", "Albanian", "sscesq.tlx,sscesq2.clx", "sscesq2.clx", SSCE_LANG_ID('s', 'q'), 0, 0, 1, 1},
    {"sr", "SerbianStr", "Serbian", "sscesr.tlx,sscesr2.clx", "sscesr2.clx", SSCE_LANG_ID('s', 'r'), 0, 0, 1, 5},
    {"sp", "SpanishStr", "Spanish", "sscesp.tlx,sscesp2.clx", "sscesp2.clx", SSCE_LANG_ID('s', 'p'), 0, 0, 1, 1},
    {"sw", "SwedishStr", "Swedish", "sscesw.tlx,sscesw2.clx", "sscesw2.clx", SSCE_LANG_ID('s', 'w'), 0, 0, 1, 1},
    {"tu", "TurkishStr", "Turkish", "sscetu.tlx,sscetu2.clx", "sscetu2.clx", SSCE_LANG_ID('t', 'u'), 0, 0, 1, 9},
    {"uk", "UkrainianStr", "Ukrainian", "ssceuk.tlx,ssceuk2.clx", "ssceuk2.clx", SSCE_LANG_ID('u', 'k'), 0, 0, 1, 5},
    {"xa", "Language1Str", "Language 1", "sscexa.tlx,sscexa2.clx", "sscexa2.clx", SSCE_LANG_ID('x', 'x'), 0, 0, 1, 1},
    {"xb", "Language2Str", "Language 2", "sscexb.tlx,sscexb2.clx", "sscexb2.clx", SSCE_LANG_ID('x', 'x'), 0, 0, 1, 1},
    {"xc", "Language3Str", "Language 3", "sscexc.tlx,sscexc2.clx", "sscexc2.clx", SSCE_LANG_ID('x', 'x'), 0, 0, 1, 1},
};

// Windows primary language and sublanguage of each engine language, in
// search order.
struct LANGMAP {
    WORD wPrimary;
    WORD wSub;
    SHORT nLangId;
};
const LANGMAP kWindowsLanguages[] = {
    {9, 1, SSCE_LANG_ID('a', 'm')}, {9, 2, SSCE_LANG_ID('b', 'r')}, {9, 4, SSCE_LANG_ID('c', 'a')}, {9, 3, SSCE_LANG_ID('b', 'r')},
    {9, 5, SSCE_LANG_ID('b', 'r')}, {9, 6, SSCE_LANG_ID('b', 'r')}, {9, 7, SSCE_LANG_ID('b', 'r')}, {9, 8, SSCE_LANG_ID('b', 'r')},
    {9, 9, SSCE_LANG_ID('b', 'r')}, {9, 10, SSCE_LANG_ID('b', 'r')}, {9, 11, SSCE_LANG_ID('b', 'r')}, {9, 12, SSCE_LANG_ID('b', 'r')},
    {9, 13, SSCE_LANG_ID('b', 'r')}, {12, 0, SSCE_LANG_ID('f', 'r')}, {10, 0, SSCE_LANG_ID('s', 'p')}, {1, 0, SSCE_LANG_ID('a', 'r')},
    {35, 0, SSCE_LANG_ID('b', 'e')}, {2, 0, SSCE_LANG_ID('b', 'g')}, {5, 0, SSCE_LANG_ID('c', 's')}, {6, 0, SSCE_LANG_ID('d', 'a')},
    {19, 0, SSCE_LANG_ID('d', 'u')}, {8, 0, SSCE_LANG_ID('e', 'l')}, {37, 0, SSCE_LANG_ID('e', 't')}, {45, 0, SSCE_LANG_ID('e', 'u')},
    {11, 0, SSCE_LANG_ID('f', 'i')}, {56, 0, SSCE_LANG_ID('f', 'o')}, {7, 0, SSCE_LANG_ID('g', 'e')}, {26, 0, SSCE_LANG_ID('h', 'r')},
    {14, 0, SSCE_LANG_ID('h', 'u')}, {15, 0, SSCE_LANG_ID('i', 's')}, {16, 0, SSCE_LANG_ID('i', 't')}, {13, 0, SSCE_LANG_ID('i', 'w')},
    {39, 0, SSCE_LANG_ID('l', 't')}, {38, 0, SSCE_LANG_ID('l', 'v')}, {47, 0, SSCE_LANG_ID('m', 'k')}, {20, 1, SSCE_LANG_ID('n', 'b')},
    {20, 2, SSCE_LANG_ID('n', 'n')}, {22, 1, SSCE_LANG_ID('p', 'b')}, {22, 2, SSCE_LANG_ID('p', 'o')}, {21, 0, SSCE_LANG_ID('p', 'l')},
    {24, 0, SSCE_LANG_ID('r', 'o')}, {25, 0, SSCE_LANG_ID('r', 'u')}, {3, 0, SSCE_LANG_ID('s', 'c')}, {65, 0, SSCE_LANG_ID('s', 'i')},
    {27, 0, SSCE_LANG_ID('s', 'k')}, {36, 0, SSCE_LANG_ID('s', 'l')}, {28, 0, SSCE_LANG_ID('s', 'q')}, {26, 0, SSCE_LANG_ID('s', 'r')},
    {29, 0, SSCE_LANG_ID('s', 'w')}, {31, 0, SSCE_LANG_ID('t', 'u')}, {34, 0, SSCE_LANG_ID('u', 'k')},
};

}  // namespace

const CSpellChecker::LANGUAGE* CSpellChecker::GetLanguageTable(int* pCount) {
    if (pCount)
        *pCount = static_cast<int>(sizeof kLanguages / sizeof kLanguages[0]);
    return kLanguages;
}

const CSpellChecker::LANGUAGE* CSpellChecker::FindLanguage(const char* code) {
    if (!code)
        return NULL;
    for (const LANGUAGE& row : kLanguages)
        if (_stricmp(row.szCode, code) == 0)
            return &row;
    return NULL;
}

void CSpellChecker::GetAllLanguageCodes(CStringArray& codes) {
    codes.RemoveAll();
    for (const LANGUAGE& row : kLanguages) {
        CString code(row.szCode);
        code.MakeLower();
        bool seen = false;
        for (INT_PTR i = 0; i < codes.GetSize() && !seen; ++i)
            seen = codes[i] == code;
        if (!seen)
            codes.Add(code);
    }
}

LANGID CSpellChecker::LanguageCodeToLangId(const char* code) {
    const LANGUAGE* row = FindLanguage(code);
    if (!row)
        return 0;
    for (const LANGMAP& entry : kWindowsLanguages)
        if (entry.nLangId == row->nLangId)
            return static_cast<LANGID>((entry.wSub << 10) | entry.wPrimary);
    return 0;
}

int CSpellChecker::PickDefaultLanguage(LCID locale, const CStringArray& codes) {
    const WORD language = static_cast<WORD>(locale & 0xFFFF);
    const WORD primary = language & 0x3FF;
    const WORD sub = language >> 10;
    int best = 0;
    int bestScore = 0;
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) {
        const LANGID id = LanguageCodeToLangId(codes[i]);
        if (id == 0)
            continue;
        int score = id == 0x409 ? 1 : 0;
        if ((id & 0x3FF) == primary) {
            score += 10;
            if ((id >> 10) == sub)
                score += 10;
        }
        if (score > bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}
