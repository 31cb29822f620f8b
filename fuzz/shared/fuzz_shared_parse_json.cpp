// Fuzzes the definition parser's JSON reader (ParseJson), which reads server answers and language files. Any input
// must end in a value or a CKtvDefParserException, within the nesting and expansion limits.

#include <cstddef>
#include <cstdint>
#include <string>

#include "shared/variant/CKtvVariant.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t nSize)
{
    std::string const strText(reinterpret_cast<char const*>(pData), nSize);
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    CKtvVariant value;
    try {
        parser.ParseJson(value);
        CKtvVariant copy;
        copy.CopyFrom(value);
        (void)(copy == value);
    } catch (ktvdefparser::CKtvDefParserException const& e) {
        (void)e.what(parser.GetObjectContext());
    }
    return 0;
}
