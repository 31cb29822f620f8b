/*
 * Turns a definition file's path into a parsed object that callers share, keyed by the exact path
 * string. Get looks the path up under the mutex, releases it to parse and takes it again to store,
 * so one slow file does not hold up requests for others. CopyForWriting gives a caller its own
 * object to change.
 */
#include "pokerlib/table/module/CKtvPokerTableDefinitionCache.h"

#include <utility>

#include "shared/defparser/CKtvDefinitionParser2.h"

namespace ktvpokerlib {

// An empty function is replaced by ParseFile, so Get can call m_fnParse without checking it.
CKtvPokerTableDefinitionCache::CKtvPokerTableDefinitionCache(Parser fnParse)
    : m_fnParse(fnParse ? std::move(fnParse) : Parser(&CKtvPokerTableDefinitionCache::ParseFile))
{
}

CKtvPokerTableDefinitionCache& CKtvPokerTableDefinitionCache::Preloaders()
{
    static CKtvPokerTableDefinitionCache s_cache;
    return s_cache;
}

CKtvPokerTableDefinitionCache& CKtvPokerTableDefinitionCache::Tables()
{
    static CKtvPokerTableDefinitionCache s_cache;
    return s_cache;
}

bool CKtvPokerTableDefinitionCache::ParseFile(const Str& strPath, CKtvObject& out)
{
    ktvdefparser::CKtvDefinitionParser2 parser(strPath, Str(), Str());
    return parser.Parse(out);
}

std::shared_ptr<const CKtvObject> CKtvPokerTableDefinitionCache::Get(const Str& strPath)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_mapParsed.find(strPath);
        if (it != m_mapParsed.end())
            return it->second;
    }
    auto spParsed = std::make_shared<CKtvObject>();
    if (!m_fnParse(strPath, *spParsed) || spParsed->GetParameters().empty())
        return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mapParsed[strPath] = spParsed;
    return spParsed;
}

void CKtvPokerTableDefinitionCache::CopyForWriting(const CKtvObject& source, CKtvObject& out)
{
    out = CKtvObject();
    for (const auto& [strName, spValue] : source.GetParameters()) {
        // A null value still yields an entry, holding a default variant, so the copy keeps every
        // parameter name.
        CKtvVariant copy;
        if (spValue)
            copy.CopyFrom(*spValue);
        out.SetParameter(strName, copy);
    }
}

// Objects already handed out live on through their shared pointers; only later requests parse
// again.
void CKtvPokerTableDefinitionCache::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mapParsed.clear();
}

} // namespace ktvpokerlib
