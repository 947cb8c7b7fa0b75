// The rich-edit text model: characters with their formats, paragraphs,
// selection and the undo history.
#include "RichText.h"

#include <algorithm>
#include <cstring>

namespace platform::richedit {
namespace {

// The effect bits that travel under a mask bit of the same value.
constexpr DWORD kPlainEffects = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK |
                                CFM_SMALLCAPS | CFM_ALLCAPS | CFM_HIDDEN | CFM_OUTLINE | CFM_SHADOW | CFM_EMBOSS |
                                CFM_IMPRINT | CFM_DISABLED | CFM_REVISED;

// The attributes of version 1 of the record.
constexpr DWORD kVersion1Mask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_SIZE |
                                CFM_COLOR | CFM_FACE | CFM_OFFSET | CFM_CHARSET;
constexpr DWORD kVersion2Mask = kVersion1Mask | kPlainEffects | CFM_SUBSCRIPT | CFM_ANIMATION | CFM_STYLE |
                                CFM_KERNING | CFM_SPACING | CFM_WEIGHT | CFM_UNDERLINETYPE | CFM_LCID |
                                CFM_BACKCOLOR | CFM_REVAUTHOR;

constexpr DWORD kParaVersion1Mask =
    PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_TABSTOPS | PFM_NUMBERING;
constexpr DWORD kParaEffects = PFM_RTLPARA | PFM_KEEP | PFM_KEEPNEXT | PFM_PAGEBREAKBEFORE | PFM_NOLINENUMBER |
                               PFM_NOWIDOWCONTROL | PFM_DONOTHYPHEN | PFM_SIDEBYSIDE;
constexpr DWORD kParaVersion2Mask = kParaVersion1Mask | kParaEffects | PFM_SPACEBEFORE | PFM_SPACEAFTER |
                                    PFM_LINESPACING | PFM_STYLE | PFM_BORDER | PFM_SHADING | PFM_NUMBERINGSTYLE |
                                    PFM_NUMBERINGTAB | PFM_NUMBERINGSTART;

CharFormat InitialFormat() {
    CharFormat f;
    CHARFORMAT2A& cf = f.cf;
    cf.cbSize = sizeof(CHARFORMAT2A);
    cf.dwMask = kVersion2Mask;
    cf.dwEffects = CFE_AUTOCOLOR | CFE_AUTOBACKCOLOR;
    cf.yHeight = 200;  // 10 points
    cf.bCharSet = ANSI_CHARSET;
    cf.bPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    std::strcpy(cf.szFaceName, "MS Sans Serif");
    cf.wWeight = FW_NORMAL;
    cf.lcid = 0x0409;
    return f;
}

ParaFormat InitialPara() {
    ParaFormat p;
    p.pf.cbSize = sizeof(PARAFORMAT2);
    p.pf.dwMask = kParaVersion2Mask;
    p.pf.wAlignment = PFA_LEFT;
    return p;
}

bool IsBreak(char c) { return c == '\r'; }

}  // namespace

bool CharFormat::operator==(const CharFormat& other) const {
    // The whole record from dwEffects on: the mask and size say nothing here.
    return std::memcmp(reinterpret_cast<const char*>(&cf) + offsetof(CHARFORMATA, dwEffects),
                       reinterpret_cast<const char*>(&other.cf) + offsetof(CHARFORMATA, dwEffects),
                       sizeof(CHARFORMAT2A) - offsetof(CHARFORMATA, dwEffects)) == 0;
}

DWORD CharMaskOfSize(UINT cbSize) {
    if (cbSize >= sizeof(CHARFORMAT2A)) return kVersion2Mask;
    if (cbSize >= sizeof(CHARFORMATA)) return kVersion1Mask;
    return 0;
}

DWORD ParaMaskOfSize(UINT cbSize) {
    if (cbSize >= sizeof(PARAFORMAT2)) return kParaVersion2Mask;
    if (cbSize >= sizeof(PARAFORMAT)) return kParaVersion1Mask;
    return 0;
}

void MergeCharFormat(CHARFORMAT2A& into, const CHARFORMAT2A& from, DWORD mask) {
    const DWORD effects = mask & kPlainEffects;
    into.dwEffects = (into.dwEffects & ~effects) | (from.dwEffects & effects);
    if (mask & CFM_SUBSCRIPT) {
        const DWORD both = CFE_SUBSCRIPT | CFE_SUPERSCRIPT;
        DWORD v = from.dwEffects & both;
        if (v == both) v = CFE_SUPERSCRIPT;  // one of the two at a time
        into.dwEffects = (into.dwEffects & ~both) | v;
    }
    if (mask & CFM_COLOR) {
        into.crTextColor = from.crTextColor;
        into.dwEffects = (into.dwEffects & ~CFE_AUTOCOLOR) | (from.dwEffects & CFE_AUTOCOLOR);
    }
    if (mask & CFM_BACKCOLOR) {
        into.crBackColor = from.crBackColor;
        into.dwEffects = (into.dwEffects & ~CFE_AUTOBACKCOLOR) | (from.dwEffects & CFE_AUTOBACKCOLOR);
    }
    if (mask & CFM_SIZE) into.yHeight = from.yHeight;
    if (mask & CFM_OFFSET) into.yOffset = from.yOffset;
    if (mask & CFM_CHARSET) into.bCharSet = from.bCharSet;
    if (mask & CFM_FACE) {
        std::memcpy(into.szFaceName, from.szFaceName, sizeof into.szFaceName);
        into.szFaceName[LF_FACESIZE - 1] = 0;
        into.bPitchAndFamily = from.bPitchAndFamily;
    }
    if (mask & CFM_WEIGHT) {
        into.wWeight = from.wWeight ? from.wWeight : static_cast<WORD>(FW_NORMAL);
        if (!(mask & CFM_BOLD)) {
            if (into.wWeight >= FW_BOLD) into.dwEffects |= CFE_BOLD;
            else into.dwEffects &= ~CFE_BOLD;
        }
    }
    if ((mask & CFM_BOLD) && !(mask & CFM_WEIGHT))
        into.wWeight = (into.dwEffects & CFE_BOLD) ? FW_BOLD : FW_NORMAL;
    if (mask & CFM_UNDERLINETYPE) {
        into.bUnderlineType = from.bUnderlineType;
        if (!(mask & CFM_UNDERLINE)) {
            if (into.bUnderlineType & CFU_UNDERLINEKINDMASK) into.dwEffects |= CFE_UNDERLINE;
            else into.dwEffects &= ~CFE_UNDERLINE;
        }
    } else if (mask & CFM_UNDERLINE) {
        if (!(into.dwEffects & CFE_UNDERLINE)) into.bUnderlineType = CFU_UNDERLINENONE;
        else if (!(into.bUnderlineType & CFU_UNDERLINEKINDMASK)) into.bUnderlineType = CFU_UNDERLINE;
    }
    if (mask & CFM_SPACING) into.sSpacing = from.sSpacing;
    if (mask & CFM_KERNING) into.wKerning = from.wKerning;
    if (mask & CFM_LCID) into.lcid = from.lcid;
    if (mask & CFM_STYLE) into.sStyle = from.sStyle;
    if (mask & CFM_ANIMATION) into.bAnimation = from.bAnimation;
    if (mask & CFM_REVAUTHOR) into.bRevAuthor = from.bRevAuthor;
}

DWORD AgreeingMask(const CHARFORMAT2A& a, const CHARFORMAT2A& b, DWORD mask) {
    DWORD agree = mask;
    const DWORD diff = a.dwEffects ^ b.dwEffects;
    agree &= ~(diff & kPlainEffects);
    if (diff & (CFE_SUBSCRIPT | CFE_SUPERSCRIPT)) agree &= ~CFM_SUBSCRIPT;
    if (a.crTextColor != b.crTextColor || (diff & CFE_AUTOCOLOR)) agree &= ~CFM_COLOR;
    if (a.crBackColor != b.crBackColor || (diff & CFE_AUTOBACKCOLOR)) agree &= ~CFM_BACKCOLOR;
    if (a.yHeight != b.yHeight) agree &= ~CFM_SIZE;
    if (a.yOffset != b.yOffset) agree &= ~CFM_OFFSET;
    if (a.bCharSet != b.bCharSet) agree &= ~CFM_CHARSET;
    if (std::strncmp(a.szFaceName, b.szFaceName, LF_FACESIZE) != 0) agree &= ~CFM_FACE;
    if (a.wWeight != b.wWeight) agree &= ~CFM_WEIGHT;
    if (a.bUnderlineType != b.bUnderlineType) agree &= ~CFM_UNDERLINETYPE;
    if (a.sSpacing != b.sSpacing) agree &= ~CFM_SPACING;
    if (a.wKerning != b.wKerning) agree &= ~CFM_KERNING;
    if (a.lcid != b.lcid) agree &= ~CFM_LCID;
    if (a.sStyle != b.sStyle) agree &= ~CFM_STYLE;
    if (a.bAnimation != b.bAnimation) agree &= ~CFM_ANIMATION;
    if (a.bRevAuthor != b.bRevAuthor) agree &= ~CFM_REVAUTHOR;
    return agree;
}

void MergeParaFormat(PARAFORMAT2& into, const PARAFORMAT2& from, DWORD mask) {
    if (mask & PFM_NUMBERING) into.wNumbering = from.wNumbering;
    if (mask & PFM_OFFSETINDENT) {
        // The start indent moves by the given amount.
        into.dxStartIndent += from.dxStartIndent;
    } else if (mask & PFM_STARTINDENT) {
        into.dxStartIndent = from.dxStartIndent;
    }
    if (mask & PFM_RIGHTINDENT) into.dxRightIndent = from.dxRightIndent;
    if (mask & PFM_OFFSET) into.dxOffset = from.dxOffset;
    if ((mask & PFM_ALIGNMENT) && from.wAlignment >= PFA_LEFT && from.wAlignment <= PFA_JUSTIFY)
        into.wAlignment = from.wAlignment;
    if (mask & PFM_TABSTOPS) {
        into.cTabCount = std::clamp<SHORT>(from.cTabCount, 0, MAX_TAB_STOPS);
        std::memcpy(into.rgxTabs, from.rgxTabs, sizeof(LONG) * static_cast<size_t>(into.cTabCount));
    }
    const WORD effects = static_cast<WORD>((mask & kParaEffects) >> 16);
    into.wEffects = static_cast<WORD>((into.wEffects & ~effects) | (from.wEffects & effects));
    if (mask & PFM_SPACEBEFORE) into.dySpaceBefore = from.dySpaceBefore;
    if (mask & PFM_SPACEAFTER) into.dySpaceAfter = from.dySpaceAfter;
    if (mask & PFM_LINESPACING) {
        into.dyLineSpacing = from.dyLineSpacing;
        into.bLineSpacingRule = from.bLineSpacingRule;
    }
    if (mask & PFM_STYLE) into.sStyle = from.sStyle;
    if (mask & PFM_BORDER) {
        into.wBorderSpace = from.wBorderSpace;
        into.wBorderWidth = from.wBorderWidth;
        into.wBorders = from.wBorders;
    }
    if (mask & PFM_SHADING) {
        into.wShadingWeight = from.wShadingWeight;
        into.wShadingStyle = from.wShadingStyle;
    }
    if (mask & PFM_NUMBERINGSTYLE) into.wNumberingStyle = from.wNumberingStyle;
    if (mask & PFM_NUMBERINGTAB) into.wNumberingTab = from.wNumberingTab;
    if (mask & PFM_NUMBERINGSTART) into.wNumberingStart = from.wNumberingStart;
}

namespace {

DWORD AgreeingParaMask(const PARAFORMAT2& a, const PARAFORMAT2& b, DWORD mask) {
    DWORD agree = mask;
    if (a.wNumbering != b.wNumbering) agree &= ~PFM_NUMBERING;
    if (a.dxStartIndent != b.dxStartIndent) agree &= ~PFM_STARTINDENT;
    if (a.dxRightIndent != b.dxRightIndent) agree &= ~PFM_RIGHTINDENT;
    if (a.dxOffset != b.dxOffset) agree &= ~PFM_OFFSET;
    if (a.wAlignment != b.wAlignment) agree &= ~PFM_ALIGNMENT;
    if (a.cTabCount != b.cTabCount ||
        std::memcmp(a.rgxTabs, b.rgxTabs, sizeof(LONG) * static_cast<size_t>(std::max<SHORT>(a.cTabCount, 0))) != 0)
        agree &= ~PFM_TABSTOPS;
    agree &= ~((static_cast<DWORD>(a.wEffects ^ b.wEffects) << 16) & kParaEffects);
    if (a.dySpaceBefore != b.dySpaceBefore) agree &= ~PFM_SPACEBEFORE;
    if (a.dySpaceAfter != b.dySpaceAfter) agree &= ~PFM_SPACEAFTER;
    if (a.dyLineSpacing != b.dyLineSpacing || a.bLineSpacingRule != b.bLineSpacingRule) agree &= ~PFM_LINESPACING;
    if (a.sStyle != b.sStyle) agree &= ~PFM_STYLE;
    if (a.wBorders != b.wBorders || a.wBorderWidth != b.wBorderWidth || a.wBorderSpace != b.wBorderSpace)
        agree &= ~PFM_BORDER;
    if (a.wShadingWeight != b.wShadingWeight || a.wShadingStyle != b.wShadingStyle) agree &= ~PFM_SHADING;
    if (a.wNumberingStyle != b.wNumberingStyle) agree &= ~PFM_NUMBERINGSTYLE;
    if (a.wNumberingTab != b.wNumberingTab) agree &= ~PFM_NUMBERINGTAB;
    if (a.wNumberingStart != b.wNumberingStart) agree &= ~PFM_NUMBERINGSTART;
    return agree;
}

}  // namespace

std::string ToModelText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += '\r';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += '\r';
        } else if (c != '\0') {
            out += c;
        }
    }
    return out;
}

std::string ToCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        if (c == '\r') out += "\r\n";
        else out += c;
    }
    return out;
}

// ---------------------------------------------------------------------------

RichText::RichText() {
    formats_.push_back(InitialFormat());
    defaultPara_ = InitialPara();
    paras_.push_back(defaultPara_);
}

std::string RichText::Slice(LONG start, LONG end) const {
    start = std::clamp<LONG>(start, 0, Length());
    end = std::clamp<LONG>(end, start, Length());
    return text_.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

FormatId RichText::Intern(const CharFormat& format) {
    for (size_t i = 0; i < formats_.size(); ++i)
        if (formats_[i] == format) return static_cast<FormatId>(i);
    formats_.push_back(format);
    formats_.back().cf.cbSize = sizeof(CHARFORMAT2A);
    formats_.back().cf.dwMask = kVersion2Mask;
    return static_cast<FormatId>(formats_.size() - 1);
}

FormatId RichText::FormatForInsertAt(LONG pos) const {
    if (pos > 0 && pos <= Length() && !IsBreak(text_[static_cast<size_t>(pos - 1)])) return FormatIdAt(pos - 1);
    if (pos >= 0 && pos < Length()) return FormatIdAt(pos);
    if (pos > 0 && pos <= Length()) return FormatIdAt(pos - 1);
    return defaultFormat_;
}

bool RichText::ApplyFormat(LONG start, LONG end, const CHARFORMAT2A& cf, DWORD mask) {
    start = std::clamp<LONG>(start, 0, Length());
    end = std::clamp<LONG>(end, start, Length());
    bool changed = false;
    FormatId lastFrom = static_cast<FormatId>(-1), lastTo = 0;
    for (LONG i = start; i < end; ++i) {
        FormatId& id = charFormats_[static_cast<size_t>(i)];
        if (id != lastFrom) {
            CharFormat f = formats_[id];
            MergeCharFormat(f.cf, cf, mask);
            lastFrom = id;
            lastTo = Intern(f);
        }
        if (lastTo != id) {
            id = lastTo;
            changed = true;
        }
    }
    return changed;
}

DWORD RichText::RangeFormat(LONG start, LONG end, CHARFORMAT2A& out) const {
    start = std::clamp<LONG>(start, 0, Length());
    end = std::clamp<LONG>(end, start, Length());
    if (start == end) {
        out = formats_[FormatForInsertAt(start)].cf;
        return kVersion2Mask;
    }
    const FormatId first = FormatIdAt(start);
    out = formats_[first].cf;
    DWORD mask = kVersion2Mask;
    FormatId last = first;
    for (LONG i = start + 1; i < end && mask; ++i) {
        const FormatId id = FormatIdAt(i);
        if (id == last) continue;
        last = id;
        mask = AgreeingMask(out, formats_[id].cf, mask);
    }
    return mask;
}

int RichText::ParagraphOf(LONG pos) const {
    pos = std::clamp<LONG>(pos, 0, Length());
    return static_cast<int>(std::count(text_.begin(), text_.begin() + pos, '\r'));
}

LONG RichText::ParagraphStart(int para) const {
    if (para <= 0) return 0;
    int seen = 0;
    for (size_t i = 0; i < text_.size(); ++i)
        if (text_[i] == '\r' && ++seen == para) return static_cast<LONG>(i + 1);
    return Length();
}

void RichText::ApplyParaFormat(LONG start, LONG end, const PARAFORMAT2& pf, DWORD mask) {
    const int first = ParagraphOf(start);
    const int last = ParagraphOf(std::max(start, end > start ? end - 1 : end));
    for (int p = first; p <= last && p < ParagraphCount(); ++p)
        MergeParaFormat(paras_[static_cast<size_t>(p)].pf, pf, mask);
}

DWORD RichText::RangeParaFormat(LONG start, LONG end, PARAFORMAT2& out) const {
    const int first = ParagraphOf(start);
    const int last = ParagraphOf(std::max(start, end > start ? end - 1 : end));
    out = paras_[static_cast<size_t>(first)].pf;
    DWORD mask = kParaVersion2Mask;
    for (int p = first + 1; p <= last && p < ParagraphCount(); ++p)
        mask = AgreeingParaMask(out, paras_[static_cast<size_t>(p)].pf, mask);
    return mask;
}

void RichText::SetSel(LONG cpMin, LONG cpMax) {
    const LONG len = Length();
    if (cpMin == 0 && cpMax == -1) {
        anchor_ = 0;
        caret_ = len;
        return;
    }
    if (cpMin < 0) {
        anchor_ = caret_ = SelEnd();
        return;
    }
    if (cpMax < 0) cpMax = len;
    anchor_ = std::min(cpMin, len);
    caret_ = std::min(cpMax, len);
}

void RichText::MoveCaret(LONG pos, bool extend) {
    caret_ = std::clamp<LONG>(pos, 0, Length());
    if (!extend) anchor_ = caret_;
}

RichText::Piece RichText::Take(LONG start, LONG end) const {
    Piece p;
    p.text = text_.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
    p.formats.assign(charFormats_.begin() + start, charFormats_.begin() + end);
    return p;
}

void RichText::Splice(LONG start, LONG end, const Piece& with) {
    // Paragraphs: those whose ends are removed merge into the first; each
    // new paragraph end splits one off with the format of the one it is in.
    const int para = ParagraphOf(start);
    const auto removedBreaks = std::count(text_.begin() + start, text_.begin() + end, '\r');
    const auto addedBreaks = std::count(with.text.begin(), with.text.end(), '\r');
    paras_.erase(paras_.begin() + para + 1, paras_.begin() + para + 1 + removedBreaks);
    paras_.insert(paras_.begin() + para + 1, static_cast<size_t>(addedBreaks), paras_[static_cast<size_t>(para)]);
    text_.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), with.text);
    charFormats_.erase(charFormats_.begin() + start, charFormats_.begin() + end);
    charFormats_.insert(charFormats_.begin() + start, with.formats.begin(), with.formats.end());
    if (onChange) onChange(start, end - start, static_cast<LONG>(with.text.size()));
}

void RichText::Record(Step step) {
    redo_.clear();
    if (step.kind == EditKind::NoUndo) {
        undo_.clear();
        groupOpen_ = false;
        return;
    }
    if (groupOpen_ && !undo_.empty()) {
        Step& last = undo_.back();
        if (last.kind == step.kind) {
            if (step.kind == EditKind::Typing && step.removed.text.empty() &&
                last.pos + static_cast<LONG>(last.inserted.text.size()) == step.pos) {
                last.inserted.text += step.inserted.text;
                last.inserted.formats.insert(last.inserted.formats.end(), step.inserted.formats.begin(),
                                             step.inserted.formats.end());
                return;
            }
            if (step.kind == EditKind::DeleteBackward && step.pos + static_cast<LONG>(step.removed.text.size()) == last.pos) {
                last.removed.text.insert(0, step.removed.text);
                last.removed.formats.insert(last.removed.formats.begin(), step.removed.formats.begin(),
                                            step.removed.formats.end());
                last.pos = step.pos;
                return;
            }
            if (step.kind == EditKind::DeleteForward && step.pos == last.pos) {
                last.removed.text += step.removed.text;
                last.removed.formats.insert(last.removed.formats.end(), step.removed.formats.begin(),
                                            step.removed.formats.end());
                return;
            }
        }
    }
    groupOpen_ = step.kind == EditKind::Typing || step.kind == EditKind::DeleteBackward ||
                 step.kind == EditKind::DeleteForward;
    step.joined = collecting_ > 0 && collected_++ > 0;
    undo_.push_back(std::move(step));
    if (undo_.size() > undoLimit_) undo_.erase(undo_.begin(), undo_.begin() + (undo_.size() - undoLimit_));
}

bool RichText::Replace(LONG start, LONG end, std::string_view text, FormatId fmt, EditKind kind, bool obeyLimit) {
    start = std::clamp<LONG>(start, 0, Length());
    end = std::clamp<LONG>(end, start, Length());
    bool whole = true;
    if (obeyLimit) {
        const size_t kept = text_.size() - static_cast<size_t>(end - start);
        const size_t room = limit_ > kept ? limit_ - kept : 0;
        if (text.size() > room) {
            text = text.substr(0, room);
            whole = false;
        }
    }
    if (start == end && text.empty()) return whole;
    Step step{kind, start, Take(start, end), Piece{std::string(text), std::vector<FormatId>(text.size(), fmt)}};
    Splice(start, end, step.inserted);
    anchor_ = caret_ = start + static_cast<LONG>(text.size());
    modified_ = true;
    Record(std::move(step));
    return whole;
}

void RichText::Retype(LONG start, std::string_view chars) {
    start = std::clamp<LONG>(start, 0, Length());
    const LONG end = std::min<LONG>(Length(), start + static_cast<LONG>(chars.size()));
    Piece with = Take(start, end);
    with.text.assign(chars.substr(0, static_cast<size_t>(end - start)));
    if (with.text == text_.substr(static_cast<size_t>(start), static_cast<size_t>(end - start))) return;
    Step step{EditKind::Replace, start, Take(start, end), with};
    Splice(start, end, step.inserted);
    modified_ = true;
    Record(std::move(step));
}

void RichText::SetText(std::string_view text) {
    const LONG old = Length();
    text_.assign(text);
    charFormats_.assign(text_.size(), defaultFormat_);
    paras_.assign(static_cast<size_t>(std::count(text_.begin(), text_.end(), '\r')) + 1, paras_.front());
    anchor_ = caret_ = 0;
    EmptyUndo();
    groupOpen_ = false;
    modified_ = false;
    if (onChange) onChange(0, old, Length());
}

bool RichText::Undo() {
    if (undo_.empty()) return false;
    bool joined = true;
    while (joined && !undo_.empty()) {  // a collection's steps, last first
        Step step = std::move(undo_.back());
        undo_.pop_back();
        Splice(step.pos, step.pos + static_cast<LONG>(step.inserted.text.size()), step.removed);
        anchor_ = step.pos;
        caret_ = step.pos + static_cast<LONG>(step.removed.text.size());
        joined = step.joined;
        redo_.push_back(std::move(step));
    }
    modified_ = true;
    groupOpen_ = false;
    collected_ = 0;  // later edits of an open collection start a new step
    return true;
}

bool RichText::Redo() {
    if (redo_.empty()) return false;
    do {
        Step step = std::move(redo_.back());
        redo_.pop_back();
        Splice(step.pos, step.pos + static_cast<LONG>(step.removed.text.size()), step.inserted);
        anchor_ = caret_ = step.pos + static_cast<LONG>(step.inserted.text.size());
        undo_.push_back(std::move(step));
    } while (!redo_.empty() && redo_.back().joined);
    modified_ = true;
    groupOpen_ = false;
    collected_ = 0;
    return true;
}

bool RichText::EndCollection() {
    if (collecting_ == 0) return false;
    if (--collecting_ == 0) groupOpen_ = false;
    return true;
}

void RichText::SetUndoLimit(size_t limit) {
    undoLimit_ = limit;
    if (undo_.size() > limit) undo_.erase(undo_.begin(), undo_.begin() + (undo_.size() - limit));
    if (limit == 0) redo_.clear();
}

}  // namespace platform::richedit
