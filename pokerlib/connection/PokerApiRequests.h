#pragma once
// The server requests of the lobby, the account, the promotions and the tables: one function per request, each
// building its envelope and handing it to the connection manager. True when the request was queued; false when
// a check of its arguments failed or the manager refused it (nothing is sent then).

#include <cstdint>
#include <functional>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace pokerapi {

using VariantVector = CKtvVariant::VariantVector;

// Without parameters.
bool GetBonuses();
bool GetPlayerProfile();
bool GetTourTickets();
bool GetBuyins();
bool GetCashGames();
bool GetSNGs();
bool GetJPSNGs();
bool RefreshQueues();
bool RefreshSNGQueues();
bool GetMissions();
bool GetChallenges();
bool GetNewLoyalty();
bool GetOptIns();
bool GetMoneyInPlay();
bool GetBalance();
bool GetCGTickets();
bool GetCIPFreespins();
bool GetNotisCount();
bool CashLobbySubscribe();
bool CashLobbyUnsubscribe();
bool GetGameLabAvailableData();
bool GetTopStackList();
// The bingo promotion's finished boards.
bool GetBingoPromoHistory();
// The daily-specials schedule; with the next week too ({"weeks": 1}) when asked.
bool GetDailySpecials(bool bNextWeek);

// With parameters.
bool JoinTables(const VariantVector& games, const TKtvString<char>& strInstance);
bool JoinSNGQueues(const VariantVector& sngIds, const TKtvString<char>& strInstance, const TKtvString<char>& strBuyInType,
                   const CKtvVariant& ticketId, const CKtvVariant& extra);
bool AddPlayer(uint64_t nTournamentId, const VariantVector& tickets, const TKtvString<char>& strPassword,
               int32_t nMultiplier);
bool RemovePlayer(uint64_t nTournamentId, const TKtvString<char>& strInstance);
bool TourDetailsSubscribe(uint64_t nId, const TKtvString<char>& strType, bool bLimitPlayerUpdates,
                          uint64_t nLastUpdateTime);
bool TourDetailsUnsubscribe(const VariantVector& ids);
bool GetRailInfo(uint64_t nTournamentId, const TKtvString<char>& strAlias);
bool CreateIdentity(const TKtvString<char>& strAlias, int32_t nAvatarId, const TKtvString<char>& strReplaceAlias);
bool SetIdentity(const TKtvString<char>& strAlias);
bool ChangeAvatar(const TKtvString<char>& strAlias, int32_t nAvatarId);
bool GetDeepLink(const TKtvString<char>& strView, const TKtvString<char>& strClientId,
                 const TKtvString<char>& strTrackingId);
bool DiscardChallenge(const TKtvString<char>& strGame, const TKtvString<char>& strSize);
bool AchTrigger(const TKtvString<char>& strEvent);
bool SelectOptIn(const TKtvString<char>& strCategory, bool bChoice);
bool GetRegistrations(bool bIncludeDetails);
// The tournament lobby of that type ("MTT", "SNGQueue") on the monitor connection, with the updates after the time.
bool MonitorLobbySubscribe(const TKtvString<char>& strType, int32_t nLevel, uint64_t nLastUpdateTime);
bool GetNotis(int32_t nAmount);
bool AckNotis(const VariantVector& ids);
bool GetBundles();
bool BuyBundle(uint32_t nBundleId);
bool GetGameLabSpecificData(const TKtvString<char>& strCategory, int32_t nLevel);

// Table requests: the table id, its instance and its JID first; sent to the table JID on the master connection.
bool PostEarly(uint64_t nTableId, const TKtvString<char>& strInstance, const TKtvString<char>& strTableJID, bool bPost);
bool Buyin(uint64_t nTableId, const TKtvString<char>& strInstance, const TKtvString<char>& strTableJID, int64_t nAmount);
bool OneStep(uint64_t nTableId, const TKtvString<char>& strInstance, const TKtvString<char>& strTableJID,
             int64_t nAmount, uint64_t nTicketId);
bool ImBack(uint64_t nTableId, const TKtvString<char>& strInstance, const TKtvString<char>& strTableJID,
            const VariantVector& capabilities);
bool Rail(uint64_t nTableId, const TKtvString<char>& strInstance, const TKtvString<char>& strTableJID);
bool Unrail(uint64_t nTableId, const TKtvString<char>& strInstance, const TKtvString<char>& strTableJID);
bool Hello(uint64_t nTableId, const TKtvString<char>& strInstance, const TKtvString<char>& strTableJID,
           const CKtvVariant& oneStep, const VariantVector& capabilities, bool bHandHistory);
bool Leave(uint64_t nTableId, const TKtvString<char>& strInstance, const TKtvString<char>& strTableJID);
bool Sitout(uint64_t nTableId, const TKtvString<char>& strInstance, const TKtvString<char>& strTableJID, int32_t nMode);
bool Sitin(uint64_t nTableId, const TKtvString<char>& strInstance, const TKtvString<char>& strTableJID);
bool MttRebuy(uint64_t nTableId, const TKtvString<char>& strInstance, const TKtvString<char>& strTableJID,
              const CKtvVariant& ticket, int32_t nMultiplier, bool bDecline);
bool MttAddon(uint64_t nTableId, const TKtvString<char>& strInstance, const TKtvString<char>& strTableJID,
              const CKtvVariant& ticket, int32_t nMultiplier, bool bDecline);
bool Emote(uint64_t nTableId, const TKtvString<char>& strInstance, const TKtvString<char>& strTableJID,
           int32_t nAssetId, int32_t nShowTime);
bool ZentrixExtra(uint64_t nTableId, const TKtvString<char>& strInstance, const TKtvString<char>& strTableJID,
                  bool bExtra, uint64_t nTicketId);

namespace helpers {
// The player's language for "locale": the user setting "language", else the application's default language;
// empty (no "locale") without a user settings table or when both are empty.
TKtvString<char> GetRequestLocale();
// True when a ticket variant names a ticket: a number that is not zero (its whole value), or a non-empty vector.
bool IsTicketGiven(const CKtvVariant& ticket);
// Where the built requests go: the request, its address key (or JID) and the monitor flag. Empty: the connection
// manager's SendMsg. For tests and fuzz targets that read the requests without a server; any thread.
using RequestSink = std::function<bool(const CKtvObject&, const TKtvString<char>&, bool)>;
void SetRequestSink(RequestSink fnSink);
// Hands a built request to the sink when one is set, else to the connection manager's SendMsg.
bool DeliverRequest(const CKtvObject& request, const TKtvString<char>& strAddress, bool bMonitor);
} // namespace helpers

} // namespace pokerapi
