// Test support: a read-only stream that hands out its input in the pieces
// given, each a heap chunk that is freed when the next one is fetched, as
// the file and host-event streams hand out theirs.
#pragma once

#include "formats/Stream.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

struct PiecewiseStream : QLTSTREAM {
    explicit PiecewiseStream(std::vector<std::string> pieces) : QLTSTREAM(nullptr, nullptr), pieces_(std::move(pieces)) {}
    ~PiecewiseStream() { FreeChunk(); }
    PiecewiseStream(const PiecewiseStream&) = delete;
    PiecewiseStream& operator=(const PiecewiseStream&) = delete;

    char* Get(int* err) override {
        if (err) *err = 0;
        char* rest = nullptr;
        if (RestOfChunk(&rest)) return rest;
        pos = len = 0;
        if (next_ >= pieces_.size()) return nullptr;
        const std::string& piece = pieces_[next_++];
        chunk = static_cast<char*>(std::malloc(piece.size() + 1));
        std::memcpy(chunk, piece.c_str(), piece.size() + 1);
        len = static_cast<int32_t>(piece.size());
        return chunk;
    }
    int GetChar() override {
        if ((!chunk || pos >= len) && !Get(nullptr)) return 0;
        return pos < len ? static_cast<unsigned char>(chunk[pos++]) : 0;
    }

private:
    std::vector<std::string> pieces_;
    size_t next_ = 0;
};
