// Replays the HTTP fuzz target without libFuzzer (see FuzzReplay.h).  The
// seeds are the URLs of the internet tests and the answers their loopback
// server gives.
#include "FuzzReplay.h"
#include "FuzzSeeds.h"

#include <string>

namespace {

// Builds the seed inputs for the HTTP fuzz target and gives their writer to the shared replay
// driver. Each seed is one mode byte followed by the text of a URL or an answer. The byte must be
// odd for a URL and even for an answer, since the target chooses its path by the lowest bit.
constexpr const char* kUrls[] = {
    "ftp://files.example.com/pub", "http:///path",  "http://[::1]:81/x", "http://example.com/a/b.htm?x=1#top",
    "http://h/%41b",               "http://h/a%20b", "http://host",       "http://host:8x/",
    "http://host:99/path?q",       "http://host:99999/", "https://user:pw@host:8443/p",
    "https://www.example.com:444/jobs?id=3", "mailto:someone@example.com", "file:///C:/resume.rtf",
};

constexpr const char* kAnswers[] = {
    "HTTP/1.1 200 OK\r\nServer: loopback\r\nContent-Type: text/plain\r\nContent-Length: 12\r\n"
    "Connection: close\r\n\r\n",
    "HTTP/1.1 302 Found\r\nLocation: /moved\r\nContent-Length: 0\r\n\r\n",
    "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 404 Not Found\r\nSet-Cookie: a=1\r\nSet-Cookie: b=2\r\n"
    "Content-Length: 100\r\n\r\n",
    "HTTP/1.0 200\nTransfer-Encoding: chunked\nX-Empty:\n  folded: value\n: no name\n",
    "Accept: text/html\r\nAccept: text/plain\r\nUser-Agent: CvDesk\r\n",
};

int WriteSeedCorpus(const char* dir) {
    std::vector<platform::fuzz::Seed> seeds;
    int n = 0;
    for (const char* url : kUrls) {
        // The 14 URLs get modes 1, 3, 5 up to 27, so the flag bits above the lowest one vary too.
        // The increment happens here, so the names start at url-1.
        const uint8_t mode = static_cast<uint8_t>(1 + 2 * (n++ % 16));
        std::vector<uint8_t> data{mode};
        data.insert(data.end(), url, url + std::char_traits<char>::length(url));
        seeds.push_back({"url-" + std::to_string(n), std::move(data)});
    }
    n = 0;
    for (const char* answer : kAnswers) {
        // The five answers get modes 0, 2, 4, 6 and 8; the target halves them to 0 to 4, a
        // different header modifier for each.
        const uint8_t mode = static_cast<uint8_t>(2 * (n++ % 5));
        std::vector<uint8_t> data{mode};
        data.insert(data.end(), answer, answer + std::char_traits<char>::length(answer));
        seeds.push_back({"answer-" + std::to_string(n), std::move(data)});
    }
    return platform::fuzz::WriteSeeds(dir, seeds);
}

}  // namespace

int main(int argc, char** argv) {
    return platform::fuzz::RunReplay(argc, argv, {WriteSeedCorpus, 20260306u});
}
