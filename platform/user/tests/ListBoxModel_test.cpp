// The list box's item model on its own: insertion, sorted positions,
// case-insensitive prefix and exact searches from a start index with
// wrap-round, and selection ranges.
#include "../ListBoxModel.h"

#include <gtest/gtest.h>

using platform::user::listbox::CompareText;
using platform::user::listbox::Item;
using platform::user::listbox::ItemList;

namespace {

ItemList Of(std::initializer_list<const char*> texts) {
    ItemList list;
    for (const char* t : texts) list.Insert(-1, Item{t});
    return list;
}

std::vector<std::string> Texts(const ItemList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list.At(i).text);
    return out;
}

}  // namespace

TEST(ListBoxModel, InsertAndEraseKeepOrderAndRejectBadIndexes) {
    ItemList list = Of({"a", "b"});
    EXPECT_EQ(list.Insert(0, Item{"first"}), 0);
    EXPECT_EQ(list.Insert(3, Item{"end"}), 3);
    EXPECT_EQ(list.Insert(-1, Item{"last"}), 4);
    EXPECT_EQ(list.Insert(9, Item{"bad"}), -1);
    EXPECT_EQ(list.Insert(-2, Item{"bad"}), -1);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"first", "a", "b", "end", "last"}));
    EXPECT_TRUE(list.Erase(1));
    EXPECT_FALSE(list.Erase(4));
    EXPECT_FALSE(list.Erase(-1));
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"first", "b", "end", "last"}));
}

TEST(ListBoxModel, SortedInsertionIgnoresCaseAndPutsEqualItemsAfter) {
    ItemList list;
    for (const char* t : {"pear", "Apple", "banana", "apple", "\xC9lan", "zebra", "Banana"}) {
        Item item{t};
        const int at = list.SortedPosition([&](int i) { return CompareText(item.text, list.At(i).text); });
        list.Insert(at, item);
    }
    // Case is ignored first (upper case before lower between equals), accented
    // capitals fold like their small letters.
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"Apple", "apple", "Banana", "banana", "pear", "zebra", "\xC9lan"}));
}

TEST(ListBoxModel, FindPrefixAndExactFromAStartWithWrap) {
    const ItemList list = Of({"Alpha", "beta", "ALPHABET", "gamma", "alp"});
    struct Case {
        const char* text;
        int start;
        bool exact;
        int expected;
    };
    const Case cases[] = {
        {"alp", -1, false, 0},     // from the first item
        {"alp", 0, false, 2},      // after the start, not at it
        {"alp", 2, false, 4},
        {"alp", 4, false, 0},      // wraps round
        {"alpha", -1, true, 0},
        {"alpha", 0, true, 0},     // the wrap reaches the start item last
        {"ALP", -1, true, 4},
        {"BETA", 3, false, 1},
        {"delta", -1, false, -1},
        {"", -1, false, 0},        // an empty prefix matches any item
        {"alp", 99, false, 0},     // a start beyond the end searches from the top
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.Find(c.text, c.start, c.exact), c.expected) << c.text << " from " << c.start;
    EXPECT_EQ(ItemList().Find("a", -1, false), -1);
}

TEST(ListBoxModel, SelectionRangesClipAndReportChange) {
    ItemList list = Of({"0", "1", "2", "3", "4"});
    EXPECT_TRUE(list.SelectRange(3, 1, true));  // either order
    EXPECT_EQ(list.Selected(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(list.SelectRange(1, 3, true));  // nothing new
    EXPECT_TRUE(list.SelectRange(-5, 1, false));
    EXPECT_TRUE(list.SelectRange(4, 40, true));
    EXPECT_EQ(list.Selected(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(list.SelectedCount(), 3);
    EXPECT_TRUE(list.ClearSelection());
    EXPECT_EQ(list.SelectedCount(), 0);
}
