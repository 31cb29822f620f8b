// The tournament popups' definitions as their code reads them: the lobby's tournament registration popup (every
// child it binds with its kind, its ticket rows and phase texts, the ticket combo box, the identity picker, a hidden
// password, the deposit link, one clock only) and the tournament table's advanced break popup.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "assets/tests/support/CBundleDefinitions.h"

using ktvbundletest::CBundleDefinitions;
using ktvbundletest::definitions::LOBBY;
using ktvbundletest::definitions::TABLES;

namespace {

// The type check of the object tables: a container is any object that holds children, "any" takes every type.
void ExpectType(const CKtvVariant& object, const std::string& strType, const std::string& strWhat)
{
    const std::string strHas = CBundleDefinitions::Text(object, "type");
    if (strType == "container") {
        EXPECT_TRUE(strHas == "group" || strHas == "framelayout" || strHas == "linearlayout") << strWhat;
    } else if (strType != "any") {
        EXPECT_EQ(strHas, strType) << strWhat;
    }
}

// The child an "objPatterns"-style map names under the key, checked for its type.
const CKtvVariant* ExpectPattern(const CKtvVariant& object, const CKtvVariant& patterns, const char* pszKey,
                                 const char* pszType, const std::string& strWhat)
{
    const std::string strPath = CBundleDefinitions::Text(patterns, pszKey);
    const CKtvVariant* pChild = strPath.empty() ? nullptr : CBundleDefinitions::Descend(object, strPath);
    EXPECT_NE(pChild, nullptr) << strWhat << " " << pszKey;
    if (pChild)
        ExpectType(*pChild, pszType, strWhat + " " + pszKey);
    return pChild;
}

} // namespace

// The tournament registration popup of the lobby's modal stage: every child the popup binds, with its kind; the
// ticket rows and phase texts its definitions name; the parts of the ticket combo box and of the identity picker;
// a password box that hides what is typed; the deposit link; and one of its two clocks only (with both, the
// popup keeps the running time and the late-registration countdown never shows).
TEST(BundleLint, TheTournamentRegistrationPopupFindsEverythingItBinds)
{
    const CKtvObject lobby = CBundleDefinitions::Load(LOBBY);
    const CKtvVariant modal = CBundleDefinitions::Value(lobby, "stageModalLandscape");
    const std::string strId = "mttBuyInPopup";
    const std::pair<const char*, const char*> children[] = {
        {"", "container"}, {"OuterTouchArea", "any"}, {"ButtonClose", "any"}, {"ImageMttLogo", "image"},
        {"TextTournamentName", "text"}, {"TimeStartsContainer", "container"}, {"TextTimeStarts", "text"},
        {"TimeLateRegEndsContainer", "container"}, {"TextTimeLateRegEnds", "text"},
        {"TextRegistrationClosed", "any"}, {"TextGameTypeValue", "text"}, {"CashBalanceContainer", "container"},
        {"TextCashBalanceValue", "text"}, {"BalanceHiddenIndicator", "any"}, {"BuyInInfoContainer", "container"},
        {"TextBuyInInfo", "text"}, {"BuyInWithRakeInfoContainer", "container"}, {"TextBuyInWithRakeInfo", "text"},
        {"NoTicketsInfoContainer", "container"}, {"TicketSelectionContainer", "container"},
        {"TicketSelector", "container"}, {"PaymentMethodSubLayout", "container"},
        {"PaymentMethodCashButton", "any"}, {"PaymentMethodTicketButton", "checkbox2"},
        {"TextErrorMessage", "text"}, {"PasswordContainer", "container"}, {"PasswordInput", "editbox"},
        {"SliderContainer", "container"}, {"TextMinCounterValue", "text"}, {"TextMaxCounterValue", "text"},
        {"Slider", "slider"}, {"ValueContainer", "container"}, {"InputValueText", "text"}, {"ButtonBuyIn", "any"},
        {"ButtonDeposit", "any"}, {"ContainerPhaseInfo", "container"}, {"TextPhaseInfo", "text"},
        {"AvatarSelector", "container"}};
    for (const auto& [pszSuffix, pszType] : children) {
        const CKtvVariant* pObject = CBundleDefinitions::FindObject(modal, strId + pszSuffix);
        ASSERT_NE(pObject, nullptr) << strId << pszSuffix;
        ExpectType(*pObject, pszType, strId + pszSuffix);
    }
    EXPECT_EQ(CBundleDefinitions::FindObject(modal, strId + "TimeRunningContainer"), nullptr) << "one clock only";

    // The ticket rows: the prefix of the container's tag names a row whose patterns reach two texts.
    const CKtvVariant* pPopup = CBundleDefinitions::FindObject(modal, strId);
    const std::string strPrefix =
        CBundleDefinitions::Text(*pPopup->GetFromMap("tag"), "ticketsListProviderPrefix");
    ASSERT_FALSE(strPrefix.empty());
    const CKtvVariant row = CBundleDefinitions::Value(lobby, (strPrefix + "ItemObjLandscape").c_str());
    ASSERT_EQ(row.GetType(), CKtvVariant::Type::MAP) << strPrefix;
    ASSERT_NE(row.GetFromMap("tag"), nullptr);
    ExpectPattern(row, *row.GetFromMap("tag"), "patternName", "text", "ticket row");
    ExpectPattern(row, *row.GetFromMap("tag"), "patterExpired", "text", "ticket row");

    // The phase texts are labels.
    const std::set<std::string> setLabels = CBundleDefinitions::LanguageLabels("assets/language/en_US.txt");
    const CKtvVariant configuration = CBundleDefinitions::Value(lobby, "defMttBuyInPopupConfiguration");
    for (const char* pszKey : {"LangIdPhaseInfoWithDate", "LangIdPhaseInfoNoDate"}) {
        const std::string strLabel = CBundleDefinitions::Text(configuration, pszKey);
        EXPECT_EQ(setLabels.count(strLabel), 1u) << pszKey << ": " << strLabel;
    }
    EXPECT_NE(CBundleDefinitions::LanguageText("assets/language/en_US.txt", CBundleDefinitions::Text(configuration,
                                                                               "LangIdPhaseInfoWithDate"))
                  .find("{0}"),
              std::string::npos)
        << "the date goes in the tag";

    // The ticket combo box: its label and arrow inside it, its drop-down with a list and a close button on the stage.
    const CKtvVariant* pSelector = CBundleDefinitions::FindObject(modal, strId + "TicketSelector");
    const CKtvVariant& comboTag = *pSelector->GetFromMap("tag");
    ASSERT_NE(comboTag.GetFromMap("objPatterns"), nullptr);
    ExpectPattern(*pSelector, *comboTag.GetFromMap("objPatterns"), "textObj", "text", "ticket combo box");
    ExpectPattern(*pSelector, *comboTag.GetFromMap("objPatterns"), "openImgObj", "any", "ticket combo box");
    const std::pair<const char*, const char*> comboParts[] = {
        {"dropDownContainerObjId", "container"}, {"dropDownListViewId", "listview"},
        {"dropDownCloseButtonId", "any"}};
    for (const auto& [pszKey, pszType] : comboParts) {
        const CKtvVariant* pPart = CBundleDefinitions::FindObject(modal, CBundleDefinitions::Text(comboTag, pszKey));
        ASSERT_NE(pPart, nullptr) << pszKey;
        ExpectType(*pPart, pszType, pszKey);
    }

    // The identity picker: plate, arrow, name and avatar, and slots that each show an avatar and a name.
    const CKtvVariant* pPicker = CBundleDefinitions::FindObject(modal, strId + "AvatarSelector");
    const CKtvVariant& pickerPatterns = *pPicker->GetFromMap("tag")->GetFromMap("objPatterns");
    ExpectPattern(*pPicker, pickerPatterns, "plateTouchObj", "any", "identity picker");
    ExpectPattern(*pPicker, pickerPatterns, "arrowIndicator", "any", "identity picker");
    ExpectPattern(*pPicker, pickerPatterns, "nicknameText", "text", "identity picker");
    ExpectPattern(*pPicker, pickerPatterns, "avatarObj", "ktvpokeravatar", "identity picker");
    const CKtvVariant* pSlots = ExpectPattern(*pPicker, pickerPatterns, "avatarsContainer", "container",
                                              "identity picker");
    ASSERT_NE(pSlots, nullptr);
    const CKtvVariant* pSlotList = pSlots->GetFromMap("children");
    ASSERT_TRUE(pSlotList && pSlotList->GetSize() > 0) << "the picker's slots";
    for (size_t i = 0; i < pSlotList->GetSize(); ++i) {
        const CKtvVariant& slot = *pSlotList->VectorAt(static_cast<int>(i));
        const std::string strWhat = "identity slot " + std::to_string(i);
        ASSERT_NE(slot.GetFromMap("tag"), nullptr) << strWhat;
        const CKtvVariant& slotPatterns = *slot.GetFromMap("tag")->GetFromMap("objPatterns");
        ExpectPattern(slot, slotPatterns, "avatarTexture", "ktvpokeravatar", strWhat);
        ExpectPattern(slot, slotPatterns, "nicknameText", "text", strWhat);
    }

    const CKtvVariant* pPassword = CBundleDefinitions::FindObject(modal, strId + "PasswordInput");
    EXPECT_EQ(CBundleDefinitions::Text(*pPassword, "input_flag"), "password") << "typed characters stay hidden";
    const CKtvVariant* pDeposit = CBundleDefinitions::FindObject(modal, strId + "ButtonDeposit");
    ASSERT_NE(pDeposit->GetFromMap("tag"), nullptr);
    EXPECT_EQ(CBundleDefinitions::Text(*pDeposit->GetFromMap("tag"), "linkId"), "deposit");
}

TEST(BundleLint, TheTournamentTablesAdvancedBreakPopupHasOpaqueCountersAndItsStatisticsPage)
{
    const CKtvObject definition = CBundleDefinitions::Load(TABLES[2]);
    const CKtvVariant configuration = CBundleDefinitions::Value(definition, "defMttBreakAdvancedPopupConfiguration");
    ASSERT_EQ(configuration.GetType(), CKtvVariant::Type::MAP);
    // Both colours are given with their alpha: a counter of colour 0x00RRGGBB would not be seen.
    for (const char* pszKey : {"counterDefaultColor", "counterCloseToBreakEndsColor"}) {
        const CKtvVariant* pColor = configuration.GetFromMap(pszKey);
        ASSERT_NE(pColor, nullptr) << pszKey;
        EXPECT_EQ(static_cast<uint32_t>(pColor->AsUInt64()) >> 24, 0xFFu) << pszKey;
    }
    // Every configured page names its kind, and the statistics page's layout and configuration are there.
    const CKtvVariant* pSetup = configuration.GetFromMap("subPagesSetupData");
    ASSERT_NE(pSetup, nullptr);
    const CKtvVariant* pPages = pSetup->GetFromMap("supportedPages");
    ASSERT_TRUE(pPages && pPages->GetType() == CKtvVariant::Type::VECTOR && pPages->GetSize() > 0);
    for (const auto& spPage : pPages->AsVector())
        EXPECT_NE(spPage->GetFromMap("pageUniqueLook"), nullptr);
    EXPECT_EQ(CBundleDefinitions::Value(definition, "mttBreakStatsPageLandscape").GetType(), CKtvVariant::Type::MAP);
    EXPECT_EQ(CBundleDefinitions::Value(definition, "defMttBreakAdvancedPopupStatsViewConfiguration").GetType(), CKtvVariant::Type::MAP);
}
