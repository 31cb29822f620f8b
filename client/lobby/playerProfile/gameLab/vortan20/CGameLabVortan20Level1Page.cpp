/*
 * Turns three counts from the page data into the look of an image collection and two number
 * fields. Show lets the base class show the page first, then asks the texture service for the
 * avatars whose images have no texture yet, and finally has the page content filled.
 * ReadPageValues stores the counts in members, and ShowPageValues compares them with the image
 * positions, so the order of the image list carries meaning.
 */
#include "client/lobby/playerProfile/gameLab/vortan20/CGameLabVortan20Level1Page.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "framework/displayobj/images/CImage.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CGameLabVortan20Level1Page;

Page::CGameLabVortan20Level1Page()
{
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvPokerTextureServices::IID, &pService))
        m_pTextureServices = static_cast<ktvpokerlib::IKtvPokerTextureServices*>(pService);
}

uint32_t Page::Count(const CKtvVariant* pValue)
{
    // Clamping comes before the cast, which would otherwise wrap: -5 gives 0, and 5000000000 gives
    // 4294967295 instead of 705032704.
    const int64_t llValue = dbread::Int64(pValue);
    return static_cast<uint32_t>(std::clamp<int64_t>(llValue, 0, std::numeric_limits<uint32_t>::max()));
}

int Page::AvatarIdOfTextureName(const std::string& strName)
{
    // A name equal to the bare prefix is refused here as well, since no digits would follow it.
    const std::string strPrefix = AVATAR_TEXTURE_PREFIX;
    if (strName.size() <= strPrefix.size() || strName.compare(0, strPrefix.size(), strPrefix) != 0)
        return -1;
    const char* pszBegin = strName.data() + strPrefix.size();
    const char* pszEnd = strName.data() + strName.size();
    int nId = -1;
    // The number must reach the end of the name: "avatar_12" gives 12, while "avatar_12b",
    // "avatar_-3" and a number too large for int give -1.
    const auto [pszStop, ec] = std::from_chars(pszBegin, pszEnd, nId);
    return ec == std::errc() && pszStop == pszEnd && nId >= 0 ? nId : -1;
}

void Page::AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& p)
{
    set.pContainerContent = ChildByPattern(set.pRoot, p, "containerContent");
    set.vecAvatarImages = RoleListOf<libzarn::CImage>(set.pRoot, p, "avatarImages");
    set.pTextValueLeft = TextRole(set.pRoot, p, "textValueLeftSide");
    set.pTextValueRight = TextRole(set.pRoot, p, "textValueRightSide");
}

bool Page::Show(bool bShow)
{
    const bool bResult = CGameLabSectionPageBase::Show(bShow);
    if (bResult && bShow) {
        RequestMissingAvatars();
        UpdatePageContentUI();
    }
    return bResult;
}

void Page::RequestMissingAvatars() const
{
    // The service pointer stays null when the query in the constructor failed; no avatar is
    // requested then.
    if (!m_pCurrentSet || !m_pTextureServices)
        return;
    for (const libzarn::CImage* pImage : m_pCurrentSet->vecAvatarImages) {
        if (!pImage || pImage->GetTexture())
            continue;
        std::string strName;
        pImage->GetTextureName(strName);
        if (const int nId = AvatarIdOfTextureName(strName); nId >= 0)
            m_pTextureServices->RequestAvatar(nId, nullptr);
    }
}

void Page::ReadPageValues()
{
    // Without data the counts of the last reading stay in place.
    const std::shared_ptr<CKtvVariant> spData = PageData();
    if (!spData)
        return;
    m_nUsedAvatars = Count(dbread::Find(*spData, "usedAvatars"));
    m_nBlackBelt = Count(dbread::Find(*spData, "blackBelt"));
    m_nSensei = Count(dbread::Find(*spData, "sensei"));
}

void Page::ShowPageValues(__SDisplayObjectsSet__& set)
{
    const size_t n = set.vecAvatarImages.size();
    // The last two images are the badges only when there are two; otherwise every image is an avatar.
    const size_t nAvatars = n >= 2 ? n - 2 : n;
    for (size_t i = 0; i < nAvatars; ++i)
        if (libzarn::CImage* pImage = set.vecAvatarImages[i])
            pImage->SetBlackWhiteState(i >= m_nUsedAvatars);
    if (n >= 2) {
        if (libzarn::CImage* pBlackBelt = set.vecAvatarImages[n - 2])
            pBlackBelt->SetBlackWhiteState(m_nBlackBelt == 0);
        if (libzarn::CImage* pSensei = set.vecAvatarImages[n - 1])
            pSensei->SetBlackWhiteState(m_nSensei == 0);
    }
    SetText(set.pTextValueLeft, KtvFormatString("%u", m_nBlackBelt));
    SetText(set.pTextValueRight, KtvFormatString("%u", m_nSensei));
}
