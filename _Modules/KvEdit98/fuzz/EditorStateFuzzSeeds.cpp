// The seed inputs of the editor state's fuzz target, made as the editor
// state's tests make their fixtures: the state of a fresh control and of
// one with distinct values, each as the saved form and as the control's
// stream alone, the control's data broken off after a few values, a
// saved form that ends inside its image, and the states of controls with
// the tests' bitmap and icon files as their background picture.  Run
// inside the work tree for the pictures.
#include "EditorStateFuzz.h"

#include "FuzzSeeds.h"
#include "QLT32_Emulator.h"

#include <atlcomcli.h>
#include <olectl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace editor_state_fuzz {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr const char* kPictureFiles[] = {"_Modules/KvTools21/tests/clr20.bmp",
                                         "_Modules/KvEdit98/images/ruler/tab_center.ico"};

// The picture a file holds, as the control's background takes it; null
// when it does not load.
CComPtr<IPictureDisp> PictureOf(const Bytes& file) {
    CComPtr<IPictureDisp> picture;
    CComPtr<IStream> stream;
    if (file.empty() || FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return picture;
    ULONG written = 0;
    stream->Write(file.data(), static_cast<ULONG>(file.size()), &written);
    LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    ::OleLoadPicture(stream, static_cast<LONG>(file.size()), FALSE, IID_IPictureDisp,
                     reinterpret_cast<void**>(&picture.p));
    return picture;
}

void SetDistinctState(CQLT32_Emulator& ctl) {
    ctl.SetDocWidth(7777);
    ctl.SetScrollBarV(CQLT32_Emulator::QLT_SCROLLBAR_VISIBLE);
    ctl.SetScrollBarH(CQLT32_Emulator::QLT_SCROLLBAR_INVISIBLE);
    ctl.SetCaretWidth(3);
    ctl.SetDropFileMode(1);
    ctl.SetChangeEventMask(7);
}

Bytes WithForm(Form form, const Bytes& bytes) {
    Bytes data(bytes.size() + 1);
    data[0] = form;
    std::copy(bytes.begin(), bytes.end(), data.begin() + 1);
    return data;
}

}  // namespace

int WriteSeedCorpus(const char* dir) {
    std::vector<platform::fuzz::Seed> seeds;
    const Bytes fresh = SavedStateOf([](CQLT32_Emulator&) {});
    const Bytes distinct = SavedStateOf(SetDistinctState);
    seeds.push_back({"saved-fresh", WithForm(kSavedForm, fresh)});
    seeds.push_back({"saved-distinct", WithForm(kSavedForm, distinct)});
    const Bytes contents = ContentsOf(distinct);
    seeds.push_back({"contents-fresh", WithForm(kContents, ContentsOf(fresh))});
    seeds.push_back({"contents-distinct", WithForm(kContents, contents)});
    if (contents.size() > 28) {
        // A consistent length over data that breaks off after a few values.
        Bytes brokenOff(contents.begin(), contents.begin() + 4 + 24);
        brokenOff[0] = 24, brokenOff[1] = brokenOff[2] = brokenOff[3] = 0;
        seeds.push_back({"contents-broken-off", WithForm(kContents, brokenOff)});
    }
    if (distinct.size() > 100)
        seeds.push_back({"saved-cut", WithForm(kSavedForm, Bytes(distinct.begin(), distinct.end() - 100))});
    const std::filesystem::path root = platform::fuzz::WorkTree(kPictureFiles[0]);
    if (root.empty()) std::fprintf(stderr, "run inside the work tree for the pictures: %s not found\n", kPictureFiles[0]);
    for (const char* file : kPictureFiles) {
        if (root.empty()) break;
        CComPtr<IPictureDisp> picture = PictureOf(platform::fuzz::ReadFileBytes(root / file));
        if (!picture) continue;
        const Bytes saved = SavedStateOf([&](CQLT32_Emulator& ctl) {
            SetDistinctState(ctl);
            ctl.SetBackPicture(picture);
        });
        const std::string name = std::filesystem::path(file).filename().string();
        seeds.push_back({"saved-picture-" + name, WithForm(kSavedForm, saved)});
        seeds.push_back({"contents-picture-" + name, WithForm(kContents, ContentsOf(saved))});
    }
    return platform::fuzz::WriteSeeds(dir, seeds);
}

}  // namespace editor_state_fuzz
