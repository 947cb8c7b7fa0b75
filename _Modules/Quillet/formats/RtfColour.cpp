// The RTF writer's colour map and colour table.
#include "formats/RtfColour.h"

#include "formats/Stream.h"
#include "layout/TextOut.h"
#include "model/Text.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The step shares no factor with 2000 and 101 steps of 17 come to 1717, so one walk of 102 probes
// never visits a slot twice.
constexpr int32_t kColourSlots = 2000;
constexpr int32_t kColourProbeStep = 17;
constexpr int32_t kColourProbes = 102;

// Drops the top byte, so values that differ only there share one entry.
uint32_t ColourKey(int32_t colour) { return static_cast<uint32_t>(colour) & 0xFFFFFFu; }

// A top byte of 0xFF marks an index: 0xFF000005 stands for entry 5, not for an RGB value.
bool IsPaletteIndex(int32_t value) { return (static_cast<uint32_t>(value) >> 24) == 0xFFu; }

int WriteColourEntry(QLTSTREAM* stream, uint32_t rgb) {
    return stream->Printf("\\red%d\\green%d\\blue%d;", static_cast<int>(rgb & 0xFF),
                          static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>((rgb >> 16) & 0xFF));
}

}  // namespace

void RTFCOLORMAP::Init() {
    Free();
    entries = static_cast<RTFCOLORSLOT*>(std::malloc(sizeof(RTFCOLORSLOT) * kColourSlots));
    // If the allocation fails the capacity stays 0, and Add and Lookup then answer 0 without
    // touching the slots.
    capacity = entries ? kColourSlots : 0;
    for (int32_t i = 0; i < capacity; ++i) entries[i] = RTFCOLORSLOT{0, -1};
    nextNumber = 0;
}

void RTFCOLORMAP::Free() {
    std::free(entries);
    entries = nullptr;
    capacity = 0;
}

int RTFCOLORMAP::Add(int32_t colour) {
    if (!entries || capacity <= 0) return 0;
    const uint32_t key = ColourKey(colour);
    int32_t slot = static_cast<int32_t>(key % static_cast<uint32_t>(capacity));
    for (int32_t probe = 0; probe < kColourProbes; ++probe) {
        RTFCOLORSLOT& s = entries[slot];
        // Entries are not removed singly, so an empty slot on the walk proves the colour absent.
        // Keys 255 and 2255 both start at slot 255; the second to arrive moves on to 272.
        if (s.number < 0) {
            s = RTFCOLORSLOT{static_cast<int32_t>(key), nextNumber++};
            return 1;
        }
        if (static_cast<uint32_t>(s.colour) == key) return 0;
        slot = (slot + kColourProbeStep) % capacity;
    }
    return 0;
}

int32_t RTFCOLORMAP::Lookup(int32_t colour) const {
    if (!entries || capacity <= 0) return 0;
    const uint32_t key = ColourKey(colour);
    int32_t slot = static_cast<int32_t>(key % static_cast<uint32_t>(capacity));
    // Must walk exactly as Add does, or stored colours would not be found.
    for (int32_t probe = 0; probe < kColourProbes; ++probe) {
        const RTFCOLORSLOT& s = entries[slot];
        if (s.number < 0) return 0;
        if (static_cast<uint32_t>(s.colour) == key) return s.number;
        slot = (slot + kColourProbeStep) % capacity;
    }
    return 0;
}

int32_t RTFCOLORMAP::NumberFor(int32_t runValue) const {
    if (IsPaletteIndex(runValue)) return runValue & 0xFF;
    if (limit) return ColorRefToIndex(static_cast<COLORREF>(ColourKey(runValue)));
    return Lookup(runValue);
}

int RTFCOLORMAP::WriteColorTable(QLTSTREAM* stream, TEXT* doc, int32_t first, int32_t last) {
    if (!stream) return 1;
    stream->Put("{\\colortbl\r\n", -1);
    for (int i = 0; i < 16; ++i) {
        WriteColourEntry(stream, kFixedColourTable[i]);
        if (i % 4 == 3) stream->Put("\r\n", -1);
    }
    if (!limit && doc && doc->parCount > 0) {
        // Add numbers these without writing them again, since their entries are already out.
        // Numbers match table positions only if the map is freshly initialised and the sixteen
        // colours differ.
        for (int i = 0; i < 16; ++i) Add(static_cast<int32_t>(kFixedColourTable[i]));
        first = std::max(first, 0);
        last = std::min(last, doc->parCount - 1);
        PARITER it{};
        for (TEXTPAR* par = it.Init(doc, first)->Par(); par && it.IsAtOrBefore(last); par = it.Next()) {
            // Palette indexes are written as their index and need no entry.
            for (unsigned r = 0; r < par->colourRuns.count; ++r) {
                const int32_t value = par->colourRuns.At<TEXTRUN>(r)->value;
                // An entry is written only when Add has just given out a number, which keeps
                // entries and numbers in step; repeats write nothing.
                if (IsPaletteIndex(value) || !Add(value)) continue;
                WriteColourEntry(stream, ColourKey(value));
                stream->Put("\r\n", -1);
            }
        }
    }
    return stream->Put("}\r\n", -1);
}
