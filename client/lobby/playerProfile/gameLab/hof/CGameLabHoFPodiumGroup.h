#pragma once
// One podium of wins in levels 2 and 3: per row a win value, alias, game, date and replay button, one entry per
// layout path (an unresolved one stays empty and is skipped); rows show records [amount, alias, game, date, hand].

#include <cstdint>
#include <memory>
#include <vector>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IDisplayObject;
class ITextField;
} // namespace libzarn

class CGameLabHoFPodiumGroup {
public:
    // The keys' names with the suffix filled into "%s" (an empty suffix for the plain names).
    struct SKeys {
        const char* pszWinValues;
        const char* pszAliases;
        const char* pszGames;
        const char* pszDates;
        const char* pszButtons;
    };

    void Assign(libzarn::IDisplayObject* pRoot, const CKtvVariant& patterns, const SKeys& keys, const char* pszSuffix);
    // Money: kind 1 for row 0, 3 after; big blinds: credits of kind 10 as "%s BB". Rows beyond the records stay.
    void Show(const std::vector<std::shared_ptr<CKtvVariant>>& vecRecords, bool bReplayEnabled, bool bBigBlinds) const;
    // The button's hand id when it is one of the group's buttons.
    bool ReplayOfClick(const libzarn::IDisplayObject* pSender, uint64_t& llHandId) const;

    std::vector<libzarn::ITextField*> vecWinValues;
    std::vector<libzarn::ITextField*> vecAliases;
    std::vector<libzarn::ITextField*> vecGames;
    std::vector<libzarn::ITextField*> vecDates;
    std::vector<libzarn::IDisplayObject*> vecButtons;
};
