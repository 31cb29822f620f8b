/*
 * Fills, places and hides one popup that is shared by the seats of a table. Create must succeed
 * first: it keeps the popup's id, the level colours and the texture mask, and ShowForPlayer
 * refuses to work before it. ShowForPlayer then keeps the payload and seat index, looks up the
 * display objects by id, writes the data, pins the popup to the seat's bounty container and posts
 * which seat is covered. Show(false) undoes this. An orientation change hides the objects of the
 * old stage, and the kept payload then drives ShowForPlayer again on the new one.
 */
#include "pokerlib/table/mtt/player/CKtvPokerTableJpPkoPlayerBountyInfoPopup.h"

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/layouts/CGravity.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/mtt/elimination/CMttJpPkoEliminationItem.h"
#include "pokerlib/table/mtt/player/CMttJpPkoLevelFormat.h"
#include "pokerlib/table/mtt/player/CMttTablePlayerContainer.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/onetouchlayer/CKtvOneTouchCloseUILayer.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

using Format = CMttJpPkoLevelFormat;

// Landscape is the answer when there is no device object, so the resize listener can always hand
// Place a usable orientation.
int DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

// Display objects found by id may be absent or of another type, which leaves a null pointer in the
// record; such a field is skipped and the rest of the popup still works.
void SetText(const std::shared_ptr<libzarn::CTextField>& spText, const TKtvString<char>& strText)
{
    if (spText)
        spText->SetText(strText);
}

void SetColor(const std::shared_ptr<libzarn::IDisplayObject>& spObject, uint32_t uColor)
{
    if (spObject)
        spObject->SetColor(libzarn::SColor(uColor));
}

} // namespace

// The table is held as a plain pointer that the popup does not own, and it may be null:
// ShowForPlayer and Place test it before use.
CKtvPokerTableJpPkoPlayerBountyInfoPopup::CKtvPokerTableJpPkoPlayerBountyInfoPopup(IKtvPokerTable* pTable)
    : m_pTable(pTable)
{
}

// The stage holds its listeners weakly: dropping the listener is enough, and the stage may already be gone.
CKtvPokerTableJpPkoPlayerBountyInfoPopup::~CKtvPokerTableJpPkoPlayerBountyInfoPopup() = default;

// The container is hidden before the configuration is read, so it stays hidden even when the
// empty-mask case makes Create fail. In that case m_bCreated remains false, ShowForPlayer keeps
// returning false, and Create may be called again.
bool CKtvPokerTableJpPkoPlayerBountyInfoPopup::Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions)
{
    if (!spContainer || !pDefinitions || m_bCreated || !spContainer->GetStage() || !spContainer->GetID() ||
        !*spContainer->GetID())
        return false;
    m_strPopupId = spContainer->GetID();
    spContainer->SetVisible(false);
    // The container's tag names the entry of the definitions to use. Without a name or a matching
    // map, Create still succeeds with an empty colour list and DEFAULT_LEVEL_TEXTURE_MASK.
    const Str strConfigId = dbread::String(dbread::Find(spContainer->GetTag(), "configurationId"));
    CKtvVariant config;
    if (!strConfigId.empty() && pDefinitions->GetParameter(strConfigId, config) && dbread::IsMap(&config)) {
        if (const CKtvVariant* pColors = Format::DefaultList(dbread::Find(config, "colorLevels")))
            m_varColorLevels = *pColors;
        const CKtvVariant* pMasks = dbread::Find(config, "prefixFormatLevelTextureId");
        if (dbread::IsMap(pMasks)) {
            const Str strMask = dbread::String(dbread::Find(*pMasks, "default"));
            // A mask is taken only with exactly one integer conversion; an empty one makes the popup unusable.
            if (strMask.empty())
                return false;
            // A non-empty mask that fails the check is ignored and the default stays. For example
            // "a%d_%d" has two conversions and is not taken.
            if (Format::IsLevelMask(strMask))
                m_strLevelTextureIdFormat = strMask;
        }
    }
    m_pStage = spContainer->GetStage();
    m_bCreated = true;
    return true;
}

// Makes the record of the given stage the current one, which the other methods then work on. The
// lookups by id are done when the stage has no record yet; later calls just select the existing
// one.
bool CKtvPokerTableJpPkoPlayerBountyInfoPopup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage || m_strPopupId.empty())
        return false;
    if (m_sets.Find(pStage)) {
        m_sets.Select(pStage);
        return true;
    }
    const std::string strId(m_strPopupId.c_str());
    ObjectPtr spRoot = pStage->GetDisplayObjectPtr(strId);
    // The root is checked before Select, so a stage without the popup gets no record. This keeps
    // spRoot non-null in the records, and Show, Place and the orientation methods dereference it
    // without a test.
    if (!spRoot)
        return false;
    __SDisplayObjectsSet__& set = m_sets.Select(pStage);
    set.spRoot = spRoot;
    // The parts are found by the popup's id plus a fixed suffix: for the id "bounty" the
    // background is "bountyImageBackground". Renaming the container in a layout therefore means
    // renaming its parts too.
    set.spBackground = pStage->GetDisplayObjectPtr(strId + "ImageBackground");
    set.spSeparator = pStage->GetDisplayObjectPtr(strId + "ImageSeparator");
    set.spLevel = std::dynamic_pointer_cast<libzarn::CImage>(pStage->GetDisplayObjectPtr(strId + "ImageLevel"));
    set.spMin = std::dynamic_pointer_cast<libzarn::CTextField>(pStage->GetDisplayObjectPtr(strId + "TextMinBountyValue"));
    set.spAvg = std::dynamic_pointer_cast<libzarn::CTextField>(pStage->GetDisplayObjectPtr(strId + "TextAvgBountyValue"));
    set.spMax = std::dynamic_pointer_cast<libzarn::CTextField>(pStage->GetDisplayObjectPtr(strId + "TextMaxBountyValue"));
    return true;
}

// The first two characters of the loaded language, so "en_US" gives "en"; empty when there is no
// localizer.
CKtvPokerTableJpPkoPlayerBountyInfoPopup::Str CKtvPokerTableJpPkoPlayerBountyInfoPopup::LanguageCode() const
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CLangLocalizer* pLocalizer =
        pBoss ? pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID) : nullptr;
    const Str strLanguage = pLocalizer ? pLocalizer->GetLoadedLanguage() : Str();
    return strLanguage.substr(0, 2);
}

// Prefers a picture made for the language and falls back to the neutral one when the assets
// manager has no such texture. With the default mask, level 3 and "en", it tries
// "mttjppko/imgLevelLabel3_en" first and otherwise returns "mttjppko/imgLevelLabel3". The fallback
// id is returned without checking that its texture exists.
CKtvPokerTableJpPkoPlayerBountyInfoPopup::Str CKtvPokerTableJpPkoPlayerBountyInfoPopup::LevelTextureId(
    int32_t nLevel, const Str& strLanguage) const
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CAssetsManager* pAssets = pBoss ? pBoss->GetSharedAssetsManager() : nullptr;
    const Str strLocal = Format::FormatLevelAndText(m_strLevelTextureIdFormat, nLevel, strLanguage);
    if (pAssets && !strLocal.empty() && pAssets->GetTexture(strLocal))
        return strLocal;
    return Format::FormatLevel(m_strLevelTextureIdFormat, nLevel);
}

// Writes the kept payload into the current record and changes neither position nor visibility, so
// it also serves for a refresh after a language change.
void CKtvPokerTableJpPkoPlayerBountyInfoPopup::DisplayData()
{
    __SDisplayObjectsSet__* pSet = m_sets.Current();
    if (!pSet)
        return;
    const CKtvVariant* pBounty = dbread::Find(m_varPlayerBountyInfo, "bountyData");
    const CKtvVariant bounty = dbread::IsMap(pBounty) ? *pBounty : CKtvVariant();
    const int32_t nLevel = Format::LevelOf(bounty);
    // Levels count from 1 and the colour list from 0, so level 3 takes the colour at index 2. A
    // level beyond the list keeps the present colours but still gets its picture.
    if (nLevel >= 1) {
        if (const auto uColor = Format::ColorAt(&m_varColorLevels, nLevel - 1)) {
            SetColor(pSet->spBackground, *uColor);
            SetColor(pSet->spSeparator, *uColor);
        }
        if (pSet->spLevel) {
            const Str strTexture = LevelTextureId(nLevel, LanguageCode());
            pSet->spLevel->SetTexture(std::string(strTexture.c_str()));
        }
    }
    // A missing or non-numeric amount gives an empty text, which wipes the value written for the
    // seat shown before.
    auto amount = [&bounty](const char* pszKey) {
        const CKtvVariant* pValue = dbread::Find(bounty, pszKey);
        return dbread::IsNumber(pValue) ? CMttJpPkoEliminationItem::FormatAmount(dbread::Int64(pValue)) : Str();
    };
    SetText(pSet->spMin, amount("min"));
    SetText(pSet->spAvg, amount("avg"));
    SetText(pSet->spMax, amount("max"));
}

// Empties the picture and the three amounts of the current record; colours are left as they are.
// Without a current record there is nothing to do.
void CKtvPokerTableJpPkoPlayerBountyInfoPopup::ClearDisplayObjects()
{
    __SDisplayObjectsSet__* pSet = m_sets.Current();
    if (!pSet)
        return;
    if (pSet->spLevel)
        pSet->spLevel->SetTexture(std::shared_ptr<libzarn::ITexture>());
    SetText(pSet->spMin, "");
    SetText(pSet->spAvg, "");
    SetText(pSet->spMax, "");
}

// One path serves three cases. A hidden popup is shown and announces its seat; a shown one given
// another seat moves there; the same seat again only refreshes data and position, with no message.
// Moving from seat 2 to seat 5 posts the closed message with 2, then the shown message with 5.
// True means that the payload was accepted: without display objects the popup stays hidden and the
// result is still true.
bool CKtvPokerTableJpPkoPlayerBountyInfoPopup::ShowForPlayer(const CKtvVariant& payload, int nOrientation)
{
    const CKtvVariant* pIndex = dbread::IsMap(&payload) ? dbread::Find(payload, "idxPlayer") : nullptr;
    if (!dbread::IsNumber(pIndex) || !m_bCreated)
        return false;
    // Read before m_nPlayerIndex is overwritten below, because the old seat is needed for its
    // closed message; -1 stands for no seat shown.
    const int32_t nPrevious = m_bShown ? m_nPlayerIndex : -1;
    // Copied first: the payload may be the kept one itself (the resize listener's call).
    const CKtvVariant kept = payload;
    // The resize listener already holds this lock when it calls in here, so the lock has to allow
    // nesting on one thread.
    CKtvStageLock lock(m_pStage);
    m_nPlayerIndex = dbread::Int(pIndex, -1);
    m_varPlayerBountyInfo = kept;
    // A shown popup already has its record selected: OnOrientationChanged selects the new stage's
    // record before it calls here.
    if (!m_bShown)
        AssignObjects(m_pStage);
    // Data and position are set while a first-time popup is still invisible, so it does not appear
    // with old content or in an old place.
    DisplayData();
    Place(nOrientation);
    __SDisplayObjectsSet__* pSet = m_sets.Current();
    if (!m_bShown && pSet) {
        // Set before the close layer and the message below, so that code they reach already sees
        // GetVisible return true.
        m_bShown = true;
        pSet->spRoot->SetVisible(true);
        if (CKtvOneTouchCloseUILayer* pLayer = m_pTable ? m_pTable->GetOneTouchCloseLayer() : nullptr)
            pLayer->SetShownOneTouchCloseLayerItem(this, nullptr);
        Post(ZRM_KTVPOKERLIB_JPPKO_BOUNTY_INFO_FOR_PLAYER, m_nPlayerIndex);
    } else if (m_bShown && nPrevious != m_nPlayerIndex) {
        // Moved to another seat: the first seat's badge shows again, the new one's hides.
        if (nPrevious >= 0)
            Post(ZRM_KTVPOKERLIB_JPPKO_BOUNTY_INFO_POPUP_CLOSED, nPrevious);
        Post(ZRM_KTVPOKERLIB_JPPKO_BOUNTY_INFO_FOR_PLAYER, m_nPlayerIndex);
    }
    if (m_bShown && !m_pResizeListener && m_pStage) {
        // The listener reads the popup's members under the stage lock, wherever the stage dispatches "resize".
        m_pResizeListener = libzarn::CEventListener::Create("resize", [this](libzarn::IEvent*) {
            CKtvStageLock resizeLock(m_pStage);
            if (m_bShown)
                ShowForPlayer(m_varPlayerBountyInfo, DeviceOrientation());
        });
        // Kept apart from m_pStage, which OnOrientationChanged replaces: the listener must be
        // removed from the stage it was added to.
        m_pListenerStage = m_pStage;
        m_pStage->AddEventListener(m_pResizeListener);
    }
    return true;
}

// Pins the popup to the seat's bounty container by gravity and relative margins: left or right
// after the avatar's side, top or bottom after the half of the stage the container lies in. The
// old placement stays when the seat, its container, the game stage or the layout parameters are
// not available.
void CKtvPokerTableJpPkoPlayerBountyInfoPopup::Place(int nOrientation)
{
    __SDisplayObjectsSet__* pSet = m_sets.Current();
    libzarn::CStage* pGame = m_pTable ? m_pTable->GetTableGameStage() : nullptr;
    std::shared_ptr<CKtvPokerTablePlayerContainer> spSeat;
    if (!pSet || !pGame || !m_pTable->GetPlayerContainer(m_nPlayerIndex, spSeat))
        return;
    const auto* pMtt = dynamic_cast<const CMttTablePlayerContainer*>(spSeat.get());
    const ObjectPtr spBounty = pMtt ? pMtt->GetJpPkoBountyContainerObj() : nullptr;
    libzarn::CLayoutParams* pParams = pSet->spRoot->GetLayoutParams();
    if (!spBounty || !pParams)
        return;
    libzarn::TRect<int> r;
    spBounty->GetBounds(pGame, r);
    const int nWidth = pGame->GetWidth();
    const int nHeight = pGame->GetHeight();
    const bool bLandscape = nOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    const int nUnit = bLandscape ? libzarn::CLayoutParams::MARGIN_VIEWPORT_WIDTH : libzarn::CLayoutParams::MARGIN_VIEWPORT_HEIGHT;
    float fRefH = static_cast<float>(nWidth);
    float fRefV = static_cast<float>(nHeight);
    // A stage with a designed aspect ratio measures both axes against one designed length, the
    // width in landscape and the height in portrait. With a designed width of 2048 in landscape, a
    // left edge at 512 gives a margin of 0.25.
    if (m_pStage && m_pStage->GetLayoutDesignedAspectRatio() > 0.0f) {
        const auto& designed = m_pStage->GetLayoutDesignedSize();
        const int nDesigned = bLandscape ? designed.width : designed.height;
        fRefH = fRefV = static_cast<float>(nDesigned > 0 ? nDesigned : DEFAULT_REFERENCE_LENGTH);
    }
    // A zero reference length would divide by zero: such a stage keeps the placement.
    if (!(fRefH > 0.0f) || !(fRefV > 0.0f))
        return;
    pParams->m_nMarginModeLeft = pParams->m_nMarginModeRight = nUnit;
    // The margin is taken from the edge the gravity points to, and the opposite one is zeroed so
    // that no value of an earlier seat remains. For a right-hand avatar with width and reference
    // 2000 and r.right 1500, the right margin is 500 / 2000 = 0.25.
    const int nHorizontal = spSeat->IsAvatarAlignedLeft() ? libzarn::CGravity::LEFT : libzarn::CGravity::RIGHT;
    pParams->m_fMarginValueLeft = spSeat->IsAvatarAlignedLeft() ? static_cast<float>(r.left) / fRefH : 0.0f;
    pParams->m_fMarginValueRight = spSeat->IsAvatarAlignedLeft() ? 0.0f : static_cast<float>(nWidth - r.right) / fRefH;
    // The container's lower edge decides: at height 1000 a bottom of 500 still counts as the top
    // half, 501 as the bottom half. A bottom of 800 with a reference of 1000 gives a bottom margin
    // of 0.2.
    const bool bBottom = r.bottom > nHeight / 2;
    const int nVertical = bBottom ? libzarn::CGravity::BOTTOM : libzarn::CGravity::TOP;
    if (bBottom) {
        pParams->m_nMarginModeBottom = nUnit;
        pParams->m_fMarginValueBottom = static_cast<float>(nHeight - r.bottom) / fRefV;
        pParams->m_fMarginValueTop = 0.0f;
    } else {
        pParams->m_nMarginModeTop = nUnit;
        pParams->m_fMarginValueTop = static_cast<float>(r.top) / fRefV;
        pParams->m_fMarginValueBottom = 0.0f;
    }
    pParams->m_nGravity = nHorizontal | nVertical;
    // Flag and remeasuring come last, after gravity and margins are complete, so the layout does
    // not work on a mix of old and new values.
    pParams->m_bRelativeMarginsChanged = true;
    pSet->spRoot->ReMeasure();
}

// Opening needs a seat and its data, hence only ShowForPlayer can do it. Closing a popup that is
// already hidden returns false and posts nothing.
bool CKtvPokerTableJpPkoPlayerBountyInfoPopup::Show(bool bShow)
{
    if (bShow || !m_bShown || !m_bCreated)
        return false;
    DropResizeListener();
    CKtvStageLock lock(m_pStage);
    // A resize callback that was waiting for the lock tests this flag once it gets in, and then
    // leaves the closed popup alone.
    m_bShown = false;
    ClearDisplayObjects();
    if (__SDisplayObjectsSet__* pSet = m_sets.Current())
        pSet->spRoot->SetVisible(false);
    // Posted before the index is reset below, since the message carries the seat.
    if (m_nPlayerIndex >= 0)
        Post(ZRM_KTVPOKERLIB_JPPKO_BOUNTY_INFO_POPUP_CLOSED, m_nPlayerIndex);
    m_varPlayerBountyInfo = CKtvVariant();
    m_nPlayerIndex = -1;
    return true;
}

// Compares with the root object itself; the parents of the pressed object are not searched.
bool CKtvPokerTableJpPkoPlayerBountyInfoPopup::IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed)
{
    const __SDisplayObjectsSet__* pSet = m_sets.Current();
    return pSet && pPressed && pPressed == pSet->spRoot.get();
}

int CKtvPokerTableJpPkoPlayerBountyInfoPopup::OnMessage(libzarn::IDisplayObject* pSender, int nId,
                                                        const CKtvVariant& /*payload*/)
{
    // Only a message without a sender counts. A hidden popup needs no refresh, because
    // ShowForPlayer asks for the language again at the next showing.
    if (nId == libzarn::ZRM_LANGUAGE_CHANGED && !pSender && m_bShown && m_sets.Current()) {
        CKtvStageLock lock(m_pStage);
        DisplayData();
    }
    return -1;
}

// May be called with no listener present. Clearing the pointer matters as much as the removal:
// ShowForPlayer adds a new listener only while it is empty.
void CKtvPokerTableJpPkoPlayerBountyInfoPopup::DropResizeListener()
{
    if (m_pResizeListener && m_pListenerStage)
        m_pListenerStage->RemoveEventListener(m_pResizeListener);
    m_pResizeListener.reset();
    m_pListenerStage = nullptr;
}

// Hides the old stage's objects but keeps m_bShown, the payload and the seat, by which
// OnOrientationChanged knows what to bring back. No closed message is posted, as the popup still
// counts as shown.
void CKtvPokerTableJpPkoPlayerBountyInfoPopup::OnBeforeOrientationChanged(Orientation /*eOrientation*/)
{
    if (!m_bShown)
        return;
    DropResizeListener();
    ClearDisplayObjects();
    if (__SDisplayObjectsSet__* pSet = m_sets.Current())
        pSet->spRoot->SetVisible(false);
}

// The stage is taken even while hidden, so that the next ShowForPlayer looks on the right one.
// When shown, the record must be selected first, because ShowForPlayer skips that step for a shown
// popup. The seat is unchanged, so no message goes out, and the dropped resize listener is added
// again on the new stage.
void CKtvPokerTableJpPkoPlayerBountyInfoPopup::OnOrientationChanged(Orientation eOrientation, libzarn::IStage* pStage)
{
    m_pStage = pStage;
    if (!m_bShown || !AssignObjects(pStage))
        return;
    ShowForPlayer(m_varPlayerBountyInfo, static_cast<int>(eOrientation));
    // ShowForPlayer makes the root visible only on a first showing, so it is done here; the record
    // exists because AssignObjects returned true.
    m_sets.Current()->spRoot->SetVisible(true);
}

// The seat index is the whole payload; without a stage the message is dropped.
void CKtvPokerTableJpPkoPlayerBountyInfoPopup::Post(int nId, int32_t nSeat)
{
    if (m_pStage)
        m_pStage->PostFrameworkMessage(nId, CKtvVariant(static_cast<int>(nSeat)));
}

} // namespace ktvpokerlib
