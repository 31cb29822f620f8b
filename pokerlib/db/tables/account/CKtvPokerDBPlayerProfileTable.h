#pragma once
// The profile from the positional "profile" answer and the identity answers. A profile is read into a scratch
// record and stored only when it is complete, so a malformed one leaves the table as it was. One lock for all.

#include <mutex>

#include "pokerlib/db/tables/account/IKtvPokerDBPlayerProfileTable.h"

namespace ktvpokerlib {

class CKtvPokerDBPlayerProfileTable : public IKtvPokerDBPlayerProfileTable {
public:
    static constexpr int DEFAULT_AVATAR_ID = 500;
    static constexpr int DEFAULT_BACKGROUND_ID = 13;

    int GetPlayerAvatarId() override;
    TKtvString<char> GetPlayerNickname() override;
    int GetPlayerBackgroundId() override;
    std::vector<Identity> GetPlayerAliasesData() override;
    std::vector<int32_t> GetAllBackgrounds() override;
    std::vector<int32_t> GetLockedBackgrounds() override;
    std::vector<int32_t> GetNewBackgrounds() override;
    std::vector<int32_t> GetAllAvatars() override;
    std::vector<int32_t> GetLockedAvatars() override;
    std::vector<int32_t> GetNewAvatars() override;
    std::vector<int32_t> GetCustomAvatars() override;
    size_t GetPlayerIdentitiesCount() override;
    std::vector<SPlayerExpiredProfile> GetExpiredPlayerProfiles() override;
    uint64_t GetRemainingIdentityCreations() override;
    uint64_t GetIdentityCreationsResetTime() override;
    void Reset() override;
    void Update(const CKtvVariant& payload, const char* pszServerId) override;
    void SetBroadcastUpdateMessageId(int nId) override;
    void SetBroadcastCreateIdentityErrorMessageId(int nId) override;

private:
    // Everything a profile answer replaces.
    struct SProfile {
        int32_t nAvatarId = DEFAULT_AVATAR_ID;
        TKtvString<char> strNickname;
        int32_t nBackgroundId = DEFAULT_BACKGROUND_ID;
        std::vector<Identity> vecIdentities;
        std::vector<int32_t> vecBackgrounds[3];
        std::vector<int32_t> vecAvatars[4];
        std::vector<SPlayerExpiredProfile> vecExpired;
    };

    // False when the array breaks the layout before its end.
    static bool ParseProfile(const CKtvVariant& profile, SProfile& out);
    static bool ParseIdentity(const CKtvVariant* pEntry, Identity& out);
    static bool ParseIds(const CKtvVariant* pList, size_t nLists, std::vector<int32_t>* pOut);

    void UpdateProfile(const CKtvVariant& payload);
    void CreateIdentity(const CKtvVariant& payload);
    void SetIdentity(const CKtvVariant& payload);
    void SetBackground(const CKtvVariant& payload);
    void ChangeAvatar(const CKtvVariant& payload);
    void AnnounceUpdate();

    std::recursive_mutex m_mutex;
    SProfile m_profile;
    uint64_t m_ullRemainingCreations = 0;
    uint64_t m_ullCreationsResetTime = 0;
    int m_nUpdateId = 0;
    int m_nErrorId = 0;
};

} // namespace ktvpokerlib
