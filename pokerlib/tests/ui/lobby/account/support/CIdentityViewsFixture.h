#pragma once
// What the identity views' tests share: the database with the real player profile table, token data of a set
// identity limit and stored user settings; the profile answer of a player's identities, avatars and creation
// quota; and the definitions of the creation view's avatar grid (rows of four 40-pixel cells).

#include <cstring>
#include <string>
#include <vector>

#include "pokerlib/tests/ui/buyin/support/CProfileDatabase.h"
#include "pokerlib/tests/ui/buyin/support/CStoringUserSettingsTable.h"

namespace ktvpokertest {

class CIdentityDatabase : public CProfileDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvCommonDBUserSettingsTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(&m_settings);
            return true;
        }
        return CProfileDatabase::QueryAppDBTable(pszIID, ppTable);
    }
    CStoringUserSettingsTable m_settings;
};

// The "getplayerprofile" answer: the current identity first of the identities (avatars 501, 502, ...), all,
// locked and new avatars, and the remaining creations with their reset time.
inline std::string IdentityProfile(const std::vector<const char*>& vecAliases, const std::string& strAll,
                                   const std::string& strLocked, const std::string& strNew, uint64_t nRemaining,
                                   uint64_t nReset)
{
    std::string strIdentities;
    int nAvatar = 500;
    for (const char* pszAlias : vecAliases)
        strIdentities += std::string(strIdentities.empty() ? "" : ",") + "[\"" + pszAlias + "\"," +
                         std::to_string(++nAvatar) + "]";
    return "{\"profile\":[[\"" + std::string(vecAliases.empty() ? "" : vecAliases[0]) + "\",501],[" + strIdentities +
           "],0,14,[[],[],[]],[[" + strAll + "],[" + strLocked + "],[" + strNew + "],[]],[],[" +
           std::to_string(nRemaining) + "," + std::to_string(nReset) + "]]}";
}

// A cell: 0 frame, 1 avatar, 2 "new" label, 3 "locked" label, 4 selected frame; cells side by side.
inline std::string AvatarGridDefinitions()
{
    std::string strCells;
    for (int n = 0; n < 4; ++n)
        strCells += std::string(n ? "," : "") + R"({"type": "group", "x": )" + std::to_string(n * 50) +
                    R"(, "width": 40, "height": 40, "children": [
            {"type": "quad", "width": 40, "height": 40}, {"type": "ktvpokeravatar", "width": 36, "height": 36},
            {"type": "group"}, {"type": "group"}, {"type": "group"}]})";
    return R"("defCreateIdentityViewListItemLandscape": {"type": "group", "width": 200, "height": 40,
        "layout_size": [200, 40], "itemChildrenPatters": {"avatarFrameNormal": "0", "avatar": "1", "labelNew": "2",
        "labelLocked": "3", "avatarFrameSelected": "4"}, "children": [)" +
           strCells + "]}";
}

} // namespace ktvpokertest
