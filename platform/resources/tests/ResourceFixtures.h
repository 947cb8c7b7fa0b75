// Hand-built resource tables registered for the test program, exactly as a
// generated resource file registers its module's table.
#pragma once
#include <platform/resource_table.h>
#include <platform/resources/resources.h>
#include <winbase.h>

#include <atomic>
#include <string>
#include <vector>

namespace resources_test {

struct Item {
    std::string typeName;  // empty: the number typeId
    WORD typeId = 0;
    std::string name;  // empty: the number nameId
    WORD nameId = 0;
    WORD language = 0;
    std::vector<unsigned char> data;
};

inline Item Numbered(WORD type, WORD id, WORD language, std::vector<unsigned char> data) {
    return Item{{}, type, {}, id, language, std::move(data)};
}

// Registers `items` in the test program's module under an anchor of its
// own, and takes exactly those resources away again when it goes.
class ScopedResources {
public:
    explicit ScopedResources(std::vector<Item> items) : items_(std::move(items)), anchor_(NextAnchor()) {
        for (const Item& item : items_)
            table_.push_back(PlatformResource{item.typeName.empty() ? nullptr : item.typeName.c_str(), item.typeId,
                                              item.name.empty() ? nullptr : item.name.c_str(), item.nameId,
                                              item.language, item.data.data(),
                                              static_cast<DWORD>(item.data.size())});
        PlatformRegisterResources(anchor_, table_.data(), table_.size());
    }
    ~ScopedResources() { PlatformUnregisterResources(anchor_); }
    ScopedResources(const ScopedResources&) = delete;
    ScopedResources& operator=(const ScopedResources&) = delete;

    const PlatformResource& Entry(size_t i) const { return table_[i]; }

private:
    // Distinct addresses inside the test program; enough of them that no two
    // live tables ever share one.
    static const void* NextAnchor() {
        static const char anchors[65536] = {};
        static std::atomic<unsigned> next{0};
        return &anchors[next++ % sizeof anchors];
    }

    std::vector<Item> items_;
    std::vector<PlatformResource> table_;
    const void* anchor_;
};

// A string-table block: sixteen counted UTF-16 strings, the ones not given
// empty.
inline std::vector<unsigned char> StringBlock(const std::vector<std::pair<int, std::u16string>>& strings) {
    std::u16string slots[16];
    for (const auto& [index, text] : strings) slots[index] = text;
    std::vector<unsigned char> out;
    for (const std::u16string& s : slots) {
        auto put = [&](char16_t unit) {
            out.push_back(static_cast<unsigned char>(unit & 0xFF));
            out.push_back(static_cast<unsigned char>(unit >> 8));
        };
        put(static_cast<char16_t>(s.size()));
        for (char16_t c : s) put(c);
    }
    return out;
}

inline std::vector<unsigned char> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace resources_test
