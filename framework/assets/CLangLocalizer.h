#pragma once
// The user-interface texts of one language as a table from label to text, filled from a language file (one JSON
// object; nested objects give dotted labels). A load replaces table, name and text whole or changes nothing; lookups
// from any thread hand out copies, so a load on another thread never invalidates what a caller holds.

#include <cstddef>
#include <map>
#include <mutex>

#include "framework/events/CEventDispatcher.h"
#include "shared/variant/CKtvVariant.h"
#include "shared/text/TKtvString.h"

namespace libzarn {

class CLangLocalizer : public CEventDispatcher {
public:
    // Dispatched on the localizer (not bubbling, no user data) after a language was loaded.
    static constexpr const char* EVENT_LANGUAGE_LOADED = "language_loaded";
    // Largest language file accepted, in bytes.
    static constexpr size_t MAX_LANGUAGE_FILE_SIZE = size_t(16) << 20;

    CLangLocalizer() = default;
    ~CLangLocalizer() override = default;

    CLangLocalizer(const CLangLocalizer&) = delete;
    CLangLocalizer& operator=(const CLangLocalizer&) = delete;

    // Reads the file (path schemes allowed) and hands its bytes to LoadBuffer. False without a file, for an empty,
    // short-read or oversized one, and for the loaded language again without bForce.
    virtual bool Load(const TKtvString<char>& strPath, const TKtvString<char>& strLanguage, bool bForce);
    // Replaces the table from the text (a leading UTF-8 byte-order mark is skipped), then broadcasts
    // ZRM_LANGUAGE_CHANGED with the language name to every window and dispatches "language_loaded". False, with
    // nothing changed and nothing announced, for an empty or oversized text, a text that is not one JSON object,
    // or the loaded language again without bForce.
    virtual bool LoadBuffer(const TKtvString<char>& strText, const TKtvString<char>& strLanguage, bool bForce);
    virtual bool IsLabelExists(const TKtvString<char>& label) const;
    // The text of the label; for a missing label the label itself when giveBackLabel is set, else an empty text.
    virtual TKtvString<char> GetText(const TKtvString<char>& label, bool giveBackLabel) const;
    // The name given to the last load that went through; empty before.
    virtual TKtvString<char> GetLoadedLanguage() const;
    // The text of the last loaded file, from after its byte-order mark.
    virtual TKtvString<char> GetJson() const;
    // Adds the string members of a parsed object as labels, those of nested objects as "prefix.key"; members of
    // other kinds are skipped. Always true.
    virtual bool FillLanguageData(const CKtvVariant::VariantMap& object, const TKtvString<char>& prefix);

private:
    void Announce(const TKtvString<char>& strLanguage);

    std::map<TKtvString<char>, TKtvString<char>> m_mapLabels;
    TKtvString<char> m_strLoadedLanguage;
    TKtvString<char> m_strJson;
    // Guards the table and the language name; never held together with m_mutexJson.
    mutable std::recursive_mutex m_mutexLabels;
    mutable std::recursive_mutex m_mutexJson;
};

} // namespace libzarn
