// Replays the resource readers' fuzz target without libFuzzer (see
// FuzzReplay.h).  The seeds come from the project's own test fixtures: the
// version, dialog and menu resources of the tests' resource scripts
// (compiled here with the resource compiler), and the tests' bitmaps,
// icons and cursors.  The work tree is found from the current folder up.
#include "FuzzReplay.h"
#include "FuzzSeeds.h"
#include "ResourceCompiler.h"

#include "../tests/VersionBlockBuilder.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Builds the seed corpus for the resource fuzz target and hands control to the shared replay
// driver. WriteSeedCorpus finds the work tree, then gathers seeds from a built version sample, the
// compiled scripts and the image files, and writes them together at the end. Every seed starts
// with the byte by which the fuzz target picks a reader, so these values must match its switch. A
// script that fails to compile or an image that yields no bytes is skipped, and the rest are still
// written.
constexpr const char* kScripts[] = {
    "platform/resources/tests/sample.rc",          "_Modules/KvTools21/tests/KvResource_test.rc",
    "_Modules/KvResData100/tests/ResUiTests.rc",   "_Modules/Quillet/tests/control/ControlTests.rc",
    "_Modules/kvRichEdit100/tests/RichTextField_test.rc", "CvDesk/uisupport/tests/uisupport_test.rc",
    "platform/tools/layerdemo/layerdemo.rc",
};

// Image files: the kind byte (3 .bmp, 4 .ico, 5 .cur) and the file.
constexpr std::pair<uint8_t, const char*> kImages[] = {
    {3, "_Modules/KvTools21/tests/clr20.bmp"},         {3 + 6, "_Modules/KvTools21/tests/rgb24.bmp"},
    {3 + 6 * 0x90, "_Modules/KvTools21/tests/rgb24t16.bmp"}, {3 + 6 * 3, "_Modules/KvTools21/tests/clr300.bmp"},
    {4, "_Modules/KvEdit98/images/ruler/tab_center.ico"}, {4 + 6, "_Modules/KvEdit98/images/ruler/right_indent.ico"},
    {5, "_Modules/Quillet/module/images/finger.cur"},
};

int WriteSeedCorpus(const char* dir) {
    // The first script doubles as the marker that identifies the work tree, so moving that file
    // means changing the list.
    const fs::path root = platform::fuzz::WorkTree(kScripts[0]);
    if (root.empty()) {
        std::fprintf(stderr, "run inside the work tree: %s not found\n", kScripts[0]);
        return 0;
    }
    std::vector<platform::fuzz::Seed> seeds;
    // The version tests' own resource.
    std::vector<uint8_t> version{0};
    for (unsigned char b : version_test::SampleVersion(u"Sample \u00e9")) version.push_back(b);
    seeds.push_back({"version-sample", std::move(version)});
    for (const char* script : kScripts) {
        cvrc::CompileOptions options;
        options.scriptPath = (root / script).string();
        // Includes are searched in the platform headers, the script's own folder and the folder
        // above it.
        options.includeDirs = {(root / "platform/include").string(), (root / script).parent_path().string(),
                               (root / script).parent_path().parent_path().string()};
        cvrc::CompileResult result;
        try {
            result = cvrc::compileScript(options);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", script, e.what());
            continue;
        }
        const std::string stem = fs::path(script).stem().string();
        for (const cvrc::CompiledResource& res : result.resources) {
            uint8_t kind;
            const char* label;
            // A type without a number is looked up as 0.
            switch (res.type.number.value_or(0)) {
            case uint16_t(cvrc::ResourceType::Version): kind = 0, label = "version"; break;
            case uint16_t(cvrc::ResourceType::Dialog): kind = 1, label = "dialog"; break;
            case uint16_t(cvrc::ResourceType::Menu): kind = 2, label = "menu"; break;
            // Inside the switch, `continue` moves on to the next resource, so kind and label are
            // always set once the switch is passed.
            default: continue;
            }
            std::vector<uint8_t> data{kind};
            data.insert(data.end(), res.data.begin(), res.data.end());
            // Resources are identified by number or by text, and the seed's name uses whichever is
            // present, as in "sample-dialog-101" for a dialog numbered 101 in sample.rc.
            const std::string name = res.name.number ? std::to_string(*res.name.number) : res.name.name;
            seeds.push_back({stem + "-" + label + "-" + name, std::move(data)});
        }
    }
    for (const auto& [kind, file] : kImages) {
        // The byte also carries the parameter, as reader + 6 * parameter: 3 + 6 * 3 = 21 is read
        // back as a bitmap with parameter 3.
        std::vector<uint8_t> data{kind};
        std::vector<uint8_t> bytes = platform::fuzz::ReadFileBytes(root / file);
        if (bytes.empty()) continue;
        data.insert(data.end(), bytes.begin(), bytes.end());
        seeds.push_back({"image-" + fs::path(file).filename().string(), std::move(data)});
    }
    return platform::fuzz::WriteSeeds(dir, seeds);
}

}  // namespace

int main(int argc, char** argv) {
    return platform::fuzz::RunReplay(argc, argv, {WriteSeedCorpus, 20260303u});
}
