// The generic series page: its page configuration and its children by the index paths on the root's tag.

#include "client/ui/promotions/pages/virtual/CGenericMTTVirtualPromoViewPage.h"

#include <string>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/controls/CButton.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;

// Sets up a series page whose layout comes from data: the keys name a page configuration, and the
// root's tag gives index paths to the children. ReadPageKeys must succeed first, because
// AssignChildren and ApplyLangIds work from the configuration and root id it stores. ApplyLangIds
// finds the children and gives the texts their language ids, while the inherited series code fills
// in the live data.
bool CGenericMTTVirtualPromoViewPage::ReadPageKeys(const CKtvVariant& customData, CKtvObject& definitions)
{
    const TKtvString<char> strConfigurationId = StringKey(customData, "pageConfigurationDefId");
    CKtvVariant configuration;
    if (strConfigurationId.empty() || !definitions.GetParameter(strConfigurationId, configuration) ||
        !dbread::IsMap(&configuration))
        return false;
    const TKtvString<char> strRootId = StringKey(configuration, "pageContainerId");
    const TKtvString<char> strPrefix = StringKey(configuration, "containerDefPrefix");
    if (strRootId.empty() || strPrefix.empty())
        return false;
    // Set before the base call because DefinitionPrefix returns this member, so base code that
    // asks for the prefix gets the configured one.
    m_strPrefix = strPrefix;
    if (!CSeriesMTTVirtualPromoViewPage::ReadPageKeys(customData, definitions))
        return false;
    m_varPageConfiguration = configuration;
    m_strRootId = strRootId;
    return true;
}

// Replaces the series version without calling it, so children come from index paths alone. Without
// a "childrenPatterns" map in the tag, no child is looked up.
void CGenericMTTVirtualPromoViewPage::AssignChildren(__SDisplayObjectsSet__& set)
{
    set.spRoot->SetID(std::string(m_strRootId.c_str()));
    // pPatterns points into this local, which therefore has to live until ApplyLangIds returns.
    const CKtvVariant tag = set.spRoot->GetTag();
    const CKtvVariant* pPatterns = dbread::IsMap(&tag) ? dbread::Find(tag, "childrenPatterns") : nullptr;
    if (dbread::IsMap(pPatterns))
        ApplyLangIds(set, *pPatterns);
    const CKtvVariant* pKeep = dbread::Find(m_varPageConfiguration, "keepContainerTag");
    // The tag is dropped only after the patterns were used; a true "keepContainerTag" leaves it on
    // the root.
    if (!(pKeep && dbread::Bool(pKeep)))
        set.spRoot->SetTag(CKtvVariant());
}

void CGenericMTTVirtualPromoViewPage::ApplyLangIds(__SDisplayObjectsSet__& set, const CKtvVariant& patterns)
{
    auto child = [&](const char* pszName) -> Object {
        const TKtvString<char> strPath = StringKey(patterns, pszName);
        Object spChild = strPath.empty() ? nullptr : libzarn::CDisplayObject::GetChildByIndexPattern(set.spRoot.get(), strPath);
        // Held here because the set also stores raw text pointers, which do not keep their objects
        // alive.
        if (spChild)
            set.vecHeld.push_back(spChild);
        return spChild;
    };
    auto button = [&](const char* pszName) -> Object {
        Object spChild = child(pszName);
        // A path that leads to something other than a button counts as no button.
        return dynamic_cast<libzarn::CButton*>(spChild.get()) ? spChild : nullptr;
    };
    set.spReadMoreLayout = child("linkReadMore");
    set.spButtonOpenLeaderboards = button("buttonOpenLeaderboards");
    set.spButtonOpenTournaments = button("buttonOpenTournaments");
    set.pTextPromoInfo = HeldText(set, child("textPromoInfo"));
    set.pTextPeriod = HeldText(set, child("textPeriod"));
    set.pTextBuyInInfo = HeldText(set, child("textBuyInInfo"));
    set.pTextQualifierInfo = HeldText(set, child("textQualifierInfo"));
    set.pTextLeaderboardsInfo = HeldText(set, child("textLeaderboardsInfo"));
    // The key has this spelling here and in the language ids below, so the definitions must use it
    // too.
    set.pTextDynamicActivationInfo = HeldText(set, child("textDynamicActiationInfo"));
    set.spContainerTourItems = child("containerTourItems");

    const CKtvVariant* pLangIds = dbread::Find(m_varPageConfiguration, "langIds");
    auto langId = [&](const char* pszName) { return pLangIds ? StringKey(*pLangIds, pszName) : TKtvString<char>(); };
    auto apply = [&](libzarn::ITextField* pText, const char* pszName) {
        if (const TKtvString<char> strId = langId(pszName); pText && !strId.empty())
            pText->SetTextLangId(strId);
    };
    apply(HeldText(set, set.spButtonOpenLeaderboards), "buttonOpenLeaderboards");
    apply(HeldText(set, set.spButtonOpenTournaments), "buttonOpenTournaments");
    // m_bMonetary has to be known before the children are assigned. Without money prizes, but with
    // no "textPromoInfoNonMonetary" id, the ordinary text is used.
    const bool bNonMonetary = !m_bMonetary && !langId("textPromoInfoNonMonetary").empty();
    apply(set.pTextPromoInfo, bNonMonetary ? "textPromoInfoNonMonetary" : "textPromoInfo");
    apply(set.pTextBuyInInfo, "textBuyInInfo");
    apply(set.pTextQualifierInfo, "textQualifierInfo");
    apply(set.pTextLeaderboardsInfo, "textLeaderboardsInfo");
    apply(set.pTextDynamicActivationInfo, "textDynamicActiationInfo");
    AttachReadMore(set.spReadMoreLayout);
    CollectTourItemTexts(set);
}
