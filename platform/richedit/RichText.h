// The text model of the rich-edit control: the characters, the character
// format of each of them, the paragraphs with their formats, the selection
// and the undo history.  It knows nothing of windows or drawing, so the
// editing rules can be checked on their own.
//
// Positions are character offsets into Windows-1252 text.  A paragraph
// ends with a single CR, which counts as one character (the control's
// positions); WM_GETTEXT gives CR LF in its place.
#pragma once
#include <windows.h>
#include <richedit.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::richedit {

// Index into the model's table of distinct character formats.
using FormatId = std::uint32_t;

// Every attribute of a character: a CHARFORMAT2A with all of its fields
// meaningful (dwMask tells nothing here).
struct CharFormat {
    CHARFORMAT2A cf{};
    bool operator==(const CharFormat& other) const;
};

// The attributes of a paragraph; the same reading of PARAFORMAT2.
struct ParaFormat {
    PARAFORMAT2 pf{};
};

// The format bits one record version carries.
DWORD CharMaskOfSize(UINT cbSize);
// Copies the attributes `mask` names from `from` into `into`; applying bold
// or a weight keeps the two in step, as do the underline flag and kind.
void MergeCharFormat(CHARFORMAT2A& into, const CHARFORMAT2A& from, DWORD mask);
// The mask bits on which `a` and `b` agree, out of `mask`.
DWORD AgreeingMask(const CHARFORMAT2A& a, const CHARFORMAT2A& b, DWORD mask);
void MergeParaFormat(PARAFORMAT2& into, const PARAFORMAT2& from, DWORD mask);
DWORD ParaMaskOfSize(UINT cbSize);

class RichText {
public:
    RichText();

    const std::string& Text() const { return text_; }
    LONG Length() const { return static_cast<LONG>(text_.size()); }
    // The text from `start` to `end` (clamped), paragraph ends as CR.
    std::string Slice(LONG start, LONG end) const;

    // --- Character formats
    FormatId Intern(const CharFormat& format);
    const CharFormat& Format(FormatId id) const { return formats_[id]; }
    FormatId FormatIdAt(LONG pos) const { return charFormats_[static_cast<size_t>(pos)]; }
    const CharFormat& FormatAt(LONG pos) const { return formats_[FormatIdAt(pos)]; }
    // The format new text takes at `pos`: that of the character before it,
    // else of the one after, else the default.
    FormatId FormatForInsertAt(LONG pos) const;
    const CharFormat& DefaultFormat() const { return formats_[defaultFormat_]; }
    FormatId DefaultFormatId() const { return defaultFormat_; }
    void SetDefaultFormat(const CharFormat& format) { defaultFormat_ = Intern(format); }
    // Applies the attributes `mask` names to the characters of the range.
    // Returns whether any character changed.
    bool ApplyFormat(LONG start, LONG end, const CHARFORMAT2A& cf, DWORD mask);
    // The format of the range's first character and the mask of the
    // attributes all its characters share.
    DWORD RangeFormat(LONG start, LONG end, CHARFORMAT2A& out) const;
    // How many distinct formats are in use (a fresh table when none is).
    size_t FormatTableSize() const { return formats_.size(); }

    // --- Paragraphs
    int ParagraphCount() const { return static_cast<int>(paras_.size()); }
    int ParagraphOf(LONG pos) const;
    LONG ParagraphStart(int para) const;
    const ParaFormat& Para(int para) const { return paras_[static_cast<size_t>(para)]; }
    void ApplyParaFormat(LONG start, LONG end, const PARAFORMAT2& pf, DWORD mask);
    DWORD RangeParaFormat(LONG start, LONG end, PARAFORMAT2& out) const;
    const ParaFormat& DefaultPara() const { return defaultPara_; }

    // --- Selection: the anchor stays where it began, the caret is its
    // active end.
    LONG Anchor() const { return anchor_; }
    LONG Caret() const { return caret_; }
    LONG SelStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
    LONG SelEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
    bool HasSelection() const { return anchor_ != caret_; }
    // EM_EXSETSEL's reading: cpMin 0 and cpMax -1 select all, cpMin -1
    // removes the selection (the caret goes to the selection's end), and
    // positions past the end stop at the end.  The caret is at cpMax.
    void SetSel(LONG cpMin, LONG cpMax);
    void MoveCaret(LONG pos, bool extend);

    // --- Editing
    enum class EditKind {
        Typing,         // typed characters: runs of them undo together
        DeleteBackward, // Backspace runs undo together
        DeleteForward,  // Delete runs undo together
        Replace,        // one undo step each (EM_REPLACESEL with undo, paste, cut)
        NoUndo,         // not recorded: the history is emptied
    };
    UINT Limit() const { return limit_; }
    void SetLimit(UINT limit) { limit_ = limit; }
    // Replaces start..end with `text` (CR paragraph ends) in format `fmt`;
    // the selection becomes a caret after the new text.  `obeyLimit` cuts
    // the text to the room left under the limit; returns false when it cut.
    bool Replace(LONG start, LONG end, std::string_view text, FormatId fmt, EditKind kind, bool obeyLimit);
    // Puts `chars` in place of as many characters from `start`, each
    // keeping its format (a change of case); one undo step.
    void Retype(LONG start, std::string_view chars);
    // The whole text anew: default format, caret at 0, history emptied.
    void SetText(std::string_view text);

    // --- Undo history, most recent last.
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    bool Undo();
    bool Redo();
    void EmptyUndo() {
        undo_.clear();
        redo_.clear();
    }
    // Ends the current typing run, so that the next character starts a new step.
    void StopGrouping() { groupOpen_ = false; }
    // Between these the edits undo (and redo) as one step; they nest.
    // EndCollection answers false when none was open.
    void BeginCollection() {
        if (collecting_++ == 0) {
            collected_ = 0;
            groupOpen_ = false;  // typing before it stays apart
        }
    }
    bool EndCollection();
    void SetUndoLimit(size_t limit);
    size_t UndoLimit() const { return undoLimit_; }

    bool Modified() const { return modified_; }
    void SetModified(bool m) { modified_ = m; }

    // Told of every change of the characters: at `pos`, `removed`
    // characters gave way to `inserted` ones (the text object model's
    // ranges follow it).
    std::function<void(LONG pos, LONG removed, LONG inserted)> onChange;

private:
    struct Piece {
        std::string text;
        std::vector<FormatId> formats;
    };
    struct Step {
        EditKind kind;
        LONG pos;        // where the change starts
        Piece removed;   // what it took away
        Piece inserted;  // what it put there
        bool joined = false;  // undone together with the step before it
    };

    Piece Take(LONG start, LONG end) const;
    // Puts `with` in place of start..end, keeping the paragraph table in step.
    void Splice(LONG start, LONG end, const Piece& with);
    void Record(Step step);

    std::string text_;
    std::vector<FormatId> charFormats_;
    std::vector<CharFormat> formats_;
    FormatId defaultFormat_ = 0;
    std::vector<ParaFormat> paras_;  // one more than the CRs in the text
    ParaFormat defaultPara_;
    LONG anchor_ = 0;
    LONG caret_ = 0;
    UINT limit_ = 32767;
    bool modified_ = false;
    std::vector<Step> undo_;
    std::vector<Step> redo_;
    size_t undoLimit_ = 100;
    bool groupOpen_ = false;
    int collecting_ = 0;    // open edit collections
    size_t collected_ = 0;  // steps recorded in the outermost one
};

// Converts outside text (CR LF, LF or CR line ends) to the model's CR
// paragraph ends, and back to CR LF for WM_GETTEXT and the clipboard.
std::string ToModelText(std::string_view text);
std::string ToCrLf(std::string_view text);

}  // namespace platform::richedit
