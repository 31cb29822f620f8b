/*
 * Parses a JSON language file into a flat table of labels and answers text lookups from it. Load
 * only reads and size-checks the bytes; LoadBuffer parses them into a local value first and
 * replaces the shared state afterwards, so a failed parse leaves the old language in place.
 * FillLanguageData flattens nested objects by calling itself, and Announce tells listeners last.
 * Table and language name share one mutex, the raw JSON has its own.
 */
#include "framework/assets/CLangLocalizer.h"

#include <set>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/window/IWindowsHost.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/files/CKtvFile.h"
#include "shared/files/CKtvFileAccessMode.h"
#include "shared/files/KtvPathFunctions.h"

namespace libzarn {

namespace {

// The text after a UTF-8 byte-order mark, or the whole text when it does not start with one.
size_t SkipByteOrderMark(const TKtvString<char>& strText)
{
    if (strText.size() >= 3 && static_cast<unsigned char>(strText[0]) == 0xEF &&
        static_cast<unsigned char>(strText[1]) == 0xBB && static_cast<unsigned char>(strText[2]) == 0xBF)
        return 3;
    return 0;
}

// The top-level object of the text, or false when the text is not one JSON object.
bool ParseLanguageObject(const char* pText, size_t nLength, CKtvVariant& value)
{
    if (nLength == 0)
        return false;
    try {
        // The narrowing to int is exact because LoadBuffer has already refused texts above
        // MAX_LANGUAGE_FILE_SIZE.
        ktvdefparser::CKtvDefinitionParser2 parser(pText, static_cast<int>(nLength), {}, {});
        if (!parser.ParseJson(value))
            return false;
    } catch (const ktvdefparser::CKtvDefParserException&) {
        return false;
    }
    // LoadBuffer calls AsMap on the result, so a well-formed array such as [1, 2] must be refused
    // here.
    return value.GetType() == CKtvVariant::Type::MAP;
}

} // namespace

bool CLangLocalizer::Load(const TKtvString<char>& strPath, const TKtvString<char>& strLanguage, bool bForce)
{
    if (!KtvFileExists(strPath))
        return false;
    if (!bForce && GetLoadedLanguage() == strLanguage)
        return false;
    CKtvFile file(strPath, CKtvFileAccessMode::READ | CKtvFileAccessMode::BINARY);
    if (!file.IsOpen() && !file.OpenFile())
        return false;
    const int64_t nSize = file.GetSize();
    // The sign is tested before the cast, as a negative size would turn into a huge unsigned one.
    // The cap also keeps the later narrowing to unsigned int exact.
    if (nSize <= 0 || static_cast<uint64_t>(nSize) > MAX_LANGUAGE_FILE_SIZE)
        return false;
    TKtvString<char> strText(std::string(static_cast<size_t>(nSize), '\0'));
    if (file.Read(strText.data(), static_cast<unsigned int>(nSize)) != static_cast<unsigned int>(nSize))
        return false;
    return LoadBuffer(strText, strLanguage, bForce);
}

bool CLangLocalizer::LoadBuffer(const TKtvString<char>& strText, const TKtvString<char>& strLanguage, bool bForce)
{
    if (strText.empty() || strText.size() > MAX_LANGUAGE_FILE_SIZE)
        return false;
    if (!bForce && GetLoadedLanguage() == strLanguage)
        return false;
    const size_t nStart = SkipByteOrderMark(strText);
    CKtvVariant root;
    if (!ParseLanguageObject(strText.data() + nStart, strText.size() - nStart, root))
        return false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexJson);
        m_strJson.assign(strText, nStart, TKtvString<char>::npos);
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexLabels);
        // Clearing, filling and naming happen under one lock, so no lookup sees a half-filled
        // table. FillLanguageData locks the same mutex again, which works because it is recursive.
        m_mapLabels.clear();
        FillLanguageData(root.AsMap(), TKtvString<char>());
        m_strLoadedLanguage = strLanguage;
    }
    // The locks taken above are released and the new table is in place, so a listener can look up
    // texts at once, even through another thread.
    Announce(strLanguage);
    return true;
}

void CLangLocalizer::Announce(const TKtvString<char>& strLanguage)
{
    // Without a host the broadcast is skipped and only the event goes out.
    if (IWindowsHost* pHost = IWindowsHost::Get())
        pHost->BroadcastFrameworkMessage(ZRM_LANGUAGE_CHANGED, CKtvVariant(strLanguage));
    DispatchEventWith(EVENT_LANGUAGE_LOADED, false, nullptr);
}

bool CLangLocalizer::IsLabelExists(const TKtvString<char>& label) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexLabels);
    return m_mapLabels.find(label) != m_mapLabels.end();
}

TKtvString<char> CLangLocalizer::GetText(const TKtvString<char>& label, bool giveBackLabel) const
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexLabels);
        const auto it = m_mapLabels.find(label);
        if (it != m_mapLabels.end())
            return it->second;
    }
    return giveBackLabel ? label : TKtvString<char>();
}

TKtvString<char> CLangLocalizer::GetLoadedLanguage() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexLabels);
    return m_strLoadedLanguage;
}

TKtvString<char> CLangLocalizer::GetJson() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexJson);
    return m_strJson;
}

bool CLangLocalizer::FillLanguageData(const CKtvVariant::VariantMap& object, const TKtvString<char>& prefix)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexLabels);
    for (const auto& [key, value] : object) {
        if (!value)
            continue;
        // {"menu": {"play": "Go"}} recurses with the prefix "menu" and stores "Go" under
        // "menu.play". If a literal key "menu.play" exists as well, the one visited later wins.
        TKtvString<char> label = prefix.empty() ? key : TKtvString<char>(prefix + "." + key);
        if (value->GetType() == CKtvVariant::Type::STRING)
            m_mapLabels[label] = value->AsString();
        else if (value->GetType() == CKtvVariant::Type::MAP)
            FillLanguageData(value->AsMap(), label);
    }
    return true;
}

} // namespace libzarn
