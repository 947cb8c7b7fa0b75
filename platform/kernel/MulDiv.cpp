// MulDiv: scaling by a fraction without intermediate overflow, as the
// program does for point sizes and dialog units.
#include <winbase.h>

extern "C" int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator) {
    if (nDenominator == 0) return -1;
    long long product = static_cast<long long>(nNumber) * nNumerator;
    long long denominator = nDenominator;
    if (denominator < 0) {
        denominator = -denominator;
        product = -product;
    }
    // Round half away from zero.
    const long long half = denominator / 2;
    const long long result = product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
    if (result > 2147483647LL || result < -2147483647LL - 1) return -1;
    return static_cast<int>(result);
}
