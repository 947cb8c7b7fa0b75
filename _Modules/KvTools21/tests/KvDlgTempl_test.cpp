// In-memory dialog templates: the laid-out block byte for byte, editing,
// reading blocks and resources back, the dialog manager creating them, and
// the stored form.
#include "KvDlgTempl.h"

#include "KvToolsDib_test_ids.h"

#include <platform/testing.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Copies the laid-out block and unlocks it again. The unlock matters because a second LockTemplate
// on a locked template returns null. A failed lock gives an empty vector.
Bytes Laid(CKvDlgTempl& t) {
    const BYTE* p = reinterpret_cast<const BYTE*>(t.LockTemplate());
    if (p == nullptr) return {};
    Bytes b(p, p + t.GetLength());
    t.UnlockTemplate();
    return b;
}

WORD WordAt(const Bytes& b, size_t at) {
    WORD w = 0;
    // Copying the bytes avoids reading a WORD through a pointer that may not be aligned.
    std::memcpy(&w, b.data() + at, 2);
    return w;
}

// A null field compares like an empty string, since building a u16string from null is not allowed.
std::u16string Wide(const WCHAR* s) { return s == nullptr ? std::u16string() : std::u16string(s); }

// "Dialog" in 8-point "MS Shell Dlg" with an OK button.
void MakeSample(CKvDlgTempl& t) {
    t.SetDlgTemplate(WS_POPUP | WS_CAPTION, 0, 10, 20, 120, 60);
    t.SetCaptionA("Dialog");
    t.SetFontInfoA(8, "MS Shell Dlg");
    // A failed ASSERT here leaves only this helper, and the calling test goes on. 0x0080 is the
    // predefined atom of the Button class.
    ASSERT_TRUE(t.AddControl(7, 40, 50, 14, IDOK, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 0x0080, "OK"));
}

TEST(KvDlgTempl, LengthsOfTheLaidOutBlock) {
    CKvDlgTempl empty;
    // The fixed part of DLGTEMPLATE is 18 bytes. Menu, class and caption take one zero word each
    // when empty.
    EXPECT_EQ(empty.GetHeaderLength(), 24);
    const Bytes bytes = Laid(empty);
    ASSERT_EQ(bytes.size(), 24u);
    EXPECT_EQ(bytes, Bytes(24, 0));  // styles, count and rectangle 0; three empty fields

    CKvDlgTempl sample;
    MakeSample(sample);
    // Fixed part, empty menu, empty class, "Dialog" as 7 characters, point size and "MS Shell Dlg"
    // as 13 characters: 64 bytes, already a multiple of 4, so the first control follows without
    // padding.
    EXPECT_EQ(sample.GetHeaderLength(), 18 + 2 + 2 + 14 + 2 + 26);
    EXPECT_EQ(sample.FindControl(0, TRUE)->GetLength(), 32);  // 18 + 4 + 6 + 2 = 30, rounded
    EXPECT_EQ(sample.GetLength(), 64 + 32);
    EXPECT_EQ(sample.GetControlCount(), 1);
}

TEST(KvDlgTempl, LaysTheTemplateOutByteForByte) {
    CKvDlgTempl t;
    MakeSample(t);
    WORD creation[] = {0xBEEF};
    ASSERT_TRUE(t.AddControl(1, 2, 3, 4, 77, WS_CHILD, "MyClass", WORD(300), 2, creation, WS_EX_CLIENTEDGE));
    const Bytes b = Laid(t);
    ASSERT_EQ(b.size(), static_cast<size_t>(t.GetLength()));

    DWORD style = 0;
    std::memcpy(&style, b.data(), 4);
    // MakeSample did not pass DS_SETFONT. Setting the font adds it, because the dialog manager
    // looks for the point size and face only when this bit is set.
    EXPECT_EQ(style, DWORD(WS_POPUP | WS_CAPTION | DS_SETFONT));
    EXPECT_EQ(WordAt(b, 8), 2);  // items
    EXPECT_EQ(WordAt(b, 10), 10);
    EXPECT_EQ(WordAt(b, 12), 20);
    EXPECT_EQ(WordAt(b, 14), 120);
    EXPECT_EQ(WordAt(b, 16), 60);
    EXPECT_EQ(WordAt(b, 18), 0);  // no menu
    EXPECT_EQ(WordAt(b, 20), 0);  // the system dialog class
    EXPECT_EQ(WordAt(b, 22), 'D');
    EXPECT_EQ(WordAt(b, 34), 0);  // caption terminator
    EXPECT_EQ(WordAt(b, 36), 8);  // point size
    EXPECT_EQ(WordAt(b, 38), 'M');
    EXPECT_EQ(WordAt(b, 62), 0);  // face terminator, already at 64

    // The button at 64: class atom 0x0080, text "OK", no creation data.
    EXPECT_EQ(WordAt(b, 64 + 16), IDOK);
    EXPECT_EQ(WordAt(b, 64 + 18), 0xFFFF);
    EXPECT_EQ(WordAt(b, 64 + 20), 0x0080);
    EXPECT_EQ(WordAt(b, 64 + 22), 'O');
    EXPECT_EQ(WordAt(b, 64 + 26), 0);  // text terminator
    EXPECT_EQ(WordAt(b, 64 + 28), 0);  // no creation data
    // The custom control at 96: a class name, text ordinal 300 and two
    // bytes of creation data behind a size word that counts itself.
    const size_t item = 96;
    DWORD exStyle = 0;
    std::memcpy(&exStyle, b.data() + item + 4, 4);
    EXPECT_EQ(exStyle, DWORD(WS_EX_CLIENTEDGE));
    EXPECT_EQ(WordAt(b, item + 16), 77);
    EXPECT_EQ(WordAt(b, item + 18), 'M');
    const size_t text = item + 18 + 16;  // "MyClass" and its terminator
    EXPECT_EQ(WordAt(b, text), 0xFFFF);
    EXPECT_EQ(WordAt(b, text + 2), 300);
    // The size word counts its own 2 bytes and the 2 bytes of data.
    EXPECT_EQ(WordAt(b, text + 4), 4);
    EXPECT_EQ(WordAt(b, text + 6), 0xBEEF);
    // Text starts at 96 + 34 = 130 and the data ends at 138, so two bytes of padding bring the
    // block to 140.
    EXPECT_EQ(b.size(), text + 8 + 2);  // padded to a multiple of 4
}

TEST(KvDlgTempl, ReadsItsOwnBlockBack) {
    CKvDlgTempl t;
    MakeSample(t);
    t.SetMenuID(300);
    t.SetClassNameA("MyDialogClass");
    WORD creation[] = {1, 2, 3};
    ASSERT_TRUE(t.AddControl(1, 2, 3, 4, 88, WS_CHILD, 0x0082, WORD(300), 6, creation));
    const Bytes first = Laid(t);

    CKvDlgTempl back;
    // CreateTemplateFromMemory takes a pointer it could write through, so it gets a copy, and
    // first stays as the reference.
    Bytes copy = first;
    ASSERT_TRUE(back.CreateTemplateFromMemory(copy.data()));
    EXPECT_EQ(back.GetControlCount(), 2);
    // An ordinal is held as two words, the mark 0xFFFF and the number, and not as a string.
    EXPECT_EQ(back.GetMenuName()[0], 0xFFFF);
    EXPECT_EQ(back.GetMenuName()[1], 300);
    EXPECT_EQ(Wide(back.GetClassNameA()), u"MyDialogClass");
    EXPECT_EQ(Wide(back.GetCaption()), u"Dialog");
    const WCHAR* face = nullptr;
    EXPECT_EQ(back.GetFontInfo(&face), 8);
    EXPECT_EQ(Wide(face), u"MS Shell Dlg");
    EXPECT_EQ(back.GetSize(), CSize(120, 60));
    const auto* item = back.FindControl(88, FALSE);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetText()[0], 0xFFFF);
    EXPECT_EQ(item->GetText()[1], 300);
    // The creation data is kept without its size word, so it has the 6 bytes given to AddControl.
    EXPECT_EQ(item->GetCreationData().size(), 6u);
    EXPECT_EQ(Laid(back), first);
}

TEST(KvDlgTempl, ShortBlocksAreNotRead) {
    CKvDlgTempl t;
    MakeSample(t);
    const Bytes whole = Laid(t);
    // The cuts fall in the 18-byte fixed part, in the face name that starts at 38, and 4 bytes
    // before the end, where only the last control's creation word and padding are lost.
    for (size_t cut : {size_t{10}, size_t{40}, whole.size() - 4}) {
        // The call takes no length. The block is allocated with exactly cut bytes, so its heap
        // size is what shows where the data ends.
        HLOCAL block = LocalAlloc(LMEM_FIXED, cut);
        std::memcpy(block, whole.data(), cut);
        CKvDlgTempl back;
        EXPECT_FALSE(back.CreateTemplateFromMemory(static_cast<BYTE*>(block))) << cut;
        // A failed read leaves no half-read controls behind.
        EXPECT_EQ(back.GetControlCount(), 0);
        LocalFree(block);
    }
    // Nor are blocks of the heap written past their end.
    HLOCAL small = LocalAlloc(LMEM_FIXED, 16);
    EXPECT_FALSE(t.CreateTemplateInMemory(small));
    LocalFree(small);
    EXPECT_FALSE(t.CreateTemplateInMemory(nullptr));
}

TEST(KvDlgTempl, EditingTheItemList) {
    CKvDlgTempl t;
    for (WORD id : {101, 102, 103}) ASSERT_TRUE(t.AddControl(0, 0, 10, 10, id, WS_CHILD, 0x0081, ""));
    // The predefined control classes have the atoms 0x0080 to 0x0085. One above and one below are
    // refused and add nothing.
    EXPECT_FALSE(t.AddControl(0, 0, 10, 10, 104, WS_CHILD, 0x0086, "no such atom"));
    EXPECT_FALSE(t.AddControl(0, 0, 10, 10, 104, WS_CHILD, 0x007F, "no such atom"));
    EXPECT_EQ(t.GetControlCount(), 3);

    EXPECT_EQ(t.FindControlByID(102), 1);
    EXPECT_EQ(t.FindControlByID(999), -1);
    EXPECT_EQ(t.FindControlByID(UINT(-1)), -1);
    // TRUE means the first argument is a position and not an ID. Out of range this returns null,
    // while FindControlByPosition throws.
    EXPECT_EQ(t.FindControl(5, TRUE), nullptr);
    EXPECT_THROW(
        {
            try {
                t.FindControlByPosition(3);
            } catch (CException* e) {
                // The MFC exception is released here, and an int is thrown in its place so that
                // EXPECT_THROW has a type to match.
                e->Delete();
                throw 1;
            }
        },
        int);

    // A target past the end means the last place. The order is now 102, 103, 101.
    ASSERT_TRUE(t.MoveControl(101, FALSE, 10));  // appended
    EXPECT_EQ(t.FindControlByID(101), 2);
    // Moves position 2 to the front, which restores 101, 102, 103.
    ASSERT_TRUE(t.MoveControl(2, TRUE, 0));
    EXPECT_EQ(t.FindControlByID(101), 0);
    EXPECT_FALSE(t.MoveControl(999, FALSE, 0));

    CKvDlgTempl::CDlgItemTempl* removed = nullptr;
    // The removed item comes back through the last argument instead of being deleted, so it
    // belongs to the caller.
    ASSERT_TRUE(t.RemoveControl(1, TRUE, FALSE, &removed));
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->GetID(), 102);
    delete removed;
    EXPECT_FALSE(t.RemoveControl(999, FALSE));
    // Two items are left, so position 2 no longer exists.
    EXPECT_FALSE(t.RemoveControl(2, TRUE));
    EXPECT_EQ(WordAt(Laid(t), 8), 2);

    EXPECT_NE(t.LockTemplate(), nullptr);
    // The lock does not nest, so one UnlockTemplate is enough.
    EXPECT_EQ(t.LockTemplate(), nullptr);  // already locked
    t.UnlockTemplate();
    t.ResetAll();
    EXPECT_EQ(t.GetControlCount(), 0);
    EXPECT_EQ(t.GetLength(), 24);
}

INT_PTR CALLBACK EndOnOk(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        // Posted and not sent, so the command arrives after the dialog is fully set up and its
        // message loop runs.
        PostMessageA(hwnd, WM_COMMAND, IDOK, 0);
        return TRUE;
    }
    if (msg == WM_COMMAND && LOWORD(wParam) == IDOK) {
        // The answer tells the test which controls the dialog held.
        HWND ok = GetDlgItem(hwnd, IDOK);
        HWND edit = GetDlgItem(hwnd, IDC_TEST_EDIT);
        // The result adds 1 for the button and 2 for the edit field, so 3 means both exist and 0
        // means neither.
        EndDialog(hwnd, (ok != nullptr ? 1 : 0) + (edit != nullptr ? 2 : 0));
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK Quiet(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

TEST(KvDlgTempl, TheDialogManagerCreatesTheTemplate) {
    CKvDlgTempl t;
    MakeSample(t);
    ASSERT_TRUE(t.AddControl(7, 7, 100, 12, IDC_TEST_EDIT, WS_CHILD | WS_VISIBLE | WS_BORDER, 0x0081, "text"));
    // The dialog manager reads the block directly, so it stays locked until both dialogs have been
    // created.
    LPDLGTEMPLATE block = t.LockTemplate();
    ASSERT_NE(block, nullptr);

    HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), block, nullptr, Quiet, 0);
    ASSERT_NE(dialog, nullptr);
    char text[64] = {};
    GetWindowTextA(dialog, text, sizeof text);
    EXPECT_STREQ(text, "Dialog");
    HWND ok = GetDlgItem(dialog, IDOK);
    ASSERT_NE(ok, nullptr);
    GetWindowTextA(ok, text, sizeof text);
    EXPECT_STREQ(text, "OK");
    GetClassNameA(ok, text, sizeof text);
    // Window class names do not depend on case, so the comparison ignores it.
    EXPECT_STRCASEEQ(text, "Button");
    HWND edit = GetDlgItem(dialog, IDC_TEST_EDIT);
    ASSERT_NE(edit, nullptr);
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "text");
    GetClassNameA(edit, text, sizeof text);
    EXPECT_STRCASEEQ(text, "Edit");
    DestroyWindow(dialog);

    // The same locked block serves a second dialog, this time a modal one.
    EXPECT_EQ(DialogBoxIndirectParamA(GetModuleHandleA(nullptr), block, nullptr, EndOnOk, 0), 3);
    t.UnlockTemplate();
}

TEST(KvDlgTempl, ReadsDialogResourcesInBothForms) {
    CKvDlgTempl t;
    ASSERT_TRUE(t.FromResource(GetModuleHandleA(nullptr), IDD_TEST_TEMPLATE));
    EXPECT_EQ(Wide(t.GetCaption()), u"Sample");
    EXPECT_EQ(t.GetControlCount(), 2);
    EXPECT_EQ(t.FindControlByID(IDC_TEST_EDIT), 1);
    // The face pointer may be null when just the point size is wanted.
    EXPECT_EQ(t.GetFontInfo(nullptr), 8);
    // The modal call returns after the dialog has closed, so unlocking on the next line comes late
    // enough.
    EXPECT_EQ(DialogBoxIndirectParamA(GetModuleHandleA(nullptr), t.LockTemplate(), nullptr, EndOnOk, 0), 3);
    t.UnlockTemplate();

    // The extended form becomes the standard one.
    ASSERT_TRUE(t.FromResource(GetModuleHandleA(nullptr), IDD_TEST_TEMPLATE_EX));
    EXPECT_EQ(Wide(t.GetCaption()), u"Extended");
    EXPECT_EQ(t.GetFontInfo(nullptr), 9);
    ASSERT_EQ(t.GetControlCount(), 1);
    EXPECT_EQ(Wide(t.FindControl(IDC_TEST_EDIT, FALSE)->GetText()), u"Go");
    const Bytes b = Laid(t);
    // An extended template has 0xFFFF as its second word. In the standard form that word is the
    // upper half of the style.
    EXPECT_NE(WordAt(b, 2), 0xFFFF);

    EXPECT_FALSE(t.FromResource(GetModuleHandleA(nullptr), 1));
    EXPECT_FALSE(t.FromResource(GetModuleHandleA(nullptr), "NoSuchDialog"));
}

// The caption and the face are text: a run of U+FFFF there is characters,
// not the ordinal mark of the menu and class fields before it.  A name in
// those fields cannot begin with the mark.
TEST(KvDlgTempl, TheOrdinalMarkIsTextInCaptionAndFaceAndNoNameStartsWithIt) {
    const WCHAR marks[] = {0xFFFF, 0xFFFF, 0xFFFF, 0};
    CKvDlgTempl t;
    t.SetDlgTemplate(WS_POPUP | WS_CAPTION, 0, 10, 20, 120, 60);
    // The highest ordinal equals the mark, so this field holds 0xFFFF twice. A reader that takes
    // the number for another mark would lose its place.
    t.SetMenuID(0xFFFF);
    t.SetClassAtom(0xFFFF);
    t.SetCaptionW(marks);
    t.SetFontInfoW(8, marks);
    Bytes laid = Laid(t);
    CKvDlgTempl read;
    ASSERT_TRUE(read.CreateTemplateFromMemory(laid.data()));
    // The block is read field by field. The same three words are text here, though at the start of
    // the menu or class field they would mean an ordinal.
    EXPECT_EQ(Wide(read.GetCaption()), Wide(marks));

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        read.Serialize(ar);
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CKvDlgTempl back;
    back.Serialize(ar);
    EXPECT_EQ(back.GetMenuName()[1], 0xFFFF);
    EXPECT_EQ(back.GetClassNameA()[1], 0xFFFF);
    EXPECT_EQ(Wide(back.GetCaption()), Wide(marks));
    const WCHAR* face = nullptr;
    back.GetFontInfo(&face);
    EXPECT_EQ(Wide(face), Wide(marks));
    // Equal bytes after both the memory and the archive trip show that neither form confuses text
    // with ordinals.
    EXPECT_EQ(Laid(back), laid);

    // Where an ordinal may stand, a name cannot begin with the mark: it
    // would read back as an ordinal, so it is refused.
    t.SetMenuNameA("Menu");
    t.SetClassNameA("Class");
    // A refused name leaves the earlier one in place.
    EXPECT_FALSE(t.SetMenuNameW(marks));
    EXPECT_FALSE(t.SetClassNameW(marks));
    EXPECT_EQ(Wide(t.GetMenuName()), u"Menu");
    EXPECT_EQ(Wide(t.GetClassNameA()), u"Class");
}

TEST(KvDlgTempl, SerializeRoundTripsTheTemplateAndItsItems) {
    CKvDlgTempl t;
    MakeSample(t);
    t.SetMenuNameA("MainMenu");
    WORD creation[] = {9};
    ASSERT_TRUE(t.AddControl(1, 2, 3, 4, 88, WS_CHILD, "MyClass", WORD(5), 2, creation));
    const Bytes laid = Laid(t);

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        t.Serialize(ar);
    }
    // Taken before Detach, which leaves the file empty.
    const ULONGLONG length = file.GetLength();
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        CKvDlgTempl back;
        back.Serialize(ar);
        EXPECT_EQ(Laid(back), laid);
        EXPECT_EQ(Wide(back.GetMenuName()), u"MainMenu");
    }

    // Every cut of the stored form is an archive error and leaves the
    // template empty.
    BYTE* stored = file.Detach();
    // Starts with no data at all and stops short of the full length, so every part lacks at least
    // one byte.
    for (UINT cut = 0; cut < length; cut += 7) {
        // A CMemFile built over a given buffer does not own it, so all passes can share the same
        // bytes.
        CMemFile part(stored, cut);
        CArchive ar(&part, CArchive::load);
        CKvDlgTempl back;
        // Filled first, so the checks below show that a failed load also clears what was there
        // before.
        MakeSample(back);
        bool thrown = false;
        try {
            back.Serialize(ar);
        } catch (CArchiveException* e) {
            thrown = true;
            e->Delete();
        }
        EXPECT_TRUE(thrown) << cut;
        EXPECT_EQ(back.GetControlCount(), 0);
        EXPECT_EQ(back.GetLength(), 24);
    }
    free(stored);
}

}  // namespace
