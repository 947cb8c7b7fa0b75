// The saved form of the character formats, byte for byte, and the three
// merge operations with which the font dialogs combine formats.
#include <KvCharFormat.h>
#include <KvCharFormat2.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CharFormatTestSupport.h"

namespace {

using charfmt_test::Load;
using charfmt_test::PutDword;
using charfmt_test::Store;

TEST(KvCharFormatSavedForm, ADefaultFormatIsTheVersionThenTheRecord) {
    CKvCharFormat2 f2;
    // The 88 bytes are a 4-byte version and the 84-byte record. Numbers are stored low byte first,
    // so version 1 sets byte 0, and the record's own size, 0x54 or 84, sets byte 4.
    std::vector<BYTE> expected2(88, 0);
    expected2[0] = 1;
    expected2[4] = 0x54;
    EXPECT_EQ(Store(f2), expected2);

    CKvCharFormat f1;
    // The short format has the same layout with a 60-byte record: 4 + 60 = 64 bytes, and a size
    // field of 0x3C.
    std::vector<BYTE> expected1(64, 0);
    expected1[0] = 1;
    expected1[4] = 0x3C;
    EXPECT_EQ(Store(f1), expected1);
}

TEST(KvCharFormatSavedForm, EveryFieldLiesAtItsOffset) {
    CKvCharFormat2 f;
    f.SetEffect(CKvCharFormatBase::EFFECT_BOLD, CTriStateBOOL(TRUE));
    // Four different bytes, so a swapped byte order or a shifted field would show up in the
    // comparison.
    f.SetHeight(CTriStateInt(0x01020304));
    f.SetOffset(CTriStateInt(-2));
    f.SetTextColor(CTriStateCOLORREF(RGB(0x11, 0x22, 0x33)));
    f.SetCharSet(CTriStateInt(0xEE));
    // Pitch and family has no mask bit, which is why it is missing from the mask below although
    // its byte is saved.
    f.SetPitchAndFamily(0x31);
    f.SetFaceName(CTriStateString(CString("Arial")));
    f.SetWeight(CTriStateInt(700));
    f.SetSpacing(CTriStateInt(-20));
    f.SetBackColor(CTriStateCOLORREF((COLORREF)CKvCharFormatBase::AUTO_COLOR));
    f.SetLCID(CTriStateInt(0x0409));
    f.SetStyle(CTriStateInt(-3));
    f.SetKerning(CTriStateInt(0x0A0B));
    f.SetUnderlineType(CTriStateUnderlineType(CTriStateUnderlineType::UNDERLINE_DOUBLE_DASH));
    f.SetAnimation(CTriStateInt(6));
    f.SetRevAuthor(CTriStateInt(9));
    std::vector<BYTE> bytes = Store(f);
    ASSERT_EQ(bytes.size(), 88u);

    const DWORD mask = CFM_BOLD | CFM_SIZE | CFM_OFFSET | CFM_COLOR | CFM_CHARSET | CFM_FACE | CFM_WEIGHT |
                       CFM_SPACING | CFM_BACKCOLOR | CFM_LCID | CFM_STYLE | CFM_KERNING | CFM_UNDERLINETYPE |
                       CFM_ANIMATION | CFM_REVAUTHOR;
    // Offsets here count from the start of the saved form, so each is 4 more than in the record:
    // the mask lies at 4 in the record and at 8 here.
    std::vector<BYTE> expected(88, 0);
    PutDword(expected, 0, 1);
    PutDword(expected, 4, 84);
    PutDword(expected, 8, mask);
    // The automatic background adds its own bit next to bold; the colour field further down holds
    // a plain white.
    PutDword(expected, 12, CFE_BOLD | CFE_AUTOBACKCOLOR);
    PutDword(expected, 16, 0x01020304);
    // -2 as a 32-bit two's complement number.
    PutDword(expected, 20, 0xFFFFFFFE);
    // A COLORREF keeps red in its low byte, so RGB(0x11, 0x22, 0x33) is the number 0x00332211 and
    // is stored as 11 22 33 00.
    PutDword(expected, 24, 0x00332211);
    expected[28] = 0xEE;
    expected[29] = 0x31;
    // Five letters without a terminator are enough, because the vector starts out as zeros. The
    // name field takes 32 bytes, 30 to 61, and two bytes of padding bring the weight to 64.
    memcpy(&expected[30], "Arial", 5);
    // 700 is 0x02BC, stored as BC 02. The 16-bit fields that follow work alike: -20 is 0xFFEC and
    // -3 is 0xFFFD.
    expected[64] = 0xBC;  // 700
    expected[65] = 0x02;
    expected[66] = 0xEC;  // -20
    expected[67] = 0xFF;
    PutDword(expected, 68, 0x00FFFFFF);  // the fixed window colour
    // Bytes 76 to 79 after this field are expected to stay zero; none of the setters above fills
    // them.
    PutDword(expected, 72, 0x0409);
    expected[80] = 0xFD;  // -3
    expected[81] = 0xFF;
    expected[82] = 0x0B;
    expected[83] = 0x0A;
    expected[84] = 0x85;
    expected[85] = 6;
    expected[86] = 9;
    EXPECT_EQ(bytes, expected);

    CKvCharFormat2 loaded;
    // Load gives -1 when the archive raised no exception, and otherwise the cause of the
    // exception, as the test with cut archives shows.
    EXPECT_EQ(Load(loaded, bytes), -1);
    EXPECT_EQ(memcmp(&loaded.GetCHARFORMAT2(), &f.GetCHARFORMAT2(), 84), 0);
    // The saved colour field is white, but the effect bit saved with it makes the colour read back
    // as automatic.
    EXPECT_EQ((COLORREF)loaded.GetBackColor().GetValue(), (COLORREF)-1);
}

TEST(KvCharFormatSavedForm, LoadingTakesAnyVersionAndKeepsBitsNoAccessorReads) {
    std::vector<BYTE> bytes(88, 0);
    // Saving writes version 1, so 7 is a number that this code doesn't produce itself. Loading
    // must accept it all the same.
    PutDword(bytes, 0, 7);
    PutDword(bytes, 4, 84);
    PutDword(bytes, 8, 0x01000000);  // a mask bit without an accessor
    bytes[87] = 0x5A;                 // bReserved1
    CKvCharFormat2 f;
    // Set before loading to show that the record is replaced, not merged: afterwards the mask
    // holds the loaded bit alone, without the one for the height.
    f.SetHeight(CTriStateInt(100));
    EXPECT_EQ(Load(f, bytes), -1);
    EXPECT_EQ(f.GetMask(), 0x01000000u);
    EXPECT_EQ(f.GetCHARFORMAT2().bReserved1, 0x5A);
    EXPECT_EQ(Store(f).size(), 88u);
    std::vector<BYTE> again = Store(f);
    // The version that was read isn't kept, and saving writes 1 again. It is set back to 7 here so
    // that the rest can be compared in one go.
    PutDword(again, 0, 7);
    EXPECT_EQ(again, bytes);
}

TEST(KvCharFormatSavedForm, TheStoredSizeIsKeptButNeverAboveTheRecord) {
    // The loaded size is the smaller of the stored size and the record's: 200 becomes 84 or 60,
    // while 60 and 0 stay. 0xFFFFFFFF must be compared as unsigned; as a signed number it would be
    // -1 and pass below the limit.
    struct Row {
        UINT stored;
        UINT loaded2;  // into a CKvCharFormat2
        UINT loaded1;  // into a CKvCharFormat
    } rows[] = {{84, 84, 60}, {60, 60, 60}, {0, 0, 0}, {200, 84, 60}, {0xFFFFFFFF, 84, 60}};
    for (const Row& r : rows) {
        std::vector<BYTE> bytes(88, 0);
        PutDword(bytes, 0, 1);
        PutDword(bytes, 4, r.stored);
        CKvCharFormat2 f2;
        EXPECT_EQ(Load(f2, bytes), -1);
        EXPECT_EQ(f2.GetCHARFORMAT2().cbSize, r.loaded2) << r.stored;
        CKvCharFormat f1;
        // The short format reads a version and 60 bytes, so it gets the first 64 of the 88.
        EXPECT_EQ(Load(f1, std::vector<BYTE>(bytes.begin(), bytes.begin() + 64)), -1);
        EXPECT_EQ(f1.GetCHARFORMAT().cbSize, r.loaded1) << r.stored;
    }

    // A record loaded with the shorter size copies out that many bytes.
    std::vector<BYTE> bytes(88, 0x77);
    PutDword(bytes, 0, 1);
    PutDword(bytes, 4, 60);
    CKvCharFormat2 f;
    ASSERT_EQ(Load(f, bytes), -1);
    // Left without a value on purpose of the check: the zeros found past byte 59 must have been
    // written by GetCHARFORMAT2. In the archive those bytes are 0x77, so they don't come from
    // there either.
    CHARFORMAT2A out;
    f.GetCHARFORMAT2(&out);
    const BYTE* raw = reinterpret_cast<const BYTE*>(&out);
    EXPECT_EQ(raw[59], 0x77);
    EXPECT_EQ(raw[60], 0);
    EXPECT_EQ(raw[83], 0);
}

TEST(KvCharFormatSavedForm, ACutArchiveFailsAndLeavesTheFormatAsItWas) {
    CKvCharFormat2 stored;
    stored.SetHeight(CTriStateInt(480));
    std::vector<BYTE> whole = Store(stored);
    // The cuts fall before the version, inside it, right after it, inside the record and one byte
    // before its end. Even at 87 bytes nothing may reach the format, so a load has to read the
    // whole record before it changes anything.
    for (size_t length : {size_t(0), size_t(3), size_t(4), size_t(50), size_t(87)}) {
        CKvCharFormat2 f;
        // A name of its own makes the format differ both from the default and from the stored one,
        // so a partial load or a reset would be noticed.
        f.SetFaceName(CTriStateString(CString("Kept")));
        CHARFORMAT2A before = f.GetCHARFORMAT2();
        EXPECT_EQ(Load(f, std::vector<BYTE>(whole.begin(), whole.begin() + length)), CArchiveException::endOfFile)
            << length;
        EXPECT_EQ(memcmp(&before, &f.GetCHARFORMAT2(), sizeof before), 0) << length;
    }
}

// ---- merging ----------------------------------------------------------------

CKvCharFormat2 Format(std::function<void(CKvCharFormat2&)> build) {
    // Starts from a default format, so each attribute that the builder doesn't set is undefined.
    CKvCharFormat2 f;
    build(f);
    return f;
}

TEST(KvCharFormatMerge, ConflictsBecomeUndefinedAgreementAndAbsenceStay) {
    using F = CKvCharFormat2;
    const CTriStateBOOL on(TRUE), off(FALSE), open;
    // The other format is merged into mine, and expect looks at the result. An attribute becomes
    // undefined when both sides define it differently; if one side leaves it open, mine stays. The
    // offset is an exception: 40 against -40 keeps 40.
    struct Row {
        const char* what;
        std::function<void(F&)> mine;
        std::function<void(F&)> other;
        std::function<bool(const F&)> expect;
    } rows[] = {
        {"bold on against off", [&](F& f) { f.SetEffect(F::EFFECT_BOLD, on); },
         [&](F& f) { f.SetEffect(F::EFFECT_BOLD, off); },
         [](const F& f) { return !f.GetBold().IsDefined() && f.GetMask() == 0; }},
        {"bold on against undefined", [&](F& f) { f.SetEffect(F::EFFECT_BOLD, on); }, [](F&) {},
         [](const F& f) { return f.GetBold().IsDefined() && f.GetBold().GetValue() != 0; }},
        {"bold on against on", [&](F& f) { f.SetEffect(F::EFFECT_BOLD, on); },
         [&](F& f) { f.SetEffect(F::EFFECT_BOLD, on); },
         [](const F& f) { return f.GetBold().GetValue() == CFE_BOLD; }},
        {"faces differing in case", [](F& f) { f.SetFaceName(CTriStateString(CString("Arial"))); },
         [](F& f) { f.SetFaceName(CTriStateString(CString("arial"))); },
         [](const F& f) { return !f.GetFaceName().IsDefined(); }},
        {"small capitals", [&](F& f) { f.SetEffect2(F::EFFECT2_SMALLCAPS, on); },
         [&](F& f) { f.SetEffect2(F::EFFECT2_SMALLCAPS, off); },
         [](const F& f) { return !f.GetEffect2(F::EFFECT2_SMALLCAPS).IsDefined(); }},
        {"superscript against plain", [&](F& f) { f.SetEffect2(F::EFFECT2_SUPERSCRIPT, on); },
         [&](F& f) { f.SetEffect2(F::EFFECT2_SUPERSCRIPT, off); },
         [](const F& f) {
             // The effect bit has to go together with the mask bit. A superscript bit left behind
             // would be hidden from the accessor but still be saved. The automatic text colour
             // below follows the same rule, and there the effect bit is also what tells it from
             // black, since both store colour 0.
             return !f.GetEffect2(F::EFFECT2_SUPERSCRIPT).IsDefined() && f.GetCHARFORMAT2().dwEffects == 0;
         }},
        {"only the offset differs", [](F& f) { f.SetOffset(CTriStateInt(40)); },
         [](F& f) { f.SetOffset(CTriStateInt(-40)); },
         [](const F& f) { return f.GetOffset().IsDefined() && f.GetOffset().GetValue() == 40; }},
        {"automatic against black text",
         [](F& f) { f.SetTextColor(CTriStateCOLORREF((COLORREF)CKvCharFormatBase::AUTO_COLOR)); },
         [](F& f) { f.SetTextColor(CTriStateCOLORREF(RGB(0, 0, 0))); },
         [](const F& f) { return !f.GetTextColor().IsDefined() && f.GetCHARFORMAT2().dwEffects == 0; }},
        {"automatic against automatic",
         [](F& f) { f.SetTextColor(CTriStateCOLORREF((COLORREF)CKvCharFormatBase::AUTO_COLOR)); },
         [](F& f) { f.SetTextColor(CTriStateCOLORREF((COLORREF)CKvCharFormatBase::AUTO_COLOR)); },
         [](const F& f) { return (COLORREF)f.GetTextColor().GetValue() == (COLORREF)-1; }},
        {"heights", [](F& f) { f.SetHeight(CTriStateInt(200)); }, [](F& f) { f.SetHeight(CTriStateInt(240)); },
         [](const F& f) { return !f.GetHeight().IsDefined(); }},
        {"pitch bytes", [](F& f) { f.SetPitchAndFamily(0x12); }, [](F& f) { f.SetPitchAndFamily(0x22); },
         [](const F& f) { return f.GetPitchAndFamily() == 0; }},
        {"underline kinds",
         [](F& f) { f.SetUnderlineType(CTriStateUnderlineType(CTriStateUnderlineType::UNDERLINE_DASH)); },
         [](F& f) { f.SetUnderlineType(CTriStateUnderlineType(CTriStateUnderlineType::UNDERLINE_DOTTED)); },
         [](const F& f) { return !f.GetUnderlineType().IsDefined(); }},
        {"underline against undefined",
         [](F& f) { f.SetUnderlineType(CTriStateUnderlineType(CTriStateUnderlineType::UNDERLINE_DASH)); },
         [](F&) {},
         [](const F& f) { return f.GetUnderlineType().GetValue() == CTriStateUnderlineType::UNDERLINE_DASH; }},
        {"weights", [](F& f) { f.SetWeight(CTriStateInt(400)); }, [](F& f) { f.SetWeight(CTriStateInt(700)); },
         [](const F& f) { return !f.GetWeight().IsDefined(); }},
        {"background colours", [](F& f) { f.SetBackColor(CTriStateCOLORREF(RGB(1, 2, 3))); },
         [](F& f) { f.SetBackColor(CTriStateCOLORREF(RGB(1, 2, 4))); },
         [](const F& f) { return !f.GetBackColor().IsDefined(); }},
    };
    for (const Row& r : rows) {
        F mine = Format(r.mine);
        // The order matters: the merge changes the left side and takes the other as its input, so
        // a value that survives is always mine.
        mine.MarkConflictsAsUndefined(Format(r.other));
        EXPECT_TRUE(r.expect(mine)) << r.what;
    }
}

TEST(KvCharFormatMerge, ASelectionOfThreeFormatsShowsWhereTheyAgree) {
    // What the Fonts dialog does: start from the first item, mark every
    // conflict with the others.
    auto item = [](int height, BOOL bold, LPCSTR face) {
        CKvCharFormat2 f;
        f.SetHeight(CTriStateInt(height));
        // FALSE makes bold defined and off, which conflicts with an item that has it on. Leaving
        // the call out would make it undefined, and that conflicts with nothing.
        f.SetEffect(CKvCharFormatBase::EFFECT_BOLD, CTriStateBOOL(bold));
        f.SetFaceName(CTriStateString(CString(face)));
        f.SetTextColor(CTriStateCOLORREF((COLORREF)CKvCharFormatBase::AUTO_COLOR));
        return f;
    };
    CKvCharFormat2 merged = item(240, TRUE, "Arial");
    merged.MarkConflictsAsUndefined(item(240, FALSE, "Arial"));
    // Bold is already undefined after the step before. This item has it on, as the first one did,
    // and that must not bring it back: a conflict once found lasts through the later merges.
    merged.MarkConflictsAsUndefined(item(240, TRUE, "Times New Roman"));
    EXPECT_EQ(merged.GetHeight().GetValue(), 240);
    EXPECT_TRUE(merged.GetHeight().IsDefined());
    EXPECT_FALSE(merged.GetBold().IsDefined());
    EXPECT_FALSE(merged.GetFaceName().IsDefined());
    EXPECT_EQ((COLORREF)merged.GetTextColor().GetValue(), (COLORREF)-1);
    // Size and colour are what the three items share. The check on the whole mask also catches a
    // bit that the single checks above don't ask for.
    EXPECT_EQ(merged.GetMask(), (DWORD)(CFM_SIZE | CFM_COLOR));
}

TEST(KvCharFormatMerge, CopySelectedAttributesTakesTheSourcesTriStates) {
    CKvCharFormat2 superscript;
    superscript.SetEffect2(CKvCharFormat2::EFFECT2_SUPERSCRIPT, CTriStateBOOL(TRUE));
    CKvCharFormat2 f;
    f.SetEffect2(CKvCharFormat2::EFFECT2_SUBSCRIPT, CTriStateBOOL(TRUE));
    // Subscript and superscript share one mask, so asking for subscript copies the state of both:
    // the source's superscript arrives and the target's own subscript is cleared.
    f.CopySelectedAttributes(superscript, CFM_SUBSCRIPT);
    EXPECT_EQ(f.GetCHARFORMAT2().dwEffects, (DWORD)CFE_SUPERSCRIPT);
    EXPECT_EQ(f.GetMask(), (DWORD)CFM_SUPERSCRIPT);

    CKvCharFormat2 boldOn;
    boldOn.SetEffect(CKvCharFormatBase::EFFECT_BOLD, CTriStateBOOL(TRUE));
    boldOn.SetHeight(CTriStateInt(300));
    // The source leaves bold undefined, and that state is copied like any other. Copying can
    // therefore take a definition away, which ReplaceUndefinedWithDefault doesn't do.
    boldOn.CopySelectedAttributes(CKvCharFormat2(), CFM_BOLD);
    EXPECT_FALSE(boldOn.GetBold().IsDefined());
    EXPECT_EQ(boldOn.GetHeight().GetValue(), 300) << "outside the mask";

    CKvCharFormat2 source;
    source.SetFaceName(CTriStateString(CString("Arial")));
    source.SetPitchAndFamily(0x22);
    source.SetKerning(CTriStateInt(24));
    source.SetTextColor(CTriStateCOLORREF((COLORREF)CKvCharFormatBase::AUTO_COLOR));
    CKvCharFormat2 target;
    // The automatic colour must bring its effect bit along with the colour value, or it would
    // arrive as a plain black.
    target.CopySelectedAttributes(source, CFM_FACE | CFM_KERNING | CFM_COLOR);
    EXPECT_EQ(target.GetFaceName().GetString(), "Arial");
    EXPECT_EQ(target.GetKerning().GetValue(), 24);
    EXPECT_EQ((COLORREF)target.GetTextColor().GetValue(), (COLORREF)-1);
    EXPECT_EQ(target.GetPitchAndFamily(), 0) << "pitch and family is never copied";
}

TEST(KvCharFormatMerge, ReplaceUndefinedWithDefaultFillsOnlyWhatIsOpen) {
    CKvCharFormat2 def;
    def.SetFaceName(CTriStateString(CString("Arial")));
    def.SetCharSet(CTriStateInt(0));
    def.SetPitchAndFamily(0x22);
    def.SetHeight(CTriStateInt(220));
    def.SetEffect(CKvCharFormatBase::EFFECT_BOLD, CTriStateBOOL(FALSE));
    def.SetEffect2(CKvCharFormat2::EFFECT2_SUPERSCRIPT, CTriStateBOOL(TRUE));
    def.SetWeight(CTriStateInt(400));

    CKvCharFormat2 faceOnly;
    faceOnly.SetFaceName(CTriStateString(CString("Courier New")));
    // The name, the character set and the pitch byte belong together. A format with its own face
    // gets neither of the other two from the default, since they describe Arial and not Courier
    // New; height, weight and bold are filled in one by one.
    faceOnly.ReplaceUndefinedWithDefault(def);
    EXPECT_EQ(faceOnly.GetFaceName().GetString(), "Courier New");
    EXPECT_FALSE(faceOnly.GetCharSet().IsDefined()) << "the face's own character set stays open";
    EXPECT_EQ(faceOnly.GetPitchAndFamily(), 0);
    EXPECT_EQ(faceOnly.GetHeight().GetValue(), 220);
    EXPECT_EQ(faceOnly.GetWeight().GetValue(), 400);
    EXPECT_TRUE(faceOnly.GetBold().IsDefined());
    // The shared subscript/superscript mask does not keep the superscript
    // bit of the default out.
    EXPECT_NE(faceOnly.GetEffect2(CKvCharFormat2::EFFECT2_SUPERSCRIPT).GetValue(), 0);
    // Filling in the shared mask makes subscript defined as well. It reads as off, because the
    // default has the superscript bit alone.
    EXPECT_EQ(faceOnly.GetEffect2(CKvCharFormat2::EFFECT2_SUBSCRIPT).GetValue(), 0);

    CKvCharFormat2 empty;
    empty.SetHeight(CTriStateInt(300));
    // Without a face of its own the format takes name, character set and pitch from the default as
    // a group, while its height of 300 stays.
    empty.ReplaceUndefinedWithDefault(def);
    EXPECT_EQ(empty.GetHeight().GetValue(), 300);
    EXPECT_EQ(empty.GetFaceName().GetString(), "Arial");
    EXPECT_TRUE(empty.GetCharSet().IsDefined());
    EXPECT_EQ(empty.GetPitchAndFamily(), 0x22);
    EXPECT_FALSE(empty.GetOffset().IsDefined()) << "undefined in the default too";
}

TEST(KvCharFormatMerge, TheShortFormatMergesItsOwnAttributes) {
    CKvCharFormat a;
    a.SetEffect(CKvCharFormatBase::EFFECT_ITALIC, CTriStateBOOL(TRUE));
    a.SetHeight(CTriStateInt(200));
    CKvCharFormat b;
    b.SetEffect(CKvCharFormatBase::EFFECT_ITALIC, CTriStateBOOL(FALSE));
    b.SetHeight(CTriStateInt(200));
    // Italic differs and loses its mask bit; the equal heights stay, so the size bit is what
    // remains.
    a.MarkConflictsAsUndefined(b);
    EXPECT_EQ(a.GetCHARFORMAT().dwMask, (DWORD)CFM_SIZE);
}

}  // namespace
