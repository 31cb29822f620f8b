// The new-feature balloon: configuration read once from the definitions, the conditions of showing, the viewed
// setting, and the placement beside the linked object after each layout pass.

#include "client/lobby/bottombar/CTalvekLobbyNewFeatureInfoBalloon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/base/TRect.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "framework/tools/KtvPrintfPattern.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;
using Str = TKtvString<char>;

constexpr int DEVICE_TYPE_DESKTOP = 1;
// CDisplayObject::ParseLayoutDimensionValueFromDef indexes of the left and top margins.
constexpr int DIMENSION_MARGIN_LEFT = 3;
constexpr int DIMENSION_MARGIN_TOP = 4;

// A value of another type counts as missing and gives the default; a string that is present is
// returned even when it is empty.
Str StringOf(const CKtvVariant& map, const char* pszKey, const Str& strDefault = Str())
{
    const CKtvVariant* pValue = dbread::Find(map, pszKey);
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING ? pValue->AsString() : strDefault;
}

// The layout dimension of an offset: a margin read as the definition gives it.
CTalvekLobbyNewFeatureInfoBalloon::SOffset ParseOffset(const CKtvVariant& value, bool bVertical)
{
    libzarn::CLayoutParams params;
    const int nIndex = bVertical ? DIMENSION_MARGIN_TOP : DIMENSION_MARGIN_LEFT;
    libzarn::CDisplayObject::ParseLayoutDimensionValueFromDef(value, &params, nIndex);
    // Pixels and fraction are both copied; the mode decides which of them OffsetPixels will use.
    const int nMode = bVertical ? params.m_nMarginModeTop : params.m_nMarginModeLeft;
    CTalvekLobbyNewFeatureInfoBalloon::SOffset offset;
    offset.nPixels = bVertical ? params.m_nMarginTop : params.m_nMarginLeft;
    offset.fFraction = bVertical ? params.m_fMarginValueTop : params.m_fMarginValueLeft;
    // nRelativeTo names the stage size the fraction multiplies: 1 the width, 2 the height. A
    // viewport mode names it outright, so a vertical offset can be a share of the width; a
    // percentage of the parent follows the axis.
    if (nMode == libzarn::CLayoutParams::MARGIN_VIEWPORT_WIDTH)
        offset.nRelativeTo = 1;
    else if (nMode == libzarn::CLayoutParams::MARGIN_VIEWPORT_HEIGHT)
        offset.nRelativeTo = 2;
    else if (nMode == libzarn::CLayoutParams::MARGIN_PERCENT_OF_PARENT)
        offset.nRelativeTo = bVertical ? 2 : 1;
    return offset;
}

// The shift rounds down for negative sums too: Centre(10, 15) is 12 and Centre(-3, 0) is -2, where
// a division would give -1.
int Centre(int a, int b)
{
    return (a + b) >> 1;
}

} // namespace

// The lifeline is how the layout listener reaches the balloon: the listener keeps a weak pointer
// to it and reads pBalloon under its mutex.
CTalvekLobbyNewFeatureInfoBalloon::CTalvekLobbyNewFeatureInfoBalloon()
{
    m_spLifeline->pBalloon = this;
}

CTalvekLobbyNewFeatureInfoBalloon::~CTalvekLobbyNewFeatureInfoBalloon()
{
    {
        // Waits for a layout callback in progress, which holds this mutex until it has finished;
        // later callbacks find null and return. The block ends before the stage lock is taken, so
        // the two are not held together here.
        std::lock_guard<std::mutex> lock(m_spLifeline->mutex);
        m_spLifeline->pBalloon = nullptr;
    }
    // The listener holds the balloon only weakly; it is taken off a stage that is still alive (its root is).
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    const Object spRoot = pSet ? pSet->wpRoot.lock() : nullptr;
    // m_pListenerStage is a plain pointer, so it is compared before it is used: a living root that
    // still reports this stage shows that the stage exists.
    if (spRoot && spRoot->GetStage() == m_pListenerStage && m_pListenerStage) {
        ktvpokerlib::CKtvStageLock stageLock(m_pListenerStage);
        RemoveListener();
    }
}

// With the id 7, "seen_%d" gives "seen_7". "%s", "%5d", "%d%d", a text without "%d" and one ending
// in a single percent sign are refused, and strOut is then left unchanged.
bool CTalvekLobbyNewFeatureInfoBalloon::FormatFeatureKey(const Str& strFormat, int nFeatureId, Str& strOut)
{
    // Exactly one "%d" and nothing else but "%%": a configured text must not read other values or none.
    int nConversions = 0;
    for (size_t i = 0; i < strFormat.size(); ++i) {
        if (strFormat[i] != '%')
            continue;
        const char cNext = i + 1 < strFormat.size() ? strFormat[i + 1] : '\0';
        if (cNext == 'd')
            ++nConversions;
        else if (cNext != '%')
            return false;
        // Skips the second character of the pair, so "%%d" is read as a literal percent sign
        // followed by a plain d and is not counted.
        ++i;
    }
    const std::array<libzarn::EKtvPrintfValue, 1> kinds = {libzarn::EKtvPrintfValue::INTEGER};
    Str strNormalized;
    if (nConversions != 1 || !libzarn::KtvNormalizePrintfPattern(strFormat, kinds, &strNormalized))
        return false;
    char szOut[256] = {};
    // The cast has to match the conversion in the normalized pattern, since snprintf cannot check
    // its arguments. A result longer than 255 characters is cut.
    std::snprintf(szOut, sizeof szOut, strNormalized.c_str(), static_cast<long long>(nFeatureId));
    strOut = szOut;
    return true;
}

// Each check returns before the first member is written, so a failed Create leaves the balloon as
// it was. The container's tag names the configuration map, which is then fetched from the
// definitions.
bool CTalvekLobbyNewFeatureInfoBalloon::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                               CKtvObject* pDefinitions)
{
    if (!container || !pDefinitions)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    if (!pStage || !pszId || !*pszId)
        return false;
    const Str strConfigId = StringOf(container->GetTag(), KEY_CONFIG_DEF_ID);
    CKtvVariant config;
    if (strConfigId.empty() || !pDefinitions->GetParameter(strConfigId, config) || !dbread::IsMap(&config))
        return false;
    const CKtvVariant* pFeature = dbread::Find(config, "currentFeatureId");
    // The range is checked on the 64-bit value, before the narrowing cast further down: 2147483648
    // is refused and does not wrap to a negative id.
    if (!dbread::IsNumber(pFeature) || dbread::Int64(pFeature) <= 0 || dbread::Int64(pFeature) > INT32_MAX)
        return false;
    const std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDB = CKtvPokerLibApplicationFactory::GetAppDatabase();
    auto* pConfigTable = spDB ? ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBAppConfigTable>(*spDB) : nullptr;
    if (!pConfigTable)
        return false;
    auto* pSettings = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBUserSettingsTable>(*spDB);
    CKtvVariant* pActivation = nullptr;
    // A missing, null or false activation value refuses the balloon altogether. This is tested
    // once, here; IsShowAllowed does not look at it again.
    if (!pSettings ||
        !pConfigTable->GetValueRaw(StringOf(config, "appConfigGlobalActivationKey", DEFAULT_ACTIVATION_KEY),
                                   pActivation) ||
        !pActivation || !dbread::Bool(pActivation))
        return false;
    const int nFeatureId = static_cast<int>(dbread::Int64(pFeature));
    Str strSettingKey;
    if (!FormatFeatureKey(StringOf(config, "settingKeyFormatToSaveUse", DEFAULT_SETTING_KEY_FORMAT), nFeatureId,
                          strSettingKey))
        return false;
    ktvpokerlib::CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The order matters. ReadConfiguration formats the text id with m_nFeatureId, and
    // AssignObjects uses what ReadConfiguration stored; as it sets up a living root just once,
    // values stored after it would not reach the objects.
    m_nFeatureId = nFeatureId;
    m_pUserSettings = pSettings;
    m_strSettingKey = strSettingKey;
    ReadConfiguration(config);
    m_strPrefix = pszId;
    m_pStage = pStage;
    AssignObjects(pStage);
    return true;
}

// Parts that are missing or of the wrong type are not errors. Message ids and dates become 0,
// which OnMessage takes as no message and IsShowAllowed as no limit; the other members keep the
// values they had.
void CTalvekLobbyNewFeatureInfoBalloon::ReadConfiguration(const CKtvVariant& config)
{
    Str strTextKey;
    if (FormatFeatureKey(StringOf(config, "langIdMsgFormat"), m_nFeatureId, strTextKey))
        m_strTextLangId = strTextKey;
    m_nClickMessage = dbread::Int(dbread::Find(config, "broadcastMsgIdForClick"), 0);
    m_nViewedMessage = dbread::Int(dbread::Find(config, "disableShowNotifyMsgId"), 0);
    m_ullStart = dbread::UInt64(dbread::Find(config, "startDate"), 0);
    m_ullFinish = dbread::UInt64(dbread::Find(config, "finishDate"), 0);
    if (const CKtvVariant* pFilter = dbread::Find(config, "availabilityFilter"))
        m_varAvailabilityFilter = *pFilter;
    if (const CKtvVariant* pArrow = dbread::Find(config, "arrowPointer"); dbread::IsMap(pArrow))
        m_varArrow = *pArrow;
    if (const CKtvVariant* pMain = dbread::Find(config, "mainContainer"); dbread::IsMap(pMain))
        m_varMainContainer = *pMain;
    if (const CKtvVariant* pLinked = dbread::Find(config, "linkedDisplayObject"); dbread::IsMap(pLinked))
        m_strLinkedObjectId = StringOf(*pLinked, "objectId");
}

// The device part is optional, the orientation part is not. Take a map with "mobile" holding just
// "portrait", and a "landscape" beside it: a phone in portrait gets the inner part, a desktop in
// landscape the outer one, and a phone in landscape null, since the search does not go back out of
// "mobile". The result points into the given map.
const CKtvVariant* CTalvekLobbyNewFeatureInfoBalloon::ForCurrentDevice(const CKtvVariant* pConfig) const
{
    if (!dbread::IsMap(pConfig))
        return nullptr;
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    const bool bDesktop = pDevice && pDevice->GetDeviceType() == DEVICE_TYPE_DESKTOP;
    if (const CKtvVariant* pDevicePart = dbread::Find(*pConfig, bDesktop ? "desktop" : "mobile");
        dbread::IsMap(pDevicePart))
        pConfig = pDevicePart;
    // Without a device the mobile part and landscape are assumed.
    const bool bLandscape =
        !pDevice || pDevice->GetDeviceOrientation() == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    const CKtvVariant* pPart = dbread::Find(*pConfig, bLandscape ? "landscape" : "portrait");
    return dbread::IsMap(pPart) ? pPart : nullptr;
}

// Runs once for each living root, so the properties applied are those for the device orientation
// at that moment. Callers hold the stage lock and m_mutex.
void CTalvekLobbyNewFeatureInfoBalloon::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    __SDisplayObjectsSet__& set = m_records.Select(pStage);
    if (!set.wpRoot.expired())
        return;
    const Object spRoot = pStage->GetDisplayObjectPtr(std::string(m_strPrefix.c_str()));
    // Nothing is stored without a root, so the next call tries again.
    if (!spRoot)
        return;
    set.wpRoot = spRoot;
    if (const CKtvVariant* pMain = ForCurrentDevice(&m_varMainContainer))
        if (const CKtvVariant* pProperties = dbread::Find(*pMain, "properties"))
            spRoot->SetPropertiesAsVariant(*pProperties);
    // An arrow needs its "childPattern". Without an arrow PrepareBalloonForReposition installs no
    // listener, and the balloon stays where the layout puts it.
    if (const CKtvVariant* pArrow = ForCurrentDevice(&m_varArrow); pArrow && dbread::Find(*pArrow, "childPattern")) {
        const Object spArrow =
            libzarn::CDisplayObject::GetChildByIndexPattern(spRoot.get(), StringOf(*pArrow, "childPattern"));
        set.wpArrow = spArrow;
        if (const CKtvVariant* pProperties = dbread::Find(*pArrow, "properties"); spArrow && pProperties)
            spArrow->SetPropertiesAsVariant(*pProperties);
        const CKtvVariant* pOffsets = dbread::Find(*pArrow, "offsetToLinkedObject");
        // Exactly two non-null entries, horizontal first; anything else leaves both offsets at
        // their defaults.
        if (dbread::IsVector(pOffsets) && pOffsets->AsVector().size() == 2 && pOffsets->AsVector()[0] &&
            pOffsets->AsVector()[1]) {
            set.offsetX = ParseOffset(*pOffsets->AsVector()[0], false);
            set.offsetY = ParseOffset(*pOffsets->AsVector()[1], true);
        }
    }
    // The linked object is searched on the whole stage by its own id, not below the balloon. It
    // should be there by now, because the lookup is not repeated while the root lives.
    if (!m_strLinkedObjectId.empty())
        set.wpLinked = pStage->GetDisplayObjectPtr(std::string(m_strLinkedObjectId.c_str()));
    const Object spText = pStage->GetDisplayObjectPtr(std::string(m_strPrefix.c_str()) + SUFFIX_TEXT);
    set.wpText = spText;
    auto* pField = spText ? static_cast<libzarn::ITextField*>(
                                spText->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                          : nullptr;
    // A text id already set on the field wins over the configured one.
    if (pField && pField->GetTextLangId().empty() && !m_strTextLangId.empty())
        pField->SetTextLangId(m_strTextLangId);
}

// Stays true through an orientation change, although the root is hidden between the two callbacks.
bool CTalvekLobbyNewFeatureInfoBalloon::GetVisible() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bVisible;
}

int CTalvekLobbyNewFeatureInfoBalloon::GetFeatureId() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_nFeatureId;
}

Str CTalvekLobbyNewFeatureInfoBalloon::GetViewedSettingKey() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_strSettingKey;
}

Str CTalvekLobbyNewFeatureInfoBalloon::GetTextLangId() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_strTextLangId;
}

// Both dates are inclusive: with a start of 100 and a finish of 200, the times 100 and 200 pass
// while 99 and 201 do not. Show asks this before showing; OnOrientationChanged brings a shown
// balloon back without asking again.
bool CTalvekLobbyNewFeatureInfoBalloon::IsShowAllowed()
{
    const int64_t llNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    // The sign is tested before the cast, as a negative time would turn into a huge unsigned one
    // and pass as later than any start.
    if (m_ullStart > 0 && (llNow < 0 || static_cast<uint64_t>(llNow) < m_ullStart))
        return false;
    if (m_ullFinish > 0 && llNow >= 0 && m_ullFinish < static_cast<uint64_t>(llNow))
        return false;
    CKtvVariant viewed;
    // Set by OnMessage when the viewed message arrives; a setting that cannot be read counts as
    // not viewed.
    if (m_pUserSettings && m_pUserSettings->GetValue(m_strSettingKey, viewed) && dbread::Bool(&viewed))
        return false;
    return m_varAvailabilityFilter.GetType() == CKtvVariant::Type::NONE ||
           ktvpokerlib::CKtvPokerLibHelpersCollection::IsPassedAvailabilityFilter(m_varAvailabilityFilter, true);
}

// Changes just the root, not m_bVisible, so the orientation handlers can hide the balloon for a
// while without ending its shown state.
void CTalvekLobbyNewFeatureInfoBalloon::SetRootVisible(bool bVisible)
{
    if (const __SDisplayObjectsSet__* pSet = m_records.Current())
        if (const Object spRoot = pSet->wpRoot.lock())
            spRoot->SetVisible(bVisible);
}

// Returns true only if the state changed. OnMessage may call this with the stage lock and m_mutex
// already held, so both have to allow being taken again by the same thread.
bool CTalvekLobbyNewFeatureInfoBalloon::Show(bool bShow)
{
    libzarn::IStage* pStage = m_pStage.load();
    if (!pStage)
        return false;
    ktvpokerlib::CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (bShow == m_bVisible)
        return false;
    if (bShow) {
        if (!IsShowAllowed())
            return false;
        AssignObjects(pStage);
        // Before the root becomes visible: it sets the alpha to 0, without which the balloon could
        // be drawn at its old place until the layout pass.
        PrepareBalloonForReposition();
        SetRootVisible(true);
        m_bVisible = true;
        pStage->PostFrameworkMessage(GM_KTVPOKER_NEW_FEATURE_INFO_BALLOON_SHOWN, CKtvVariant(m_nFeatureId));
        return true;
    }
    // The listener goes first, so that no later layout pass moves or reveals a hidden balloon.
    RemoveListener();
    SetRootVisible(false);
    m_bVisible = false;
    pStage->PostFrameworkMessage(GM_KTVPOKER_NEW_FEATURE_INFO_BALLOON_HIDDEN, CKtvVariant());
    return true;
}

// Uses the stage the listener was added to, as m_pStage may have changed since. Resetting the
// pointer also lets PrepareBalloonForReposition add a new listener; a second call does nothing.
void CTalvekLobbyNewFeatureInfoBalloon::RemoveListener()
{
    if (m_spLayoutListener && m_pListenerStage)
        m_pListenerStage->RemoveEventListener(m_spLayoutListener);
    m_spLayoutListener.reset();
    m_pListenerStage = nullptr;
}

void CTalvekLobbyNewFeatureInfoBalloon::PrepareBalloonForReposition()
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    libzarn::IStage* pStage = m_pStage.load();
    // Without an arrow or a linked object there is nothing to place the balloon by, so the alpha
    // is left alone too; otherwise it would stay invisible. An existing listener is not added
    // twice.
    if (!pSet || m_spLayoutListener || !pStage || pSet->wpArrow.expired() || pSet->wpLinked.expired())
        return;
    // The callback captures a weak pointer and not this, because the stage may keep the listener
    // longer than the balloon lives.
    std::weak_ptr<SLifeline> wpLifeline = m_spLifeline;
    m_spLayoutListener = libzarn::CEventListener::Create(
        libzarn::CEvent::EVENT_STAGE_LAYOUT_RECALCULATED, [wpLifeline](libzarn::IEvent*) {
            const std::shared_ptr<SLifeline> spLifeline = wpLifeline.lock();
            if (!spLifeline)
                return;
            // Held for the whole call, which makes the destructor wait until the placement is
            // done.
            std::lock_guard<std::mutex> lock(spLifeline->mutex);
            if (spLifeline->pBalloon)
                spLifeline->pBalloon->OnStageLayoutRecalculated();
        });
    m_pListenerStage = pStage;
    pStage->AddEventListener(m_spLayoutListener);
    // Invisible until the first layout pass has placed it.
    if (const Object spRoot = pSet->wpRoot.lock())
        spRoot->SetAlpha(0.0f);
}

// Relative to a stage 800 wide, a fraction of 0.25 gives 200 pixels and -0.25 gives -200; the
// remainder is cut toward zero.
int CTalvekLobbyNewFeatureInfoBalloon::OffsetPixels(const SOffset& offset, int nStageWidth, int nStageHeight)
{
    if (offset.nRelativeTo == 0)
        return offset.nPixels;
    const float fSize = static_cast<float>(offset.nRelativeTo == 1 ? nStageWidth : nStageHeight);
    // NaN is sorted out first, because clamp would let it through and converting it to int is
    // undefined. The clamp keeps huge fractions from leaving the range of int.
    const float fFraction = std::isnan(offset.fFraction)
                                ? 0.0f
                                : std::clamp(offset.fFraction, -MAX_OFFSET_STAGE_SIZES, MAX_OFFSET_STAGE_SIZES);
    return static_cast<int>(fFraction * fSize);
}

// The linked object and the root are given in stage coordinates, the arrow in those of the root.
// For a 200 by 100 balloon with its arrow at 90..110 by 0..10 and an object at 300..340 by
// 400..420, nX is 320 - 100 = 220 and nY is 420, so the arrow's centre lands at 320, under the
// object's.
void CTalvekLobbyNewFeatureInfoBalloon::PlaceBeside(const libzarn::TRect<int>& rcLinked,
                                                    const libzarn::TRect<int>& rcArrow,
                                                    const libzarn::TRect<int>& rcRoot, int& nX, int& nY)
{
    const int nWidth = rcRoot.right - rcRoot.left;
    const int nHeight = rcRoot.bottom - rcRoot.top;
    // The arrow touches neither side. One in a corner fails this test and is treated as being on a
    // side edge.
    if (rcArrow.left != 0 && rcArrow.right < nWidth) {
        // On the top or bottom edge: centred over the object, below it or above it.
        nX = Centre(rcLinked.left, rcLinked.right) - Centre(rcArrow.left, rcArrow.right);
        nY = rcArrow.top < (nHeight >> 1) ? rcLinked.bottom : rcLinked.top - nHeight;
        return;
    }
    // On the left or right edge: beside the object, centred on it.
    nX = rcArrow.left < (nWidth >> 1) ? rcLinked.right : rcLinked.left - nWidth;
    // For the same object and an arrow at 0..10 by 40..60, nX is 340 and nY is 410 - 50 = 360.
    nY = Centre(rcLinked.top, rcLinked.bottom) - Centre(rcArrow.top, rcArrow.bottom);
}

// Reached from the stage's layout event through the lifeline. It takes m_mutex but not the stage
// lock, and it works on weak pointers, since the objects may have gone since the listener was
// added.
void CTalvekLobbyNewFeatureInfoBalloon::OnStageLayoutRecalculated()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    libzarn::IStage* pStage = m_pStage.load();
    const Object spRoot = pSet ? pSet->wpRoot.lock() : nullptr;
    const Object spArrow = pSet ? pSet->wpArrow.lock() : nullptr;
    const Object spLinked = pSet ? pSet->wpLinked.lock() : nullptr;
    if (!spRoot || !spArrow || !spLinked || !pStage)
        return;
    libzarn::TRect<int> rcLinked;
    libzarn::TRect<int> rcArrow;
    libzarn::TRect<int> rcRoot;
    spLinked->GetBounds(pStage, rcLinked);
    // Measured against the root, so the result does not depend on where the balloon stands now: a
    // repeated pass with unchanged bounds yields the same position and causes no move.
    spArrow->GetBounds(spRoot.get(), rcArrow);
    spRoot->GetBounds(pStage, rcRoot);
    // A stage with a designed aspect ratio has its fractions taken of the designed size, not of
    // the actual one.
    const bool bDesigned = pStage->GetLayoutDesignedAspectRatio() > 0.0f;
    const int nStageWidth = bDesigned ? pStage->GetLayoutDesignedSize().width : pStage->GetWidth();
    const int nStageHeight = bDesigned ? pStage->GetLayoutDesignedSize().height : pStage->GetHeight();
    int nX = 0;
    int nY = 0;
    PlaceBeside(rcLinked, rcArrow, rcRoot, nX, nY);
    nX += OffsetPixels(pSet->offsetX, nStageWidth, nStageHeight);
    nY += OffsetPixels(pSet->offsetY, nStageWidth, nStageHeight);
    // Only a move: asking for a layout here would run a pass on every frame.
    if (spRoot->GetPosX() != nX || spRoot->GetPosY() != nY)
        spRoot->SetPos(nX, nY);
    // The balloon is placed by now, so this ends the invisibility set by
    // PrepareBalloonForReposition.
    if (spRoot->GetAlpha() != 1.0f)
        spRoot->SetAlpha(1.0f);
}

void CTalvekLobbyNewFeatureInfoBalloon::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    ktvpokerlib::CKtvStageLock stageLock(m_pStage.load());
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_bVisible || !m_records.Current())
        return;
    // The listener belongs to the present stage, and OnOrientationChanged may bring another.
    // m_bVisible stays true, which is what makes the balloon return afterwards.
    RemoveListener();
    SetRootVisible(false);
}

void CTalvekLobbyNewFeatureInfoBalloon::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation,
                                                             libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    ktvpokerlib::CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Stored even while hidden, so that a later Show uses the new stage.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    AssignObjects(pStage);
    // Adds a listener on the new stage and sets the alpha to 0 again, so the balloon reappears
    // only once placed there. The shown message is not posted a second time.
    PrepareBalloonForReposition();
    SetRootVisible(true);
}

int CTalvekLobbyNewFeatureInfoBalloon::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    libzarn::IStage* pStage = m_pStage.load();
    if (nId == libzarn::ZRM_LCLICK_END && pTarget) {
        int nClick = 0;
        {
            ktvpokerlib::CKtvStageLock stageLock(pStage);
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            const __SDisplayObjectsSet__* pSet = m_records.Current();
            const Object spRoot = pSet ? pSet->wpRoot.lock() : nullptr;
            // The target must be the root itself; a click reported for another object is passed
            // on.
            if (!m_bVisible || !spRoot || spRoot.get() != pTarget)
                return MESSAGE_PASSED_ON;
            // Copied out under the locks, because the broadcast below runs after they have been
            // released.
            nClick = m_nClickMessage;
        }
        // Without a configured message the click is consumed but the balloon stays. A click by
        // itself does not write the viewed setting; that takes the viewed message.
        if (nClick > 0) {
            libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(nClick, CKtvVariant());
            Show(false);
        }
        return MESSAGE_CONSUMED;
    }
    ktvpokerlib::CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The setting is written even while the balloon is hidden, and IsShowAllowed refuses from then
    // on. The message is passed on, so others can react to it as well.
    if (m_nViewedMessage > 0 && nId == m_nViewedMessage && !m_strSettingKey.empty()) {
        if (m_pUserSettings)
            m_pUserSettings->SetValue(m_strSettingKey, CKtvVariant(true));
        if (m_bVisible)
            Show(false);
    }
    return MESSAGE_PASSED_ON;
}
