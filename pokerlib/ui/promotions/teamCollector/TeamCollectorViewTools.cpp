/*
 * Turns configuration and promotion state into what a team collector view displays: icon textures
 * with an opacity, text colours, child patterns, phase labels and the description's language id.
 * The functions keep no state of their own; the last jurisdiction, the one thing remembered
 * between calls, lives in a string that the caller passes to UpdateDescription. That function gets
 * its text from DescriptionLangId, which tries one label key after another. The configuration is
 * checked to be a map before a key is looked up in it.
 */
#include "pokerlib/ui/promotions/teamCollector/TeamCollectorViewTools.h"

#include <algorithm>

#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/ui/promotions/missions/MissionsViewTools.h"
#include "pokerlib/ui/promotions/pages/CPromotionPageObjects.h"

namespace ktvpokerlib::teamcollector {

namespace {

float ReadFloat(const CKtvVariant& configuration, const char* pszKey, float fDefault)
{
    const CKtvVariant* pValue = dbread::IsMap(&configuration) ? dbread::Find(configuration, pszKey) : nullptr;
    if (!dbread::IsNumber(pValue))
        return fDefault;
    // Opacities outside 0..1 (or not a number) mean nothing to an image.
    const double dValue = dbread::Double(pValue, fDefault);
    // Both comparisons are false for a NaN, so it ends in the default as well. For example 0.4 is
    // kept, while 40 (a percentage by mistake) gives fDefault.
    return dValue >= 0.0 && dValue <= 1.0 ? static_cast<float>(dValue) : fDefault;
}

bool HasLabel(const libzarn::CLangLocalizer* pLocalizer, const TKtvString<char>& strKey)
{
    // Without a localizer no label counts as existing, which sends DescriptionLangId down to its
    // "default" key.
    return pLocalizer && pLocalizer->IsLabelExists(strKey);
}

bool IsJurisdictionNonMonetary()
{
    void* pService = nullptr;
    // When the service can't be had, the answer is false, so the "nonMonetary" text is chosen only
    // on a definite reply from the service.
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IPromotionsHelperService::IID, &pService) || !pService)
        return false;
    return !static_cast<IPromotionsHelperService*>(pService)->IsJurisdicitonMonetary(TKtvString<char>());
}

TKtvString<char> Number(long long nValue)
{
    TKtvString<char> str;
    str.Format("%lld", nValue);
    return str;
}

} // namespace

TKtvString<char> TeamTexture(int32_t nTeamId)
{
    TKtvString<char> str;
    str.Format(TEAM_TEXTURE_FORMAT, nTeamId);
    return str;
}

void SetTeamImage(libzarn::IDisplayObject* pObject, int32_t nTeamId, float fAlpha)
{
    // The interface is queried on the object itself, so a null object and an object that isn't an
    // image both end in the early return, with the opacity untouched too.
    auto* pImage = pObject ? static_cast<libzarn::IImage*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                           : nullptr;
    if (!pImage)
        return;
    pImage->SetTexture(std::string(TeamTexture(nTeamId).c_str()));
    pObject->SetAlpha(fAlpha);
}

SLook ReadLook(const CKtvVariant& configuration, const SLook& defaults)
{
    // Starts as a copy of the defaults, and each read below gets the field's present value as its
    // fallback. A view can thus pass its own defaults and let the configuration override single
    // fields.
    SLook look = defaults;
    // The colours sit in a nested "colors" map, whereas the two opacities are read from the top
    // level of the configuration.
    const CKtvVariant* pColours = dbread::IsMap(&configuration) ? dbread::Find(configuration, "colors") : nullptr;
    look.uTextCompleted = missions::ReadUInt(pColours, "textTaskCompleted", look.uTextCompleted);
    look.uTextActive = missions::ReadUInt(pColours, "textTaskActive", look.uTextActive);
    look.uGroupCompleted = missions::ReadUInt(pColours, "textGroupCompleted", look.uGroupCompleted);
    look.uGroupActive = missions::ReadUInt(pColours, "textGroupActive", look.uGroupActive);
    look.fCompletedAlpha = ReadFloat(configuration, "completedImageAlpha", look.fCompletedAlpha);
    look.fNonCompletedAlpha = ReadFloat(configuration, "nonCompletedImageAlpha", look.fNonCompletedAlpha);
    return look;
}

const CKtvVariant* ChildPatterns(const CKtvVariant& configuration, int nOrientation)
{
    const CKtvVariant* pPatterns = dbread::IsMap(&configuration) ? dbread::Find(configuration, "childrenPatterns") : nullptr;
    // Only the value 2 selects landscape. The result is the entry found in the configuration, not
    // a copy made here, so the caller doesn't own it.
    const CKtvVariant* pEntry = dbread::IsMap(pPatterns) ? dbread::Find(*pPatterns, nOrientation == 2 ? "landscape" : "portrait")
                                                         : nullptr;
    return dbread::IsMap(pEntry) ? pEntry : nullptr;
}

TKtvString<char> PatternOf(const CKtvVariant* pPatterns, const char* pszKey)
{
    TKtvString<char> str;
    missions::ReadText(pPatterns, pszKey, str);
    return str;
}

std::vector<TKtvString<char>> PhaseLabels(char cFirst, int32_t nPhases)
{
    std::vector<TKtvString<char>> vecLabels;
    if (cFirst == '\0' || nPhases <= 0)
        return vecLabels;
    vecLabels.reserve(static_cast<size_t>(nPhases));
    // The unsigned type keeps characters above 127 from becoming negative, so they fall through to
    // the plain phase numbers.
    const unsigned char c = static_cast<unsigned char>(cFirst);
    const bool bUpper = c >= 'A' && c <= 'Z';
    const bool bLower = c >= 'a' && c <= 'z';
    const int nLast = bUpper ? 'Z' : 'z';
    for (int32_t n = 0; n < nPhases; ++n) {
        // Digits count on past 9 as whole numbers: '8' with three phases gives "8", "9", "10".
        if (c >= '0' && c <= '9') {
            vecLabels.push_back(Number(static_cast<long long>(c - '0') + n));
        } else if ((bUpper || bLower) && c + n <= nLast) {
            // Letters stop at the end of their own case. 'Y' with four phases gives "Y", "Z" and
            // then, from the branch below, the phase numbers "3" and "4".
            const char sz[2] = {static_cast<char>(c + n), '\0'};
            vecLabels.push_back(TKtvString<char>(sz));
        } else {
            vecLabels.push_back(Number(static_cast<long long>(n) + 1));
        }
    }
    return vecLabels;
}

TKtvString<char> DescriptionLangId(const libzarn::CLangLocalizer* pLocalizer, const TKtvString<char>& strPrefix,
                                   uint32_t uMissionId)
{
    TKtvString<char> strKey;
    // The most specific key comes first: mission 7 asks for the prefix followed by "mid-7", before
    // the brand and the jurisdiction are looked at.
    strKey.Format("%smid-%u", strPrefix.c_str(), uMissionId);
    if (HasLabel(pLocalizer, strKey))
        return strKey;
    CKtvPokerLibApp* pApp = CKtvPokerLibApp::GetPokerLibApp();
    if (pApp && !pApp->GetAppPartnerBrand().empty()) {
        strKey = strPrefix + pApp->GetAppPartnerBrand();
        if (HasLabel(pLocalizer, strKey))
            return strKey;
    }
    strKey = strPrefix + "nonMonetary";
    if (IsJurisdictionNonMonetary() && HasLabel(pLocalizer, strKey))
        return strKey;
    // This key is returned without a label check, so the caller gets an id even if the language
    // has no such text.
    return strPrefix + "default";
}

void UpdateDescription(libzarn::IDisplayObject* pDescription, IKtvPokerTokenData* pToken,
                       const libzarn::CLangLocalizer* pLocalizer, const TKtvString<char>& strPrefix,
                       uint32_t uMissionId, TKtvString<char>& strLastJurisdiction)
{
    libzarn::ITextField* pText = CPromotionPageObjects::AsText(pDescription);
    if (!pToken || !pText)
        return;
    const TKtvString<char> strJurisdiction = pToken->GetJurisdiction();
    // Repeated calls stop here while the jurisdiction stays the same, which saves the label
    // lookups. The test for an empty id lets a freshly built text field get its text although the
    // jurisdiction was already remembered.
    if (strJurisdiction == strLastJurisdiction && !pText->GetTextLangId().empty())
        return;
    pText->SetTextLangId(DescriptionLangId(pLocalizer, strPrefix, uMissionId));
    // Stored only after the field got its id; a call that returned early for want of a token or
    // text field leaves the old value, so the next call still sees the change.
    strLastJurisdiction = strJurisdiction;
}

} // namespace ktvpokerlib::teamcollector
