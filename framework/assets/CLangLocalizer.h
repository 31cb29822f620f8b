#pragma once
// The user-interface texts of one language as a table from label to text; an event dispatcher that announces a
// newly loaded language with "language_loaded". Lookups and refills of the table are serialised by its own lock.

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

    CLangLocalizer() = default;
    ~CLangLocalizer() override = default;

    CLangLocalizer(const CLangLocalizer&) = delete;
    CLangLocalizer& operator=(const CLangLocalizer&) = delete;

    virtual bool IsLabelExists(const TKtvString<char>& label) const;
    // The text of the label; for a missing label the label itself when giveBackLabel is set, else an empty text.
    // The reference stays valid until the table is next refilled.
    virtual const TKtvString<char>& GetText(const TKtvString<char>& label, bool giveBackLabel) const;
    // Adds the string members of a parsed object as labels, those of nested objects as "prefix.key"; members of
    // other kinds are skipped. Always true.
    virtual bool FillLanguageData(const CKtvVariant::VariantMap& object, const TKtvString<char>& prefix);

private:
    std::map<TKtvString<char>, TKtvString<char>> m_mapLabels;
    mutable std::recursive_mutex m_mutexLabels;
};

} // namespace libzarn
