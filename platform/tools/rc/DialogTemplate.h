// Dialog box templates in the platform's in-memory layouts: DLGTEMPLATE with
// DLGITEMTEMPLATE items, and DLGTEMPLATEEX with DLGITEMTEMPLATEEX items.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cvrc {

// A sz_Or_Ord array: empty (0x0000), 0xFFFF followed by an ordinal, or a
// zero-terminated UTF-16 string.
struct NameOrOrdinal {
    std::optional<std::uint16_t> ordinal;
    std::u16string text;

    static NameOrOrdinal none() { return {}; }
    static NameOrOrdinal of(std::uint16_t n) { return {n, {}}; }
    static NameOrOrdinal of(std::u16string s) { return {std::nullopt, std::move(s)}; }
};

struct DialogControl {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::uint32_t helpId = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::uint32_t id = 0;  // 16 bits in a DLGTEMPLATE
    NameOrOrdinal windowClass;
    NameOrOrdinal text;
    std::vector<std::uint8_t> creationData;  // DLGTEMPLATEEX only
};

struct DialogFont {
    std::uint16_t pointSize = 0;
    std::uint16_t weight = 0;  // DLGTEMPLATEEX only
    std::uint8_t italic = 0;   // DLGTEMPLATEEX only
    std::uint8_t charset = 1;  // DLGTEMPLATEEX only; DEFAULT_CHARSET
    std::u16string face;
};

struct DialogTemplate {
    bool extended = false;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::uint32_t helpId = 0;  // DLGTEMPLATEEX only
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    NameOrOrdinal menu;
    NameOrOrdinal windowClass;
    std::u16string caption;
    std::optional<DialogFont> font;  // written when the style has DS_SETFONT
    std::vector<DialogControl> controls;
};

constexpr std::uint32_t kDsSetFont = 0x40;

std::vector<std::uint8_t> encodeDialog(const DialogTemplate& dialog);

}  // namespace cvrc
