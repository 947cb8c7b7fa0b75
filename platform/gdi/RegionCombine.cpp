// Boolean combination of two regions by a sweep over their bands: each
// horizontal slab where neither input changes gets one band, whose spans
// come from a linear merge of the two inputs' spans.
#include <platform/gdi/Region.h>

#include <algorithm>
#include <limits>

namespace platform::gdi {
namespace {

bool Apply(RegionOp op, bool a, bool b) {
    switch (op) {
        case RegionOp::And: return a && b;
        case RegionOp::Or: return a || b;
        case RegionOp::Xor: return a != b;
        case RegionOp::Diff: return a && !b;
    }
    return false;
}

// Merges two sorted, non-touching span lists under `op` into `out`, in
// O(na + nb).  Walks the boundaries of both lists in order, toggling each
// side's inside state, and emits a span wherever the result switches on
// and off; the output therefore never has touching spans.
void MergeSpans(const RECT* a, size_t na, const RECT* b, size_t nb, RegionOp op, std::vector<Span>& out) {
    out.clear();
    size_t ia = 0, ib = 0;  // boundary indices: 2k is left of span k, 2k+1 its right
    bool inA = false, inB = false, inOut = false;
    LONG start = 0;
    constexpr int64_t kEnd = std::numeric_limits<int64_t>::max();
    auto boundary = [](const RECT* spans, size_t n, size_t i) -> int64_t {
        if (i >= 2 * n) return kEnd;
        return i % 2 ? spans[i / 2].right : spans[i / 2].left;
    };
    for (;;) {
        const int64_t xa = boundary(a, na, ia);
        const int64_t xb = boundary(b, nb, ib);
        const int64_t x = std::min(xa, xb);
        if (x == kEnd) break;
        if (xa == x) {
            inA = !inA;
            ++ia;
        }
        if (xb == x) {
            inB = !inB;
            ++ib;
        }
        const bool now = Apply(op, inA, inB);
        if (now != inOut) {
            if (now)
                start = static_cast<LONG>(x);
            else
                out.push_back(Span{start, static_cast<LONG>(x)});
            inOut = now;
        }
    }
}

}  // namespace

Region Region::Combine(const Region& a, const Region& b, RegionOp op) {
    // Quick answers that avoid the sweep.
    if (op == RegionOp::And && (a.IsEmpty() || b.IsEmpty())) return Region();
    if (op == RegionOp::Diff && (a.IsEmpty() || b.IsEmpty())) return a;
    if ((op == RegionOp::Or || op == RegionOp::Xor) && b.IsEmpty()) return a;
    if ((op == RegionOp::Or || op == RegionOp::Xor) && a.IsEmpty()) return b;

    Builder builder;
    std::vector<Span> spans;
    const size_t nA = a.bands_.size(), nB = b.bands_.size();
    auto bandEnd = [](const Region& r, size_t band) {
        return band + 1 < r.bands_.size() ? size_t{r.bands_[band + 1]} : r.rects_.size();
    };
    constexpr int64_t kNone = std::numeric_limits<int64_t>::max();
    size_t ia = 0, ib = 0;
    int64_t y = std::numeric_limits<int64_t>::min();
    while (ia < nA || ib < nB) {
        // AND needs both sides; DIFF needs the left side.
        if (op == RegionOp::And && (ia >= nA || ib >= nB)) break;
        if (op == RegionOp::Diff && ia >= nA) break;
        const RECT* bandA = ia < nA ? &a.rects_[a.bands_[ia]] : nullptr;
        const RECT* bandB = ib < nB ? &b.rects_[b.bands_[ib]] : nullptr;
        const int64_t topA = bandA ? bandA->top : kNone, topB = bandB ? bandB->top : kNone;
        y = std::max(y, std::min(topA, topB));
        const bool activeA = bandA && topA <= y;
        const bool activeB = bandB && topB <= y;
        const int64_t endA = bandA ? (activeA ? int64_t{bandA->bottom} : topA) : kNone;
        const int64_t endB = bandB ? (activeB ? int64_t{bandB->bottom} : topB) : kNone;
        const int64_t yEnd = std::min(endA, endB);
        const size_t countA = activeA ? bandEnd(a, ia) - a.bands_[ia] : 0;
        const size_t countB = activeB ? bandEnd(b, ib) - b.bands_[ib] : 0;
        if (countA || countB) {
            MergeSpans(bandA, countA, bandB, countB, op, spans);
            builder.AddBand(static_cast<LONG>(y), static_cast<LONG>(yEnd), spans);
        }
        y = yEnd;
        if (activeA && bandA->bottom == yEnd) ++ia;
        if (activeB && bandB->bottom == yEnd) ++ib;
    }
    return builder.Finish();
}

}  // namespace platform::gdi
