#pragma once
// Levelled cash level 1: the avatar collection in colour for the avatars the player has used and in black and white
// for the others, and the black-belt and sensei badges (the last two images) with their counts.

#include <cstdint>
#include <vector>

#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFPage.h"

namespace libzarn {
class CImage;
}
namespace ktvpokerlib {
class IKtvPokerTextureServices;
}

struct SGameLabVortan20Level1Set {
    libzarn::IDisplayObject* pRoot = nullptr;
    libzarn::IDisplayObject* pContainerContent = nullptr;
    std::vector<libzarn::CImage*> vecAvatarImages;
    libzarn::ITextField* pTextValueLeft = nullptr;
    libzarn::ITextField* pTextValueRight = nullptr;
};

class CGameLabVortan20Level1Page : public CGameLabHoFPage<SGameLabVortan20Level1Set> {
public:
    using __SDisplayObjectsSet__ = SGameLabVortan20Level1Set;
    static constexpr const char* AVATAR_TEXTURE_PREFIX = "avatar_";

    CGameLabVortan20Level1Page();

    // Shown: the images still without texture ask for their avatars, then the page fills itself.
    bool Show(bool bShow) override;
    void ReadPageValues() override;

    // A count read as unsigned: a negative value is 0, a value above the range its top.
    static uint32_t Count(const CKtvVariant* pValue);
    // The avatar id of a texture name "avatar_<id>", or -1.
    static int AvatarIdOfTextureName(const std::string& strName);

    uint32_t GetUsedAvatars() const { return m_nUsedAvatars; }
    uint32_t GetBlackBelt() const { return m_nBlackBelt; }
    uint32_t GetSensei() const { return m_nSensei; }

protected:
    void AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& patterns) override;
    void ShowPageValues(__SDisplayObjectsSet__& set) override;

private:
    void RequestMissingAvatars() const;

    ktvpokerlib::IKtvPokerTextureServices* m_pTextureServices = nullptr;
    uint32_t m_nUsedAvatars = 0;
    uint32_t m_nBlackBelt = 0;
    uint32_t m_nSensei = 0;
};
