/*
 * Declares the page together with the set of display objects it fills. The set holds only pointers
 * into the display tree, while the values shown live in the page, so one read can serve any set
 * passed to ShowPageValues. The bad beat stays a raw record that is decoded on each use; the
 * player's hand is split into members once per read.
 */
#pragma once
// Hall of fame level 5: the worst bad beat with the losing and winning players' cards, aliases and avatars, and
// the player's own worst hand with its cards, game and date; both replayable.

#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFCardsPage.h"

namespace ktvpokerlib {
// A forward declaration is enough for the pointers below; the source file includes the full type
// to set the avatar ids.
class CKtvPokerAvatar;
}

struct SGameLabHoFLevel5Set {
    libzarn::IDisplayObject* pRoot = nullptr;
    libzarn::IDisplayObject* pContainerContent = nullptr;
    // Either may be null when its object is not found.
    ktvpokerlib::CKtvPokerAvatar* pAvatarLosing = nullptr;
    ktvpokerlib::CKtvPokerAvatar* pAvatarWinning = nullptr;
    std::vector<libzarn::CImage*> vecLosingCards;
    std::vector<libzarn::CImage*> vecWinningCards;
    std::vector<libzarn::ITextField*> vecAliases;
    libzarn::IDisplayObject* pBadBeatButton = nullptr;
    libzarn::IDisplayObject* pBadBeatTouch = nullptr;
    std::vector<libzarn::CImage*> vecHeroCards;
    libzarn::IDisplayObject* pHeroButton = nullptr;
    libzarn::IDisplayObject* pHeroTouch = nullptr;
    libzarn::ITextField* pHeroGameName = nullptr;
    libzarn::ITextField* pHeroDate = nullptr;
};

class CGameLabHoFLevel5Page : public CGameLabHoFCardsPage<SGameLabHoFLevel5Set> {
public:
    using __SDisplayObjectsSet__ = SGameLabHoFLevel5Set;
    // In force until a configuration is read, and the fallback for an id it does not give.
    static constexpr int32_t DEFAULT_AVATAR_LOSING = 551;
    static constexpr int32_t DEFAULT_AVATAR_WINNING = 524;

    bool ReadAdditionalConfigurationData(const CKtvVariant& configuration) override;
    void ReadPageValues() override;

    uint64_t GetHeroHandId() const { return m_llHeroHandId; }
    uint64_t GetHeroDate() const { return m_llHeroDate; }

protected:
    void AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& patterns) override;
    void ShowPageValues(__SDisplayObjectsSet__& set) override;
    // Clicks take the stage lock around reading what they replay.
    bool ReplayOfClick(__SDisplayObjectsSet__& set, libzarn::IDisplayObject* pSender, uint64_t& llHandId) override;

private:
    // Expects the hero members to be cleared already, since it leaves them untouched for an empty
    // list.
    void ReadYourWorst(const CKtvVariant* pWorst);
    void ShowBadBeat(__SDisplayObjectsSet__& set) const;
    void ShowHero(__SDisplayObjectsSet__& set) const;
    uint64_t BadBeatHandId() const;

    int32_t m_nAvatarLosing = DEFAULT_AVATAR_LOSING;
    int32_t m_nAvatarWinning = DEFAULT_AVATAR_WINNING;
    // Null when the data has no "worstBadBeat".
    Record m_spWorstBadBeat;
    Record m_spHeroCards;
    TKtvString<char> m_strHeroGameName;
    // 0 means no hand to replay, and in the date below no date to show.
    uint64_t m_llHeroHandId = 0;
    uint64_t m_llHeroDate = 0;
};
