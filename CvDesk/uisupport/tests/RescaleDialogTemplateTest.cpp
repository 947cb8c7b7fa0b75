/*
 * Builds dialog templates byte by byte in the plain and the extended form, rescales them in place
 * and compares the rectangles with worked values. The builder notes the offset of each rectangle
 * as it writes, and both the reading of results and the check on the remaining bytes go by those
 * offsets. Other tests cut the templates short at each length, or create real dialogs from
 * resources and measure them in pixels.
 */
#include "uisupport_test_resource.h"

#include <uisupport/RescaleDialogTemplate.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>


namespace {

// Little-endian template bytes, written field by field.
class Bytes {
public:
    // Low byte first. Masking keeps the low 16 bits, so a negative coordinate is stored in two's
    // complement.
    Bytes& Word(int w) {
        data.push_back(static_cast<BYTE>(w & 0xFF));
        data.push_back(static_cast<BYTE>((w >> 8) & 0xFF));
        return *this;
    }
    Bytes& Dword(DWORD d) { return Word(static_cast<int>(d & 0xFFFF)).Word(static_cast<int>(d >> 16)); }
    Bytes& Byte(BYTE b) {
        data.push_back(b);
        return *this;
    }
    // Each character becomes one 16-bit unit, and the cast stops characters above 127 from being
    // sign-extended. A zero word ends the text, so an empty string is that word alone.
    Bytes& Text(const std::string& s) {
        for (char c : s) Word(static_cast<unsigned char>(c));
        return Word(0);
    }
    // The word 0xFFFF tells the reader that a number follows where a string could stand.
    Bytes& Ordinal(int id) { return Word(0xFFFF).Word(id); }
    // Control entries must start on a 4-byte boundary counted from the start of the template, so
    // this works only while data holds the template from its first byte.
    Bytes& Align() {
        while (data.size() % 4) data.push_back(0);
        return *this;
    }
    // Remembers where a rectangle starts, then writes it.
    Bytes& Rect(int x, int y, int cx, int cy) {
        // An offset stays valid when the vector grows and moves its bytes; a pointer would not.
        rects.push_back(data.size());
        return Word(x).Word(y).Word(cx).Word(cy);
    }

    std::vector<BYTE> data;
    std::vector<size_t> rects;
};

// DS_SETFONT announces the point size and face name after the title. Without it a reader would
// take those bytes for the first control.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | DS_SETFONT;

// 200 x 100 with three controls: an ordinal class, an ordinal title with
// creation data, and a string class.
Bytes PlainTemplate() {
    Bytes b;
    b.Dword(kStyle).Dword(0).Word(3).Rect(0, 0, 200, 100);
    // The two zero words mean no menu and the default dialog class.
    b.Word(0).Word(0).Text("Plain").Word(8).Text("MS Shell Dlg");
    b.Align().Dword(WS_CHILD | WS_VISIBLE).Dword(0).Rect(10, 10, 50, 14).Word(1);
    b.Ordinal(0x0080).Text("OK").Word(0);
    b.Align().Dword(WS_CHILD | WS_VISIBLE).Dword(0).Rect(20, 30, 40, 8).Word(2);
    b.Text("Custom").Ordinal(0x65).Word(6).Dword(0xDEADBEEF);  // length 6 counts its own word
    b.Align().Dword(WS_CHILD | WS_VISIBLE).Dword(0).Rect(100, 50, 60, 20).Word(3);
    b.Ordinal(0x0081).Text("").Word(0);
    return b;
}

Bytes ExtendedTemplate() {
    Bytes b;
    // Version 1 followed by 0xFFFF marks the extended form. The help id and extended style come
    // before the style here, while the plain form starts with the style.
    b.Word(1).Word(0xFFFF).Dword(0).Dword(0).Dword(kStyle).Word(3).Rect(0, 0, 200, 100);
    // The extended form puts weight, italic and character set between the point size and the face
    // name.
    b.Ordinal(7).Text("MyClass").Text("Extended").Word(8).Word(FW_NORMAL).Byte(0).Byte(1).Text("MS Shell Dlg");
    // Extended controls carry a help id first and a 32-bit control id after the rectangle, where
    // the plain form has a 16-bit one.
    b.Align().Dword(0).Dword(0).Dword(WS_CHILD | WS_VISIBLE).Rect(10, 10, 50, 14).Dword(1);
    b.Ordinal(0x0080).Text("OK").Word(0);
    b.Align().Dword(0).Dword(0).Dword(WS_CHILD | WS_VISIBLE).Rect(20, 30, 40, 8).Dword(2);
    b.Text("Custom").Ordinal(0x65).Word(4).Dword(0xDEADBEEF);  // the extended length is the data's alone
    b.Align().Dword(0).Dword(0).Dword(WS_CHILD | WS_VISIBLE).Rect(100, 50, 60, 20).Dword(3);
    b.Ordinal(0x0081).Text("").Word(0);
    return b;
}

// Gathers x, y, cx and cy of the dialog and then of each control into one flat list, in the order
// written. The cast to short restores the sign of negative coordinates.
std::vector<int> RectsOf(const Bytes& b) {
    std::vector<int> values;
    for (size_t at : b.rects)
        for (int i = 0; i < 4; ++i)
            values.push_back(static_cast<short>(b.data[at + 2 * i] | (b.data[at + 2 * i + 1] << 8)));
    return values;
}

}  // namespace

TEST(RescaleDialogTemplate, RewritesTheDialogAndEveryControlOfBothForms) {
    struct Case {
        const char* what;
        CSize measured;
        std::vector<int> rects;
    };
    const Case cases[] = {
        {"measured at twice its units: unchanged", CSize(400, 200),
         {0, 0, 200, 100, 10, 10, 50, 14, 20, 30, 40, 8, 100, 50, 60, 20}},
        {"a larger font", CSize(500, 250), {0, 0, 160, 80, 8, 8, 40, 11, 16, 24, 32, 6, 80, 40, 48, 16}},
    };
    for (Bytes (*make)() : {PlainTemplate, ExtendedTemplate}) {
        for (const Case& c : cases) {
            Bytes b = make();
            const std::vector<BYTE> before = b.data;
            // The dialog is 200 x 100 units. Measured at 500 x 250 pixels it has 2.5 pixels per
            // unit, and 2 are asked for, so each value is multiplied by 0.8: 200 becomes 160, and
            // a height of 14 becomes 11.2, cut to 11.
            ASSERT_TRUE(RescaleDialogTemplateBytes(b.data.data(), b.data.size(), 2, 2, c.measured)) << c.what;
            EXPECT_EQ(RectsOf(b), c.rects) << c.what;
            // Nothing but the rectangles changes.
            std::vector<BYTE> others = b.data;
            std::vector<BYTE> original = before;
            // Blanks the 8 bytes of each rectangle in both copies, so the comparison covers all
            // the other bytes.
            for (size_t at : b.rects)
                for (size_t i = 0; i < 8; ++i) others[at + i] = original[at + i] = 0;
            EXPECT_EQ(others, original) << c.what;
        }
    }
}

TEST(RescaleDialogTemplate, ADamagedTemplateIsLeftAlone) {
    for (Bytes (*make)() : {PlainTemplate, ExtendedTemplate}) {
        const Bytes whole = make();
        // Both templates end with the last control's creation data length, so each shorter prefix
        // is incomplete. A cut inside the last control must also leave the earlier rectangles as
        // they were, so no rectangle may be written until the whole template has been walked.
        for (size_t cut = 0; cut < whole.data.size(); ++cut) {
            std::vector<BYTE> part(whole.data.begin(), whole.data.begin() + static_cast<std::ptrdiff_t>(cut));
            const std::vector<BYTE> before = part;
            EXPECT_FALSE(RescaleDialogTemplateBytes(part.data(), part.size(), 2, 2, CSize(500, 250))) << cut;
            EXPECT_EQ(part, before) << cut;
            EXPECT_EQ(GetDialogTemplateSizeInPixels(part.data(), part.size()), CSize(0, 0)) << cut;
        }
    }
    Bytes b = PlainTemplate();
    // The template is whole here, but a measured size of zero gives no ratio to scale by.
    EXPECT_FALSE(RescaleDialogTemplateBytes(b.data.data(), b.data.size(), 2, 2, CSize(0, 0)));
}

TEST(RescaleDialogTemplate, TheDialogComesOutAtTheAskedPixelsPerUnit) {
    const HINSTANCE self = ::GetModuleHandleA(nullptr);
    EXPECT_EQ(RescaleDialogTemplate(CWindowsResource(self, 999, RT_DIALOG), 2, 2), nullptr);

    for (UINT id : {IDD_PLAIN, IDD_EXTENDED}) {
        // The result is a global memory block that the caller locks, unlocks and frees. Creating
        // the dialog reads the template during the call, so the block can go straight afterwards.
        HGLOBAL hBlock = RescaleDialogTemplate(CWindowsResource(self, id, RT_DIALOG), 2, 2);
        ASSERT_NE(hBlock, nullptr) << id;
        auto* dialog = static_cast<LPCDLGTEMPLATEA>(::GlobalLock(hBlock));
        HWND hwnd = ::CreateDialogIndirectParamA(self, dialog, nullptr,
                                                 [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
        ::GlobalUnlock(hBlock);
        ::GlobalFree(hBlock);
        ASSERT_NE(hwnd, nullptr) << id;
        RECT client{};
        ::GetClientRect(hwnd, &client);
        // Truncation to whole dialog units costs at most a unit's pixels.
        EXPECT_NEAR(client.right, 400, 8) << id;
        EXPECT_NEAR(client.bottom, 200, 16) << id;
        RECT control{};
        ::GetWindowRect(::GetDlgItem(hwnd, IDC_SECOND), &control);
        EXPECT_NEAR(control.right - control.left, 200, 8) << id;
        ::DestroyWindow(hwnd);
    }
}
