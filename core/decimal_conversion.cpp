#include "core/decimal_conversion.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace decimal {

namespace {

// An unsigned integer of any size, in 32-bit words from the least significant; no zero words
// at the top, so that zero has none.
class Big {
public:
    explicit Big(std::uint64_t value) {
        while (value != 0) {
            words_.push_back(static_cast<std::uint32_t>(value));
            value >>= 32;
        }
    }

    [[nodiscard]] bool isZero() const { return words_.empty(); }

    [[nodiscard]] int bitLength() const {
        if (words_.empty()) {
            return 0;
        }
        return static_cast<int>(32 * (words_.size() - 1)) + std::bit_width(words_.back());
    }

    // *this = *this * factor + addend
    void multiplyAdd(std::uint32_t factor, std::uint32_t addend = 0) {
        std::uint64_t carry = addend;
        for (std::uint32_t& w : words_) {
            const std::uint64_t product = std::uint64_t{w} * factor + carry;
            w = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) {
            words_.push_back(static_cast<std::uint32_t>(carry));
        }
        trim();
    }

    void multiplyByPowerOf5(int power) {
        constexpr std::uint32_t kFive13 = 1220703125; // 5^13, the largest power below 2^32
        for (; power >= 13; power -= 13) {
            multiplyAdd(kFive13);
        }
        std::uint32_t rest = 1;
        for (; power > 0; --power) {
            rest *= 5;
        }
        multiplyAdd(rest);
    }

    void multiplyByPowerOf10(int power) {
        multiplyByPowerOf5(power);
        shiftLeft(power);
    }

    void shiftLeft(int bits) {
        if (isZero() || bits == 0) {
            return;
        }
        const auto wordShift = static_cast<std::size_t>(bits / 32);
        const int bitShift = bits % 32;
        if (bitShift != 0) {
            std::uint32_t carry = 0;
            for (std::uint32_t& w : words_) {
                const std::uint32_t next = w >> (32 - bitShift);
                w = (w << bitShift) | carry;
                carry = next;
            }
            if (carry != 0) {
                words_.push_back(carry);
            }
        }
        words_.insert(words_.begin(), wordShift, 0);
    }

    void shiftRightOne() {
        for (std::size_t i = 0; i < words_.size(); ++i) {
            const std::uint32_t high = i + 1 < words_.size() ? words_[i + 1] << 31 : 0;
            words_[i] = (words_[i] >> 1) | high;
        }
        trim();
    }

    // Divides by divisor, returns the remainder.
    std::uint32_t divide(std::uint32_t divisor) {
        std::uint64_t remainder = 0;
        for (std::size_t i = words_.size(); i-- > 0;) {
            const std::uint64_t current = (remainder << 32) | words_[i];
            words_[i] = static_cast<std::uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        trim();
        return static_cast<std::uint32_t>(remainder);
    }

    [[nodiscard]] int compare(const Big& other) const {
        if (words_.size() != other.words_.size()) {
            return words_.size() < other.words_.size() ? -1 : 1;
        }
        for (std::size_t i = words_.size(); i-- > 0;) {
            if (words_[i] != other.words_[i]) {
                return words_[i] < other.words_[i] ? -1 : 1;
            }
        }
        return 0;
    }

    // *this -= other, for other <= *this.
    void subtract(const Big& other) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < words_.size(); ++i) {
            std::int64_t difference = std::int64_t{words_[i]} - borrow -
                                      (i < other.words_.size() ? std::int64_t{other.words_[i]} : 0);
            borrow = difference < 0 ? 1 : 0;
            words_[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
        }
        trim();
    }

    // The 64 bits from the top (all of them when there are fewer), the power of two they stand
    // for, and whether any bit below them is set.
    [[nodiscard]] std::uint64_t top(int& exponent, bool& sticky) const {
        const int length = bitLength();
        exponent = std::max(0, length - 64);
        std::uint64_t bits = 0;
        for (int i = length - 1; i >= exponent; --i) {
            bits = (bits << 1) | bit(i);
        }
        sticky = false;
        for (int i = 0; i < exponent && !sticky; ++i) {
            sticky = bit(i) != 0;
        }
        return bits;
    }

    // The decimal digits, without leading zeros ("" for zero).
    [[nodiscard]] std::string toDecimal() const {
        Big rest = *this;
        std::string text;
        while (!rest.isZero()) {
            std::uint32_t chunk = rest.divide(1'000'000'000);
            for (int i = 0; i < 9; ++i) {
                text += static_cast<char>('0' + chunk % 10);
                chunk /= 10;
            }
        }
        while (!text.empty() && text.back() == '0') {
            text.pop_back();
        }
        std::reverse(text.begin(), text.end());
        return text;
    }

private:
    [[nodiscard]] std::uint64_t bit(int i) const {
        return (words_[static_cast<std::size_t>(i / 32)] >> (i % 32)) & 1U;
    }

    void trim() {
        while (!words_.empty() && words_.back() == 0) {
            words_.pop_back();
        }
    }

    std::vector<std::uint32_t> words_;
};

// The exact decimal value of a finite double other than zero: its digits without leading or
// trailing zeros, and how many of them stand before the decimal point (negative or more than
// their number when zeros stand between). Every double is a finite decimal fraction.
struct Exact {
    std::string digits;
    int point = 0;
};

Exact exactDecimal(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    assert(mantissa != 0 && biased != 0x7FF);
    const int zeros = std::countr_zero(mantissa);
    mantissa >>= zeros;
    exponent += zeros;

    Big number(mantissa);
    Exact exact;
    if (exponent >= 0) {
        number.shiftLeft(exponent);
        exact.digits = number.toDecimal();
        exact.point = static_cast<int>(exact.digits.size());
    } else {
        // m * 2^-k = m * 5^k / 10^k
        number.multiplyByPowerOf5(-exponent);
        exact.digits = number.toDecimal();
        exact.point = static_cast<int>(exact.digits.size()) + exponent;
    }
    while (exact.digits.size() > 1 && exact.digits.back() == '0') {
        exact.digits.pop_back();
    }
    return exact;
}

// The first `keep` digits of digits (a whole number without leading zeros followed by its
// fraction), rounded to nearest with ties to even: a whole number with keep digits, or one more
// when the rounding carries; "" for zero. keep may be 0 or below.
std::string rounded(const std::string& digits, int keep) {
    if (keep < 0) {
        return ""; // below a tenth of the last kept place
    }
    const auto k = static_cast<std::size_t>(keep);
    if (k >= digits.size()) {
        return digits + std::string(k - digits.size(), '0');
    }
    std::string kept = digits.substr(0, k);
    const char next = digits[k];
    const bool restNonZero = digits.find_first_not_of('0', k + 1) != std::string::npos;
    const bool lastOdd = !kept.empty() && (kept.back() - '0') % 2 == 1;
    if (next > '5' || (next == '5' && (restNonZero || lastOdd))) {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') {
            kept[--i] = '0';
        }
        if (i == 0) {
            kept.insert(kept.begin(), '1');
        } else {
            ++kept[i - 1];
        }
    }
    return kept;
}

constexpr double kExactPowersOf10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// value = bits * 2^exponent, plus something below the last bit when sticky, rounded to the
// nearest double with ties to even; infinity beyond the largest.
double toDouble(std::uint64_t bits, int exponent, bool sticky) {
    if (bits == 0) {
        return 0.0;
    }
    const int length = std::bit_width(bits);
    const int top = length - 1 + exponent; // value in [2^top, 2^(top + 1))
    if (top > 1023) {
        return INFINITY;
    }
    // Below 2^-1022 the doubles are subnormal: their last bit is 2^-1074.
    const int keep = top >= -1022 ? 53 : 53 - (-1022 - top);
    if (keep < 0) {
        return 0.0; // below 2^-1075, half the smallest double
    }
    const int drop = length - keep;
    std::uint64_t mantissa = bits;
    if (drop > 0) {
        const unsigned __int128 wide = bits;
        const unsigned __int128 one = 1;
        mantissa = static_cast<std::uint64_t>(wide >> drop);
        const unsigned __int128 remainder = wide & ((one << drop) - 1);
        const unsigned __int128 half = one << (drop - 1);
        if (remainder > half || (remainder == half && (sticky || (mantissa & 1U) != 0))) {
            ++mantissa;
        }
    } else {
        mantissa = bits << -drop;
    }
    // Exact: mantissa has at most 53 bits (54 only as the power of two a carry makes).
    return std::ldexp(static_cast<double>(mantissa), exponent + drop);
}

} // namespace

Significant significantDigits(double value, int digits) {
    assert(std::isfinite(value) && value != 0.0 && digits >= 1 && digits <= 17);
    const Exact exact = exactDecimal(std::fabs(value));
    Significant result{rounded(exact.digits, digits), exact.point - 1};
    if (result.digits.size() > static_cast<std::size_t>(digits)) { // 9.99 to 10.0
        result.digits.pop_back();
        ++result.exponent;
    }
    return result;
}

Significant shortestDigits(double value) {
    assert(std::isfinite(value) && value != 0.0);
    const double magnitude = std::fabs(value);
    const Exact exact = exactDecimal(magnitude);
    // The digits read back as |value| when they stand for digits x 10^(exponent + 1 - count).
    const auto readsBack = [&](const Significant& s) {
        const int scale = s.exponent + 1 - static_cast<int>(s.digits.size());
        return parseDigits(s.digits + "e" + std::to_string(scale)).value == magnitude;
    };
    const auto withoutTrailingZeros = [](Significant s) {
        while (s.digits.size() > 1 && s.digits.back() == '0') {
            s.digits.pop_back();
        }
        return s;
    };
    for (int count = 1; count <= 17; ++count) {
        const auto c = static_cast<std::size_t>(count);
        const std::string kept = rounded(exact.digits, count);
        std::string truncated = exact.digits.substr(0, c);
        truncated.resize(c, '0');
        const bool above = kept != truncated; // rounded up, or carried to one more digit
        Significant nearest{kept, exact.point - 1};
        if (nearest.digits.size() > c) { // 9.99 to 10.0
            nearest.digits.pop_back();
            ++nearest.exponent;
        }
        if (readsBack(nearest)) {
            return withoutTrailingZeros(nearest);
        }
        // Next to a power of two the gap below a double is half the gap above, so the decimal
        // of as many digits on value's other side may read back where the nearest does not.
        std::uint64_t top = 1; // 10^count
        for (int i = 0; i < count; ++i) {
            top *= 10;
        }
        const std::uint64_t units = std::stoull(nearest.digits);
        Significant other = nearest;
        if (above && units == top / 10) { // 1.00 x 10^e: the one below is 9.99 x 10^(e-1)
            other = {std::to_string(top - 1), nearest.exponent - 1};
        } else if (above) {
            other.digits = std::to_string(units - 1);
        } else if (units + 1 == top) { // 9.99 x 10^e: the one above is 1.00 x 10^(e+1)
            other = {std::to_string(top / 10), nearest.exponent + 1};
        } else {
            other.digits = std::to_string(units + 1);
        }
        if (readsBack(other)) {
            return withoutTrailingZeros(other);
        }
    }
    return significantDigits(value, 17); // 17 digits always read back
}

std::string fixedDigits(double value, int decimals) {
    assert(std::isfinite(value) && decimals >= 0 && decimals <= 9);
    std::string units; // |value| in units of 10^-decimals, rounded
    if (value != 0.0) {
        const Exact exact = exactDecimal(std::fabs(value));
        units = rounded(exact.digits, exact.point + decimals);
    }
    const auto d = static_cast<std::size_t>(decimals);
    if (units.size() < d + 1) {
        units.insert(0, d + 1 - units.size(), '0');
    }
    if (d > 0) {
        units.insert(units.size() - d, 1, '.');
    }
    return std::signbit(value) ? "-" + units : units;
}

Parsed parseDigits(std::string_view text) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        ++i;
    }
    // All mantissa digits without the point: value = digits * 10^power.
    std::string digits;
    long long power = 0;
    bool afterPoint = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            afterPoint = true;
        } else {
            digits += text[i];
            power -= afterPoint ? 1 : 0;
        }
    }
    if (i < text.size()) {
        ++i;
        const bool negativeExponent = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
            ++i;
        }
        long long exponent = 0;
        for (; i < text.size(); ++i) {
            exponent = std::min(exponent * 10 + (text[i] - '0'), 1'000'000'000'000LL);
        }
        power += negativeExponent ? -exponent : exponent;
    }
    const double zero = negative ? -0.0 : 0.0;
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return {zero, false};
    }
    digits.erase(0, first);
    const std::size_t last = digits.find_last_not_of('0');
    power += static_cast<long long>(digits.size() - last - 1);
    digits.erase(last + 1);
    // A double tells apart numbers of at most 768 significant digits; past those, the digits
    // left out count only as something above the last digit kept.
    constexpr std::size_t kKept = 780;
    if (digits.size() > kKept) {
        power += static_cast<long long>(digits.size() - kKept) - 1;
        digits.erase(kKept);
        digits += '1';
    }

    const auto count = static_cast<long long>(digits.size());
    if (count - 1 + power >= 309) { // at least 10^309
        return {0.0, true};
    }
    if (count + power <= -324) { // below 10^-324, less than half the smallest double
        return {zero, false};
    }
    double magnitude = 0.0;
    if (count <= 15 && power >= -22 && power <= 22) {
        // Both numbers are exact doubles: one correctly rounded operation.
        double whole = 0.0;
        for (const char c : digits) {
            whole = whole * 10 + (c - '0');
        }
        magnitude = power >= 0 ? whole * kExactPowersOf10[power] : whole / kExactPowersOf10[-power];
    } else {
        Big number(0);
        for (const char c : digits) {
            number.multiplyAdd(10, static_cast<std::uint32_t>(c - '0'));
        }
        if (power >= 0) {
            number.multiplyByPowerOf10(static_cast<int>(power));
            int exponent = 0;
            bool sticky = false;
            const std::uint64_t bits = number.top(exponent, sticky);
            magnitude = toDouble(bits, exponent, sticky);
        } else {
            // number / 10^k to 64 bits by long division, the remainder as the sticky part.
            Big divisor(1);
            divisor.multiplyByPowerOf10(static_cast<int>(-power));
            const int shift = 63 + divisor.bitLength() - number.bitLength();
            if (shift >= 0) {
                number.shiftLeft(shift);
            } else {
                divisor.shiftLeft(-shift);
            }
            // Now 2^62 <= number / divisor < 2^64.
            divisor.shiftLeft(63);
            std::uint64_t quotient = 0;
            for (int bit = 63; bit >= 0; --bit) {
                if (number.compare(divisor) >= 0) {
                    number.subtract(divisor);
                    quotient |= std::uint64_t{1} << bit;
                }
                divisor.shiftRightOne();
            }
            magnitude = toDouble(quotient, -shift, !number.isZero());
        }
    }
    if (std::isinf(magnitude)) {
        return {0.0, true};
    }
    return {negative ? -magnitude : magnitude, false};
}

std::string shortestFixed(double value) {
    assert(std::isfinite(value));
    // A whole number (zero among them, 0 or -0): every decimal text of it without a point is
    // as long as the others, and its own digits lie nearest (2^60 is 1152921504606846976, not
    // 1152921504606846980).
    if (std::fabs(value) == std::floor(std::fabs(value))) {
        return fixedDigits(value, 0);
    }
    const Significant shortest = shortestDigits(value);
    const std::string& digits = shortest.digits;
    std::string text = std::signbit(value) ? "-" : "";
    if (shortest.exponent < 0) { // 0.000123
        return text + "0." + std::string(static_cast<std::size_t>(-shortest.exponent - 1), '0') +
               digits;
    }
    // 150.25: a value with a fraction has digits past its point.
    const auto point = static_cast<std::size_t>(shortest.exponent + 1);
    return text + digits.substr(0, point) + "." + digits.substr(point);
}

} // namespace decimal
