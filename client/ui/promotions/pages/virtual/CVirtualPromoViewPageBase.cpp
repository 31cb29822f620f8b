// The shared part of the virtual promotion pages: definitions, layouts per stage, read-more link and window queries.

#include "client/ui/promotions/pages/virtual/CVirtualPromoViewPageBase.h"

#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IVirtualPromoPromotionProviderItem.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvStageLock;

namespace {

// Without a device object the page is laid out as landscape, the one layout ReadDefinitions
// requires on all devices.
int DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

// A missing device counts as a desktop, so ReadDefinitions does not insist on a portrait layout
// then.
bool IsDesktop()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return !pDevice || pDevice->GetDeviceType() == 1;
}

bool IsFilledMap(const CKtvVariant& value) { return value.GetType() == CKtvVariant::Type::MAP && !value.AsMap().empty(); }

} // namespace

CVirtualPromoViewPageBase::CVirtualPromoViewPageBase(const char* pszDefaultPrefix) : m_pszDefaultPrefix(pszDefaultPrefix) {}

CVirtualPromoViewPageBase::~CVirtualPromoViewPageBase() = default;

TKtvString<char> CVirtualPromoViewPageBase::StringKey(const CKtvVariant& map, const char* pszKey)
{
    const CKtvVariant* p = dbread::IsMap(&map) ? dbread::Find(map, pszKey) : nullptr;
    return p && p->GetType() == CKtvVariant::Type::STRING ? p->AsString() : TKtvString<char>();
}

// The prefix is the stem of two definition names: "defX" leads ReadDefinitions to "defXLandscape"
// and "defXPortrait".
TKtvString<char> CVirtualPromoViewPageBase::DefinitionPrefix(const CKtvVariant& customData) const
{
    const TKtvString<char> strPrefix = StringKey(customData, "containerDefPrefix");
    return strPrefix.empty() ? TKtvString<char>(m_pszDefaultPrefix) : strPrefix;
}

// Derived pages override this to read further keys. Create calls it once the item pointers and
// info texts are set, and a false result makes Create fail.
bool CVirtualPromoViewPageBase::ReadPageKeys(const CKtvVariant& customData, CKtvObject& definitions)
{
    return ReadDefinitions(DefinitionPrefix(customData), definitions);
}

bool CVirtualPromoViewPageBase::ReadDefinitions(const TKtvString<char>& strPrefix, CKtvObject& definitions)
{
    CKtvVariant landscape;
    if (!definitions.GetParameter(strPrefix + "Landscape", landscape) || !IsFilledMap(landscape))
        return false;
    CKtvVariant portrait;
    // A desktop may go without a portrait layout; on other devices a missing or empty one rejects
    // the page.
    if ((!definitions.GetParameter(strPrefix + "Portrait", portrait) || !IsFilledMap(portrait)) && !IsDesktop())
        return false;
    // Index 0 is portrait and 1 landscape, which must match the choice in AssignObjects. Nothing
    // is stored unless both checks passed.
    m_varPageDefinitions[0] = portrait;
    m_varPageDefinitions[1] = landscape;
    return true;
}

// Binds the page to its promotion item and reads its settings; no display objects are built until
// the page is shown. The definitions object is kept by pointer, so it has to outlive the page's
// use of it.
bool CVirtualPromoViewPageBase::Create(ktvpokerlib::IPromotionProviderItem* pItem,
                                       const std::shared_ptr<libzarn::IDisplayObject>& pagesContainer, CKtvObject* pDefinitions)
{
    // A stage that is already set means the page was created before, and a second call is refused.
    if (!pItem || !pDefinitions || !pagesContainer || m_pStage || !pagesContainer->GetStage())
        return false;
    const char* pszId = pagesContainer->GetID();
    if (!pszId || !*pszId)
        return false;
    void* pVirtual = nullptr;
    if (!pItem->QueryInterface(ktvpokerlib::IVirtualPromoPromotionProviderItem::IID, &pVirtual) || !pVirtual)
        return false;
    const CKtvVariant* pCustom = pItem->GetPromotionProviderItemCustomDefData();
    const CKtvVariant customData = pCustom ? *pCustom : CKtvVariant();
    m_pItem = pItem;
    m_pVirtualItem = static_cast<ktvpokerlib::IVirtualPromoPromotionProviderItem*>(pVirtual);
    m_strLangIdPromoInfoText = StringKey(customData, "langIdPromoInfoText");
    m_strPromoInfoText = StringKey(customData, "promoInfoText");
    m_strLangIdPromoInfoTextNonMonetary = StringKey(customData, "langIdPromoInfoTextNonMonetary");
    m_strPromoInfoTextNonMonetary = StringKey(customData, "promoInfoTextNonMonetary");
    // The item pointers are set before this call so that overrides can use them, and are cleared
    // again when it fails.
    if (!ReadPageKeys(customData, *pDefinitions)) {
        m_pItem = nullptr;
        m_pVirtualItem = nullptr;
        return false;
    }
    m_strContainerId = pszId;
    // The stage is set only after all checks passed. Show refuses to work without it, so a failed
    // Create leaves the page unshowable but free to be created again.
    m_pStage = pagesContainer->GetStage();
    m_pDefinitions = pDefinitions;
    return true;
}

// On false, out is left untouched.
bool CVirtualPromoViewPageBase::GetPageBannerDefinition(CKtvVariant& out)
{
    const CKtvVariant* pCustom = m_pItem ? m_pItem->GetPromotionProviderItemCustomDefData() : nullptr;
    const CKtvVariant* pBanner = dbread::IsMap(pCustom) ? dbread::Find(*pCustom, "cpViewBannerTextures") : nullptr;
    if (!pBanner)
        return false;
    out = *pBanner;
    return true;
}

// Returns true only when the visibility really changed; asking for the present state gives false.
bool CVirtualPromoViewPageBase::Show(bool bShow)
{
    if (bShow == m_bVisible || !m_pStage)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        // The derived page chooses whether the monetary flag is read before or after the objects
        // are assigned. AssignChildren runs in between, so with the late reading it still sees the
        // earlier value.
        if (!ReadsMonetaryAfterAssign())
            m_bMonetary = m_pItem->IsJurisdictionMonetary();
        AssignObjects(m_pStage, DeviceOrientation());
        // The page stays marked as hidden when no layout could be had, so a later Show(true) tries
        // again.
        if (!m_pCurrentSet)
            return false;
        if (ReadsMonetaryAfterAssign())
            m_bMonetary = m_pItem->IsJurisdictionMonetary();
        // The content is filled while the root is still hidden, so the player does not see old
        // texts first.
        OnShowing();
    } else {
        OnHidden();
    }
    if (m_pCurrentSet && m_pCurrentSet->spRoot)
        m_pCurrentSet->spRoot->SetVisible(bShow);
    m_bVisible = bShow;
    return true;
}

// Hides the outgoing layout only. m_bVisible stays true, which tells OnOrientationChanged to bring
// the page back.
void CVirtualPromoViewPageBase::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pCurrentSet || !m_pCurrentSet->spRoot)
        return;
    CKtvStageLock lock(m_pStage);
    m_pCurrentSet->spRoot->SetVisible(false);
}

void CVirtualPromoViewPageBase::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    // The new stage is stored even for a hidden page, so that the next Show builds or finds its
    // layout there.
    m_pStage = pStage;
    if (!m_bVisible || !m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    AssignObjects(pStage, static_cast<int>(eOrientation));
    UpdateViewData();
    if (m_pCurrentSet && m_pCurrentSet->spRoot)
        m_pCurrentSet->spRoot->SetVisible(true);
}

// Keeps one set of display objects per stage and makes the one for pStage current. The orientation
// matters only when a stage's layout is first built; later calls return the cached set.
void CVirtualPromoViewPageBase::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    if (!pStage)
        return;
    const auto it = m_mapSets.find(pStage);
    if (it != m_mapSets.end() && it->second->spRoot) {
        m_pCurrentSet = it->second.get();
        return;
    }
    __SDisplayObjectsSet__* pSet = it != m_mapSets.end() ? it->second.get() : nullptr;
    if (pSet) {
        // A set that has lost its root is bound again to the object with the known root id on the
        // stage; no second layout is created.
        pSet->spRoot = m_strRootId.empty() ? nullptr : pStage->GetDisplayObjectPtr(std::string(m_strRootId.c_str()));
        if (!pSet->spRoot)
            return;
    } else {
        // Cleared before building, so each early return below leaves no current set, which Show
        // takes as failure.
        m_pCurrentSet = nullptr;
        const CKtvVariant& definition = m_varPageDefinitions[nOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE ? 1 : 0];
        const Object spContainer = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        if (!IsFilledMap(definition) || !spContainer || !pCreator)
            return;
        const Object spRoot = pCreator->CreateDisplayObjectFromDefWithChildren(definition);
        if (!spRoot)
            return;
        // The id of the first root built is kept for all stages, and child ids are made from it.
        // The landscape and portrait definitions therefore need the same root id, or Child finds
        // nothing in the second one.
        if (m_strRootId.empty() && spRoot->GetID())
            m_strRootId = spRoot->GetID();
        spRoot->SetVisible(false);
        spContainer->AddChild(spRoot, true);
        // The entry is added only once the root exists, so a failed build leaves none behind.
        // Holding the set by unique_ptr keeps its address fixed for m_pCurrentSet.
        std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapSets[pStage];
        upSet = std::make_unique<__SDisplayObjectsSet__>();
        pSet = upSet.get();
        pSet->spRoot = spRoot;
    }
    // The set becomes current only after its children are assigned, so overrides of AssignChildren
    // must work on their argument and not on m_pCurrentSet.
    AssignChildren(*pSet);
    m_pCurrentSet = pSet;
}

void CVirtualPromoViewPageBase::AssignChildren(__SDisplayObjectsSet__& set)
{
    set.spReadMoreLayout = Child(set, "ReadMoreLayout");
    AttachReadMore(set.spReadMoreLayout);
}

// Finds a child below the set's root by root id plus suffix: root "promo" and "ReadMoreLayout"
// give "promoReadMoreLayout". What is found is also stored in vecHeld, so it lives as long as the
// set holds it.
CVirtualPromoViewPageBase::Object CVirtualPromoViewPageBase::Child(__SDisplayObjectsSet__& set, const char* pszSuffix)
{
    libzarn::IStage* pStage = set.spRoot ? set.spRoot->GetStage() : nullptr;
    if (!pStage || m_strRootId.empty())
        return nullptr;
    Object spChild = pStage->GetDisplayObjectPtr(m_strRootId + pszSuffix, set.spRoot.get());
    if (spChild)
        set.vecHeld.push_back(spChild);
    return spChild;
}

// The text field comes back as a bare pointer, so the object is put in vecHeld first; the pointer
// is valid only while that entry stays.
libzarn::ITextField* CVirtualPromoViewPageBase::HeldText(__SDisplayObjectsSet__& set, const Object& spObject)
{
    if (!spObject)
        return nullptr;
    set.vecHeld.push_back(spObject);
    return static_cast<libzarn::ITextField*>(spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
}

libzarn::ITextField* CVirtualPromoViewPageBase::TextChild(__SDisplayObjectsSet__& set, const char* pszSuffix)
{
    return HeldText(set, Child(set, pszSuffix));
}

void CVirtualPromoViewPageBase::AttachReadMore(const Object& spLayout)
{
    if (!spLayout)
        return;
    // The listener is attached even when the item has no link id; only the tag depends on the id.
    if (const auto spListener = CKtvPokerLibApplicationFactory::GetAppTounchEndForLinkOpenEventListener())
        spLayout->AddEventListener(spListener);
    TKtvString<char> strLinkId;
    if (!m_pItem || !m_pItem->GetPromotionProviderItemReadMoreLinkId(strLinkId))
        return;
    // The tag is changed on a copy and set back, so other keys already in a map tag survive. A tag
    // of another kind is replaced.
    CKtvVariant tag = spLayout->GetTag();
    if (tag.GetType() != CKtvVariant::Type::MAP)
        tag = CKtvVariant();
    tag.AddToMap("linkId", strLinkId);
    spLayout->SetTag(tag);
}

// Children without a text interface are skipped, so an index counts texts and not children: for
// text, image, text the third child is entry 1.
void CVirtualPromoViewPageBase::CollectTourItemTexts(__SDisplayObjectsSet__& set)
{
    set.vecTourItemTexts.clear();
    if (!set.spContainerTourItems)
        return;
    for (int n = 0; n < set.spContainerTourItems->GetChildrenCount(); ++n)
        if (libzarn::ITextField* pText = HeldText(set, set.spContainerTourItems->GetChildAt(n)))
            set.vecTourItemTexts.push_back(pText);
}

void CVirtualPromoViewPageBase::ApplyPromoInfoText(libzarn::ITextField* pText) const
{
    if (!pText)
        return;
    auto pick = [this](const TKtvString<char>& strMonetary, const TKtvString<char>& strNonMonetary) {
        // The non-monetary variant is used only when the page is not monetary and that variant is
        // filled; otherwise the monetary one stands in.
        return m_bMonetary || strNonMonetary.empty() ? strMonetary : strNonMonetary;
    };
    const TKtvString<char> strLangId = pick(m_strLangIdPromoInfoText, m_strLangIdPromoInfoTextNonMonetary);
    // A language id wins over plain text. The variant is picked separately for each, so a monetary
    // language id also goes before a non-monetary plain text. With both empty the field keeps the
    // text of its layout.
    if (!strLangId.empty()) {
        pText->SetTextLangId(strLangId);
        return;
    }
    const TKtvString<char> strText = pick(m_strPromoInfoText, m_strPromoInfoTextNonMonetary);
    if (!strText.empty())
        pText->SetText(strText);
}

void CVirtualPromoViewPageBase::SetTextVisible(libzarn::ITextField* pText, bool bVisible)
{
    // The text interface is cast across to the display object behind it, as visibility is set
    // there; a null field or a failed cast does nothing.
    if (auto* pObject = pText ? dynamic_cast<libzarn::IDisplayObject*>(pText) : nullptr)
        pObject->SetVisible(bVisible);
}

void CVirtualPromoViewPageBase::ReadSeriesTags()
{
    const CKtvVariant* pTags = nullptr;
    // m_bHasTags tells a promotion without tags from one whose tags are empty, which m_varTags
    // alone could not show.
    m_bHasTags = m_pVirtualItem && m_pVirtualItem->GetCustomPropertyValue("tags", pTags) && pTags;
    m_varTags = m_bHasTags ? *pTags : CKtvVariant();
}

// A call without a sender counts as a refresh whatever its message. For a settings change only the
// presence of the "timeZone" key matters, not its value.
bool CVirtualPromoViewPageBase::IsTextRefresh(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    const CKtvVariant& data = dbread::Deref(payload);
    return !pSender || nMessageId == libzarn::ZRM_LANGUAGE_CHANGED ||
           (nMessageId == ZRM_KTVPOKERLIB_SETTINGS_CHANGED && dbread::IsMap(&data) && dbread::Find(data, "timeZone"));
}
