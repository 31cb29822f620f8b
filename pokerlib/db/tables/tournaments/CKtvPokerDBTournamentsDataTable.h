#pragma once
// Tournament records by id under a data lock, listeners and hero-data subscriptions under a listener lock (never
// both at once). Records are only ever replaced key by key: a copy handed out never changes under its reader.

#include <map>
#include <memory>
#include <mutex>

#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentListeners.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"

namespace ktvpokerlib {

class CKtvPokerDBTournamentsDataTable : public IKtvPokerDBTournamentsDataTable {
public:
    // Most bounty levels counted; a tournament claiming more gets no counts.
    static constexpr int32_t MAX_BOUNTY_LEVELS = 1024;

    // Merges by one search per key and compares texts through their copies, as the reference the fast merge is
    // compared with (process-wide; off by default).
    static void UsePlainUpdate(bool bPlain);

    CKtvPokerDBTournamentsDataTable();
    ~CKtvPokerDBTournamentsDataTable() override;

    bool GetTournamentData(uint64_t nTournamentId, CKtvVariant& dataOut) override;
    int32_t GetMttValidList(const CKtvVariant& filter, std::vector<CKtvVariant>& vecOut) override;
    void GetMttValidListWithSeparatedPinned(const CKtvVariant& filter, std::vector<CKtvVariant>& vecRegular,
                                            std::vector<CKtvVariant>& vecPinned) override;
    int32_t GetValidMttsCount(const CKtvVariant& filter) override;
    void ListenTournamentUpdate(uint64_t nTournamentId,
                                const std::shared_ptr<libzarn::CEventListener>& spListener) override;
    void SubscribeTournamentUpdateMessageBroadcast(uint64_t nTournamentId) override;
    void UnsubscribeTournamentUpdateMessageBroadcast(uint64_t nTournamentId) override;
    void Update(const CKtvVariant& payload, const TKtvString<char>& strSubKind, double dValue) override;
    void SetHeroPlayerEyeMode(uint64_t nTournamentId, bool bOn) override;
    void SetHeroPlayerEyeModeAutomaticallyOnRegistrationToMtt(bool bOn) override;
    bool IsJPPKOTournament(uint64_t nTournamentId) override;
    bool GetNumberOfPlayersOnEachBountyLevelAsVector(uint64_t nTournamentId, std::vector<int32_t>& vecOut) override;
    void Reset() override;
    void HandleAddPlayer(const CKtvVariant& payload, const TKtvString<char>& strSubKind) override;
    void HandleRemovePlayer(const CKtvVariant& payload, const TKtvString<char>& strSubKind) override;
    void HandleGetRegistrations(const CKtvVariant& payload) override;
    void HandleLeave(const CKtvVariant& payload, const TKtvString<char>& strSubKind) override;
    void HandleNotifyTour(const CKtvVariant& payload) override;
    void UpdateMap(const CKtvVariant& source, CKtvVariant& target) override;
    bool IsTournamentEligibleByCountry(const CKtvVariant& record) override;
    bool IsTournamentEligibleByBrand(const CKtvVariant& record) override;
    int32_t GetValidMttsInt(const CKtvVariant& filter, std::vector<CKtvVariant>* pOut) override;

    // The registration instance of a tournament, or empty; whether there is one.
    bool GetRegistration(uint64_t nTournamentId, TKtvString<char>& strInstance);

private:
    // With the data lock held.
    CKtvVariant* FindRecord(uint64_t nTournamentId);
    // The source's entries merged into the target; with pLeftOut, "__" names and the names it holds are skipped.
    void MergeEntries(const CKtvVariant::VariantMap& mapSource, CKtvVariant::VariantMap& mapTarget,
                      const CKtvVariant::VariantMap* pLeftOut);
    void MergeBySearch(const CKtvVariant::VariantMap& mapSource, CKtvVariant::VariantMap& mapTarget,
                       const CKtvVariant::VariantMap* pLeftOut);
    void MergeSideBySide(const CKtvVariant::VariantMap& mapSource, CKtvVariant::VariantMap& mapTarget,
                         const CKtvVariant::VariantMap* pLeftOut);
    // With the data lock held: an update applied through the table's own copy of its top level (the plain way, and
    // the way of new records and removals), or merged into an existing record without one.
    void CopyIntoRecord(uint64_t nId, CKtvVariant* pRecord, const CKtvVariant& source, const CKtvVariant* pIncoming,
                        bool bRemoved);
    void MergeIntoRecord(uint64_t nId, CKtvVariant& record, const CKtvVariant& source, const CKtvVariant* pIncoming);
    void MergePlayers(uint64_t nId, const CKtvVariant& record, const CKtvVariant& incoming, CKtvVariant& data);
    // Notes whether the tournament's players list is one this table merged (and so in alias order).
    void RememberPlayersOrder(uint64_t nId, bool bMerged);
    static void MergeOrderedPlayers(const CKtvVariant::VariantVector& vecCurrent,
                                    const std::vector<std::pair<TKtvString<char>, CKtvVariant::VariantPtr>>& vecChanges,
                                    CKtvVariant::VariantVector& vecOut);
    // The current list with the changes (alias order, each alias once; a null player removes it) applied. The
    // sorted form answers false, and leaves the work to the other, for a list not in strict alias order.
    static bool MergeSortedPlayers(const CKtvVariant::VariantVector& vecCurrent,
                                   const std::vector<std::pair<TKtvString<char>, CKtvVariant::VariantPtr>>& vecChanges,
                                   CKtvVariant::VariantVector& vecOut);
    static void MergeAnyPlayers(const CKtvVariant::VariantVector& vecCurrent,
                                const std::vector<std::pair<TKtvString<char>, CKtvVariant::VariantPtr>>& vecChanges,
                                CKtvVariant::VariantVector& vecOut);
    void ChangeAlias(CKtvVariant& record, const CKtvVariant& payload);
    // Reads the update's type, tags and status from data; the table's markers go into additions.
    void HandleMtt(uint64_t nTournamentId, CKtvVariant* pRecord, const CKtvVariant& data, CKtvVariant& additions);
    // The tournament a "tour" notification names: its "trid", else the registration of its "instance"; 0 for none.
    uint64_t FindNotifiedTournament(const CKtvVariant& payload);
    void NotifyListeners(uint64_t nTournamentId, const CKtvVariant& tridValue, bool bRemoved);

    std::recursive_mutex m_mtxData;
    std::recursive_mutex m_mtxListeners;
    std::map<uint64_t, CKtvVariant> m_mapTournaments;
    // A walk holds its own snapshot of a list: a listener may add listeners or reset the table while it runs.
    std::map<uint64_t, CKtvPokerDBTournamentListeners> m_mapListeners;
    std::map<uint64_t, int32_t> m_mapSubscriptions;
    std::map<uint64_t, TKtvString<char>> m_mapRegistrations;
    // The players lists this table merged, by tournament: a list still held there is in alias order.
    std::map<uint64_t, std::weak_ptr<CKtvVariant>> m_mapPlayersInAliasOrder;
    bool m_bPlayersMerged = false; // set by MergePlayers during one Update
    bool m_bAutomaticEyeMode = false;
    TKtvString<char> m_strCountry;
    TKtvString<char> m_strPartnerId;
};

} // namespace ktvpokerlib
