/*
 * Converts stored documents to a line-based text source and back. The writing direction loads the
 * bytes, prints page, fonts, password, parts and sections as statements, and leaves out parts,
 * headings and fields that equal those of a freshly made document or section. Compile replays such
 * statements on a new document, so both directions depend on the same defaults. Its result is
 * stored, reloaded and stored again to reach a stable form. The writer finishes by compiling its
 * own output and refuses a document that does not come back the same.
 */
#include "DocSource.h"

#include <afxcoll.h>

#include <document/Background.h>
#include <document/Section.h>
#include <document/SectionHeading.h>
#include <document/SectionKinds.h>
#include <document/VtDoc.h>
#include <render/FmtPage.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>

namespace docgen {
namespace {

// ---- texts on one line --------------------------------------------------------

std::string Escape(const CString& text) {
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i) {
        // Unsigned, so that a byte such as 0xE9 counts as above 126 and prints as %E9 instead of a
        // sign-extended number.
        const unsigned char c = (unsigned char)text[i];
        // Escaping '%' itself lets Unescape restore the text exactly: "50%" and a line feed become
        // 50%25%0A. Blanks stay as they are, so an escaped text has to come last on its line.
        if (c < 32 || c > 126 || c == '%') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        } else {
            out += (char)c;
        }
    }
    return out;
}

// Takes both cases, though the writers here produce capitals; -1 marks any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

[[noreturn]] void Fail(int line, const std::string& what) {
    throw SourceError("line " + std::to_string(line) + ": " + what);
}

CString Unescape(const std::string& text, int line) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // A sequence cut off by the end of the text gets -1 as well, so one test below reports
        // both short and malformed escapes.
        const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0) Fail(line, "'%' must be followed by two hexadecimal digits");
        out += (char)(high * 16 + low);
        i += 2;
    }
    // The length is passed along because %00 puts a zero byte in the text, which would otherwise
    // end it early.
    return CString(out.c_str(), (int)out.size());
}

std::string ToHex(const Bytes& bytes) {
    std::string out;
    for (BYTE b : bytes) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", b);
        out += hex;
    }
    return out;
}

Bytes FromHex(const std::string& text, int line) {
    // Checked first because the loop reads digits in pairs; an empty text passes and gives an
    // empty record.
    if (text.size() % 2) Fail(line, "odd number of hexadecimal digits");
    Bytes out;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) Fail(line, "not a hexadecimal digit");
        out.push_back((BYTE)(high * 16 + low));
    }
    return out;
}

// ---- records of single parts ----------------------------------------------------

Bytes StoreWith(CVtDoc& doc, const std::function<void(CArchive&)>& write) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // Serialising code can reach the document it belongs to through the archive.
        ar.m_pDocument = &doc;
        write(ar);
        // The archive buffers its writes, so it must be closed before the file's length and
        // contents are read below.
        ar.Close();
    }
    Bytes bytes((size_t)file.GetLength());
    file.SeekToBegin();
    if (!bytes.empty()) file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

void LoadWith(CVtDoc& doc, const Bytes& bytes, const std::function<void(CArchive&)>& read) {
    // CMemFile works on a writable buffer that it does not own. The copy is declared before the
    // file so that it outlives it.
    Bytes copy = bytes;
    CMemFile file(copy.data(), (UINT)copy.size());
    CArchive ar(&file, CArchive::load);
    ar.m_pDocument = &doc;
    try {
        read(ar);
    } catch (...) {
        // Abort lets go of the file without raising a further exception, and the rethrow passes
        // the first one to the caller.
        ar.Abort();
        throw;
    }
    ar.Close();
}

// The parts the source keeps as their records.
struct Part {
    // The word that follows 'part' in the source; Compile looks the entry up by it.
    const char* name;
    // Serves both directions: the archive's mode decides whether the part is stored or loaded.
    std::function<void(CVtDoc&, CArchive&)> serialize;
};

const std::vector<Part>& Parts() {
    // The order here is the order in which the 'part' lines are written. A new entry needs nothing
    // more, as writer and reader both go through this list.
    static const std::vector<Part> parts = {
        {"pageheading", [](CVtDoc& d, CArchive& ar) { d.GetPageHeading().Serialize(ar); }},
        {"bullet", [](CVtDoc& d, CArchive& ar) { d.GetBulletStyle().Serialize(ar); }},
        {"headings", [](CVtDoc& d, CArchive& ar) { d.GetFmtHeadings().Serialize(ar); }},
        {"properties", [](CVtDoc& d, CArchive& ar) { d.GetDocumentProperties().Serialize(ar); }},
        {"background", [](CVtDoc& d, CArchive& ar) { d.GetBackground().Serialize(ar); }},
    };
    return parts;
}

Bytes PartRecord(CVtDoc& doc, const Part& part) {
    // The record is compared byte for byte with that of a fresh document, to tell whether the part
    // needs a line.
    return StoreWith(doc, [&](CArchive& ar) { part.serialize(doc, ar); });
}

// ---- statements ------------------------------------------------------------------

// Splits "word rest" at the first blank.
std::pair<std::string, std::string> Split(const std::string& text) {
    const size_t blank = text.find(' ');
    // Later blanks stay in the rest: "3 text two words" gives "3" and "text two words", and a
    // single word gives an empty rest.
    if (blank == std::string::npos) return {text, std::string()};
    return {text.substr(0, blank), text.substr(blank + 1)};
}

int Number(const std::string& text, int line, int base = 10) {
    if (text.empty()) Fail(line, "a number is missing");
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, base);
    // The whole text has to be used up, so "12x" is refused, not read as 12.
    if (*end) Fail(line, "'" + text + "' is not a number");
    return (int)value;
}

// The value of "key=" in a list of key=value words; face= takes the rest.
std::string KeyValue(const std::string& text, const std::string& key, int line) {
    const std::string needle = key + "=";
    size_t at = 0;
    for (;;) {
        at = text.find(needle, at);
        if (at == std::string::npos) Fail(line, "'" + key + "=' is missing");
        // A match counts only at the start of a word, so a key that merely ends in the one sought
        // is passed over and the search moves on by one character.
        if (at == 0 || text[at - 1] == ' ') break;
        ++at;
    }
    const size_t start = at + needle.size();
    // Typeface names may hold blanks, which Escape keeps, so face= has to be the last key. As the
    // first match wins, a key's own entry is also found ahead of any lookalike inside the name.
    if (key == "face") return text.substr(start);
    const size_t end = text.find(' ', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string FontLine(int index, const CCharAtt& entry) {
    LOGFONTA font{};
    // A LOGFONT gives a character height as a negative number, so -240 is written as size=240, the
    // value ReadFontLine hands to SetHeightTwips.
    entry.GetLogfont(&font);
    char line[256];
    std::snprintf(line, sizeof line,
                  "font %d size=%ld weight=%ld italic=%d strike=%d underline=%d caps=%d colour=%06lX charset=%d "
                  "pitch=%d face=",
                  index, (long)-font.lfHeight, (long)font.lfWeight, font.lfItalic ? 1 : 0, font.lfStrikeOut ? 1 : 0,
                  (int)entry.GetUnderlineType(), entry.IsCapitalized(), (unsigned long)entry.GetStoredColorForeground(),
                  (int)font.lfCharSet, (int)font.lfPitchAndFamily);
    // The face is appended outside the fixed buffer, so escapes that lengthen it cannot cut the
    // line short.
    return std::string(line) + Escape(font.lfFaceName);
}

void ReadFontLine(CVtDoc& doc, const std::string& rest, int line) {
    const auto [indexText, values] = Split(rest);
    const int index = Number(indexText, line);
    // A line replaces an existing font class and cannot add one, so the index must lie within the
    // table the new document starts with.
    if (index < 0 || index >= (int)doc.GetFontTable().GetCount()) Fail(line, "no font class " + indexText);
    // Starts from a new entry, not the one in the table, so nothing of the old class is carried
    // over and a missing key is an error.
    CCharAtt entry;
    entry.SetHeightTwips(Number(KeyValue(values, "size", line), line));
    entry.SetFontWeight(Number(KeyValue(values, "weight", line), line));
    entry.SetItalic(Number(KeyValue(values, "italic", line), line));
    entry.SetStrikeout(Number(KeyValue(values, "strike", line), line));
    entry.SetUnderlineType((CCharAtt::UNDERLINE_TYPE)Number(KeyValue(values, "underline", line), line));
    entry.SetCapitalize(Number(KeyValue(values, "caps", line), line));
    // Hexadecimal like the writer's output. A COLORREF has red in its lowest byte, so pure red is
    // 0000FF.
    entry.SetColorForeground((COLORREF)Number(KeyValue(values, "colour", line), line, 16));
    entry.SetPitchAndFamily((BYTE)Number(KeyValue(values, "pitch", line), line));
    entry.SetTypeface(Unescape(KeyValue(values, "face", line), line),
                      (BYTE)Number(KeyValue(values, "charset", line), line));
    // Stored last, so a line that fails leaves the table's entry as it was.
    doc.GetFontTable().SetAt(index, entry);
}

// A section of the type as it starts, not in any list.
std::unique_ptr<CSection> FreshSection(CVtDoc& doc, int type) {
    // The caller owns the section. It serves as the yardstick for defaults, and since it is
    // created the way Compile creates its sections, what equals it can be left out.
    return std::unique_ptr<CSection>(CSection::CreateByType(&doc, (CSectionBase::SECTIONTYPE)type));
}

// How the field's stored text is written: plain when the field makes the
// same text from it.
std::string FieldLine(CVtDoc& doc, const CSubSection& item, int index) {
    const CString stored = item.GetFieldText(index);
    std::string kind = "text";
    CString value = stored;
    // Fields of other classes have no rich text to preserve and are written as text.
    if (const CSubSectionFieldRTF* pRtf = item.GetFields().GetFieldRTFOrNull(index)) {
        // The probe shares the field's class, flags and font table, so it spells the plain text as
        // the real field would. If the result differs from the stored text, formatting would be
        // lost, and the rich text is written instead.
        CSubSectionFieldRTF probe(&doc.GetFontTable(), pRtf->GetFieldClass(), pRtf->GetFlags());
        const CString plain = pRtf->GetASCII();
        probe.Set(plain);
        if (probe.Get() == stored) {
            value = plain;
        } else {
            kind = "rtf";
        }
    }
    return "field " + std::to_string(index) + " " + kind + " " + Escape(value);
}

void WriteSection(CVtDoc& doc, CSection& section, std::ostringstream& out) {
    // Heading and fields are written where they differ from this section, while type and style are
    // written regardless.
    const std::unique_ptr<CSection> fresh = FreshSection(doc, section.GetType());
    out << "section " << (int)section.GetType() << " style=" << section.GetStyle() << "\n";
    if (section.GetHeading() && fresh->GetHeading()) {
        const CString stored = section.GetHeading()->GetText(FALSE);
        if (stored != fresh->GetHeading()->GetText(FALSE)) {
            // Plain when the heading makes the same text from it.
            const CString plain = section.GetHeading()->GetTextASCII(FALSE);
            // This overwrites the default heading, which is harmless because the comparison with
            // the default is already done.
            fresh->GetHeading()->SetText(plain);
            if (fresh->GetHeading()->GetText(FALSE) == stored)
                out << "heading text " << Escape(plain) << "\n";
            else
                out << "heading rtf " << Escape(stored) << "\n";
        }
    }
    // Compile uses the section's own first item for the first 'item' line and CreateSubSection for
    // later ones, so the two cases need separate defaults.
    std::unique_ptr<CSubSection> newItem(fresh->CreateSubSection());
    // The defaults as a read document holds them: reading sets each field
    // from its stored text, and a field may spell it anew (the bullet).
    for (CSubSection* pDefault : {fresh->GetFirstSubSection(), newItem.get()}) {
        if (!pDefault) continue;
        for (int i = 0; i < pDefault->GetFields().GetSize(); ++i)
            if (CSubSectionField* pField = pDefault->GetFields()[i]) pField->Set(pField->Get());
    }
    BOOL first = TRUE;
    for (POSITION pos = section.GetSubSectionList().GetHeadPosition(); pos;) {
        const CSubSection* pItem = section.GetSubSectionList().GetNext(pos);
        const CSubSection* pDefault = first ? fresh->GetFirstSubSection() : newItem.get();
        first = FALSE;
        out << (pItem->GetStartOnNewPage() ? "item newpage\n" : "item\n");
        for (int i = 0; i < pItem->GetFields().GetSize(); ++i) {
            // Some slots may be empty; Compile refuses a 'field' line for such an index.
            if (!pItem->GetFields()[i]) continue;
            // Compile starts from the same default, so an equal field needs no line.
            if (pDefault && pDefault->GetFieldText(i) == pItem->GetFieldText(i)) continue;
            out << FieldLine(doc, *pItem, i) << "\n";
        }
    }
}

std::string KindOfDocument(const std::string& kind) {
    // Thrown without a line number, since the kind may come from a caller; Compile adds the number
    // when it comes from a source. The kind is returned so that the check can be used inside an
    // expression.
    if (kind != "resume" && kind != "letter" && kind != "envelope")
        throw SourceError("unknown document kind '" + kind + "'");
    return kind;
}

}  // namespace

std::unique_ptr<CVtDoc> NewDocument(const std::string& kind) {
    if (KindOfDocument(kind) == "letter") return std::make_unique<CLetterDoc>();
    // Both "resume" and "envelope" use this class.
    return std::make_unique<CResumeDoc>();
}

Bytes Store(CVtDoc& doc) {
    return StoreWith(doc, [&](CArchive& ar) { doc.Serialize(ar); });
}

void Load(CVtDoc& doc, const Bytes& bytes) {
    LoadWith(doc, bytes, [&](CArchive& ar) { doc.Serialize(ar); });
}

Bytes Compile(const std::string& source) {
    std::istringstream in(source);
    std::string text;
    std::string kind;
    std::unique_ptr<CVtDoc> doc;
    // The section and item that later 'heading', 'item' and 'field' lines apply to; the statements
    // carry no reference of their own, so their order matters.
    CSection* pSection = nullptr;
    CSubSection* pItem = nullptr;
    int itemCount = 0;
    int number = 0;
    while (std::getline(in, text)) {
        // Counted before blank and comment lines are skipped, so that messages give the line as an
        // editor shows it.
        ++number;
        // Sources with CR LF line ends are accepted too; a CR left in place would become part of
        // the last value.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.empty() || text[0] == '#') continue;
        const auto [word, rest] = Split(text);
        // This branch handles the first statement alone. A second 'document' line reaches the end
        // of the chain and is refused as unknown.
        if (!doc) {
            if (word != "document") Fail(number, "the source must begin with 'document <kind>'");
            try {
                kind = KindOfDocument(rest);
            } catch (const SourceError& e) {
                Fail(number, e.what());
            }
            doc = NewDocument(kind);
            continue;
        }
        if (word == "page") {
            std::istringstream values(rest);
            // The order must match the 'page' line written below: paper width and height, left,
            // right, top and bottom margins, heading width, spacing.
            int v[8];
            for (int& value : v)
                if (!(values >> value)) Fail(number, "'page' needs eight numbers");
            CFmtPage& page = doc->GetFmtPage();
            page.SetPaperWidth(v[0]);
            page.SetPaperHeight(v[1]);
            page.SetMarginLeft(v[2]);
            page.SetMarginRight(v[3]);
            page.SetMarginTop(v[4]);
            page.SetMarginBottom(v[5]);
            page.SetHeadingWidth(v[6]);
            page.SetLineSpacing(v[7]);
        } else if (word == "font") {
            ReadFontLine(*doc, rest, number);
        } else if (word == "password") {
            doc->SetPassword(Unescape(rest, number));
        } else if (word == "part") {
            const auto [name, hex] = Split(rest);
            const Part* pPart = nullptr;
            for (const Part& part : Parts())
                if (name == part.name) pPart = &part;
            if (!pPart) Fail(number, "no part '" + name + "'");
            try {
                // A SourceError from FromHex is not a CException pointer, so it passes the handler
                // below and keeps its own message.
                LoadWith(*doc, FromHex(hex, number), [&](CArchive& ar) { pPart->serialize(*doc, ar); });
            } catch (CException* e) {
                // MFC exceptions are caught by pointer and must be deleted by the handler, here
                // before Fail throws its own error.
                e->Delete();
                Fail(number, "the record of part '" + name + "' does not read");
            }
        } else if (word == "section") {
                    const auto [typeText, values] = Split(rest);
            const int type = Number(typeText, number);
            if (type < 0 || type >= CSectionBase::ST_PAGE) Fail(number, "no section type " + typeText);
            pSection = CSection::CreateByType(doc.get(), (CSectionBase::SECTIONTYPE)type);
            doc->GetSectionList().AddTail(pSection);
            pSection->SetStyle(Number(KeyValue(values, "style", number), number));
            // Without this reset a 'field' line ahead of the first 'item' would change the
            // previous section's item.
            pItem = nullptr;
            itemCount = 0;
        } else if (word == "heading") {
            if (!pSection || !pSection->GetHeading()) Fail(number, "'heading' outside a section");
            const auto [valueKind, value] = Split(rest);
            if (valueKind != "text" && valueKind != "rtf") Fail(number, "a heading is 'text' or 'rtf'");
            // Both kinds go through the same setter; the word is checked but does not alter how
            // the text is set.
            pSection->GetHeading()->SetText(Unescape(value, number));
        } else if (word == "item") {
            if (!pSection) Fail(number, "'item' outside a section");
            // The section already brings its first item, so three 'item' lines reuse that one and
            // append two. Creating one for the first line too would leave an extra item at the
            // front.
            if (itemCount++ == 0) {
                pItem = pSection->GetFirstSubSection();
            } else {
                pItem = pSection->CreateSubSection();
                pSection->GetSubSectionList().AddTail(pItem);
            }
            if (!pItem) Fail(number, "the section has no item of its own");
            if (!rest.empty() && rest != "newpage") Fail(number, "'item' takes only 'newpage'");
            // Set for a bare 'item' as well, which clears the flag.
            pItem->SetStartOnNewPage(rest == "newpage");
        } else if (word == "field") {
            if (!pItem) Fail(number, "'field' outside an item");
            const auto [indexText, kindAndValue] = Split(rest);
            const auto [valueKind, value] = Split(kindAndValue);
            const int index = Number(indexText, number);
            // The index must be in range and its slot filled, as some slots hold no field.
            if (index < 0 || index >= pItem->GetFields().GetSize() || !pItem->GetFields()[index])
                Fail(number, "the item has no field " + indexText);
            if (valueKind != "text" && valueKind != "rtf") Fail(number, "a field is 'text' or 'rtf'");
            pItem->SetFieldText(index, Unescape(value, number));
        } else {
            Fail(number, "unknown statement '" + word + "'");
        }
    }
    // Reached when the source has nothing but blank lines and comments.
    if (!doc) throw SourceError("the source is empty");
    // The saved form of a document read back: texts come back as the rich-
    // text engine spells them, so the bytes no longer change on a save.
    const Bytes built = Store(*doc);
    // Must be of the same kind, as the kind picks the class that reads the bytes.
    std::unique_ptr<CVtDoc> reread = NewDocument(kind);
    Load(*reread, built);
    return Store(*reread);
}

std::string Decompile(const Bytes& bytes, const std::string& kind) {
    // The kind is taken from the caller, not found in the bytes, and an unknown one throws here.
    std::unique_ptr<CVtDoc> doc = NewDocument(kind);
    Load(*doc, bytes);
    // Left unchanged as the baseline that the parts are compared with.
    std::unique_ptr<CVtDoc> fresh = NewDocument(kind);
    std::ostringstream out;
    out << "document " << kind << "\n";
    CFmtPage& page = doc->GetFmtPage();
    out << "page " << page.GetPaperWidth() << " " << page.GetPaperHeight() << " " << page.GetMarginLeft() << " "
        << page.GetMarginRight() << " " << page.GetMarginTop() << " " << page.GetMarginBottom() << " "
        << page.GetHeadingWidth() << " " << page.GetSpacing() << "\n";
    // Fonts come ahead of the sections so that Compile has this table in place when it sets field
    // texts; FieldLine judged plain text by the same table.
    for (unsigned i = 0; i < doc->GetFontTable().GetCount(); ++i)
        out << FontLine((int)i, doc->GetFontTable()[(int)i]) << "\n";
    if (!doc->GetPassword().IsEmpty()) out << "password " << Escape(doc->GetPassword()) << "\n";
    for (const Part& part : Parts()) {
        const Bytes record = PartRecord(*doc, part);
        if (record != PartRecord(*fresh, part)) out << "part " << part.name << " " << ToHex(record) << "\n";
    }
    for (POSITION pos = doc->GetSectionList().GetHeadPosition(); pos;)
        WriteSection(*doc, *doc->GetSectionList().GetNext(pos), out);
    const std::string source = out.str();
    // Compared with a new save of the loaded document, not with the bytes passed in: Compile
    // returns a re-saved form too, and the input may be spelled differently yet load to the same
    // content.
    if (Compile(source) != Store(*doc))
        throw SourceError("the document holds settings that a source cannot express");
    return source;
}

}  // namespace docgen
