/*
 * Turns word-list text into entries, looks words up in the forms their case allows, and writes the
 * entries back out as zero-ended strings. Parse hands its words to Add, which keeps entries_ in
 * order of first appearance and index_ as a map from word to position; Find reaches the entries
 * through that map by way of FindExact. ExportSize and Export must count an entry's length alike.
 * A pointer from Find points into entries_, so a later Add or Clear can invalidate it.
 * EditDistance uses none of this state.
 */
#include "TextLexicon.h"

#include "CharSet.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform::spell {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

bool TextLexicon::KnownAction(char action) {
    // strchr also finds the string's own terminator, so without the second test a zero byte would
    // pass as an action.
    return std::strchr("aAcCei", action) != nullptr && action != 0;
}

bool TextLexicon::IsChangeAction(char action) {
    return action == 'a' || action == 'A' || action == 'c' || action == 'C';
}

// Damaged undoes nothing: entries of earlier lines and a #LID already read stay in the object.
// Control bytes are looked for first, so they are refused before anything is added.
TextLexicon::ParseResult TextLexicon::Parse(std::string_view content) {
    for (unsigned char c : content)
        if (c < 0x20 && c != '\t' && c != '\r' && c != '\n') return ParseResult::Damaged;
    size_t pos = 0;
    while (pos < content.size()) {
        // A line ends at LF, CRLF or a lone CR (the old line end of some
        // editors), so no word holds a line end.
        size_t end = content.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = content.size();
        std::string_view line = Trim(content.substr(pos, end - pos));
        // After CRLF the next round starts at the LF and gives an empty line, which is skipped.
        pos = end + 1;
        if (line.empty()) continue;
        if (line.front() == '#') {
            if (line.rfind("#LID", 0) == 0) lang_ = static_cast<int16_t>(std::atoi(std::string(line.substr(4)).c_str()));
            continue;
        }
        size_t tab = line.find('\t');
        if (tab != std::string_view::npos) {
            std::string_view word = Trim(line.substr(0, tab));
            // Trim strips no tabs, so a line "word\t" still has its tab here and is refused. Past
            // this test tab + 2 is at most the line's size, which substr accepts.
            if (word.empty() || word.size() > kMaxWord || tab + 1 >= line.size()) return ParseResult::Damaged;
            char action = line[tab + 1];
            std::string_view other = line.substr(tab + 2);
            if (!KnownAction(action) || other.size() > kMaxWord) return ParseResult::Damaged;
            // Words hold no tab or comma, as SSCE_AddToLex has them: a second
            // tab would make the entry read back as another one.
            if (word.find(',') != std::string_view::npos || other.find_first_of("\t,") != std::string_view::npos)
                return ParseResult::Damaged;
            // Refuses both mismatches: a change without its other word ("teh\ta") and an ignore or
            // exclude entry that has one ("teh\tithe").
            if (IsChangeAction(action) == other.empty()) return ParseResult::Damaged;
            Add(std::string(word), action, std::string(other));
            continue;
        }
        // Words ended by commas (a user dictionary), or one word a line.
        size_t start = 0;
        while (start <= line.size()) {
            size_t comma = line.find(',', start);
            if (comma == std::string_view::npos) comma = line.size();
            std::string_view word = Trim(line.substr(start, comma - start));
            if (word.size() > kMaxWord) return ParseResult::Damaged;
            // The last comma of "alpha,beta,gamma," leaves an empty piece, dropped here like one
            // between two commas.
            if (!word.empty()) Add(std::string(word), 'i', {});
            start = comma + 1;
        }
    }
    return ParseResult::Ok;
}

void TextLexicon::Add(std::string word, char action, std::string other) {
    if (!IsChangeAction(action)) other.clear();
    auto it = index_.find(word);
    // For a duplicate the last action wins, at the first one's place.
    if (it != index_.end()) {
        entries_[it->second].action = action;
        entries_[it->second].other = std::move(other);
        return;
    }
    // The key is copied before the word is moved into its entry. Positions are stored because
    // growing entries_ may move the entries.
    index_.emplace(word, entries_.size());
    entries_.push_back({std::move(word), action, std::move(other)});
}

void TextLexicon::Clear() {
    entries_.clear();
    index_.clear();
}

const LexiconEntry* TextLexicon::FindExact(std::string_view word) const {
    auto it = index_.find(std::string(word));
    return it == index_.end() ? nullptr : &entries_[it->second];
}

const LexiconEntry* TextLexicon::Find(std::string_view word, const CharSet& cs) const {
    if (const LexiconEntry* e = FindExact(word)) return e;
    switch (cs.CaseOf(word)) {
    case CharSet::Case::Initial: return FindExact(cs.Lower(word));
    // "KUBERNETES" tries "kubernetes", then "Kubernetes"; a word in lower or mixed case gets no
    // second try.
    case CharSet::Case::Upper: {
        if (const LexiconEntry* e = FindExact(cs.Lower(word))) return e;
        return FindExact(cs.Capitalised(word));
    }
    default: return nullptr;
    }
}

int32_t TextLexicon::ExportSize() const {
    size_t size = 1;
    for (const auto& e : entries_) size += e.word.size() + 2 + e.other.size() + 1;
    return static_cast<int32_t>(std::min<size_t>(size, INT32_MAX));
}

int32_t TextLexicon::Export(char* buffer, int32_t size) const {
    size_t used = 0, room = static_cast<size_t>(size);
    for (const auto& e : entries_) {
        size_t len = e.word.size() + 2 + e.other.size() + 1;
        // One byte stays reserved for the final zero, so "teh\tathe" takes 9 bytes but needs 10
        // free. The size must be at least 1, as a zero is written even when no entry fits.
        if (used + len + 1 > room) {
            buffer[used] = '\0';
            return -1;
        }
        char* p = buffer + used;
        std::memcpy(p, e.word.data(), e.word.size());
        p[e.word.size()] = '\t';
        p[e.word.size() + 1] = e.action;
        std::memcpy(p + e.word.size() + 2, e.other.data(), e.other.size());
        p[len - 1] = '\0';
        used += len;
    }
    buffer[used++] = '\0';
    return static_cast<int32_t>(used);
}

int EditDistance(std::string_view a, std::string_view b, int limit) {
    int n = static_cast<int>(a.size()), m = static_cast<int>(b.size());
    if (std::abs(n - m) > limit) return limit + 1;
    std::vector<int> prev2(m + 1), prev(m + 1), cur(m + 1);
    for (int j = 0; j <= m; ++j) prev[j] = j;
    for (int i = 1; i <= n; ++i) {
        cur[0] = i;
        int rowBest = cur[0];
        for (int j = 1; j <= m; ++j) {
            int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int v = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
            // Swapped neighbours cost one edit on top of the row two back: "teh" against "the"
            // gives 1, not 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) v = std::min(v, prev2[j - 2] + 1);
            cur[j] = v;
            rowBest = std::min(rowBest, v);
        }
        // Every cell of a row is at most one more than the cell above it, so once a whole row
        // exceeds the limit no later row can come back under it.
        if (rowBest > limit) return limit + 1;
        // Rotates the rows: prev2 and prev move on by one, and cur gets the oldest row to
        // overwrite.
        std::swap(prev2, prev);
        std::swap(prev, cur);
    }
    return std::min(prev[m], limit + 1);
}

}  // namespace platform::spell
