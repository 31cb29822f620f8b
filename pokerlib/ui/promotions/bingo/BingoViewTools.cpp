// The bingo views' shared look and drawing.

#include "pokerlib/ui/promotions/bingo/BingoViewTools.h"

#include <string>

#include "framework/base/SColor.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/tools/CKtvFormatAmount.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/promotions/pages/CPromotionPageObjects.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace ktvpokerlib::bingo {

namespace {

// Overwrites the output only when the key is present and holds a number, so a missing or mistyped
// entry leaves the value the look already had.
void ReadColour(const CKtvVariant& configuration, const char* pszKey, uint32_t& uOut)
{
    if (const CKtvVariant* pValue = dbread::Find(configuration, pszKey); dbread::IsNumber(pValue))
        uOut = pValue->AsUInt();
}

void ReadAlpha(const CKtvVariant& configuration, const char* pszKey, float& fOut)
{
    if (const CKtvVariant* pValue = dbread::Find(configuration, pszKey); dbread::IsNumber(pValue))
        fOut = pValue->AsFloat();
}

// Accepts null, which lets the painting loops pass entries of an object list without checking them
// first.
void Colour(libzarn::IDisplayObject* pObject, uint32_t uArgb)
{
    if (pObject)
        pObject->SetColor(libzarn::SColor(uArgb));
}

} // namespace

// Colours and alphas are merged over what the look already holds, while the prize mapping is
// replaced as a whole. Reading a second configuration into the same look therefore keeps earlier
// colours for absent keys but drops the earlier mapping.
void ReadLook(const CKtvVariant& configuration, SBingoLook& look)
{
    ReadColour(configuration, "colorPrizeItemNormal", look.uPrizeItemNormal);
    ReadColour(configuration, "colorPrizeItemSelected", look.uPrizeItemSelected);
    ReadColour(configuration, "colorCardBackgroundNormal", look.uCardBackgroundNormal);
    ReadColour(configuration, "colorCardBackgroundSelected", look.uCardBackgroundSelected);
    ReadAlpha(configuration, "alphaValueCardNormal", look.fCardAlphaNormal);
    ReadAlpha(configuration, "alphaValueCardSelected", look.fCardAlphaSelected);
    const CKtvVariant* pMapping = dbread::Find(configuration, "prizesMapping");
    // Anything but a map becomes an empty variant, which PrizeLookOf answers with the default
    // prize look.
    look.prizesMapping = dbread::IsMap(pMapping) ? *pMapping : CKtvVariant();
}

// Entries are keyed by the prize type in decimal text, so type 3 is looked up as "3". Without a
// map for that key the SPrizeLook defaults are returned.
SPrizeLook PrizeLookOf(const CKtvVariant& prizesMapping, int32_t nPrizeType)
{
    SPrizeLook prize;
    const CKtvVariant* pEntry =
        dbread::IsMap(&prizesMapping) ? dbread::Find(prizesMapping, std::to_string(nPrizeType).c_str()) : nullptr;
    if (!dbread::IsMap(pEntry))
        return prize;
    if (const CKtvVariant* pFormat = dbread::Find(*pEntry, "formatAmount"); dbread::IsNumber(pFormat)) {
        // The range is checked on the wide value before the cast to int, so a huge number cannot
        // wrap into a valid format.
        const long long nFormat = dbread::Int64(pFormat);
        // A format the formatter does not know shows the plain amount.
        prize.nFormat = nFormat >= libzarn::FORMAT_AMOUNT_AUTO && nFormat <= libzarn::FORMAT_AMOUNT_CREDITS_COMPACT
                            ? static_cast<int>(nFormat)
                            : -1;
    }
    // The entry has two forms. A string names the texture and also decides visibility, an empty
    // one hiding the image; any other type is read as a flag that only shows or hides, leaving the
    // texture name empty so that ShowPrize keeps the picture already set.
    if (const CKtvVariant* pTexture = dbread::Find(*pEntry, "texture")) {
        if (pTexture->GetType() == CKtvVariant::Type::STRING) {
            prize.strTexture = pTexture->AsString();
            prize.bImageShown = !prize.strTexture.empty();
        } else {
            prize.bImageShown = dbread::Bool(pTexture);
        }
    }
    return prize;
}

// Lower-cases the whole path, deck included: deck "Classic" and card "AH" give "classic/card-ah".
TKtvString<char> CardTexture(const TKtvString<char>& strDeck, const TKtvString<char>& strCard)
{
    TKtvString<char> strName = strDeck + "/card-" + strCard;
    strName.ToLower();
    return strName;
}

libzarn::IImage* ImageOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::IImage*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                   : nullptr;
}

void ShowPrize(const SBingoLook& look, const IBingoPromotionProviderItem::SPrizeData& prize, libzarn::IDisplayObject* pImage,
               libzarn::IDisplayObject* pValue, CKtvPokerCurrencyFormatter* pFormatter)
{
    // The look is resolved again on each call, so a changed mapping shows at the next paint.
    const SPrizeLook prizeLook = PrizeLookOf(look.prizesMapping, prize.m_nType);
    if (libzarn::IImage* pPicture = ImageOf(pImage); pPicture && !prizeLook.strTexture.empty())
        pPicture->SetTexture(std::string(prizeLook.strTexture.c_str()));
    CPromotionPageObjects::SetVisible(pImage, prizeLook.bImageShown);
    // The plain integer is the fallback both for format -1 and for a missing formatter.
    const TKtvString<char> strValue =
        prizeLook.nFormat >= 0 && pFormatter
            ? pFormatter->FormatEuro(prize.m_llValue, static_cast<libzarn::ELIBZARNELOFORMATAMOUNT>(prizeLook.nFormat))
            : TKtvString<char>(std::to_string(prize.m_llValue).c_str());
    CPromotionPageObjects::SetText(pValue, strValue);
    CPromotionPageObjects::SetVisible(pValue, true);
}

// Cell j follows bit j of the mask: with mask 5, cells 0 and 2 get the selected colour and the
// others the normal one.
void PaintPatternCells(const SBingoLook& look, const Objects& vecCells, int32_t nMask)
{
    for (size_t j = 0; j < vecCells.size(); ++j)
        Colour(vecCells[j].get(), HasBit(nMask, j) ? look.uPrizeItemSelected : look.uPrizeItemNormal);
}

void PaintCard(const SBingoLook& look, libzarn::IDisplayObject* pImage, libzarn::IDisplayObject* pBackground,
               const TKtvString<char>& strTexture, bool bShown, bool bCollected)
{
    if (pImage) {
        // A hidden card keeps its old texture and alpha, so both must be set again whenever it is
        // shown.
        if (bShown) {
            if (libzarn::IImage* pPicture = ImageOf(pImage))
                pPicture->SetTexture(std::string(strTexture.c_str()));
            pImage->SetAlpha(bCollected ? look.fCardAlphaSelected : look.fCardAlphaNormal);
        }
        pImage->SetVisible(bShown);
    }
    if (pBackground) {
        pBackground->SetVisible(true);
        // A collected card that is not shown keeps the normal background, so the colour does not
        // reveal it.
        Colour(pBackground, bShown && bCollected ? look.uCardBackgroundSelected : look.uCardBackgroundNormal);
    }
}

// Cards, images, backgrounds and mask bits are matched by index. False means nothing was painted,
// because the counts are compared before the first card is touched.
bool PaintBoard(const SBingoLook& look, const Objects& vecImages, const Objects& vecBackgrounds,
                const std::vector<TKtvString<char>>& vecCards, const TKtvString<char>& strDeck, int32_t nCollected,
                int32_t nMask, bool bAll)
{
    if (vecCards.empty() || vecCards.size() != vecImages.size())
        return false;
    for (size_t i = 0; i < vecCards.size(); ++i) {
        const bool bShown = bAll || HasBit(nMask, i);
        // Backgrounds may be fewer than cards; the surplus cards are painted without one. The
        // texture name stays empty for a hidden card, since PaintCard does not read it then.
        PaintCard(look, vecImages[i].get(), i < vecBackgrounds.size() ? vecBackgrounds[i].get() : nullptr,
                  bShown ? CardTexture(strDeck, vecCards[i]) : TKtvString<char>(), bShown, HasBit(nCollected, i));
    }
    return true;
}

Objects ChildrenAt(libzarn::IDisplayObject* pContainer, const TKtvString<char>& strPath)
{
    Objects vecOut;
    if (!pContainer)
        return vecOut;
    for (int i = 0; i < pContainer->GetChildrenCount(); ++i) {
        Object spChild = pContainer->GetChildAt(i);
        // A null child is stored as a null entry instead of being skipped, because the painters
        // rely on position i being child i.
        vecOut.push_back(strPath.empty() || !spChild ? spChild : CPromotionPageObjects::ChildAt(spChild.get(), strPath));
    }
    return vecOut;
}

} // namespace ktvpokerlib::bingo
