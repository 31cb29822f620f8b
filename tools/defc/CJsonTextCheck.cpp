/*
 * Reads a JSON text with the definition parser and accepts it only as one object whose leaves are
 * strings, at any depth of nested objects. Check walks the parsed map before it fills the caller's
 * object, and CollectLabels later walks such an object to list its dotted paths. The collecting
 * walk does not test the kind of a leaf, so it relies on Check having passed.
 */
#include "tools/defc/CJsonTextCheck.h"

#include "shared/defparser/CKtvDefParserException.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

// Stops at the first leaf that is null or not a string: {"a": {"b": 1}} is refused with the label
// "a.b". An empty map passes.
bool CheckValues(const CKtvVariant::VariantMap& map, const std::string& strPrefix, std::string& strError)
{
    for (const auto& [key, value] : map) {
        const std::string strLabel = strPrefix + key.c_str();
        if (value && value->GetType() == CKtvVariant::Type::MAP) {
            if (!CheckValues(value->AsMap(), strLabel + ".", strError))
                return false;
        } else if (!value || value->GetType() != CKtvVariant::Type::STRING) {
            strError = "the label " + strLabel + " is not a text";
            return false;
        }
    }
    return true;
}

void Collect(const CKtvVariant::VariantMap& map, const std::string& strPrefix, std::vector<std::string>& vecLabels)
{
    for (const auto& [key, value] : map) {
        const std::string strLabel = strPrefix + key.c_str();
        if (value && value->GetType() == CKtvVariant::Type::MAP)
            Collect(value->AsMap(), strLabel + ".", vecLabels);
        else
            vecLabels.push_back(strLabel);
    }
}

} // namespace

bool CJsonTextCheck::Check(const std::string& strText, CKtvObject& object, std::string& strError)
{
    // Skips a UTF-8 byte order mark. compare stops at the end of the text, so one shorter than
    // three bytes just does not match.
    size_t nStart = strText.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    ktvdefparser::CKtvDefinitionParser2 parser(strText.data() + nStart, static_cast<int>(strText.size() - nStart), {},
                                               {});
    CKtvVariant value;
    try {
        if (strText.size() <= nStart || !parser.ParseJson(value)) {
            strError = "the text is empty";
            return false;
        }
        if (value.GetType() != CKtvVariant::Type::MAP) {
            strError = "the text is not one JSON object";
            return false;
        }
        // Nothing but white space may follow the object.
        if (!parser.Peek().IsEnd()) {
            strError = "text follows the JSON object";
            return false;
        }
    } catch (const ktvdefparser::CKtvDefParserException& e) {
        strError = e.what(parser.GetObjectContext()).c_str();
        return false;
    }
    if (!CheckValues(value.AsMap(), "", strError))
        return false;
    // Assigned only after each check has passed, so a refused text leaves the caller's object as
    // it was.
    object = CKtvObject(&value.AsMap());
    return true;
}

void CJsonTextCheck::CollectLabels(const CKtvObject& object, std::vector<std::string>& vecLabels)
{
    Collect(object.GetParameters(), "", vecLabels);
}
