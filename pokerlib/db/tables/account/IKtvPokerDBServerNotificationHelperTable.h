#pragma once
// How server notifications are presented, from the start-up definition: the icon of a subject, whether a click
// does something (and what) per scope, and which subjects may appear. Filled once, then read from any thread.

#include <memory>
#include <vector>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerDBServerNotificationHelperTable {
public:
    static constexpr const char* IID = "80edc0de-9ac5-4b0e-a184-b504d2df61cf";
    static constexpr const char* SCOPE_OPTION_LOBBY = "lobby";
    static constexpr const char* SCOPE_OPTION_TABLE = "table";
    // As the notification records hold them.
    using Placeholders = std::vector<std::shared_ptr<CKtvVariant>>;

    virtual ~IKtvPokerDBServerNotificationHelperTable() = default;

    // Reads "serverNotificationsVariables" of the definition; false when already filled or when it is missing.
    virtual bool Inititalize(const CKtvObject& definition) = 0;
    // The texture of the subject's icon; empty when there is none.
    virtual TKtvString<char> GetTextureId(int nSubjectId, const Placeholders* pPlaceholders) = 0;
    // True when a click rule of the scope matches; the action ("postMsg" and "broadcastMsg" as the rule has them,
    // "msgParams") is then what a click does. The action is empty whenever the answer is false.
    virtual bool IsNotificationClickableWithGetAction(int nSubjectId, int nBodyId, const TKtvString<char>& strTag,
                                                      const Placeholders* pPlaceholders, const char* pszScope,
                                                      CKtvVariant& actionOut) = 0;
    virtual bool IsAllowedSubjectIdByFilter(int nSubjectId) = 0;
};

} // namespace ktvpokerlib
