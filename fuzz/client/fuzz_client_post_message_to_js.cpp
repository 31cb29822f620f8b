// The script that posts a message to an operator page: the input is JSON text read into the message's data (any
// value; only a map with entries is sent) and the message id comes from its first byte; at most 64 KiB. The data's
// compact JSON stands inside exactly one single-quoted script literal, which decodes back to that JSON when it is
// valid UTF-8, and the script holds no raw line break, U+2028, U+2029 or "</" whatever the data holds.

#include <cstddef>
#include <cstdint>
#include <string>

#include "client/ui/operator/COperatorWebViewCtrl.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/variant/CKtvObject.h"

namespace {

// Builds the post-message script from fuzzed data, takes it apart again and compares the result
// with the data's own JSON. The entry point checks the fixed text before and after the literal,
// cuts the literal out and hands it to DecodeLiteral, which uses Hex4 and AppendUtf8 for its
// escapes. The decoded text must equal the output of KtvJsonStringify, but only where IsValidUtf8
// accepts that output; the checks on raw characters hold for any bytes.
bool IsValidUtf8(const std::string& str)
{
    for (size_t i = 0; i < str.size();) {
        const unsigned char c = static_cast<unsigned char>(str[i]);
        size_t nMore = 0;
        uint32_t u = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0) {
            nMore = 1;
            u = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            nMore = 2;
            u = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            nMore = 3;
            u = c & 0x07;
        } else {
            return false;
        }
        // i + nMore is the index of the sequence's last byte, so a lead byte announcing two more
        // in a two-byte text (0 + 2 >= 2) is refused before any read past the end.
        if (i + nMore >= str.size())
            return false;
        for (size_t k = 1; k <= nMore; ++k) {
            const unsigned char cc = static_cast<unsigned char>(str[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            u = (u << 6) | (cc & 0x3F);
        }
        // Smallest code point for each count of continuation bytes; it refuses overlong forms,
        // such as C0 80, which decodes to 0 where one continuation byte needs at least 0x80.
        const uint32_t aMin[] = {0, 0x80, 0x800, 0x10000};
        if (u < aMin[nMore] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))
            return false;
        i += nMore + 1;
    }
    return true;
}

// Picks one to four bytes by the size of u, so 0x2028 becomes E2 80 A8. A lone surrogate is
// written in three bytes too, which IsValidUtf8 would refuse.
void AppendUtf8(std::string& out, uint32_t u)
{
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

// Traps on a short or non-hex escape, since a script engine would reject the whole literal for it.
uint32_t Hex4(const std::string& str, size_t nAt)
{
    if (nAt + 4 > str.size())
        __builtin_trap();
    uint32_t u = 0;
    for (size_t k = 0; k < 4; ++k) {
        const char c = str[nAt + k];
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0)
            __builtin_trap();
        u = u * 16 + static_cast<uint32_t>(d);
    }
    return u;
}

// Decodes a single-quoted literal's inside as a script would; traps on a quote or line break left raw.
std::string DecodeLiteral(const std::string& str)
{
    std::string out;
    for (size_t i = 0; i < str.size(); ++i) {
        const char c = str[i];
        if (c == '\'' || c == '\n' || c == '\r')
            __builtin_trap();
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash at the very end would escape the closing quote and let the literal run on
        // into the tail.
        if (++i >= str.size())
            __builtin_trap();
        switch (str[i]) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
            uint32_t u = Hex4(str, i + 1);
            i += 4;
            // i now stands on the last hex digit, so a second escape fills i + 1 to i + 6. D83D
            // followed by DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; if the second is no low
            // surrogate, i stays and the loop decodes it by itself.
            if (u >= 0xD800 && u <= 0xDBFF && i + 6 < str.size() && str[i + 1] == '\\' && str[i + 2] == 'u') {
                const uint32_t low = Hex4(str, i + 3);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                    i += 6;
                }
            }
            AppendUtf8(out, u);
            break;
        }
        default: out += str[i]; break;
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > 65536)
        return 0;
    // Ids run from -8 to 247, so first bytes 0 to 8 exercise the ids that must yield an empty
    // script.
    const int nId = static_cast<int>(pData[0]) - 8;
    const std::string strText(reinterpret_cast<const char*>(pData + 1), nSize - 1);
    CKtvVariant data;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strText.data(), static_cast<int>(strText.size()), {}, {});
        parser.ParseJson(data);
    } catch (...) {
        // Text the parser throws on still reaches the script maker, as a string value cut at its
        // first zero byte.
        data = CKtvVariant(TKtvString<char>(strText.c_str()));
    }
    const std::string strScript = COperatorWebViewCtrl::MakePostMessageScript(nId, data).c_str();
    if (nId <= 0) {
        if (!strScript.empty())
            __builtin_trap();
        return 0;
    }
    const std::string strId = std::to_string(nId);
    const std::string strHead = "let iRequestRetCode = -1; if (typeof window.ketraPokerPostMessage === 'function'){ \t"
                                "iRequestRetCode = window.ketraPokerPostMessage(" + strId + ", '";
    const std::string strTail = "'); } window.ketraPokerPostMessageRequestReturnCodeHandler(" + strId +
                                ", iRequestRetCode);";
    // The length test comes first: without it, head and tail could overlap in a short script and
    // the literal's length below could wrap around.
    if (strScript.size() < strHead.size() + strTail.size() || strScript.compare(0, strHead.size(), strHead) != 0 ||
        strScript.compare(strScript.size() - strTail.size(), strTail.size(), strTail) != 0)
        __builtin_trap();
    for (const char* pszBad : {"\n", "\r", "\xe2\x80\xa8", "\xe2\x80\xa9", "</"})
        if (strScript.find(pszBad) != std::string::npos)
            __builtin_trap();
    const std::string strLiteral = strScript.substr(strHead.size(), strScript.size() - strHead.size() - strTail.size());
    const std::string strDecoded = DecodeLiteral(strLiteral);
    // Stays empty for anything but a map with entries, and the literal must then be empty as well.
    std::string strJson;
    if (data.GetType() == CKtvVariant::Type::MAP && data.GetSize() > 0)
        strJson = KtvJsonStringify(CKtvObject(&data.AsMap()), false).c_str();
    if (IsValidUtf8(strJson) && strDecoded != strJson)
        __builtin_trap();
    return 0;
}
