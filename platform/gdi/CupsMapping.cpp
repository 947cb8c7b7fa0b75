// Turning what CUPS says about a destination (PWG media names, option lists,
// resolutions) into a catalogue printer.  No server is needed here.
#include <platform/gdi/Printers.h>
#include <platform/text.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform::gdi {
namespace {

// "210x297mm" or "8.5x11in" as tenths of a millimetre.
bool ParseDimensions(std::string_view dims, LONG& width, LONG& length) {
    double perUnit = 0;
    if (dims.size() > 2 && dims.substr(dims.size() - 2) == "mm") perUnit = 10.0;
    else if (dims.size() > 2 && dims.substr(dims.size() - 2) == "in") perUnit = 254.0;
    else return false;
    dims.remove_suffix(2);
    const auto x = dims.find('x');
    if (x == std::string_view::npos) return false;
    double w = 0, l = 0;
    const std::string_view ws = dims.substr(0, x), ls = dims.substr(x + 1);
    auto [wp, we] = std::from_chars(ws.data(), ws.data() + ws.size(), w);
    auto [lp, le] = std::from_chars(ls.data(), ls.data() + ls.size(), l);
    if (we != std::errc{} || le != std::errc{} || wp != ws.data() + ws.size() || lp != ls.data() + ls.size())
        return false;
    if (!(w > 0 && l > 0 && w * perUnit < 100000 && l * perUnit < 100000)) return false;
    width = static_cast<LONG>(std::lround(w * perUnit));
    length = static_cast<LONG>(std::lround(l * perUnit));
    return true;
}

std::string Option(const CupsDescription& d, std::string_view key) {
    for (const auto& [k, v] : d.options)
        if (k == key) return v;
    return {};
}

}  // namespace

std::optional<PrinterPaper> PaperFromMediaName(std::string_view media, short userId) {
    // class_size-name_WxHunit; the size name may itself hold '_'
    // (custom_min_...) or be left out (custom_WxHunit).
    const auto last = media.rfind('_');
    const auto first = media.find('_');
    if (last == std::string_view::npos || last == 0) return std::nullopt;
    PrinterPaper paper;
    if (!ParseDimensions(media.substr(last + 1), paper.width, paper.length)) return std::nullopt;
    if (short id = PaperIdForSize(paper.width, paper.length)) {
        paper.id = id;
        paper.name = FindPaperSize(id)->name;
        return paper;
    }
    paper.id = userId;
    std::string name(first == last ? std::string_view() : media.substr(first + 1, last - first - 1));
    if (name.empty() || name == "custom") name = std::string(media.substr(last + 1));
    std::replace(name.begin(), name.end(), '_', ' ');
    paper.name = Utf8ToAnsi(name).substr(0, 63);
    return paper;
}

Printer PrinterFromCups(const CupsDescription& d) {
    Printer p;
    p.kind = PrinterKind::Cups;
    p.name = Utf8ToAnsi(d.name);
    p.port = "CUPS:";
    p.comment = Utf8ToAnsi(Option(d, "printer-info"));
    p.location = Utf8ToAnsi(Option(d, "printer-location"));

    bool haveMin = false, haveMax = false;
    short nextUser = DMPAPER_USER;
    for (std::size_t i = 0; i < d.media.size(); ++i) {
        const std::string& media = d.media[i];
        if (media.rfind("custom_min_", 0) == 0 || media.rfind("custom_max_", 0) == 0) {
            LONG w = 0, l = 0;
            if (ParseDimensions(media.substr(media.rfind('_') + 1), w, l)) {
                POINT& extent = media[8] == 'i' ? p.minExtent : p.maxExtent;
                extent = POINT{w, l};
                (media[8] == 'i' ? haveMin : haveMax) = true;
            }
            continue;
        }
        auto paper = PaperFromMediaName(media, nextUser);
        if (!paper) continue;
        if (i < d.mediaMargins.size()) {
            const RECT& m = d.mediaMargins[i];  // hundredths of a millimetre
            paper->margins = RECT{m.left / 10, m.top / 10, m.right / 10, m.bottom / 10};
        }
        if (p.FindPaper(paper->id)) continue;  // the same size listed again (borderless, another tray)
        if (paper->id >= DMPAPER_USER) ++nextUser;
        p.papers.push_back(std::move(*paper));
    }
    if (p.papers.empty()) {
        // A destination that lists no media still takes the everyday sizes.
        for (short id : {DMPAPER_A4, DMPAPER_LETTER}) {
            const PaperSize* s = FindPaperSize(id);
            p.papers.push_back({s->id, s->name, s->width, s->length, RECT{}});
        }
    }
    if (!haveMin || !haveMax) {
        LONG minW = p.papers.front().width, minL = p.papers.front().length, maxW = minW, maxL = minL;
        for (const auto& paper : p.papers) {
            minW = std::min(minW, paper.width);
            minL = std::min(minL, paper.length);
            maxW = std::max(maxW, paper.width);
            maxL = std::max(maxL, paper.length);
        }
        if (!haveMin) p.minExtent = POINT{minW, minL};
        if (!haveMax) p.maxExtent = POINT{maxW, maxL};
    }

    p.defaultPaper = p.papers.front().id;
    std::string defaultMedia = d.defaultMedia.empty() ? Option(d, "media") : d.defaultMedia;
    if (auto paper = PaperFromMediaName(defaultMedia, 0); paper && paper->id && p.FindPaper(paper->id))
        p.defaultPaper = paper->id;
    else if (p.FindPaper(DMPAPER_A4) && defaultMedia.empty())
        p.defaultPaper = DMPAPER_A4;

    for (const auto& r : d.resolutions)
        if (r.x > 0 && r.y > 0 && r.x <= 32767 && r.y <= 32767 && !p.HasResolution(r.x, r.y)) p.resolutions.push_back(r);
    if (p.resolutions.empty()) p.resolutions.push_back({300, 300});
    p.defaultResolution = p.HasResolution(600, 600) ? PrinterResolution{600, 600} : p.resolutions.front();

    p.bins = {{DMBIN_AUTO, "Automatic"}};
    p.defaultBin = DMBIN_AUTO;
    p.color = d.color;
    p.duplex = d.duplex;
    p.collate = true;
    p.maxCopies = static_cast<short>(d.maxCopies > 0 ? std::min(d.maxCopies, 9999) : 999);
    return p;
}

}  // namespace platform::gdi
