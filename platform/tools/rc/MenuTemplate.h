// Menu templates: the normal layout (MENUITEMTEMPLATEHEADER, items with
// MF_END on the last of each level) and the extended one (MENUEX, DWORD
// aligned items, a help id on each popup).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace cvrc {

struct MenuItem {
    std::u16string text;
    std::uint32_t id = 0;
    bool popup = false;
    // Normal menus: the MF_* option flags (MF_CHECKED, MF_GRAYED, ...).
    std::uint16_t options = 0;
    // Extended menus.
    std::uint32_t type = 0;   // MFT_*
    std::uint32_t state = 0;  // MFS_*
    std::uint32_t helpId = 0;
    std::vector<MenuItem> children;
};

constexpr std::uint16_t kMfGrayed = 0x0001;
constexpr std::uint16_t kMfDisabled = 0x0002;
constexpr std::uint16_t kMfChecked = 0x0008;
constexpr std::uint16_t kMfPopup = 0x0010;
constexpr std::uint16_t kMfMenuBarBreak = 0x0020;
constexpr std::uint16_t kMfMenuBreak = 0x0040;
constexpr std::uint16_t kMfEnd = 0x0080;
constexpr std::uint16_t kMfHelp = 0x4000;
constexpr std::uint32_t kMftSeparator = 0x0800;

std::vector<std::uint8_t> encodeMenu(const std::vector<MenuItem>& items);
std::vector<std::uint8_t> encodeMenuEx(const std::vector<MenuItem>& items, std::uint32_t helpId = 0);

}  // namespace cvrc
