/*
 * Feeds two side-by-side statistics from configuration and page data into display objects. Reading
 * the configuration fills each side's ranges and text ids, assigning objects resolves one set per
 * orientation, and a content update reads the page values again before writing them to the current
 * set. The suggestion widgets belong to the page and not to a set, so an orientation change hides
 * them, hands them the new set's containers and then refreshes the content. The configuration has
 * to be read before objects are assigned, because a widget is made only from stored widget
 * parameters.
 */
#include "client/lobby/playerProfile/gameLab/school/CGameLabSchoolSectionPageBase.h"

#include "client/lobby/playerProfile/gameLab/school/CGameLabSchoolRangeScale.h"
#include "client/lobby/playerProfile/gameLab/school/CGameLabSuggestionWidget.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CQuadMultiColor.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBGameLabDataTable.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CGameLabSchoolSectionPageBase;

namespace {

void SetVisibleIfAny(libzarn::IDisplayObject* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

void SetNumber(libzarn::ITextField* pField, int32_t nValue)
{
    if (pField)
        pField->SetText(KtvFormatString("%d", nValue));
}

// Visibility belongs to the display object interface, so this casts across to it. A null field
// gives null, which SetVisibleIfAny accepts.
libzarn::IDisplayObject* ObjectOf(libzarn::ITextField* pField)
{
    return dynamic_cast<libzarn::IDisplayObject*>(pField);
}

// A role key of a side: "Left" in the left key becomes "Right" for the right side.
TKtvString<char> RoleKey(const char* pszFormat, const char* pszSide)
{
    // "%sPartRanges" with "left" gives "leftPartRanges", and "image%sPartUnits" with "Right" gives
    // "imageRightPartUnits". Configuration keys take the lower-case side, child patterns the
    // capitalised one.
    return KtvFormatString(pszFormat, pszSide);
}

// Element n of a pair entry of the page data, when present.
void ReadPair(const CKtvVariant& data, size_t nEntry, size_t nSide, int32_t& nOut)
{
    // nOut keeps its value when the entry is too short for the side, so the caller sets the
    // default first. With an entry [10], side 0 reads 10 and side 1 is left untouched.
    const CKtvVariant* pEntry = dbread::At(data, nEntry);
    if (dbread::VectorSize(pEntry) > nSide)
        nOut = dbread::Int(dbread::At(*pEntry, nSide));
}

// The marker placed at its factor within the bar, or hidden without one.
void PlaceMarker(libzarn::IDisplayObject* pMarker, const CGameLabSchoolRangeScale& scale, int32_t nValue)
{
    if (!pMarker)
        return;
    float fFactor = 0.0f;
    libzarn::CLayoutParams* pParams = pMarker->GetLayoutParams();
    // A marker without layout parameters is hidden as well, since it cannot be positioned.
    if (!pParams || !scale.MarkerFactor(nValue, fFactor)) {
        pMarker->SetVisible(false);
        return;
    }
    pParams->m_fMarginValueLeft = fFactor;
    // The margin is written straight into the parameters, so the change is flagged and a layout
    // requested by hand before the marker is shown.
    pParams->m_bRelativeMarginsChanged = true;
    pMarker->RequestLayout();
    pMarker->SetVisible(true);
}

} // namespace

// Constructor and destructor are defined here because m_widgets owns a type that the header only
// declares, and unique_ptr needs the complete type to delete it.
Page::CGameLabSchoolSectionPageBase() = default;

Page::~CGameLabSchoolSectionPageBase()
{
    // The widgets keep plain pointers to objects below the sets' roots, so they go first. Left to
    // the implicit member destruction, m_sets would go before m_widgets, as it is declared later.
    for (auto& upWidget : m_widgets)
        upWidget.reset();
    m_sets.clear();
}

bool Page::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions)
{
    // AssignInjectableObjects does nothing for an orientation without a set, so both sets are made
    // before the base class's Create. CreateDisplayObjectsSet is virtual, and a call from the
    // constructor would not reach a derived page's override.
    m_sets.clear();
    m_sets.push_back(CreateDisplayObjectsSet());
    m_sets.push_back(CreateDisplayObjectsSet());
    return CGameLabSectionPageBase::Create(container, pDefinitions);
}

bool Page::CreateInjectableObjects(CKtvObject* pDefinitions)
{
    return CreateInjectableObjectsGeneric(pDefinitions);
}

bool Page::ReadAdditionalConfigurationData(const CKtvVariant& configuration)
{
    // Reset first, so that a configuration without the key leaves the type NONE, which MakeWidget
    // takes as "no widget".
    m_varWidgetParams = CKtvVariant();
    if (const CKtvVariant* pParams = dbread::Find(configuration, "suggestionWidgetConfigDefId"))
        m_varWidgetParams.CopyFrom(*pParams);
    for (const size_t n : {SIDE_LEFT, SIDE_RIGHT}) {
        const char* pszSide = n == SIDE_LEFT ? "left" : "right";
        SPartData& part = m_parts[n];
        part.ranges = CKtvVariant();
        if (const CKtvVariant* pRanges = dbread::Find(configuration, RoleKey("%sPartRanges", pszSide).c_str()))
            part.ranges.CopyFrom(*pRanges);
        // Runs even when the key is absent, so that the scale does not keep the ranges of an
        // earlier configuration.
        part.scale.SetRanges(&part.ranges);
        part.strTitleLangId = dbread::String(dbread::Find(configuration, RoleKey("%sPartTitleLangId", pszSide).c_str()));
        part.strUnitsTextureId =
            dbread::String(dbread::Find(configuration, RoleKey("%sPartUnitsTextureId", pszSide).c_str()));
        part.strLockedInfoTextId = dbread::String(
            dbread::Find(configuration, RoleKey("%sPartLockedInfoTextId", pszSide).c_str()), GENERIC_UNLOCK_INFO_ID);
    }
    return true;
}

std::unique_ptr<Page::__SDisplayObjectsSet__> Page::CreateDisplayObjectsSet()
{
    return std::make_unique<__SDisplayObjectsSet__>();
}

// Hook for derived pages to resolve further objects. It runs once per set, after both parts are
// assigned and before the widgets are made.
void Page::AssignAdditionalObjects(__SDisplayObjectsSet__&, int) {}

void Page::AssignPart(SPartObjects& part, libzarn::IDisplayObject* pRoot, const CKtvVariant& patterns,
                      const char* pszSide) const
{
    auto find = [&](const char* pszFormat) {
        return ChildByPattern(pRoot, patterns, RoleKey(pszFormat, pszSide).c_str());
    };
    auto text = [&](const char* pszFormat) { return TextFieldOf(find(pszFormat)); };
    // Without the container the side's other pointers stay null, no widget is made from this set
    // and UpdatePageContentUI skips the side.
    part.pContainer = find("container%sPartGenericWithBar");
    if (!part.pContainer)
        return;
    // The interface id asked for and the type cast to must be kept in step.
    if (libzarn::IDisplayObject* pImage = find("image%sPartUnits"))
        part.pUnitsImage = static_cast<libzarn::IImage*>(pImage->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
    part.pTitle = text("text%sPartTitle");
    part.pLocked = find("container%sPartLocked");
    part.pUnlocked = find("container%sPartUnlocked");
    part.pValue = text("text%sPartValue");
    part.pBarMin = text("text%sPartBarMinValue");
    part.pBarMax = text("text%sPartBarMaxValue");
    part.pLastMonth = text("text%sPartLastMonthValue");
    part.pUnlockInfo = text("text%sPartUnlockInfo");
    part.pCurrentMarker = find("indicator%sPartCurrent");
    part.pLastMonthMarker = find("indicator%sPartLastMonth");
    part.pWidgetContainer = find("containerSuggestionWidget%sPart");
    part.pBar = dynamic_cast<libzarn::CQuadMultiColor*>(find("bar%sPart"));
}

void Page::AssignInjectableObjects(int nOrientation)
{
    const size_t k = OrientationIndex(nOrientation);
    if (k >= m_sets.size() || !m_sets[k])
        return;
    __SDisplayObjectsSet__& set = *m_sets[k];
    // A set is resolved once; when its orientation comes back it is only made current again. A set
    // whose content root is not there yet also becomes current, with null pointers, so users of
    // m_pCurrentSet have to test each object.
    if (set.spRoot || !m_contentRoots[k]) {
        m_pCurrentSet = &set;
        return;
    }
    set.spRoot = m_contentRoots[k];
    const CKtvVariant& patterns = m_pagePatterns[k];
    if (dbread::IsMap(&patterns)) {
        set.pContent = ChildByPattern(set.spRoot.get(), patterns, "containerContent");
        // Without a content container the whole root is what ShowPageLockedState hides. If the
        // patterns are no map, pContent stays null and locking leaves the objects alone.
        if (!set.pContent)
            set.pContent = set.spRoot.get();
        AssignPart(set.parts[SIDE_LEFT], set.spRoot.get(), patterns, "Left");
        AssignPart(set.parts[SIDE_RIGHT], set.spRoot.get(), patterns, "Right");
    }
    AssignAdditionalObjects(set, nOrientation);
    for (const eSide eSide : {SIDE_LEFT, SIDE_RIGHT})
        MakeWidget(eSide, set.parts[eSide]);
    if (m_pBaseSet && m_pBaseSet->pContainerContentInjection)
        m_pBaseSet->pContainerContentInjection->AddChild(set.spRoot, true);
    m_pCurrentSet = &set;
}

void Page::MakeWidget(eSide eSide, const SPartObjects& part)
{
    // One widget per side serves both orientations: the first set with a widget container makes
    // it, and OnOrientationChanged later moves it to the other set's container.
    if (!part.pContainer || !part.pWidgetContainer || m_widgets[eSide] || m_varWidgetParams.GetType() == CKtvVariant::Type::NONE)
        return;
    auto upWidget = std::make_unique<CGameLabSuggestionWidget>();
    // The parameters go in first, as the widget's Create fails without them. A widget that fails
    // is dropped and its slot stays null, so the next set assigned can try again.
    upWidget->SetCreateParams(m_varWidgetParams);
    if (upWidget->Create(part.pWidgetContainer->GetSelfDisplayObjectPtr(), m_pDefinitions))
        m_widgets[eSide] = std::move(upWidget);
}

std::shared_ptr<CKtvVariant> Page::PageData() const
{
    std::shared_ptr<CKtvVariant> spData =
        m_pGameLabTable ? m_pGameLabTable->GetPageSpecificData(m_nSectionType, m_nSectionSubType, m_nPageLevel) : nullptr;
    return spData && dbread::IsVector(spData.get()) ? spData : nullptr;
}

void Page::ReadPageValues()
{
    // Missing data must not leave earlier values behind. A remainder of 0 counts as unlocked, so a
    // page without data shows both sides unlocked with the value 0.
    for (SPartData& part : m_parts)
        part.nCurrent = part.nLastMonth = part.nUnlockRemainder = 0;
    const std::shared_ptr<CKtvVariant> spData = PageData();
    if (!spData)
        return;
    // The data holds [left, right] pairs for the current value, last month and the unlock
    // remainder. From [[45, 30], [40, 0], [0, 12]] the left side is unlocked at 45 after 40 last
    // month, and the right side is locked with 12 still needed.
    for (const size_t n : {SIDE_LEFT, SIDE_RIGHT}) {
        ReadPair(*spData, 0, n, m_parts[n].nCurrent);
        ReadPair(*spData, 1, n, m_parts[n].nLastMonth);
        ReadPair(*spData, 2, n, m_parts[n].nUnlockRemainder);
    }
}

void Page::UpdatePageContentUI()
{
    // The values are read before the set is tested, so GetPart is up to date even while no objects
    // are assigned. The call is virtual, so a derived page's own values are read here too.
    ReadPageValues();
    if (!m_pCurrentSet)
        return;
    for (const eSide eSide : {SIDE_LEFT, SIDE_RIGHT}) {
        if (m_pCurrentSet->parts[eSide].pContainer)
            UpdatePart(m_pCurrentSet->parts[eSide], eSide);
    }
}

void Page::ShowUnlockedPart(SPartObjects& part, eSide eSide)
{
    SPartData& data = m_parts[eSide];
    CGameLabSchoolRangeScale& scale = data.scale;
    // Has to come before GetSuggestion, which returns the result of the last evaluation. The bar's
    // limits and parts depend on the ranges alone.
    scale.Evaluate(data.nCurrent);
    // The applied parts are remembered per set, because each orientation has its own bar object
    // that must be filled once.
    if (part.pBar)
        scale.ApplyToBar(*part.pBar, part.vecAppliedBarParts);
    SetNumber(part.pBarMin, scale.GetMin());
    SetNumber(part.pBarMax, scale.GetMax());
    SetNumber(part.pValue, data.nCurrent);
    SetVisibleIfAny(ObjectOf(part.pValue), true);
    PlaceMarker(part.pCurrentMarker, scale, data.nCurrent);
    PlaceMarker(part.pLastMonthMarker, scale, data.nLastMonth);
    if (CGameLabSuggestionWidget* pWidget = m_widgets[eSide].get()) {
        // Showing first lets the widget pick its objects for the stage, so that the text and
        // colour set next reach them.
        pWidget->Show(true);
        pWidget->SetTextLangId(scale.GetSuggestion().strTextId);
        pWidget->SetColor(scale.GetSuggestion().color);
    }
}

void Page::UpdatePart(SPartObjects& part, eSide eSide)
{
    const SPartData& data = m_parts[eSide];
    const bool bLocked = data.nUnlockRemainder > 0;
    if (!bLocked) {
        ShowUnlockedPart(part, eSide);
    } else {
        if (part.pUnlockInfo) {
            // Without a localizer the text id itself is shown. The tag "0" in the text is replaced
            // by the remainder.
            const TKtvString<char> strText =
                m_pLocalizer ? m_pLocalizer->GetText(data.strLockedInfoTextId, true) : data.strLockedInfoTextId;
            part.pUnlockInfo->SetText(StringReplaceTag(strText, "0", KtvFormatString("%d", data.nUnlockRemainder)));
        }
        // The value field and the widget are switched on their own and not through pUnlocked, so
        // ShowUnlockedPart has to turn both on again.
        SetVisibleIfAny(ObjectOf(part.pValue), false);
        if (m_widgets[eSide])
            m_widgets[eSide]->Show(false);
    }
    // Last month's value is written in both states and hidden when it is 0 or less.
    SetNumber(part.pLastMonth, data.nLastMonth);
    SetVisibleIfAny(ObjectOf(part.pLastMonth), data.nLastMonth > 0);
    SetVisibleIfAny(part.pLocked, bLocked);
    SetVisibleIfAny(part.pUnlocked, !bLocked);
}

void Page::UpdateStaticGenericUI()
{
    CGameLabSectionPageBase::UpdateStaticGenericUI();
    if (!m_pCurrentSet)
        return;
    for (const eSide eSide : {SIDE_LEFT, SIDE_RIGHT}) {
        const SPartObjects& part = m_pCurrentSet->parts[eSide];
        const SPartData& data = m_parts[eSide];
        // An empty id leaves the object with the texture or title it has.
        if (part.pUnitsImage && !data.strUnitsTextureId.empty())
            part.pUnitsImage->SetTexture(std::string(data.strUnitsTextureId.c_str()));
        if (part.pTitle && !data.strTitleLangId.empty())
            part.pTitle->SetTextLangId(data.strTitleLangId);
    }
}

void Page::ShowPageLockedState(bool bLocked)
{
    CGameLabSectionPageBase::ShowPageLockedState(bLocked);
    libzarn::IDisplayObject* pContent = m_pCurrentSet ? m_pCurrentSet->pContent : nullptr;
    if (!pContent)
        return;
    // Content that was hidden is brought up to date before it appears; content already visible is
    // not refreshed here.
    if (!bLocked && !pContent->GetVisible())
        UpdatePageContentUI();
    pContent->SetVisible(!bLocked);
}

bool Page::Show(bool bShow)
{
    const bool bResult = CGameLabSectionPageBase::Show(bShow);
    if (bShow)
        UpdatePageContentUI();
    return bResult;
}

void Page::OnAppLanguageChanged()
{
    CGameLabSectionPageBase::OnAppLanguageChanged();
    // The unlock hint is set as finished text built from a localized string, so it must be built
    // again in the new language.
    UpdatePageContentUI();
}

void Page::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    for (auto& upWidget : m_widgets) {
        if (upWidget) {
            upWidget->OnBeforeOrientationChanged(eOrientation);
            // Clears the widget's visible flag, so its OnOrientationChanged only takes the stage,
            // and UpdatePageContentUI shows it again later if the side is unlocked.
            upWidget->Show(false);
        }
    }
}

void Page::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    m_pStage = pStage;
    AssignObjects(static_cast<int>(eOrientation));
    for (const eSide eSide : {SIDE_LEFT, SIDE_RIGHT}) {
        CGameLabSuggestionWidget* pWidget = m_widgets[eSide].get();
        libzarn::IDisplayObject* pContainer = m_pCurrentSet ? m_pCurrentSet->parts[eSide].pWidgetContainer : nullptr;
        if (!pWidget)
            continue;
        // The container comes before the stage change, as the widget looks up its objects below
        // it. A side without one in this orientation passes null, which releases the old
        // container.
        pWidget->SetWidgetContainer(pContainer ? pContainer->GetSelfDisplayObjectPtr() : nullptr);
        pWidget->OnOrientationChanged(eOrientation, pStage);
    }
    // Titles and unit images were written to the earlier set only, so the set now current needs
    // them as well.
    UpdateStaticGenericUI();
    UpdatePageContentUI();
    OnLoyaltyLevelUpdated(m_nLoyaltyLevel);
}
