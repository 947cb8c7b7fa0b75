// Test support: BMP files written for picture objects, and a control with a
// live window whose pictures come from the built-in picture module, with a
// picture registry of its own for the test.
#pragma once

#include "formats/ObjRegistry.h"
#include "formats/PictRec.h"
#include "formats/PictureModule.h"
#include "formats/PictureObject.h"
#include "shell/EngineState.h"
#include "tests/PictureBytes.h"
#include "tests/WindowPaintFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// A 24-bit BMP file of width x height pixels whose pixel (x, y), counted
// from the top-left, is colourAt(x, y); false when it cannot be written.
inline bool WriteBmpFile(const std::string& path, int width, int height,
                         const std::function<COLORREF(int, int)>& colourAt) {
    const int rowBytes = (width * 3 + 3) & ~3;
    const uint32_t pixelBytes = static_cast<uint32_t>(rowBytes * height);
    std::vector<uint8_t> file(54 + pixelBytes, 0);
    auto put16 = [&](size_t at, uint32_t v) {
        file[at] = static_cast<uint8_t>(v);
        file[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    auto put32 = [&](size_t at, uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    put16(26, 1);
    put16(28, 24);
    put32(34, pixelBytes);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = &file[54 + static_cast<size_t>(height - 1 - y) * rowBytes];
        for (int x = 0; x < width; ++x) {
            const COLORREF c = colourAt(x, y);
            row[x * 3] = GetBValue(c);
            row[x * 3 + 1] = GetGValue(c);
            row[x * 3 + 2] = GetRValue(c);
        }
    }
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && ok;
}

// The object's rectangle (-1 everywhere when it leaves it alone).
inline RECT PictureRect(EXTOBJ* object) {
    RECT r{-1, -1, -1, -1};
    object->GetRect(&r);
    return r;
}

class PictureTest : public WindowPaintTest {
protected:
    static constexpr COLORREF kRed = RGB(255, 0, 0);

    void SetUp() override {
        WindowPaintTest::SetUp();
        ASSERT_EQ(g_objRegistry.current.newObject, &PictureNewExtObj) << "the first control registered the picture module";
        std::swap(savedRegistry_.slots, g_pictureRegistry.slots);
        std::swap(savedRegistry_.count, g_pictureRegistry.count);
        dir_ = testing::TempDir() + "/qltpic-" + std::to_string(GetCurrentProcessId());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        for (APIC_OBJ* p : made_) p->DeletingDtor(1);
        made_.clear();
        std::swap(savedRegistry_.slots, g_pictureRegistry.slots);
        std::swap(savedRegistry_.count, g_pictureRegistry.count);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        WindowPaintTest::TearDown();
    }
    // A solid red BMP of the size in the test's folder (name may hold folders).
    std::string RedBmp(int width, int height, const std::string& name = "red.bmp") {
        const std::string path = dir_ + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_TRUE(WriteBmpFile(path, width, height, [](int, int) { return kRed; }));
        return path;
    }
    // The bytes as a file of the test's folder; its path.
    std::string BytesFile(const std::string& name, const picture_bytes::Bytes& bytes) {
        const std::string path = dir_ + "/" + name;
        std::FILE* out = std::fopen(path.c_str(), "wb");
        EXPECT_NE(out, nullptr) << path;
        if (out) {
            EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), out), bytes.size());
            std::fclose(out);
        }
        return path;
    }
    // A placeable metafile of an inch by half an inch whose window of
    // 100 x 50 units a rectangle fills.
    std::string BoxMetafile(const std::string& name) {
        return BytesFile(name, picture_bytes::MakePlaceable(picture_bytes::MakeMetafileBytes(100, 50), 0, 0, 1440,
                                                            720, 1440));
    }
    // A picture made by the picture module for the control's window, kept
    // until the test ends (Forget hands it over).
    APIC_OBJ* NewPicture(const char* description = "qltpic:") {
        EXTOBJ* object = CreateExternalObject(window_, description);
        auto* picture = dynamic_cast<APIC_OBJ*>(object);
        if (picture) made_.push_back(picture);
        return picture;
    }
    // A picture loaded from the file; null when the load failed.
    APIC_OBJ* LoadedPicture(const std::string& path) {
        APIC_OBJ* picture = NewPicture();
        if (!picture) return nullptr;
        const std::string description = "qltpic:" + path;
        return picture->Create(description.c_str()) == 1 ? picture : nullptr;
    }
    void Destroy(APIC_OBJ* picture) {
        std::erase(made_, picture);
        picture->DeletingDtor(1);
    }
    // Hands a picture over to whoever destroys it.
    void Forget(APIC_OBJ* picture) { std::erase(made_, picture); }

    std::string dir_;
    std::vector<APIC_OBJ*> made_;
    APIC_REGISTRY savedRegistry_;
};
