// CKtvVariant: numeric, boolean and text conversions, and the tag formatter over a vector of variants.

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "shared/variant/CKtvVariant.h"
#include "shared/text/KtvStringUtils.h"

namespace {

// Truncation toward zero that saturates instead of overflowing (and gives 0 for a NaN), so an out-of-range float
// never reaches an undefined conversion.
template <typename I>
I TruncateSaturated(double d)
{
    if (std::isnan(d))
        return 0;
    double t = std::trunc(d);
    // Limits as doubles: the maximum of a 64-bit type rounds up to 2^63 / 2^64, so compare with >=.
    constexpr double kMin = static_cast<double>(std::numeric_limits<I>::min());
    constexpr double kMaxPlusOne = static_cast<double>(std::numeric_limits<I>::max() / 2 + 1) * 2.0;
    if (t < kMin)
        return std::numeric_limits<I>::min();
    if (t >= kMaxPlusOne)
        return std::numeric_limits<I>::max();
    return static_cast<I>(t);
}

// Truncation to unsigned 64 bits: values from 2^63 up convert exactly; a negative value wraps modulo 2^64.
uint64_t TruncateToUInt64(double d)
{
    if (std::isnan(d))
        return 0;
    double t = std::trunc(d);
    constexpr double kTwo64 = 18446744073709551616.0;
    if (t >= kTwo64)
        return std::numeric_limits<uint64_t>::max();
    if (t >= 0)
        return static_cast<uint64_t>(t);
    if (-t >= kTwo64)
        return 0;
    return static_cast<uint64_t>(0) - static_cast<uint64_t>(-t);
}

// The standard atoi as the C library builds it (strtol, then the low 32 bits), without atoi's undefined overflow.
int TextToInt(TKtvString<char> const& str)
{
    return static_cast<int>(std::strtol(str.c_str(), nullptr, 10));
}

} // namespace

// Every numeric conversion has the same shape by source kind; only the real and the text cases differ.
template <typename R, typename FromReal, typename FromText>
R CKtvVariant::ConvertScalar(char const* pszOperation, FromReal fromReal, FromText fromText) const
{
    if (!ScalarRequired(pszOperation))
        return R();
    switch (m_type) {
    case Type::BYTE:
    case Type::BOOL:
        return static_cast<R>(m_value.byte);
    case Type::INT16:
    case Type::INT:
    case Type::INT64:
        return static_cast<R>(m_value.i64);
    case Type::UINT16:
    case Type::UINT:
    case Type::UINT64:
        return static_cast<R>(m_value.u64);
    case Type::FLOAT:
        return fromReal(static_cast<double>(m_value.f));
    case Type::DOUBLE:
        return fromReal(m_value.d);
    case Type::STRING:
        return fromText(*m_value.pStr);
    default:
        return R();
    }
}

namespace {

// The narrow integer conversions: reals truncated to 32 bits and texts read by atoi, then the low bits kept.
template <typename T>
T RealVia32(double d)
{
    return static_cast<T>(TruncateSaturated<int32_t>(d));
}

template <typename T>
T TextVia32(TKtvString<char> const& str)
{
    return static_cast<T>(TextToInt(str));
}

} // namespace

unsigned char CKtvVariant::AsByte() const
{
    return ConvertScalar<unsigned char>("AsByte", RealVia32<unsigned char>, TextVia32<unsigned char>);
}

short CKtvVariant::AsInt16() const
{
    return ConvertScalar<short>("AsInt16", RealVia32<short>, TextVia32<short>);
}

unsigned short CKtvVariant::AsUInt16() const
{
    return ConvertScalar<unsigned short>("AsUInt16", RealVia32<unsigned short>, TextVia32<unsigned short>);
}

int CKtvVariant::AsInt() const
{
    return ConvertScalar<int>("AsInt", RealVia32<int>, TextVia32<int>);
}

unsigned int CKtvVariant::AsUInt() const
{
    return ConvertScalar<unsigned int>(
        "AsUInt", [](double d) { return static_cast<unsigned int>(TruncateSaturated<int64_t>(d)); },
        // Read as an unsigned 64-bit decimal (a minus negates modulo 2^64). A text without digits gives 0 and an
        // overflow the all-ones value, instead of the exceptions nobody would catch.
        [](TKtvString<char> const& str) { return static_cast<unsigned int>(std::strtoull(str.c_str(), nullptr, 10)); });
}

long long CKtvVariant::AsInt64() const
{
    return ConvertScalar<long long>(
        "AsInt64", [](double d) { return static_cast<long long>(TruncateSaturated<int64_t>(d)); },
        [](TKtvString<char> const& str) { return std::strtoll(str.c_str(), nullptr, 10); });
}

unsigned long long CKtvVariant::AsUInt64() const
{
    return ConvertScalar<unsigned long long>(
        "AsUInt64", [](double d) { return static_cast<unsigned long long>(TruncateToUInt64(d)); },
        [](TKtvString<char> const& str) { return std::strtoull(str.c_str(), nullptr, 10); });
}

float CKtvVariant::AsFloat() const
{
    return ConvertScalar<float>(
        "AsFloat", [](double d) { return static_cast<float>(d); },
        [](TKtvString<char> const& str) {
            float f = 0.0f;
            return std::sscanf(str.c_str(), "%f", &f) == 1 ? f : 0.0f;
        });
}

double CKtvVariant::AsDouble() const
{
    return ConvertScalar<double>(
        "AsDouble", [](double d) { return d; }, [](TKtvString<char> const& str) { return std::atof(str.c_str()); });
}

bool CKtvVariant::AsBool() const
{
    return ConvertScalar<bool>(
        "AsBool", [](double d) { return d != 0.0; },
        [](TKtvString<char> const& str) { return str != "0" && str != "false"; });
}

TKtvString<char> CKtvVariant::ToString() const
{
    if (!ScalarRequired("ToString"))
        return TKtvString<char>();
    // Large enough for any double in fixed notation with 16 decimals (about 330 characters).
    char buffer[512];
    int n = 0;
    switch (m_type) {
    case Type::BYTE:
        return TKtvString<char>(1, static_cast<char>(m_value.byte));
    case Type::INT16:
    case Type::INT:
    case Type::INT64:
        n = std::snprintf(buffer, sizeof(buffer), "%lld", static_cast<long long>(m_value.i64));
        break;
    case Type::UINT16:
    case Type::UINT:
    case Type::UINT64:
        n = std::snprintf(buffer, sizeof(buffer), "%llu", static_cast<unsigned long long>(m_value.u64));
        break;
    case Type::FLOAT:
        n = std::snprintf(buffer, sizeof(buffer), "%.7f", static_cast<double>(m_value.f));
        break;
    case Type::DOUBLE:
        n = std::snprintf(buffer, sizeof(buffer), "%.16f", m_value.d);
        break;
    case Type::BOOL:
        return TKtvString<char>(m_value.byte ? "true" : "false");
    case Type::STRING:
        return *m_value.pStr;
    default:
        return TKtvString<char>();
    }
    if (n < 0)
        n = 0;
    if (static_cast<size_t>(n) >= sizeof(buffer))
        n = sizeof(buffer) - 1;
    return TKtvString<char>(buffer, static_cast<size_t>(n));
}

// ---- tag formatting ----------------------------------------------------------------------------------------------

namespace {

struct TagContext {
    CKtvVariant::VariantVector const* pArgs;
    long long nTagCount;
};

// The tags are the decimal texts 0 .. n-1 without leading zeros. Looked up on demand, so a text such as
// "{999999999}" costs one look-up instead of a billion map entries.
TKtvString<char> const* LookupNumberedTag(TKtvString<char> const& strName, void* pContext)
{
    auto const* pCtx = static_cast<TagContext const*>(pContext);
    if (strName.empty() || strName.size() > 10 || (strName.size() > 1 && strName[0] == '0'))
        return nullptr;
    long long nIndex = 0;
    for (char c : strName) {
        if (c < '0' || c > '9')
            return nullptr;
        nIndex = nIndex * 10 + (c - '0');
    }
    if (nIndex >= pCtx->nTagCount)
        return nullptr;
    if (static_cast<unsigned long long>(nIndex) >= pCtx->pArgs->size())
        return &CKtvVariant::ms_strEmpty;
    auto const& ptr = (*pCtx->pArgs)[static_cast<size_t>(nIndex)];
    return ptr ? &ptr->AsString() : &CKtvVariant::ms_strEmpty;
}

} // namespace

TKtvString<char> FormatStringWithTags(char const* pszText, CKtvVariant::VariantVector const& vecArgs)
{
    if (!pszText)
        return TKtvString<char>();
    TagContext ctx{&vecArgs, KtvStringCheckTags(pszText)};
    return StringReplaceTags(TKtvString<char>(pszText), &ctx, &LookupNumberedTag);
}
