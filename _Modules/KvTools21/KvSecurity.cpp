// Stored-text scrambler.
#include "KvSecurity.h"

#include <platform/kits/installer.h>

#include <string>

namespace {

// Scrambles texts by reordering their characters and shifting their letters with a repeating key.
// EncryptString makes two passes of ShuffleString, and DecryptString undoes them with two passes
// of UnShuffleString. Both directions need the same key, so texts stored under one key can't be
// read under another.
constexpr size_t kKeyLength = 27;

bool IsValidKey(const std::string& key) {
    if (key.size() != kKeyLength) return false;
    for (char c : key)
        if (c < 'a' || c > 'z') return false;
    return true;
}

// The installation's key, read once.  Without a valid key no table can be
// read or written correctly, so the scrambler refuses to work.
const std::string& Key() {
    static const std::string key = platform::installer::Property("ScrambleKey").value_or(std::string());
    // Checked at each call, not just at the first, so an invalid key keeps raising the exception,
    // even for an empty text.
    if (!IsValidKey(key)) AfxThrowNotSupportedException();
    return key;
}

}  // namespace

int CKvSecurity::_isupper(int c) { return static_cast<signed char>(c) >= 'A' && static_cast<signed char>(c) <= 'Z'; }

int CKvSecurity::_islower(int c) { return static_cast<signed char>(c) >= 'a' && static_cast<signed char>(c) <= 'z'; }

int CKvSecurity::_isalpha(int c) { return _isupper(c) || _islower(c); }

char CKvSecurity::EncodeChar(char c, char k) {
    const int shift = (k >= 'A' && k <= 'Z' ? k - 'A' : k - 'a');
    if (_isupper(c)) {
        // Summed as int, since z plus 25 would not fit a signed char. Y with key letter d gives 89
        // + 3 = 92, past Z, and wraps to 66, which is B.
        int sum = c + shift;
        return static_cast<char>(sum > 'Z' ? sum - 26 : sum);
    }
    if (_islower(c)) {
        int sum = c + shift;
        return static_cast<char>(sum > 'z' ? sum - 26 : sum);
    }
    return c;
}

char CKvSecurity::DecodeChar(char c, char k) {
    const int shift = (k >= 'A' && k <= 'Z' ? k - 'A' : k - 'a');
    if (_isupper(c)) {
        int result = c - shift;
        return static_cast<char>(result < 'A' ? result + 26 : result);
    }
    if (_islower(c)) {
        int result = c - shift;
        return static_cast<char>(result < 'a' ? result + 26 : result);
    }
    return c;
}

CString CKvSecurity::ShuffleString(const CString& text) {
    const std::string& key = Key();
    const int n = text.GetLength();
    const int h = n / 2;
    CString out(' ', n);
    for (int i = 0; i < n; ++i) {
        // For five characters h is 2 and the sources are 2, 1, 3, 0, 4, so abcde is read as c, b,
        // d, a, e before the shift.
        const int source = i % 2 == 0 ? h + i / 2 : h - (i + 1) / 2;
        out.SetAt(i, EncodeChar(text[source], key[i % kKeyLength]));
    }
    return out;
}

CString CKvSecurity::UnShuffleString(const CString& text) {
    const std::string& key = Key();
    const int n = text.GetLength();
    CString out;
    auto take = [&](int j) { out += DecodeChar(text[j], key[j % kKeyLength]); };
    // The odd positions, read backward, hold the first half of the text and the even ones the
    // rest. For five characters the order is 3, 1, then 0, 2, 4. The key goes by the scrambled
    // position, as in ShuffleString.
    for (int j = (n - 1) % 2 == 1 ? n - 1 : n - 2; j >= 1; j -= 2) take(j);
    for (int j = 0; j < n; j += 2) take(j);
    return out;
}

CString CKvSecurity::EncryptString(const CString& text) { return ShuffleString(ShuffleString(text)); }

CString CKvSecurity::DecryptString(const CString& text) { return UnShuffleString(UnShuffleString(text)); }
