// The printer property name lists before the envelope print set-up
// replaces them, and the conversion object's class factory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/ConvertFactory.h"
#include "document/PrinterNames.h"

namespace {

// The list starts with one empty string, so an empty text still yields one name, and adjacent
// newlines yield an empty name between them: "a\n\nb" gives "a", "", "b". That keeps later names
// at their positions when a number has no name.
std::vector<std::string> SplitNames(const CString& names) {
    std::vector<std::string> list(1);
    for (const char* p = names; *p; ++p) {
        if (*p == '\n')
            list.emplace_back();
        else
            list.back() += *p;
    }
    return list;
}

// The position of a name differs by list. Paper sizes stand at the constant minus one, so
// DMPAPER_A4, 9, is entry 8. Bins stand at the constant itself, so DMBIN_AUTO is entry 7. Printer
// status has "Idle" first, then bit n at n + 1: PRINTER_STATUS_IO_ACTIVE, bit 8, is entry 9.
// Attributes have bit n at n.
TEST(PrinterNames, BuiltInListsByPrinterConstant) {
    struct Row {
        const char* list;
        const CString& names;
        size_t count;
        std::vector<std::pair<size_t, std::string>> entries;
    } rows[] = {
        {"paper sizes", GetPaperSizeNames(), 68,
         {{0, "Letter (8 1/2 x 11in)"},  // DMPAPER_LETTER is 1
          {8, "A4 Sheet (210  x 297mm)"},
          {46, "Envelope Invite (220 x 220mm)"},
          {47, ""},  // paper numbers 48 and 49
          {48, ""},
          {49, "Letter Extra (9 1/2 x 12in)"},
          {67, "A3 Extra Transverse (322 x 445mm)"}}},
        {"paper bins", GetPaperBinNames(), 16,
         {{0, "Unknown"}, {1, "Upper/OnlyOne"}, {7, "Auto"}, {13, "Unknown"}, {15, "FormSource"}}},
        {"printer status", GetPrinterStatusNames(), 26,
         {{0, "Idle"}, {1, "Paused"}, {9, "I\\O Active"}, {25, "Power save"}}},
        {"printer attributes", GetPrinterAttributeNames(), 13, {{0, "Queued"}, {6, "Local"}, {12, "RawOnly"}}},
    };
    for (const Row& row : rows) {
        const std::vector<std::string> names = SplitNames(row.names);
        // A wrong count ends the test here, before the entries below index past the end.
        ASSERT_EQ(names.size(), row.count) << row.list;
        for (const auto& [index, name] : row.entries) EXPECT_EQ(names[index], name) << row.list << " " << index;
    }
}

TEST(PrinterNames, AListIsReplacedWhole) {
    // A copy by value outlives the replacements, so the list can be put back for other tests in
    // the same process.
    const CString builtIn = GetPaperBinNames();
    SetPaperBinNames("Auto\nManual");
    EXPECT_EQ(SplitNames(GetPaperBinNames()), (std::vector<std::string>{"Auto", "Manual"}));
    // Null leaves an empty list and does not bring the built-in names back.
    SetPaperBinNames(nullptr);
    EXPECT_EQ(GetPaperBinNames(), CString(""));
    SetPaperBinNames(builtIn);
    EXPECT_EQ(SplitNames(GetPaperSizeNames()).size(), 68u) << "the other lists stay";
}

TEST(ConvertFactory, KnownByItsClassIdButUnregisteredAndRefusingCreation) {
    CConvertInterfaceFactory& factory = GetConvertInterfaceFactory();
    EXPECT_EQ(COleObjectFactory::FindFactory(CLSID_CvdeskConvertInterface), &factory);
    const CLSID expected = {0xB026BE81, 0xE24E, 0x11D0, {0xA9, 0x38, 0x00, 0x20, 0xAF, 0xD0, 0x09, 0x5F}};
    EXPECT_TRUE(IsEqualGUID(factory.GetClassID(), expected));
    EXPECT_STREQ(factory.m_lpszProgID, "Cvdesk.ConvertInterface");
    EXPECT_FALSE(factory.m_bMultiInstance) << "one running program serves every client";
    EXPECT_FALSE(factory.IsRegistered());

    IClassFactory* pClassFactory = nullptr;
    ASSERT_EQ(factory.ExternalQueryInterface(&IID_IClassFactory, reinterpret_cast<void**>(&pClassFactory)), S_OK);
    ASSERT_NE(pClassFactory, nullptr);
    // Starts out non-null so that the last check proves the refused call wrote null to it.
    IUnknown* pObject = reinterpret_cast<IUnknown*>(&factory);
    EXPECT_EQ(pClassFactory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&pObject)),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(pObject, nullptr);
    // Gives back the reference that the successful query added.
    pClassFactory->Release();
}

}  // namespace
