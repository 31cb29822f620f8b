#pragma once
// What the jurisdiction items share besides their life cycle: the lookups of their objects, the link buttons, the
// login-duration clock, the app tables they read and the time-limit colour steps of the French counter.

#include <cstdint>
#include <memory>
#include <vector>

#include "pokerlib/db/IKtvPokerAppDB.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CTextField;
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

namespace jurisdictionui {

// The colour a counter keeps while no step holds the time left.
inline constexpr uint32_t DEFAULT_TIME_LIMIT_COLOR = 0xFFCCCCCC;
// More colour steps than any layout has: a bound on the copy, not a rule.
inline constexpr size_t MAX_TIME_LIMIT_COLOR_STEPS = 64;
// More link buttons than any layout has: a bound on the lookups, not a rule.
inline constexpr int MAX_SPECIAL_ACTION_BUTTONS = 64;

libzarn::IDisplayObject* Find(libzarn::IStage& stage, const char* pszId, libzarn::IDisplayObject* pParent = nullptr);
libzarn::CTextField* FindText(libzarn::IStage& stage, const char* pszId);
void SetVisible(libzarn::IDisplayObject* pObject, bool bVisible);

// The buttons "<code>JurisdictionSpecialActionButton0", "...1", ... up to the first missing number, each given the
// application's link-opening touch listener; below the parent when there is one, else on the whole stage.
std::vector<libzarn::IDisplayObject*> FindSpecialActionButtons(libzarn::IStage& stage, const char* pszCode,
                                                               libzarn::IDisplayObject* pParent = nullptr);
TKtvString<char> SpecialButtonsContainerId(const char* pszCode);

// The application's database while it exists, and one of its tables (null without either).
std::shared_ptr<IKtvPokerAppDB> AppDatabase();
template <typename T>
T* AppTable(IKtvPokerAppDB* pDatabase)
{
    void* pTable = nullptr;
    return pDatabase && pDatabase->QueryAppDBTable(T::IID, &pTable) ? static_cast<T*>(pTable) : nullptr;
}
// When the player logged in (Unix seconds), 0 without a database.
int64_t LoggedInTime();
// The time since the login as a clock: "05:09" below an hour, "1:00:00" from one hour on; "00:00" before it.
TKtvString<char> LoginDurationText(int64_t llLoginTime);

// The whole steps of a "timeLimitColors" value: each an array of a threshold in seconds (a whole number in the int
// range) and a colour (a whole number in the 32-bit unsigned range); anything else is refused, and at most
// MAX_TIME_LIMIT_COLOR_STEPS are kept. Each kept step is a copy holding exactly those two integers.
std::vector<std::shared_ptr<CKtvVariant>> ReadTimeLimitColors(const CKtvVariant* pValue);
// The colour of the first step, in their order, whose threshold is at least the time left; the default without.
uint32_t TimeLimitColor(const std::vector<std::shared_ptr<CKtvVariant>>& vecSteps, int32_t nTimeLeft);

} // namespace jurisdictionui
} // namespace ktvpokerlib
