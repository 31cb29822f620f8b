#pragma once
// The player's requests in a running hand, sent to the hand JID the server gave for the table's current hand on
// the master connection. True when queued; false when refused (an empty hand address is refused: it would reach the
// player's own account).

#include <cstdint>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"

namespace pokerapi::hand {

bool Ping(uint64_t nHandId, const TKtvString<char>& strHandJID);
bool Status(uint64_t nHandId, const TKtvString<char>& strHandJID);
bool FastFold(uint64_t nHandId, const TKtvString<char>& strHandJID);
// "coord" [x, y] only when x or y is above 0.
bool Fold(uint64_t nHandId, int64_t nCost, int32_t nActionId, int32_t nSitOut, const TKtvString<char>& strHandJID,
          int32_t nX, int32_t nY);
bool Check(uint64_t nHandId, int64_t nCost, int32_t nActionId, const TKtvString<char>& strHandJID);
bool Call(uint64_t nHandId, int64_t nCost, int32_t nActionId, const TKtvString<char>& strHandJID);
bool Bet(uint64_t nHandId, int64_t nCost, int32_t nActionId, const TKtvString<char>& strHandJID);
bool AllIn(uint64_t nHandId, int64_t nCost, int32_t nActionId, const TKtvString<char>& strHandJID);
bool ManualTB(uint64_t nHandId, int32_t nActionId, const TKtvString<char>& strHandJID);

namespace helpers {
// The parameters of a hand action: {"hid" (uint64), "cost" (int64), "aid" (int32)}.
CKtvObject CreateHandAction(uint64_t nHandId, int64_t nCost, int32_t nActionId);
} // namespace helpers

} // namespace pokerapi::hand
