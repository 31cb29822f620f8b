#pragma once
// The multi-table tournaments as the server describes them, merged over time, with the player's own standing in
// each ("__" marker keys). Getters on any thread hand out copies; updates and the Handle* answers run on the
// database thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CEventListener;
}

namespace ktvpokerlib {

class IKtvPokerDBTournamentsDataTable {
public:
    static constexpr const char* IID = "df32b539-1e1d-4071-bc65-675d48012c0f";

    // Positions of a player array.
    static constexpr int32_t PLAYERS_DATA_INDEX_STACK = 0;
    static constexpr int32_t PLAYERS_DATA_INDEX_FINISHED = 1;
    static constexpr int32_t PLAYERS_DATA_INDEX_ALIAS = 2;
    static constexpr int32_t PLAYERS_DATA_INDEX_POSITION = 3;
    static constexpr int32_t PLAYERS_DATA_INDEX_AUXDATA = 4;

    // The table's own keys of a tournament record.
    static constexpr const char* LIB_TOURNAMENT_DATA_KEY_REGISTERED = "__registered";
    static constexpr const char* LIB_TOURNAMENT_DATA_KEY_ELIMINATED = "__eliminated";
    static constexpr const char* LIB_TOURNAMENT_DATA_KEY_HEROPLAYER_EYEMODE = "__heroPlayerEyeMode";
    static constexpr const char* LIB_TOURNAMENT_DATA_KEY_HEROPLAYER_REBUYS_TAKEN = "__heroPlayerRebuysTaken";
    static constexpr const char* LIB_TOURNAMENT_DATA_KEY_HEROPLAYER_ADDONS_TAKEN = "__heroPlayerAddonsTaken";
    static constexpr const char* LIB_TOURNAMENT_TAG_PINNED = "__tagPinned";
    static constexpr const char* LIB_TOURNAMENT_TAG_BOUNTY = "__tagBounty";

    static constexpr const char* SERVER_TOURNAMENT_STATUS_CANCELLED = "CANCELLED";
    static constexpr const char* SERVER_TOURNAMENT_STATUS_ONBREAK = "ON_BREAK";
    static constexpr const char* SERVER_TOURNAMENT_STATUS_ENDED = "ENDED";
    static constexpr const char* SERVER_TOURNAMENT_STATUS_NOTSTARTED = "NOT_STARTED";
    static constexpr const char* SERVER_TOURNAMENT_TAG_PINNED = "pinned";
    static constexpr const char* SERVER_TOURNAMENT_TAG_BOUNTY = "bounty";
    static constexpr const char* SERVER_TOURNAMENT_TAG_JPPKO = "jppko";
    // Dispatched to a tournament's listeners after each of its updates; the event's data points to the uint64 id.
    static constexpr const char* EVENT_TOURNAMENT_DATA_UPDATED = "db_tournament_data_updated";

    // Fixed broadcast ids.
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADDED = 108715;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADD_FAILED = 108716;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_REMOVED = 108717;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_REMOVE_FAILED = 108718;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENTS_DATA_UPDATED = 108719;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_CANCELLED = 108720;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_LEFT = 108721;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_HERO_DATA_UPDATED = 108722;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_REGISTRATION_CONFIRMED = 108744;

    virtual ~IKtvPokerDBTournamentsDataTable() = default;

    // True and the tournament's data map in the out value; false, the value untouched, for an unknown id.
    virtual bool GetTournamentData(uint64_t nTournamentId, CKtvVariant& dataOut) = 0;
    // The listed multi-table tournaments passing the filter map, in id order; the count passing.
    virtual int32_t GetMttValidList(const CKtvVariant& filter, std::vector<CKtvVariant>& vecOut) = 0;
    // As the list, split into the regular and the pinned ones open for registration ("__tagPinned" in the filter).
    virtual void GetMttValidListWithSeparatedPinned(const CKtvVariant& filter, std::vector<CKtvVariant>& vecRegular,
                                                    std::vector<CKtvVariant>& vecPinned) = 0;
    virtual int32_t GetValidMttsCount(const CKtvVariant& filter) = 0;
    // The listener is held weakly; it is dropped with the tournament's removal and at Reset. One added while an
    // update is being told hears the next update.
    virtual void ListenTournamentUpdate(uint64_t nTournamentId,
                                        const std::shared_ptr<libzarn::CEventListener>& spListener) = 0;
    // Counted subscriptions to the hero-data broadcast of one tournament; id 0 is ignored.
    virtual void SubscribeTournamentUpdateMessageBroadcast(uint64_t nTournamentId) = 0;
    virtual void UnsubscribeTournamentUpdateMessageBroadcast(uint64_t nTournamentId) = 0;
    // A "trnupdate" with its sub-tag ("rules", "players", "updatealias", "removed", ...); the number is unused.
    virtual void Update(const CKtvVariant& payload, const TKtvString<char>& strSubKind, double dValue) = 0;
    virtual void SetHeroPlayerEyeMode(uint64_t nTournamentId, bool bOn) = 0;
    virtual void SetHeroPlayerEyeModeAutomaticallyOnRegistrationToMtt(bool bOn) = 0;
    virtual bool IsJPPKOTournament(uint64_t nTournamentId) = 0;
    // Players still in, per bounty level 1..top; false when the tournament has no players or levels.
    virtual bool GetNumberOfPlayersOnEachBountyLevelAsVector(uint64_t nTournamentId,
                                                             std::vector<int32_t>& vecOut) = 0;
    // Forgets tournaments, registrations, listeners and subscriptions (logout).
    virtual void Reset() = 0;
    // Answers to the player's own requests and the "tour" notifications, given the answer's second tag.
    virtual void HandleAddPlayer(const CKtvVariant& payload, const TKtvString<char>& strSubKind) = 0;
    virtual void HandleRemovePlayer(const CKtvVariant& payload, const TKtvString<char>& strSubKind) = 0;
    virtual void HandleGetRegistrations(const CKtvVariant& payload) = 0;
    virtual void HandleLeave(const CKtvVariant& payload, const TKtvString<char>& strSubKind) = 0;
    virtual void HandleNotifyTour(const CKtvVariant& payload) = 0;
    // Merges the source map into the target map, nested maps recursively; shared nested maps are never changed
    // in place (the target gets merged copies).
    virtual void UpdateMap(const CKtvVariant& source, CKtvVariant& target) = 0;
    virtual bool IsTournamentEligibleByCountry(const CKtvVariant& record) = 0;
    virtual bool IsTournamentEligibleByBrand(const CKtvVariant& record) = 0;
    // The filtered scan behind the list and the count; the vector may be null.
    virtual int32_t GetValidMttsInt(const CKtvVariant& filter, std::vector<CKtvVariant>* pOut) = 0;
};

} // namespace ktvpokerlib
