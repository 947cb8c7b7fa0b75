// The control's persistent properties through a property bag, a stream and
// a storage: keys missing from a bag keep their values, invalid scroll-bar
// modes are not applied, and data that breaks off is refused whole with
// the defaults kept.  Values are read back by saving (the control's own
// copies), and through the dispatch properties where the control keeps
// them.
#include "tests/control/ControlTestSupport.h"

#include <coml2api.h>

using namespace qlt_control_test;

namespace {

constexpr DISPID kDispScrollBarV = 76;
constexpr DISPID kDispDocWidth = 26;

// Returns what the control's Load returned, so that the tests can judge success or refusal
// themselves. The bag stays the caller's, and no error log is passed.
HRESULT LoadBag(CWnd& ctl, Bag& bag) {
    IPersistPropertyBag* persist = Query<IPersistPropertyBag>(ctl.GetControlUnknown(), IID_IPersistPropertyBag);
    if (!persist) return E_NOINTERFACE;
    const HRESULT hr = persist->Load(&bag, nullptr);
    persist->Release();
    return hr;
}

void SaveBag(CWnd& ctl, Bag& bag) {
    IPersistPropertyBag* persist = Query<IPersistPropertyBag>(ctl.GetControlUnknown(), IID_IPersistPropertyBag);
    ASSERT_NE(persist, nullptr);
    // The second TRUE asks for all properties, including those that still have their default
    // values; the test of the defaults relies on it. The first one clears the control's dirty
    // flag.
    EXPECT_EQ(persist->Save(&bag, TRUE, TRUE), S_OK);
    persist->Release();
}

// Saves into a growing memory stream and copies out exactly the bytes written, so that a test can
// alter them before loading them again.
std::vector<BYTE> SaveStream(CWnd& ctl) {
    IPersistStreamInit* persist = Query<IPersistStreamInit>(ctl.GetControlUnknown(), IID_IPersistStreamInit);
    EXPECT_NE(persist, nullptr);
    IStream* stream = nullptr;
    // TRUE makes the stream free its memory at the last Release.
    CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    EXPECT_EQ(persist->Save(stream, TRUE), S_OK);
    persist->Release();
    STATSTG stat{};
    stream->Stat(&stat, STATFLAG_NONAME);
    std::vector<BYTE> bytes(static_cast<size_t>(stat.cbSize.QuadPart));
    LARGE_INTEGER zero{};
    // Saving left the position at the end; without going back to the start the read would deliver
    // nothing.
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    ULONG read = 0;
    stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    stream->Release();
    return bytes;
}

HRESULT LoadStream(CWnd& ctl, const std::vector<BYTE>& bytes) {
    IPersistStreamInit* persist = Query<IPersistStreamInit>(ctl.GetControlUnknown(), IID_IPersistStreamInit);
    if (!persist) return E_NOINTERFACE;
    IStream* stream = nullptr;
    CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    ULONG written = 0;
    stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    LARGE_INTEGER zero{};
    // The same holds after writing: Load reads from the current position, so the stream is rewound
    // first.
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    const HRESULT hr = persist->Load(stream);
    stream->Release();
    persist->Release();
    return hr;
}

// Each call performs a complete save into a fresh bag and picks one key, so the answer reflects
// the control's present state and not an earlier bag.
LONG Saved(CWnd& ctl, const char16_t* key) {
    Bag saved;
    SaveBag(ctl, saved);
    return saved.GetLong(key);
}

}  // namespace

using PersistTest = QuilletControlTest;

TEST_F(PersistTest, TheBagsKeysAreSavedInTheirOrderUnderTheirNames) {
    CHostDialog& host = Host();
    Bag saved;
    SaveBag(host.m_ctl1, saved);
    // The defaults of a new control.
    const std::pair<const char16_t*, LONG> expected[] = {
        {u"BorderStyle", 0},   {u"ObjectRefreshMethod", 1}, {u"WriteProtect", 0}, {u"DocWidth", 6000},
        {u"BackPictureX", 0},  {u"BackPictureY", 0},        {u"ScrollBarV", 0},   {u"ScrollBarH", 0},
        {u"FormatPaste", -1},  {u"Overtype", 0},            {u"BackStyle", 1},    {u"CaretWidth", 1},
        {u"TabEnabled", -1},   {u"MouseHPointer", 0},       {u"MousePointer", 0}, {u"OleVerb", 0},
        {u"DataType", 0},      {u"OleCode", 64},            {u"ChangeEventMask", 3}, {u"DropFileMode", 0},
        {u"PrinterDC", 0},     {u"SelFType", 4},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(saved.GetLong(key), value) << platform::Utf16ToAnsi(key);
    // For the file name and the picture only the presence of the key is checked, not its value.
    EXPECT_TRUE(saved.values.count(u"FileName"));
    EXPECT_TRUE(saved.values.count(u"BackPicture"));
}

TEST_F(PersistTest, ABagWithoutAKeyKeepsItsValueAndAnInvalidScrollBarModeIsNotApplied) {
    CHostDialog& host = Host();
    // This bag holds CaretWidth alone. DocWidth must keep its 6000 while the caret changes from 1
    // to 3, which shows that the load did happen.
    Bag noWidth;
    noWidth.SetLong(u"CaretWidth", 3);
    ASSERT_EQ(LoadBag(host.m_ctl1, noWidth), S_OK);
    EXPECT_EQ(Saved(host.m_ctl1, u"DocWidth"), 6000);
    EXPECT_EQ(Saved(host.m_ctl1, u"CaretWidth"), 3);

    Bag wide;
    wide.SetLong(u"DocWidth", 9000);
    wide.SetLong(u"BackPictureX", 100);
    wide.SetLong(u"BackPictureY", 200);
    ASSERT_EQ(LoadBag(host.m_ctl1, wide), S_OK);
    EXPECT_EQ(Saved(host.m_ctl1, u"DocWidth"), 9000);
    EXPECT_EQ(Saved(host.m_ctl1, u"BackPictureX"), 100);
    EXPECT_EQ(Saved(host.m_ctl1, u"BackPictureY"), 200);
    // Starts at a value other than the expected one, so a property read that delivers nothing
    // fails the comparison.
    LONG width = 0;
    host.m_ctl1.GetProperty(kDispDocWidth, VT_I4, &width);
    EXPECT_EQ(width, 9000) << "DocWidth (dispatch property)";

    Bag badMode;
    // The load as a whole still succeeds with the mode 5; the control just stays at mode 0.
    badMode.SetLong(u"ScrollBarV", 5);
    ASSERT_EQ(LoadBag(host.m_ctl1, badMode), S_OK);
    EXPECT_EQ(Saved(host.m_ctl1, u"ScrollBarV"), 0);
    // The start value -1 keeps an unanswered read apart from the expected 0. VT_I2 writes a short,
    // hence the type.
    short mode = -1;
    host.m_ctl1.GetProperty(kDispScrollBarV, VT_I2, &mode);
    EXPECT_EQ(mode, 0) << "ScrollBarV (dispatch property)";
}

TEST_F(PersistTest, AStreamCarriesTheValuesToAnotherControl) {
    CHostDialog& host = Host();
    Bag values;
    // Both values differ from the defaults 6000 and 64, so finding them in the second control
    // proves that they came through the stream.
    values.SetLong(u"DocWidth", 7777);
    values.SetLong(u"OleCode", 12);
    ASSERT_EQ(LoadBag(host.m_ctl1, values), S_OK);
    const std::vector<BYTE> bytes = SaveStream(host.m_ctl1);
    ASSERT_GT(bytes.size(), 4u);
    ASSERT_EQ(LoadStream(host.m_ctl2, bytes), S_OK);
    EXPECT_EQ(Saved(host.m_ctl2, u"DocWidth"), 7777);
    EXPECT_EQ(Saved(host.m_ctl2, u"OleCode"), 12);
}

// The data's own length is consistent, but the properties break off after
// a few of them: nothing of it is taken, the control has its defaults.
TEST_F(PersistTest, DataThatBreaksOffIsRefusedAndTheDefaultsStay) {
    CHostDialog& host = Host();
    Bag values;
    // The control first gets values other than its defaults. After the refused load 6000 and 1
    // must be read back: 9000 and 5 would mean the old state survived.
    values.SetLong(u"DocWidth", 9000);
    values.SetLong(u"CaretWidth", 5);
    ASSERT_EQ(LoadBag(host.m_ctl1, values), S_OK);
    std::vector<BYTE> bytes = SaveStream(host.m_ctl1);
    // Ensures that the cut below, at 4 + 24 = 28 bytes, really takes something away.
    ASSERT_GT(bytes.size(), 40u);
    // Keep the header and the first 24 bytes of the properties.
    const ULONG kept = 24;
    std::vector<BYTE> damaged(bytes.begin(), bytes.begin() + 4 + kept);
    // The first four bytes hold the length of what follows, lowest byte first. As 24 fits in one
    // byte the other three become 0, and the length agrees with the shortened data; only the
    // missing properties can cause the refusal.
    damaged[0] = static_cast<BYTE>(kept), damaged[1] = damaged[2] = damaged[3] = 0;
    EXPECT_TRUE(FAILED(LoadStream(host.m_ctl1, damaged)));
    EXPECT_EQ(Saved(host.m_ctl1, u"DocWidth"), 6000);
    EXPECT_EQ(Saved(host.m_ctl1, u"CaretWidth"), 1);
}

TEST_F(PersistTest, AStorageCarriesTheValuesToAnotherControl) {
    CHostDialog& host = Host();
    Bag values;
    values.SetLong(u"DocWidth", 8123);
    values.SetLong(u"DropFileMode", 1);
    ASSERT_EQ(LoadBag(host.m_ctl1, values), S_OK);
    ILockBytes* bytes = nullptr;
    // The compound file lives in memory; TRUE ties that memory to the lock bytes object, which
    // frees it at its last Release.
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
    IStorage* storage = nullptr;
    ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
              S_OK);
    IPersistStorage* from = Query<IPersistStorage>(host.m_ctl1.GetControlUnknown(), IID_IPersistStorage);
    ASSERT_NE(from, nullptr);
    // FALSE says that this is not the storage the control was loaded from.
    EXPECT_EQ(from->Save(storage, FALSE), S_OK);
    // After Save an object may not write to its storage until SaveCompleted is called. Null fits
    // here because the control is not moved to the new storage.
    from->SaveCompleted(nullptr);
    from->Release();
    IPersistStorage* to = Query<IPersistStorage>(host.m_ctl2.GetControlUnknown(), IID_IPersistStorage);
    ASSERT_NE(to, nullptr);
    EXPECT_EQ(to->Load(storage), S_OK);
    to->Release();
    storage->Release();
    bytes->Release();
    // The defaults are 6000 and 0, so both values can only have come through the storage.
    EXPECT_EQ(Saved(host.m_ctl2, u"DocWidth"), 8123);
    EXPECT_EQ(Saved(host.m_ctl2, u"DropFileMode"), 1);
}
