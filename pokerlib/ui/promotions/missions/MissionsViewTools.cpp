/*
 * Turns the loosely typed data behind the missions pages into checked values, texts and display
 * objects. The reading functions answer bad input with a default, zero, null or an untouched
 * output. BuildFromDefinition is the base of the building functions: BuildPageRoot puts its tree
 * hidden under a stage object, while BuildItem hands back a hidden tree attached to nothing. The
 * root id that BuildPageRoot fills in is the prefix FindNamed and FindReadMoreLayout search with,
 * so a page is built before its parts are looked up. No state is kept here between calls.
 */
#include "pokerlib/ui/promotions/missions/MissionsViewTools.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBMissionsTable.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib::missions {

// A step [7, 1, "5", "100"] gives nId 7, bDone true and the arguments "5" and "100". Anything
// shorter returns the default step, whose bValid is false, so callers test bValid before using the
// id.
SMissionStep ReadStep(const CKtvVariant* pStep)
{
    SMissionStep step;
    const size_t nSize = dbread::VectorSize(pStep);
    if (nSize < 2)
        return step;
    const CKtvVariant::VariantVector& vec = pStep->AsVector();
    step.bValid = true;
    step.nId = dbread::Int(vec[0].get());
    step.bDone = dbread::Int(vec[1].get()) != 0;
    for (size_t n = 2; n < nSize; ++n)
        step.vecArgs.push_back(dbread::String(vec[n].get()));
    return step;
}

// "42" gives 42, while "42a", an empty id and "4294967296" give 0. An id of "0" gives 0 as well,
// so 0 can only mean that there is no usable mission.
uint32_t MissionIdOf(IPromotionProviderItem* pItem)
{
    TKtvString<char> strId;
    if (!pItem || !pItem->GetPromotionProviderItemNativeId(strId) || strId.empty())
        return 0;
    const char* pszId = strId.c_str();
    // strtoull itself skips leading blanks and accepts a sign, turning "-1" into a huge number, so
    // the first character must already be a digit.
    if (*pszId < '0' || *pszId > '9')
        return 0;
    char* pszEnd = nullptr;
    // strtoull sets errno on overflow but does not clear it on success; an old error would
    // otherwise reject a good id.
    errno = 0;
    const unsigned long long ullId = std::strtoull(pszId, &pszEnd, 10);
    if (errno != 0 || *pszEnd != '\0' || ullId > UINT32_MAX)
        return 0;
    return static_cast<uint32_t>(ullId);
}

libzarn::IDevice::eDeviceOrientation CurrentOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
}

TKtvString<char> LocalText(const libzarn::CLangLocalizer* pLocalizer, const TKtvString<char>& strKey)
{
    return pLocalizer ? pLocalizer->GetText(strKey, false) : TKtvString<char>();
}

// With the prefix "srv.mission.step.name." and the id 7 the key is "srv.mission.step.name.7". A
// step without arguments returns the text as it is, with any tags still in it.
TKtvString<char> StepText(const libzarn::CLangLocalizer* pLocalizer, const TKtvString<char>& strPrefix,
                          const SMissionStep& step)
{
    TKtvString<char> strKey;
    strKey.Format("%d", step.nId);
    const TKtvString<char> strText = LocalText(pLocalizer, strPrefix + strKey);
    if (step.vecArgs.empty())
        return strText;
    // These pointers borrow the buffers of step.vecArgs, which must stay unchanged until the
    // formatting call returns.
    std::vector<const char*> vecArgs;
    vecArgs.reserve(step.vecArgs.size());
    for (const TKtvString<char>& strArg : step.vecArgs)
        vecArgs.push_back(strArg.c_str());
    return FormatStringWithTagArray(strText.c_str(), vecArgs.data(), vecArgs.size());
}

// The limit is applied while the value is still unsigned, because a moment above INT64_MAX could
// turn negative in the cast.
TKtvString<char> ExpiryText(uint64_t ullExpires)
{
    // Far moments are clamped so that the zone offset cannot overflow the formatter.
    const int64_t nMoment = static_cast<int64_t>(std::min<uint64_t>(ullExpires, INT64_MAX / 2));
    return CDateTimeUtil::FormatTimestamp(nMoment, "%Y-%m-%d  %H:%M", true, true, false);
}

void SetTextColor(libzarn::IDisplayObject* pObject, uint32_t uColor)
{
    if (libzarn::ITextField* pText = leaderboards::TextFieldOf(pObject))
        pText->SetFontColor(libzarn::SColor(uColor));
}

uint32_t ReadUInt(const CKtvVariant* pMap, const char* pszKey, uint32_t uDefault)
{
    const CKtvVariant* pValue = dbread::IsMap(pMap) ? dbread::Find(*pMap, pszKey) : nullptr;
    return dbread::IsNumber(pValue) ? pValue->AsUInt() : uDefault;
}

// The value stays untouched when the entry is missing or not a string, so a caller can preset its
// default and read over it.
void ReadText(const CKtvVariant* pMap, const char* pszKey, TKtvString<char>& strValue)
{
    const CKtvVariant* pValue = dbread::IsMap(pMap) ? dbread::Find(*pMap, pszKey) : nullptr;
    if (pValue && pValue->GetType() == CKtvVariant::Type::STRING)
        strValue = pValue->AsString();
}

// The returned pointer is the address of holder, so holder must outlive its use. Holder may have
// been written even when the result is null, as the map check comes after GetParameter.
const CKtvVariant* FindVariables(CKtvObject* pDefinitions, const CKtvVariant& block, CKtvVariant& holder)
{
    const CKtvVariant* pName = dbread::Find(block, "variables");
    if (!pDefinitions || !pName || pName->GetType() != CKtvVariant::Type::STRING)
        return nullptr;
    if (!pDefinitions->GetParameter(pName->AsString(), holder) || !dbread::IsMap(&holder))
        return nullptr;
    return &holder;
}

IKtvPokerDBMissionsTable* FindMissionsTable(const std::shared_ptr<IKtvPokerAppDB>& spDatabase)
{
    return spDatabase ? QueryAppDBTable<IKtvPokerDBMissionsTable>(*spDatabase) : nullptr;
}

void SetupReadMoreLink(libzarn::IDisplayObject* pLayout, IPromotionProviderItem* pItem)
{
    TKtvString<char> strLinkId;
    if (!pLayout || !pItem || !pItem->GetPromotionProviderItemReadMoreLinkId(strLinkId))
        return;
    // The link id is added to the tag already there, so other entries of a map tag survive. A tag
    // of another type cannot take a key and is replaced by a new map.
    CKtvVariant tag = pLayout->GetTag();
    if (tag.GetType() != CKtvVariant::Type::MAP)
        tag = CKtvVariant(CKtvVariant::VariantMap());
    tag.AddToMap("linkId", strLinkId);
    pLayout->SetTag(tag);
}

std::shared_ptr<libzarn::IDisplayObject> BuildFromDefinition(CKtvObject* pDefinitions, const TKtvString<char>& strName)
{
    CKtvVariant definition;
    if (!pDefinitions || !pDefinitions->GetParameter(strName, definition) ||
        definition.GetType() != CKtvVariant::Type::MAP || definition.AsMap().empty())
        return nullptr;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    return pCreator ? pCreator->CreateDisplayObjectFromDefWithChildren(definition) : nullptr;
}

std::shared_ptr<libzarn::IDisplayObject> BuildPageRoot(libzarn::IStage* pStage, const TKtvString<char>& strContainerId,
                                                       CKtvObject* pDefinitions, const TKtvString<char>& strName,
                                                       TKtvString<char>& strRootId)
{
    // The parent is looked up before the build, so no tree is created when there is nowhere to
    // attach it.
    const std::shared_ptr<libzarn::IDisplayObject> spParent =
        pStage ? pStage->GetDisplayObjectPtr(std::string(strContainerId.c_str())) : nullptr;
    if (!spParent)
        return nullptr;
    std::shared_ptr<libzarn::IDisplayObject> spRoot = BuildFromDefinition(pDefinitions, strName);
    if (!spRoot)
        return nullptr;
    // Only an empty id is filled in. Later builds keep the first one, and lookups by root id plus
    // suffix go on using it.
    if (strRootId.empty() && spRoot->GetID())
        strRootId = spRoot->GetID();
    // Hidden before it is attached, so the page does not show on the stage until its owner makes
    // it visible.
    spRoot->SetVisible(false);
    spParent->AddChild(spRoot, true);
    return spRoot;
}

std::shared_ptr<libzarn::IDisplayObject> FindNamed(libzarn::IStage* pStage,
                                                   const std::shared_ptr<libzarn::IDisplayObject>& spRoot,
                                                   const TKtvString<char>& strRootId, const char* pszSuffix)
{
    return leaderboards::FindBelow(pStage, spRoot.get(), strRootId + pszSuffix);
}

std::shared_ptr<libzarn::IDisplayObject> FindReadMoreLayout(libzarn::IStage* pStage,
                                                            const std::shared_ptr<libzarn::IDisplayObject>& spRoot,
                                                            const TKtvString<char>& strRootId)
{
    std::shared_ptr<libzarn::IDisplayObject> spLayout = FindNamed(pStage, spRoot, strRootId, "ReadMoreLayout");
    if (spLayout) {
        if (auto spListener = CKtvPokerLibApplicationFactory::GetAppTounchEndForLinkOpenEventListener())
            spLayout->AddEventListener(spListener);
    }
    return spLayout;
}

// Both arrays run in parallel and need nCount elements. Without a root or a pattern map ReadText
// gets null and each pattern keeps the value the caller gave it.
void ReadPatterns(const std::shared_ptr<libzarn::IDisplayObject>& spRoot, const char* const* ppszKeys, size_t nCount,
                  TKtvString<char>* pPatterns)
{
    const CKtvVariant* pPatternsMap = spRoot ? dbread::Find(spRoot->GetTag(), "itemChildrenPatterns") : nullptr;
    for (size_t n = 0; n < nCount; ++n)
        ReadText(pPatternsMap, ppszKeys[n], pPatterns[n]);
}

// pChildren needs room for nCount entries and is written only after a successful build. The
// entries are weak, so they do not keep the children alive; the caller has to hold the returned
// item.
std::shared_ptr<libzarn::IDisplayObject> BuildItem(CKtvObject* pDefinitions, const TKtvString<char>& strName,
                                                   const TKtvString<char>* pPatterns, size_t nCount,
                                                   std::weak_ptr<libzarn::IDisplayObject>* pChildren)
{
    std::shared_ptr<libzarn::IDisplayObject> spItem = BuildFromDefinition(pDefinitions, strName);
    if (!spItem)
        return nullptr;
    for (size_t n = 0; n < nCount; ++n)
        pChildren[n] = leaderboards::ChildByPattern(spItem.get(), pPatterns[n]);
    spItem->SetVisible(false);
    return spItem;
}

// The id and the prefix are written only on success, but pBlock may already be set when the result
// is false. It points into the custom data, which therefore has to outlive it.
bool ReadPageBlock(const std::shared_ptr<libzarn::IDisplayObject>& spParent, const CKtvVariant* pCustomData,
                   const char* pszBlock, TKtvString<char>& strParentId, TKtvString<char>& strPrefix,
                   const CKtvVariant*& pBlock)
{
    const char* pszId = spParent ? spParent->GetID() : nullptr;
    if (!pCustomData || !pszId || !*pszId)
        return false;
    pBlock = dbread::Find(*pCustomData, pszBlock);
    const CKtvVariant* pPrefix = dbread::IsMap(pBlock) ? dbread::Find(*pBlock, "containerDefPrefix") : nullptr;
    if (!pPrefix || pPrefix->GetType() != CKtvVariant::Type::STRING)
        return false;
    strParentId = pszId;
    strPrefix = pPrefix->AsString();
    return true;
}

const char* ItemSuffix(int nOrientation)
{
    return nOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE ? "LandscapeItem" : "PortraitItem";
}

} // namespace ktvpokerlib::missions
