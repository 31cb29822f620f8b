#pragma once
// The tournaments opened during this login, newest first, as rows of name, status line and close button; kept in
// memory only, refreshed from the tournaments table, emptied on a lost connection.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/lobby/mtt/CTalvekLobbyMttListDefinitions.h"
#include "framework/base/SColor.h"
#include "framework/tools/CKtvListDataProviderBase.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;
class CTalvekLobbyMttSpecificMyVisitedTournamentsView;

namespace libzarn {
class CLangLocalizer;
class IDisplayObject;
} // namespace libzarn

namespace ktvpokerlib {
class IKtvPokerDBTournamentsDataTable;
}

class CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    static constexpr const char* DEF_PREFIX = "defMttMyVisitedTournamentsViewDataProvider";
    static constexpr uint64_t DEFAULT_COUNTDOWN_THRESHOLD = 3600;
    static constexpr size_t RESERVED_RECORDS = 8;
    enum eChild : size_t { TEXT_TOUR_NAME, TEXT_TOUR_STATUS, BUTTON_CLOSE, CHILDREN };
    static const std::array<const char*, CHILDREN> CHILD_KEYS;
    // The keys a listed record keeps: what its row reads and what decides whether it stays listed.
    static const std::array<const char*, 8> KEPT_KEYS;
    struct __SItemsPatternsData__ {
        std::array<TKtvString<char>, CHILDREN> paths;
    };

    // The view is not owned and may be null (then the list is empty).
    explicit CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider(
        CTalvekLobbyMttSpecificMyVisitedTournamentsView* pOwner);
    ~CTalvekLobbyMttSpecificMyVisitedTournamentsViewListDataProvider() override = default;

    int GetCount() override;
    int GetItemId(int nPosition) override { return static_cast<int>(GetTournamentId(nPosition)); }
    bool HasStableIds() override { return true; }
    std::shared_ptr<libzarn::IDisplayObject>
    GetDisplayObject(int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled) override;
    int GetViewTypeCount() override { return 1; }
    int GetItemViewType(int) override { return 0; }
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int) override { return true; }

    virtual bool Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix);
    virtual bool NotifyOrientationChanged(int nOrientation);
    // "trid" of the row, 0 outside the list or without one.
    virtual uint64_t GetTournamentId(int nPosition);
    virtual void OnUserLogoutNotify();
    // Fresh records from the tournaments table; drops those removed or cancelled. The row to select, or -1.
    virtual int UpdateTournamentsData();
    // The record's row (replaced in place when listed, else first); -1 without a "trid" other than 0.
    virtual int AddTournament(const CKtvVariant& record);
    // The row to select after the removal, or -1 (id 0, not listed, or the list is empty).
    virtual int RemoveTournament(uint64_t nTournamentId);
    virtual int GetSelectedRow() { return m_nSelectedRow; }
    virtual void SetSelectedRow(int nRow) { m_nSelectedRow = nRow; }
    // The status line's label and value; both untouched without "time".
    virtual void GetTournamentStatusData(const CKtvVariant& record, TKtvString<char>& strLabelOut,
                                         TKtvString<char>& strValueOut);

    uint64_t GetCountdownThreshold() const { return m_uCountdownThreshold; }
    // The listed records, under the owner's stage lock.
    const std::vector<CKtvVariant>& GetVisited() const { return m_vecVisited; }

private:
    libzarn::IStage* Stage() const;
    int FindRow(uint64_t nTournamentId) const;
    static CKtvVariant Kept(const CKtvVariant& record);
    TKtvString<char> Duration(int64_t llSeconds) const;
    TKtvString<char> Date(int64_t llTimestamp) const;
    TKtvString<char> Text(const char* pszKey) const;
    void SelectAfterRemoval(int nRemoved, int& nResult);

    CTalvekLobbyMttSpecificMyVisitedTournamentsView* m_pOwner = nullptr;
    uint64_t m_uCountdownThreshold = DEFAULT_COUNTDOWN_THRESHOLD;
    CTalvekLobbyMttListDefinitions::SLayouts m_layouts;
    int m_nOrientation = CTalvekLobbyMttListDefinitions::ORIENTATION_LANDSCAPE;
    int m_nSelectedRow = -1;
    libzarn::SColor m_clrDefault;
    libzarn::SColor m_clrSelected;
    std::array<std::vector<TKtvString<char>>, 2> m_patterns;
    std::vector<CKtvVariant> m_vecVisited;
    ktvpokerlib::IKtvPokerDBTournamentsDataTable* m_pTournaments = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
};
