#include "framework/assets/CLangLocalizer.h"

namespace libzarn {

bool CLangLocalizer::IsLabelExists(const TKtvString<char>& label) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexLabels);
    return m_mapLabels.find(label) != m_mapLabels.end();
}

const TKtvString<char>& CLangLocalizer::GetText(const TKtvString<char>& label, bool giveBackLabel) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexLabels);
    const auto it = m_mapLabels.find(label);
    if (it != m_mapLabels.end())
        return it->second;
    return giveBackLabel ? label : CKtvVariant::ms_strEmpty;
}

bool CLangLocalizer::FillLanguageData(const CKtvVariant::VariantMap& object, const TKtvString<char>& prefix)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexLabels);
    for (const auto& [key, value] : object) {
        if (!value)
            continue;
        TKtvString<char> label = prefix.empty() ? key : TKtvString<char>(prefix + "." + key);
        if (value->GetType() == CKtvVariant::Type::STRING)
            m_mapLabels[label] = value->AsString();
        else if (value->GetType() == CKtvVariant::Type::MAP)
            FillLanguageData(value->AsMap(), label);
    }
    return true;
}

} // namespace libzarn
