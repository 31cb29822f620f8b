#pragma once
// What the team collector's page and full view share: the team icons, the description's language id chosen for
// the mission, the brand or the jurisdiction, the phase labels and the colours and opacities of the configuration.

#include <cstdint>
#include <vector>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CLangLocalizer;
class IDisplayObject;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerTokenData;

namespace teamcollector {

inline constexpr const char* TEAM_TEXTURE_FORMAT = "teamCollector/%d";
// The team icons the client ships: "teamCollector/1" to "teamCollector/32".
inline constexpr int FIRST_SHIPPED_TEAM = 1;
inline constexpr int LAST_SHIPPED_TEAM = 32;

// The texture name of a team.
TKtvString<char> TeamTexture(int32_t nTeamId);
// Sets the image's texture by name and its opacity; nothing when the object is not an image.
void SetTeamImage(libzarn::IDisplayObject* pObject, int32_t nTeamId, float fAlpha);

// The colours and opacities of collected and open items, and of completed and open phase titles.
struct SLook {
    uint32_t uTextCompleted = 0xFF999999;
    uint32_t uTextActive = 0xFFFFFFFF;
    uint32_t uGroupCompleted = 0xFF3AAA35;
    uint32_t uGroupActive = 0xFFFFFFFF;
    float fCompletedAlpha = 1.0f;
    float fNonCompletedAlpha = 0.4f;
};
// The configuration's "colors" (text and, for the full view, group colours) and opacities over the defaults.
SLook ReadLook(const CKtvVariant& configuration, const SLook& defaults);
// The configuration's "childrenPatterns" map of the orientation (2 landscape, else portrait); null without one.
const CKtvVariant* ChildPatterns(const CKtvVariant& configuration, int nOrientation);
// The text of the key in the pattern map; empty when missing or not a text.
TKtvString<char> PatternOf(const CKtvVariant* pPatterns, const char* pszKey);

// The labels of n phases from the first character: none for character 0; "d", "d+1", ... from a decimal digit;
// letters from a letter, continuing as phase numbers past 'Z' (or 'z'); phase numbers from any other character.
std::vector<TKtvString<char>> PhaseLabels(char cFirst, int32_t nPhases);

// The description's language id for the mission: prefix + "mid-<id>", prefix + brand, prefix + "nonMonetary"
// (a jurisdiction that is not monetary), the first whose label exists; else prefix + "default".
TKtvString<char> DescriptionLangId(const libzarn::CLangLocalizer* pLocalizer, const TKtvString<char>& strPrefix,
                                   uint32_t uMissionId);
// Gives the text field the description's language id when the jurisdiction changed since the last choice or the
// field has none yet; remembers the jurisdiction. Nothing without token data or a text field.
void UpdateDescription(libzarn::IDisplayObject* pDescription, IKtvPokerTokenData* pToken,
                       const libzarn::CLangLocalizer* pLocalizer, const TKtvString<char>& strPrefix,
                       uint32_t uMissionId, TKtvString<char>& strLastJurisdiction);

} // namespace teamcollector
} // namespace ktvpokerlib
