#include "app/StringArrayEx.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Load(UINT id, char separator, BOOL* result = nullptr) {
    CStringArrayEx list;
    list.Add("left over");
    const BOOL loaded = list.LoadFromString(id, separator);
    if (result) *result = loaded;
    std::vector<std::string> pieces;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) pieces.emplace_back(list[i]);
    return pieces;
}

using Pieces = std::vector<std::string>;

// Every piece between separators, empty ones included (two separators in
// a row, one at the end); a text without the separator is one piece; an
// id without text gives one empty piece.  The list is emptied first.
TEST(StringArrayEx, SplitsTheStringAtTheSeparator) {
    const struct {
        UINT id;
        char separator;
        Pieces pieces;
    } cases[] = {
        {IDS_FILE_ERR_DISK_FULL, ' ', {"The", "disk", "is", "full"}},
        {IDS_FILE_ERR_TOO_MANY_OPEN_FILES,
         'e',
         {"Th", " p", "rmitt", "d numb", "r of op", "n fil", "s was ", "xc", "", "d", "d"}},
        {IDS_FILE_ERR_HARDWARE_ERROR, 'r', {"The", "e was a ha", "dwa", "e e", "", "o", ""}},
        {IDS_FILE_ERR_SHARING_VIOLATION, ',', {"SHARE.EXE was not loaded", " or a shared region was locked"}},
        {IDS_FILE_ERR_DISK_FULL, '\n', {"The disk is full"}},
        {3999, '\n', {""}},
    };
    for (const auto& c : cases) {
        BOOL loaded = FALSE;
        EXPECT_EQ(Load(c.id, c.separator, &loaded), c.pieces) << c.id << " '" << c.separator << "'";
        EXPECT_TRUE(loaded);
    }
}

}  // namespace
