#pragma once
// The leading numbers of definition texts ("12dp", "50%", "10vw"): read without regard to the process locale and
// limited to the float and int ranges, so that no text a layout file holds leads to an undefined conversion.

#include <cctype>
#include <charconv>
#include <limits>
#include <string_view>
#include <system_error>

namespace libzarn::defnumbers {

namespace detail {

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Skips blanks and an optional sign; true when the sign was a minus.
inline bool SkipBlanksAndSign(std::string_view text, size_t& i)
{
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    return negative;
}

// The decimal order of magnitude of a number text (digits, optional point, optional exponent) that is known to
// hold a non-zero digit; negative for values below 1. Only its sign is used, to tell underflow from overflow.
inline long long DecimalOrder(std::string_view number)
{
    long long order = 0;
    size_t i = 0;
    while (i < number.size() && number[i] == '0')
        ++i;
    while (i < number.size() && IsDigit(number[i]))
        ++i, ++order;
    if (order == 0 && i < number.size() && number[i] == '.') {
        ++i;
        while (i < number.size() && number[i] == '0')
            ++i, --order;
        --order;
    }
    const size_t e = number.find_first_of("eE");
    if (e != std::string_view::npos) {
        size_t j = e + 1;
        const bool negative = j < number.size() && number[j] == '-';
        if (j < number.size() && (number[j] == '+' || number[j] == '-'))
            ++j;
        long long exponent = 0;
        for (; j < number.size() && exponent < 100000; ++j)
            exponent = exponent * 10 + (number[j] - '0');
        order += negative ? -exponent : exponent;
    }
    return order;
}

} // namespace detail

// The decimal number a text begins with: optional blanks and sign, digits with an optional decimal point, an
// optional exponent; 0 when there is none. Values beyond the float range are limited to it.
inline float LeadingDecimalNumber(std::string_view text)
{
    size_t i = 0;
    const bool negative = detail::SkipBlanksAndSign(text, i);
    const size_t start = i;
    size_t digits = 0;
    while (i < text.size() && detail::IsDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && detail::IsDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0.0f;
    size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        size_t k = j;
        while (k < text.size() && detail::IsDigit(text[k]))
            ++k;
        if (k > j)
            end = k;
    }
    double value = 0.0;
    const auto result = std::from_chars(text.data() + start, text.data() + end, value);
    if (result.ec == std::errc::result_out_of_range)
        value = detail::DecimalOrder(text.substr(start, end - start)) < 0 ? 0.0 : std::numeric_limits<double>::max();
    else if (result.ec != std::errc())
        return 0.0f;
    constexpr double limit = std::numeric_limits<float>::max();
    if (value > limit)
        value = limit;
    const float magnitude = static_cast<float>(value);
    return negative ? -magnitude : magnitude;
}

// The decimal integer a text begins with: optional blanks and sign, then digits; 0 when there is none. Values
// beyond the int range are limited to it.
inline int LeadingDecimalInteger(std::string_view text)
{
    size_t i = 0;
    const bool negative = detail::SkipBlanksAndSign(text, i);
    size_t end = i;
    while (end < text.size() && detail::IsDigit(text[end]))
        ++end;
    if (end == i)
        return 0;
    long long value = 0;
    const auto result = std::from_chars(text.data() + i, text.data() + end, value);
    constexpr long long limit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    if (result.ec != std::errc() || value > limit)
        value = limit;
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

} // namespace libzarn::defnumbers
