#pragma once
// Small pieces the missions pages share: a step of a phase read safely, its localized text with the tags filled
// from its arguments, the expiry text, the per-orientation pattern slot, text colours and the read-more link.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/app/IDevice.h"
#include "framework/base/SColor.h"
#include "pokerlib/ui/promotions/leaderboards/LeaderboardsViewTools.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CLangLocalizer;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerAppDB;
class IKtvPokerDBMissionsTable;
class IPromotionProviderItem;

namespace missions {

inline constexpr uint32_t COLOR_NORMAL = 0xFF999999;
inline constexpr uint32_t COLOR_ACTIVE = 0xFFFFFFFF;
inline constexpr const char* DEFAULT_STEP_NAME_PREFIX = "srv.mission.step.name.";
inline constexpr const char* DEFAULT_STEP_DESC_PREFIX = "srv.mission.step.desc.";
inline constexpr const char* DEFAULT_PHASE_PRIZE_PREFIX = "srv.mission.phase.prize.";

// One element of a phase's "steps": [identifier, done flag, argument...]; not valid below two elements.
struct SMissionStep {
    bool bValid = false;
    int32_t nId = 0;
    bool bDone = false;
    std::vector<TKtvString<char>> vecArgs;
};
SMissionStep ReadStep(const CKtvVariant* pStep);
// The decimal value of the item's native id; 0 for anything that is not a decimal 32-bit number.
uint32_t MissionIdOf(IPromotionProviderItem* pItem);

// The pattern element of an orientation: 0 for portrait, 1 for anything else.
inline int PatternSlot(int nOrientation) { return nOrientation == 1 ? 0 : 1; }
libzarn::IDevice::eDeviceOrientation CurrentOrientation();

// The localizer's text of the key, empty without one (never the key itself).
TKtvString<char> LocalText(const libzarn::CLangLocalizer* pLocalizer, const TKtvString<char>& strKey);
// The text of prefix + "%d" (id), with "{0}", "{1}", ... replaced by the arguments.
TKtvString<char> StepText(const libzarn::CLangLocalizer* pLocalizer, const TKtvString<char>& strPrefix,
                          const SMissionStep& step);
// "%Y-%m-%d  %H:%M" in the player's zone, a no-break space and the zone's abbreviation.
TKtvString<char> ExpiryText(uint64_t ullExpires);

void SetTextColor(libzarn::IDisplayObject* pObject, uint32_t uColor);
// The entry's unsigned value of the key, or the default when the entry lacks it.
uint32_t ReadUInt(const CKtvVariant* pMap, const char* pszKey, uint32_t uDefault);
// The entry's text of the key replaces the value when present.
void ReadText(const CKtvVariant* pMap, const char* pszKey, TKtvString<char>& strValue);
// The definitions entry named by the block's "variables", null without one.
const CKtvVariant* FindVariables(CKtvObject* pDefinitions, const CKtvVariant& block, CKtvVariant& holder);

IKtvPokerDBMissionsTable* FindMissionsTable(const std::shared_ptr<IKtvPokerAppDB>& spDatabase);
// Stores the item's read-more link id as "linkId" in the layout's tag.
void SetupReadMoreLink(libzarn::IDisplayObject* pLayout, IPromotionProviderItem* pItem);
// The tree of the named definition; null when the entry is not a non-empty map or the build fails.
std::shared_ptr<libzarn::IDisplayObject> BuildFromDefinition(CKtvObject* pDefinitions, const TKtvString<char>& strName);

// The page's tree for the definition under the stage's object of the container id, hidden; an empty root id takes
// the root's. Null when the parent or the definition is missing.
std::shared_ptr<libzarn::IDisplayObject> BuildPageRoot(libzarn::IStage* pStage, const TKtvString<char>& strContainerId,
                                                       CKtvObject* pDefinitions, const TKtvString<char>& strName,
                                                       TKtvString<char>& strRootId);
// The object of the root id + suffix beneath the root.
std::shared_ptr<libzarn::IDisplayObject> FindNamed(libzarn::IStage* pStage, const std::shared_ptr<libzarn::IDisplayObject>& spRoot,
                                                   const TKtvString<char>& strRootId, const char* pszSuffix);
// The read-more layout found beneath the root, with the application's link-opening listener added.
std::shared_ptr<libzarn::IDisplayObject> FindReadMoreLayout(libzarn::IStage* pStage,
                                                            const std::shared_ptr<libzarn::IDisplayObject>& spRoot,
                                                            const TKtvString<char>& strRootId);
// Reads the keys of the root tag's "itemChildrenPatterns" that are present into the patterns.
void ReadPatterns(const std::shared_ptr<libzarn::IDisplayObject>& spRoot, const char* const* ppszKeys, size_t nCount,
                  TKtvString<char>* pPatterns);
// One list item of the definition, hidden, with its children resolved by the patterns; null when the build fails.
std::shared_ptr<libzarn::IDisplayObject> BuildItem(CKtvObject* pDefinitions, const TKtvString<char>& strName,
                                                   const TKtvString<char>* pPatterns, size_t nCount,
                                                   std::weak_ptr<libzarn::IDisplayObject>* pChildren);
// What a page's Create needs: the parent's id and the custom data's block with its "containerDefPrefix"; false
// when any is missing or empty.
bool ReadPageBlock(const std::shared_ptr<libzarn::IDisplayObject>& spParent, const CKtvVariant* pCustomData,
                   const char* pszBlock, TKtvString<char>& strParentId, TKtvString<char>& strPrefix,
                   const CKtvVariant*& pBlock);
// "LandscapeItem" for landscape, "PortraitItem" otherwise.
const char* ItemSuffix(int nOrientation);

} // namespace missions
} // namespace ktvpokerlib
