#pragma once
// Parsed definition files shared by every table of the process, one cache for the preloaders and one for the
// tables: a file is parsed outside the lock on its first request (two tables asking at once may both parse; the
// later insert wins) and handed out read-only afterwards. A table that writes into definitions copies them deeply.

#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

class CKtvPokerTableDefinitionCache {
public:
    using Str = TKtvString<char>;
    using Parser = std::function<bool(const Str& strPath, CKtvObject& out)>;

    // The ".rdf.bin" reader by default.
    explicit CKtvPokerTableDefinitionCache(Parser fnParse = {});

    CKtvPokerTableDefinitionCache(const CKtvPokerTableDefinitionCache&) = delete;
    CKtvPokerTableDefinitionCache& operator=(const CKtvPokerTableDefinitionCache&) = delete;

    static CKtvPokerTableDefinitionCache& Preloaders();
    static CKtvPokerTableDefinitionCache& Tables();

    // The parsed file; null when it does not parse or parses to nothing (nothing is cached then).
    std::shared_ptr<const CKtvObject> Get(const Str& strPath);
    // Every parameter copied down to its last element, so that writes into the copy never reach the cache.
    static void CopyForWriting(const CKtvObject& source, CKtvObject& out);
    void Clear();

private:
    static bool ParseFile(const Str& strPath, CKtvObject& out);

    const Parser m_fnParse;
    std::mutex m_mutex;
    std::map<Str, std::shared_ptr<const CKtvObject>> m_mapParsed;
};

} // namespace ktvpokerlib
