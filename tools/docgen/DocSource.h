// The readable source of a document and its conversion to and from the
// document itself.  A source is plain lines, one statement each:
//
//   document resume|letter|envelope
//   page <width> <height> <left> <right> <top> <bottom> <heading width> <spacing>
//   font <class> size=<twips> weight=<n> italic=<0|1> strike=<0|1> underline=<kind>
//        caps=<0|1> colour=<RRGGBB hex as stored> charset=<n> pitch=<n> face=<rest of line>
//   part <pageheading|bullet|headings|properties|background> <hex of its record>
//   password <text>
//   section <type> style=<n>
//   heading text|rtf <text>
//   item [newpage]
//   field <index> text|rtf <text>
//
// Texts run to the end of the line; a byte below 32, above 126 or '%' is
// written %HH.  A "text" field value is plain text, which the field turns
// into its own format; an "rtf" value is stored as it stands.  Sections
// start from their kind's defaults: the first item listed is the one the
// section makes for itself (a section always keeps that one, listed or
// not), the others are new items, and only fields and headings that differ
// from those defaults are listed.  A part is listed
// only when its record differs from a new document's.  Lines that are empty
// or start with '#' are skipped.
#pragma once
#include <afxwin.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class CVtDoc;

namespace docgen {

using Bytes = std::vector<BYTE>;

// A source line that cannot be read, or a document the source cannot say.
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "resume", "letter" or "envelope"; an envelope document is stored with
// the resume's file kind.
std::unique_ptr<CVtDoc> NewDocument(const std::string& kind);

// The document through CVtDoc::Serialize on a storing archive.
Bytes Store(CVtDoc& doc);
// Reads the bytes into the document through CVtDoc::Serialize; the class
// library's exceptions pass to the caller.
void Load(CVtDoc& doc, const Bytes& bytes);

// Builds the document of the source into a new document of its kind and
// gives its bytes as a read and saved document gives them.
Bytes Compile(const std::string& source);
// The source of a document's bytes; SourceError when the bytes hold
// something the source cannot express (compiling the source would not give
// the same bytes back).
std::string Decompile(const Bytes& bytes, const std::string& kind);

}  // namespace docgen
