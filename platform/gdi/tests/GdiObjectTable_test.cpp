// The GDI handle table and the functions every GDI object shares.
#include <platform/gdi/DeviceContext.h>
#include <platform/gdi/GdiObject.h>
#include <windows.h>

#include <cstring>
#include <future>
#include <thread>

#include <gtest/gtest.h>

using namespace platform::gdi;

namespace {

struct ProbeObject : GdiObject {
    DWORD ObjectType() const override { return OBJ_PEN; }
    int Describe(int size, void* buffer) const override {
        constexpr int kSize = 4;
        if (!buffer) return kSize;
        if (size < kSize) return 0;
        std::memcpy(buffer, "pen", kSize);
        return kSize;
    }
};

TEST(GdiObjectTable, TypeAndDescriptionComeFromTheObject) {
    HGDIOBJ h = InsertGdiObject(std::make_shared<ProbeObject>());
    EXPECT_EQ(GetObjectType(h), static_cast<DWORD>(OBJ_PEN));
    EXPECT_EQ(GetObjectA(h, 0, nullptr), 4);
    char text[8] = {};
    EXPECT_EQ(GetObjectA(h, sizeof text, text), 4);
    EXPECT_STREQ(text, "pen");
    EXPECT_TRUE(DeleteObject(h));
}

TEST(GdiObjectTable, DeleteRules) {
    struct Row {
        const char* what;
        bool stock;
        int selections;
        BOOL result;
        bool stillThere;
    };
    const Row rows[] = {
        {"a plain object is deleted", false, 0, TRUE, false},
        {"a stock object stays and the call succeeds", true, 0, TRUE, true},
        {"an object selected into a DC stays and the call fails", false, 1, FALSE, true},
    };
    for (const Row& row : rows) {
        auto object = std::make_shared<ProbeObject>();
        if (row.stock) object->MarkStock();
        object->selections = row.selections;
        HGDIOBJ h = InsertGdiObject(object);
        EXPECT_EQ(DeleteObject(h), row.result) << row.what;
        EXPECT_EQ(LookupGdiObject(h) != nullptr, row.stillThere) << row.what;
        RemoveGdiObject(h);
    }
}

TEST(GdiObjectTable, UnknownHandlesFailWithInvalidHandle) {
    HGDIOBJ h = InsertGdiObject(std::make_shared<ProbeObject>());
    ASSERT_TRUE(DeleteObject(h));
    for (HGDIOBJ bad : {h, static_cast<HGDIOBJ>(nullptr)}) {
        SetLastError(0);
        EXPECT_FALSE(DeleteObject(bad));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_EQ(GetObjectType(bad), 0u);
        EXPECT_EQ(GetObjectA(bad, 0, nullptr), 0);
    }
}

// Each thread finds the objects it looked up last again without the table;
// a deletion on any thread must still reach them all.
TEST(GdiObjectTable, AHandleDeletedElsewhereNamesNothingOnAnyThread) {
    HGDIOBJ h = InsertGdiObject(std::make_shared<ProbeObject>());
    std::promise<void> seen, deleted;
    std::thread other([&] {
        EXPECT_EQ(GetObjectType(h), static_cast<DWORD>(OBJ_PEN));
        seen.set_value();
        deleted.get_future().wait();
        EXPECT_EQ(GetObjectType(h), 0u);
        EXPECT_EQ(LookupGdiObject(h), nullptr);
    });
    seen.get_future().wait();
    EXPECT_EQ(GetObjectType(h), static_cast<DWORD>(OBJ_PEN));
    ASSERT_TRUE(DeleteObject(h));
    deleted.set_value();
    other.join();
    EXPECT_EQ(GetObjectType(h), 0u);
}

// A typed lookup takes an object only as what it is, whatever type it
// reports: a foreign object claiming to be a DC is no DC.
TEST(GdiObjectTable, TypedLookupsGoByTheClass) {
    struct ClaimsToBeADC : GdiObject {
        DWORD ObjectType() const override { return OBJ_DC; }
    };
    HGDIOBJ foreign = InsertGdiObject(std::make_shared<ClaimsToBeADC>());
    EXPECT_EQ(LookupGdiObjectAs<DeviceContext>(foreign), nullptr);
    EXPECT_EQ(GetMapMode(static_cast<HDC>(foreign)), 0);
    EXPECT_EQ(LookupGdiObjectAs<ProbeObject>(foreign), nullptr);
    RemoveGdiObject(foreign);

    HDC dc = CreateCompatibleDC(nullptr);
    auto object = LookupGdiObjectAs<DeviceContext>(dc);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object.get(), LookupGdiObject(dc).get());
    EXPECT_EQ(LookupGdiObjectAs<GdiObject>(dc).get(), object.get());
    DeleteDC(dc);
}

}  // namespace
