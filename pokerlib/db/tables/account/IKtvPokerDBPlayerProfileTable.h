#pragma once
// The player's public identity: active alias and avatar, background, owned identities, the ids offered, expired
// identities and the quota of new identities.

#include <cstdint>
#include <utility>
#include <vector>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerDBPlayerProfileTable {
public:
    static constexpr const char* IID = "000cce6d-d3fc-4659-852a-39d5dcddfaf5";

    struct SPlayerExpiredProfile {
        TKtvString<char> m_strAlias;
        int32_t m_nNumber = 0;
        uint64_t m_ullValidUntil = 0;
        bool operator==(const SPlayerExpiredProfile&) const = default;
    };
    // (avatar id, alias)
    using Identity = std::pair<int32_t, TKtvString<char>>;

    virtual ~IKtvPokerDBPlayerProfileTable() = default;

    virtual int GetPlayerAvatarId() = 0;
    virtual TKtvString<char> GetPlayerNickname() = 0;
    virtual int GetPlayerBackgroundId() = 0;
    virtual std::vector<Identity> GetPlayerAliasesData() = 0;
    virtual std::vector<int32_t> GetAllBackgrounds() = 0;
    virtual std::vector<int32_t> GetLockedBackgrounds() = 0;
    virtual std::vector<int32_t> GetNewBackgrounds() = 0;
    virtual std::vector<int32_t> GetAllAvatars() = 0;
    virtual std::vector<int32_t> GetLockedAvatars() = 0;
    virtual std::vector<int32_t> GetNewAvatars() = 0;
    virtual std::vector<int32_t> GetCustomAvatars() = 0;
    virtual size_t GetPlayerIdentitiesCount() = 0;
    virtual std::vector<SPlayerExpiredProfile> GetExpiredPlayerProfiles() = 0;
    virtual uint64_t GetRemainingIdentityCreations() = 0;
    virtual uint64_t GetIdentityCreationsResetTime() = 0;
    virtual void Reset() = 0;
    // The answer of "getplayerprofile", "createidentity", "setidentity", "setbackground" or "changeavatar".
    virtual void Update(const CKtvVariant& payload, const char* pszServerId) = 0;
    virtual void SetBroadcastUpdateMessageId(int nId) = 0;
    virtual void SetBroadcastCreateIdentityErrorMessageId(int nId) = 0;
};

} // namespace ktvpokerlib
