#pragma once
// Achievements level 1: the hands played, the hands club they reach (clubs start at hand-count boundaries), the
// club's players and the progress from the club's boundary to the next, with the count bubble flipping sides.

#include <cstdint>
#include <vector>

#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsPage.h"

struct SGameLabAchievementsLevel1Set {
    libzarn::IDisplayObject* pRoot = nullptr;
    libzarn::IDisplayObject* pContainerCurrentClubData = nullptr;
    libzarn::ITextField* pTextCurrentClubPlayersValue = nullptr;
    libzarn::IDisplayObject* pTextNoClub = nullptr;
    libzarn::ITextField* pTextCurrentClubValue = nullptr;
    libzarn::IDisplayObject* pIndicatorHandsProgressValue = nullptr;
    libzarn::IDisplayObject* pContainerHandsPlayedIndicator = nullptr;
    libzarn::ITextField* pTextHandsPlayedValue = nullptr;
    libzarn::ITextField* pTextHandsPlayedLabel = nullptr;
    libzarn::IDisplayObject* pProgressHands = nullptr;
    libzarn::ITextField* pTextMinRangeValue = nullptr;
    libzarn::ITextField* pTextMaxRangeValue = nullptr;
};

class CGameLabAchievementsLevel1Page : public CGameLabAchievementsPage<SGameLabAchievementsLevel1Set> {
public:
    using __SDisplayObjectsSet__ = SGameLabAchievementsLevel1Set;
    static constexpr int GRAVITY_LEFT = 3;
    static constexpr int GRAVITY_RIGHT = 5;
    static constexpr int GRAVITY_HORIZONTAL_MASK = 7;

    // Where hands played stand among the boundaries: the club (-1 none), its bounds and the clamped ratio.
    struct SClubPlace {
        int64_t nClub = -1;
        int64_t nLower = 0;
        int64_t nUpper = 0;
        float fRatio = 0.0f;
    };
    // The top club runs up to the last boundary (1 hand wide when equal); a range of no width gives ratio 1, and
    // the ratio is kept in [0, 1].
    static SClubPlace PlaceHands(const std::vector<int64_t>& vecBoundaries, int64_t nHands);

    bool ReadAdditionalConfigurationData(const CKtvVariant& configuration) override;
    void ReadPageValues() override;

    float GetSwapRatio() const { return m_fSwapRatio; }
    const std::vector<int64_t>& GetBoundaries() const { return m_vecBoundaries; }
    const std::vector<int64_t>& GetPlayers() const { return m_vecPlayers; }
    int64_t GetHandsPlayed() const { return m_nHandsPlayed; }

protected:
    void AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& patterns) override;
    void ShowPageValues(__SDisplayObjectsSet__& set) override;

private:
    void PlaceBubble(libzarn::IDisplayObject* pObject, bool bLeft, float fRatio, bool bMargins) const;

    float m_fSwapRatio = 0.5f;
    float m_fExtraMarginOffset = 0.0f;
    std::vector<int64_t> m_vecBoundaries;
    std::vector<int64_t> m_vecPlayers;
    int64_t m_nHandsPlayed = 0;
};
