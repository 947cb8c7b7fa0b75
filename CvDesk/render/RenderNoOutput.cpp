/*
 * Answers questions about RTF text and makes changed copies of it by loading the text into a
 * rich-text editor, acting on a selection and reading the result back. A CRTFEngineQlt on the
 * stack supplies the editor, so the editor reference must not outlive it. The usual order is
 * exchange type, text, optional reformatting, selection, change, trim, read. The exchange type
 * matters at both ends, because it is set before loading and again where the answer needs another
 * form. Letter tests, character formats, pattern replacement and the preview sample work without
 * an editor of their own.
 */
#include "render/RenderNoOutput.h"

#include <BulletStyle.h>
#include <CharAtt.h>
#include <RTFEngine.h>
#include <RichQlt.h>

#include "document/Section.h"
#include "document/VtDoc.h"

namespace {

using Mode = CQLT32_Emulator::QLT_SF_EDIT_MODE;

// A format whose symbol-font guards can be set one by one.
class CGuardedCharFormat : public CCharFormatEx98 {
public:
    using CCharFormatEx98::SetDontChangeSymbol;
    using CCharFormatEx98::SetDontChangeSymbolBullet;
};

// The range 0 to -1 is the whole text, as in the Windows edit controls. Routines that change the
// text select again before they trim or read it.
void SelectAll(CRichQlt& qlt) { qlt.SetSel(0, -1); }

// Loads the text in the exchange type.
void Load(CRichQlt& qlt, short type, const char* rtf) {
    // The type is set before the text goes in, so it already applies to the load.
    qlt.SetSelFType(type);
    // A null pointer loads as an empty text, which lets the callers pass their argument on
    // unchecked.
    qlt.SetFText(rtf ? rtf : "");
}

void Reformat(CRichQlt& qlt) { qlt.SetTextFormatted(-1); }

// The plain text without the paragraph ends that close it.
CString WithoutFinalBreaks(CString text) {
    // The argument is a set of characters, so a run of closing breaks goes in one call:
    // "Skills\r\n\r\n" becomes "Skills". Spaces before the breaks stay.
    text.TrimRight("\r\n");
    return text;
}

// Shared body of RtfApplyBullet and RtfReplaceBullets, which differ in bReplace alone. The final
// trim also removes the closing paragraph end, so one bulleted paragraph "Led the team" reads back
// without a line break.
CString ApplyBullet(const char* rtf, const CBulletStyle& style, BOOL bReplace) {
    CRTFEngineQlt engine;
    CRichQlt& qlt = engine.Get();
    Load(qlt, CRenderNoOutput::FTYPE_COMPLETE, rtf);
    SelectAll(qlt);
    // The cast yields a code from 0 to 255, so a symbol above 127 is not passed on as a negative
    // number.
    const unsigned char ch = static_cast<unsigned char>(style.GetBulletChar());
    if (bReplace)
        qlt.ReplaceSelectedParagraphBullet(style.GetBulletTypeFace(), ch, FALSE);
    else
        qlt.BulletSelectedParagraph(style.GetBulletTypeFace(), ch, FALSE);
    SelectAll(qlt);
    qlt.TrimRight();
    return qlt.GetFText();
}

}  // namespace

bool CRenderNoOutput::IsCodePageLetter(unsigned char ch) {
    // Plain ASCII is settled here by range; digits, spaces and punctuation are no letters.
    if (ch < 128) return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    switch (ch) {
        case 0x83:  // f with hook
        case 0x8A:  // S caron
        case 0x8C:  // OE
        case 0x8E:  // Z caron
        case 0x9A:  // s caron
        case 0x9C:  // oe
        case 0x9E:  // z caron
        case 0x9F:  // Y diaeresis
        case 0xAA:  // feminine ordinal
        case 0xB5:  // micro
        case 0xBA:  // masculine ordinal
            return true;
        case 0xD7:  // multiplication sign
        case 0xF7:  // division sign
            return false;
        default:
            // From 0xC0 up all are letters but the two signs handled above. Below that, whatever
            // the switch does not list is refused, such as 0xB7.
            return ch >= 0xC0;
    }
}

CString CRenderNoOutput::RtfTrimRight(const char* rtf, int flag) {
    const short type = flag ? FTYPE_TEXT : FTYPE_COMPLETE;
    CRTFEngineQlt engine;
    CRichQlt& qlt = engine.Get();
    Load(qlt, type, rtf);
    qlt.SetTextEditMode(Mode::QLT_SF_EDIT_MODE_NORMAL);
    // Repeats the type once the edit mode is set, so that the read below uses it.
    qlt.SetSelFType(type);
    qlt.TrimRight();
    return qlt.GetFText();
}

CString CRenderNoOutput::RtfTrimLeft(const char* rtf) {
    CRTFEngineQlt engine;
    CRichQlt& qlt = engine.Get();
    Load(qlt, FTYPE_PIECE, rtf);
    qlt.SetTextEditMode(Mode::QLT_SF_EDIT_MODE_NORMAL);
    qlt.SetSelFType(FTYPE_PIECE);
    qlt.TrimLeft();
    return qlt.GetFText();
}

BOOL CRenderNoOutput::RtfIsEmpty(const char* rtf) {
    if (!rtf || !*rtf) return TRUE;
    CRTFEngineQlt engine;
    CRichQlt& qlt = engine.Get();
    Load(qlt, FTYPE_COMPLETE, rtf);
    // A text holding just a paragraph end is not empty here, because its plain text is "\r\n";
    // RtfIsBlank answers TRUE for it.
    return qlt.GetText().IsEmpty() ? TRUE : FALSE;
}

BOOL CRenderNoOutput::RtfIsBlank(const char* rtf) {
    if (!rtf || !*rtf) return TRUE;
    CRTFEngineQlt engine;
    CRichQlt& qlt = engine.Get();
    Load(qlt, FTYPE_COMPLETE, rtf);
    CString text = qlt.GetText();
    // Trimming one side is enough: a text of white space vanishes completely, paragraph ends
    // included.
    text.TrimLeft();
    return text.IsEmpty() ? TRUE : FALSE;
}

CString CRenderNoOutput::RtfToAsciiText(const char* rtf) {
    if (!rtf || !*rtf) return CString();
    CRTFEngineQlt engine;
    CRichQlt& qlt = engine.Get();
    qlt.SetFText(rtf);
    SelectAll(qlt);
    // Bullets go before the plain text is read, or their characters would be part of it.
    qlt.RemoveParagraphBullet();
    CString text = qlt.GetText();
    CCharFormatEx98 format;
    format.SetAllMasksOn();
    format.GetCharFormatEx(&qlt);
    // The capitals attribute changes how letters are shown, not which are stored, so the stored
    // text has to be upper-cased to match the page.
    if (format.IsAllCaps() > 0) text.MakeUpper();
    // Headings, tree labels and the owner's name show the letters of every
    // Latin language; only bytes that are no letter (symbol-font glyphs,
    // typographic marks) become spaces.
    for (int i = 0; i < text.GetLength(); ++i) {
        // Plain char may be signed; without the cast a byte such as 0xE9 would be negative and
        // would slip past the test for 128 and above.
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch >= 128 && !IsCodePageLetter(ch)) text.SetAt(i, ' ');
    }
    return text;
}

// One editor serves both texts in turn. The words are copied out first, the editor is cleared, and
// the formatted text is loaded before SetText puts the words in its place.
CString CRenderNoOutput::RtfCopyTextKeepFormat(const char* formatRtf, const char* textRtf) {
    CRTFEngineQlt engine;
    CRichQlt& qlt = engine.Get();
    Load(qlt, FTYPE_TEXT, textRtf);
    const CString words = qlt.GetText();
    qlt.ClearAll();
    qlt.SetFText(formatRtf ? formatRtf : "");
    qlt.SetText(words);
    qlt.SetSelFType(FTYPE_TEXT);
    // Without this check, empty words would come back as RTF that has formatting but no
    // characters.
    if (qlt.TextLength() <= 0) return CString();
    return qlt.GetFText();
}

CString CRenderNoOutput::RtfLabelColon(const char* rtf, int mode) {
    // Trimming comes first so that the colon follows the last word directly: "Skills  " in mode 1
    // gives "Skills:".
    const CString trimmed = RtfTrimRight(rtf, 1);
    if (trimmed.IsEmpty()) return trimmed;
    CRTFEngineQlt engine;
    CRichQlt& qlt = engine.Get();
    qlt.SetFText(trimmed);
    Reformat(qlt);
    // The closing breaks are left out so that the position in end lies before the paragraph end
    // and not after it.
    const CString text = WithoutFinalBreaks(qlt.GetText());
    const LONG end = text.GetLength();
    // A label without words gets no colon.
    if (end == 0) return trimmed;
    const bool endsInColon = end > 0 && text[end - 1] == ':';
    if ((mode == 1 || mode == 2) && !endsInColon) {
        qlt.SetSel(end, end);
        qlt.SetSelText(mode == 1 ? ":" : " :");
    } else if (mode == 0 && endsInColon) {
        // Just the colon is selected. For "Skills :" this leaves "Skills ", and the TrimRight
        // below removes the space.
        qlt.SetSel(end - 1, end);
        qlt.SetSelText("");
    }
    qlt.SetSelFType(FTYPE_PIECE);
    qlt.TrimRight();
    return qlt.GetFText();
}

void CRenderNoOutput::RtfSplitLines(const char* rtf, CStringArray& lines, int width) {
    lines.RemoveAll();
    if (rtf && *rtf) {
        CRTFEngineQlt engine;
        CRichQlt& qlt = engine.Get();
        // The width is set before the text is loaded, since the line breaks counted below depend
        // on it.
        qlt.SetDocWidth(width);
        Load(qlt, FTYPE_PIECE, rtf);
        qlt.SetTextEditMode(Mode::QLT_SF_EDIT_MODE_NORMAL);
        // The text went in as a piece, but each selected line is read out in the type for lines.
        qlt.SetSelFType(FTYPE_LINES);
        const LONG count = qlt.GetLineCount();
        for (LONG line = 0; line < count; ++line) {
            qlt.SelectLine(line);
            lines.Add(qlt.GetSelFText());
        }
    }
    // Each line passes through RtfTrimRight, which takes an editor for itself; the block above has
    // ended by now, so the splitting editor is no longer held.
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) lines[i] = RtfTrimRight(lines[i], 0);
    if (lines.GetSize() == 0) lines.Add(CString());
}

CString CRenderNoOutput::RtfPrepareForAscii(const char* rtf) {
    CRTFEngineQlt engine;
    CRichQlt& qlt = engine.Get();
    Load(qlt, FTYPE_COMPLETE, rtf);
    Reformat(qlt);
    SelectAll(qlt);
    qlt.PrepareBulletForAsciiExport();
    SelectAll(qlt);
    return qlt.GetFText();
}

CString CRenderNoOutput::RtfSetJustified(const char* rtf, BOOL bJustify) {
    CRTFEngineQlt engine;
    CRichQlt& qlt = engine.Get();
    qlt.SetFText(rtf ? rtf : "");
    Reformat(qlt);
    // Alignment acts on the selected paragraphs, so the whole text must be selected first.
    SelectAll(qlt);
    qlt.SetAlignment(bJustify ? CQLT32_Emulator::QLT_PARAGRAPH_JUSTIFY : CQLT32_Emulator::QLT_PARAGRAPH_LEFT);
    SelectAll(qlt);
    qlt.TrimRight();
    return qlt.GetFText();
}

CString CRenderNoOutput::RtfApplyBullet(const char* rtf, const CBulletStyle& style) {
    return ApplyBullet(rtf, style, FALSE);
}

CString CRenderNoOutput::RtfReplaceBullets(const char* rtf, const CBulletStyle& style) {
    return ApplyBullet(rtf, style, TRUE);
}

CString CRenderNoOutput::RtfRemoveBullets(const char* rtf) {
    CRTFEngineQlt engine;
    CRichQlt& qlt = engine.Get();
    Load(qlt, FTYPE_COMPLETE, rtf);
    Reformat(qlt);
    SelectAll(qlt);
    qlt.RemoveParagraphBullet();
    // Lays the text out again without its bullets before it is selected, trimmed and read.
    Reformat(qlt);
    SelectAll(qlt);
    qlt.TrimRight();
    return qlt.GetFText();
}

int CRenderNoOutput::RtfParagraphCount(const char* rtf) {
    CRTFEngineQlt engine;
    CRichQlt& qlt = engine.Get();
    qlt.SetFText(rtf ? rtf : "");
    return static_cast<int>(qlt.numParagraphs());
}

BOOL CRenderNoOutput::RtfIsBulleted(const char* rtf) {
    CRTFEngineQlt engine;
    CRichQlt& qlt = engine.Get();
    Load(qlt, FTYPE_COMPLETE, rtf);
    Reformat(qlt);
    SelectAll(qlt);
    return qlt.IsBullet() ? TRUE : FALSE;
}

CCharFormatEx98 CRenderNoOutput::MakeCharFormatFromAtt(const CCharAtt& att, DWORD dwMask) {
    CGuardedCharFormat format;
    format.SetAllMasksOn();
    att.CopyTo(&format);
    // An attribute stays in the mask when the caller asks for it and the format still has it after
    // CopyTo; dwMask cannot add one that the format lacks.
    format.SetMask(dwMask & format.GetMask());
    format.SetDontChangeSymbolBullet(0);
    format.SetDontChangeSymbol(0);
    // Returns the base-class part. The derived class adds no data, just access to the two setters,
    // so nothing is lost.
    return format;
}

CString CRenderNoOutput::ReplaceFirst(const CString& text, const char* pattern, const char* replacement) {
    // An empty pattern returns the text unchanged instead of inserting the replacement at the
    // front.
    if (!pattern || !*pattern) return text;
    const int at = text.Find(pattern);
    if (at < 0) return text;
    // A null replacement deletes the pattern. With "&n and &n" and "Jo", the match at 0 gives "" +
    // "Jo" + " and &n", so the second "&n" stays.
    return text.Left(at) + (replacement ? replacement : "") + text.Mid(at + static_cast<int>(strlen(pattern)));
}

CString GetStylePreviewSampleText(CVtDoc* pDoc, int fontClass) {
    CString sample;
    if (pDoc) {
        CSectionList& sections = pDoc->GetSectionList();
        for (POSITION pos = sections.GetHeadPosition(); pos;) {
            const CSubSectionList& items = sections.GetNext(pos)->GetSubSectionList();
            for (POSITION at = items.GetHeadPosition(); at;) {
                const CSubSectionFields& fields = items.GetNext(at)->GetFields();
                for (int i = 0; i < fields.GetSize(); ++i) {
                    const CSubSectionFieldRTF* pField = fields.GetFieldRTFOrNull(i);
                    if (!pField || pField->GetFieldClass() != fontClass || pField->IsEmpty()) continue;
                    CString text = pField->GetASCII();
                    // A tab ends the sample as a line break does, and the length is measured after
                    // the cut: "Northwind\tTraders" counts as 9 characters.
                    const int end = text.FindOneOf("\t\n\r");
                    if (end >= 0) text = text.Left(end);
                    // The strict comparison with the best so far keeps the earlier of two equally
                    // long texts.
                    if (text.GetLength() > 4 && text.GetLength() > sample.GetLength()) sample = text;
                }
            }
        }
    }
    // Reached with an empty sample when there is no document or no text qualified; the class's
    // fixed wording then serves.
    if (!sample.IsEmpty()) return sample;
    switch (fontClass) {
        case CXFontTable::FC_ADDRESS: return "Address";
        case CXFontTable::FC_EMPLOYER: return "Employer names";
        case CXFontTable::FC_SCHOOL: return "School names";
        case CXFontTable::FC_TOPIC: return "Accomplishment topics";
        case CXFontTable::FC_JOBTITLE: return "Job titles";
        case CXFontTable::FC_DEGREE: return "Education degrees";
        case CXFontTable::FC_DATES: return "1995 to Present";
        case CXFontTable::FC_CVHEADING: return "Curriculum Vitae";
        case CXFontTable::FC_PUBLICATIONS: return "Publication titles";
        default: return "The quick brown fox jumped over the lazy dog.";
    }
}
