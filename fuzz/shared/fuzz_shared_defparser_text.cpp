// Fuzzes the definition language reader: root content with templates, repetition, key patterns, operators and the
// preprocessor. Includes are served from a small set of texts in memory, so that cycles and nesting are reachable
// without touching the disk. Any input must end in a value or a CKtvDefParserException.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

class CMemoryIncludeParser : public ktvdefparser::CKtvDefinitionParser2
{
public:
    using CKtvDefinitionParser2::CKtvDefinitionParser2;

    ktvdefparser::SParserFile ReadIncludedFile(TKtvString<char> const& strName, TKtvString<char> const&,
                                               TKtvString<char> const&) override
    {
        static std::map<std::string, std::string> const s_mapFiles = {
            {"a.def", "<row>: {k: 0}\nlist: [<row: v: 1>, *2* <row>]\n#define FROM_A\n"},
            {"b.def", "#include \"a.def\"\nb: 2\n"},
            {"self.def", "s: 1\n#include \"self.def\"\n"},
            {"open.def", "#if 1\nx: 1\n"},
        };
        auto const it = s_mapFiles.find(strName);
        if (it == s_mapFiles.end()) {
            // Never the disk: what a fuzzed name finds there would make runs differ from machine to machine.
            ReportError(strName + " does not exist");
            throw ktvdefparser::CKtvDefParserException(strName, -1, -1);
        }
        ktvdefparser::SParserFile source;
        source.m_strName = strName;
        source.m_strContent = it->second;
        source.m_pData = source.m_strContent.data();
        source.m_nLength = static_cast<int32_t>(source.m_strContent.size());
        return source;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t nSize)
{
    std::string const strText(reinterpret_cast<char const*>(pData), nSize);
    CMemoryIncludeParser parser(strText.c_str(), static_cast<int>(strText.size()), {"DESKTOP"}, {});
    CKtvObject object;
    try {
        parser.ParseString(object);
        // Walk the result the way callers do: deep copies and comparisons must hold on whatever was built.
        CKtvVariant copy;
        copy.CopyFrom(CKtvVariant(object.GetParameters()));
        (void)(copy == CKtvVariant(object.GetParameters()));
    } catch (ktvdefparser::CKtvDefParserException const& e) {
        (void)e.what(parser.GetObjectContext());
    }
    return 0;
}
