// The promotion package button: configuration from the active package's parameter, the touch, colour and texture
// objects of the children setup, the state look, clicks and the show, hide and set-state messages.

#include "pokerlib/ui/promotions/package/CKtvPromoPackageActionButtonCtrl.h"

#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IPromotionsPackageService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvActingMessageIds.h"

namespace ktvpokerlib {

namespace {

// Zero stands for "no message" throughout this control. A missing key, a value that is not a
// number, a negative one and one above 2147483647 all end up as 0, and the users of these ids test
// for > 0.
int ReadId(const CKtvVariant& map, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(map, pszKey);
    const int64_t nValue = dbread::IsNumber(pValue) ? dbread::Int64(pValue) : 0;
    return nValue > 0 && nValue <= INT32_MAX ? static_cast<int>(nValue) : 0;
}

// The number is read as 64 bits because a colour with a high top byte does not fit a signed 32-bit
// integer: 0xFF999999 is 4288256409. When false is returned, out is unchanged.
bool ReadColor(const CKtvVariant& map, const char* pszKey, libzarn::SColor& out)
{
    const CKtvVariant* pValue = dbread::Find(map, pszKey);
    if (!dbread::IsNumber(pValue))
        return false;
    out = libzarn::SColor(static_cast<uint32_t>(dbread::Int64(pValue)));
    return true;
}

// The entry of an orientation array: the only element, or element orientation - 1.
const CKtvVariant* ForOrientation(const CKtvVariant* pArray, int nOrientation)
{
    // For [a, b] orientation 1 gives a, 2 gives b, and 0 or 3 gives null. A single element serves
    // every orientation, and an empty array gives null.
    const size_t nSize = dbread::VectorSize(pArray);
    if (nSize == 1)
        return dbread::At(*pArray, 0);
    if (nOrientation < 1 || static_cast<size_t>(nOrientation) > nSize)
        return nullptr;
    return dbread::At(*pArray, static_cast<size_t>(nOrientation - 1));
}

// A missing, non-string or empty path means the root itself. Only a real path is searched for, and
// its result can be null, which the callers check.
std::shared_ptr<libzarn::IDisplayObject> AtPath(const std::shared_ptr<libzarn::IDisplayObject>& spRoot,
                                                const CKtvVariant* pPath)
{
    if (!pPath || pPath->GetType() != CKtvVariant::Type::STRING)
        return spRoot;
    if (pPath->AsString().empty())
        return spRoot;
    return libzarn::CDisplayObject::GetChildByIndexPattern(spRoot.get(), pPath->AsString());
}

} // namespace

// The control can be constructed without the service, but Create then refuses it.
CKtvPromoPackageActionButtonCtrl::CKtvPromoPackageActionButtonCtrl()
{
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IPromotionsPackageService::IID, &pService))
        m_pPackageService = static_cast<IPromotionsPackageService*>(pService);
}

CKtvPromoPackageActionButtonCtrl::~CKtvPromoPackageActionButtonCtrl() = default;

int CKtvPromoPackageActionButtonCtrl::DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

// The checks all come before the first assignment, so a refused container leaves the control
// unchanged. The container's id is kept because AssignObjects uses it to find the root again on
// each stage, and its "servicePropsKey" names the package parameter that holds the configuration.
bool CKtvPromoPackageActionButtonCtrl::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                              CKtvObject* pDefinitions)
{
    if (!spContainer || !m_pPackageService || !spContainer->GetStage())
        return false;
    const char* pszId = spContainer->GetID();
    if (!pszId || !*pszId)
        return false;
    const CKtvVariant* pKey = dbread::Find(spContainer->GetTag(), "servicePropsKey");
    if (!pKey || pKey->GetType() != CKtvVariant::Type::STRING || pKey->AsString().empty())
        return false;
    m_strServicePropsKey = pKey->AsString();
    m_strContainerId = pszId;
    spContainer->SetVisible(false);
    m_bVisible = false;
    m_pDefinitions = pDefinitions;
    m_pStage = spContainer->GetStage();
    return true;
}

// Returns true only when the visibility really changed. Showing needs an active package with a
// readable configuration; otherwise the button stays hidden and a later call can try again.
bool CKtvPromoPackageActionButtonCtrl::Show(bool bShow)
{
    if (!m_pStage || bShow == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    if (!bShow) {
        m_bHover = false;
        m_bSelected = false;
        // The configuration is dropped on hiding, so the next show reads the parameter of
        // whichever package is active then.
        ResetControlConfiguration();
        m_bVisible = false;
        if (m_pCurrentSet && m_pCurrentSet->spRoot)
            m_pCurrentSet->spRoot->SetVisible(false);
        return true;
    }
    if (!m_pPackageService || !m_pPackageService->HasActivePackage() || !ReadControlConfiguration())
        return false;
    // The order matters: AssignObjects selects the set of this stage, ConfigureObjects fills it,
    // and UpdateObjectsByState paints what was filled in. The root becomes visible last, already
    // in its final look.
    AssignObjects(m_pStage);
    ConfigureObjects(DeviceOrientation());
    UpdateObjectsByState();
    m_bVisible = true;
    if (m_pCurrentSet && m_pCurrentSet->spRoot)
        m_pCurrentSet->spRoot->SetVisible(true);
    return true;
}

// The flag is stored even while the button is hidden or has no objects; UpdateObjectsByState
// applies it to the touch object on the next show.
void CKtvPromoPackageActionButtonCtrl::SetEnabled(bool bEnabled)
{
    if (bEnabled == m_bEnabled)
        return;
    m_bEnabled = bEnabled;
    if (m_pCurrentSet && m_pCurrentSet->spTouch)
        m_pCurrentSet->spTouch->SetEnabled(bEnabled);
    if (m_bVisible)
        UpdateObjectsByState();
}

void CKtvPromoPackageActionButtonCtrl::SetSelectedState(bool bSelected)
{
    if (bSelected == m_bSelected)
        return;
    m_bSelected = bSelected;
    if (m_pCurrentSet && m_pCurrentSet->spTouch)
        m_pCurrentSet->spTouch->SetSelectedState(bSelected);
    if (m_bVisible)
        UpdateObjectsByState();
}

// Only the root is hidden here. m_bVisible stays true, and that is how OnOrientationChanged knows
// it has to show the button again.
void CKtvPromoPackageActionButtonCtrl::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (m_bVisible && m_pCurrentSet && m_pCurrentSet->spRoot) {
        CKtvStageLock lock(m_pStage);
        m_pCurrentSet->spRoot->SetVisible(false);
    }
}

void CKtvPromoPackageActionButtonCtrl::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                            libzarn::IStage* pStage)
{
    // Stored before the visibility test, so that a button hidden during the change opens on the
    // new stage later.
    m_pStage = pStage;
    if (!m_bVisible || !pStage)
        return;
    CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    ConfigureObjects(static_cast<int>(eOrientation));
    UpdateObjectsByState();
    if (m_pCurrentSet && m_pCurrentSet->spRoot)
        m_pCurrentSet->spRoot->SetVisible(true);
}

bool CKtvPromoPackageActionButtonCtrl::ReadControlConfiguration()
{
    // The parameter is read once per show; ResetControlConfiguration clears the flag.
    if (m_bConfigured)
        return true;
    const CKtvVariant* pParam = nullptr;
    // The key "messageClickNormalState" must exist, but its value may still read as 0. The button
    // is then shown and a click in the normal state posts nothing.
    if (!m_pPackageService || !m_pPackageService->GetActivePackageParamValue(m_strServicePropsKey, pParam) || !pParam ||
        !dbread::IsMap(pParam) || !dbread::Find(*pParam, "messageClickNormalState"))
        return false;
    const CKtvVariant& param = *pParam;
    m_nClickNormal = ReadId(param, "messageClickNormalState");
    m_nClickSelected = ReadId(param, "messageClickSelectedState");
    m_nSetNormal = ReadId(param, "messageSetNormalState");
    m_nSetSelected = ReadId(param, "messageSetSelectedState");
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // Without a device object the desktop setup is chosen.
    const bool bDesktop = !pDevice || pDevice->GetDeviceType() == libzarn::IDevice::DEVICE_TYPE_DESKTOP;
    const CKtvVariant* pSetup = dbread::Find(param, bDesktop ? "childrenSetupDesktop" : "childrenSetupMobile");
    // The common setup is used only when the device's own key is absent; the two are not merged.
    // An entry that is present but not a map gives an empty setup, which ConfigureObjects turns
    // away.
    if (!pSetup)
        pSetup = dbread::Find(param, "childrenSetup");
    m_varChildrenSetup = dbread::IsMap(pSetup) ? CKtvVariant().CopyFrom(*pSetup) : CKtvVariant();
    const char* TEXTURE_KEYS[STATE_COUNT] = {"textureNormalState", "textureSelectedState", "textureHoverNormalState",
                                             "textureHoverSelectedState"};
    for (int i = 0; i < STATE_COUNT; ++i) {
        const CKtvVariant* pTexture = dbread::Find(param, TEXTURE_KEYS[i]);
        m_strTextures[i] = pTexture && pTexture->GetType() == CKtvVariant::Type::STRING ? pTexture->AsString()
                                                                                        : TKtvString<char>();
    }
    libzarn::SColor color;
    // Colours go from general to specific, and each step overwrites the one before, so the order
    // must stay. With only a normal colour A and a selected colour B, normal and hover normal are
    // A, selected and hover selected are B. States without any colour keep what they had.
    if (ReadColor(param, "colorNormalState", color))
        for (libzarn::SColor& c : m_colors)
            c = color;
    if (ReadColor(param, "colorHoverNormalState", color))
        m_colors[STATE_HOVER_NORMAL] = color;
    if (ReadColor(param, "colorSelectedState", color))
        m_colors[STATE_SELECTED] = m_colors[STATE_HOVER_SELECTED] = color;
    if (ReadColor(param, "colorHoverSelectedState", color))
        m_colors[STATE_HOVER_SELECTED] = color;
    m_bConfigured = true;
    return true;
}

void CKtvPromoPackageActionButtonCtrl::ResetControlConfiguration()
{
    m_nClickNormal = m_nClickSelected = m_nSetNormal = m_nSetSelected = 0;
    for (TKtvString<char>& strTexture : m_strTextures)
        strTexture.clear();
    for (libzarn::SColor& c : m_colors)
        c = DEFAULT_COLOR;
    m_varChildrenSetup = CKtvVariant();
    m_bConfigured = false;
    // The sets and their roots are kept for each stage. Emptying spTouch is what makes
    // ConfigureObjects work on a set again, so it has to happen for all stages and not just the
    // current one.
    for (auto& [pStage, upSet] : m_mapSets) {
        upSet->spTouch.reset();
        upSet->vecColorObjects.clear();
        upSet->vecTextureImages.clear();
    }
}

void CKtvPromoPackageActionButtonCtrl::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // There is one set per stage, held by a unique_ptr, so m_pCurrentSet stays valid when further
    // stages are added. The root is searched for only while the set has none.
    std::unique_ptr<SDisplayObjectsSet>& upSet = m_mapSets[pStage];
    if (!upSet)
        upSet = std::make_unique<SDisplayObjectsSet>();
    if (!upSet->spRoot)
        upSet->spRoot = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
    m_pCurrentSet = upSet.get();
}

void CKtvPromoPackageActionButtonCtrl::ConfigureObjects(int nOrientation)
{
    SDisplayObjectsSet* pSet = m_pCurrentSet;
    // A filled spTouch marks the set as configured, so a second call changes nothing until
    // ResetControlConfiguration empties it.
    if (!pSet || !pSet->spRoot || pSet->spTouch || !dbread::IsMap(&m_varChildrenSetup))
        return;
    const std::shared_ptr<libzarn::IDisplayObject>& spRoot = pSet->spRoot;
    // The root is the touch object unless "touchObj" names a child that is found. spTouch is thus
    // never empty after this point, which the mark above depends on.
    pSet->spTouch = spRoot;
    const CKtvVariant* pTouchPath = ForOrientation(dbread::Find(m_varChildrenSetup, "touchObj"), nOrientation);
    if (pTouchPath && pTouchPath->GetType() == CKtvVariant::Type::STRING && !pTouchPath->AsString().empty())
        if (const auto spTouch = AtPath(spRoot, pTouchPath))
            pSet->spTouch = spTouch;
    // The value holds one list of paths per orientation. With [["a", "b"], ["c"]] orientation 1
    // uses a and b, and orientation 2 uses c. Paths that lead to no object are skipped.
    const auto forEachObject = [&](const char* pszKey, auto&& use) {
        const CKtvVariant* pPaths = ForOrientation(dbread::Find(m_varChildrenSetup, pszKey), nOrientation);
        if (!dbread::IsVector(pPaths))
            return;
        for (const auto& spPath : pPaths->AsVector())
            if (const auto spObject = AtPath(spRoot, spPath.get()))
                use(spObject);
    };
    forEachObject("colorUpdateObjs", [&](const auto& spObject) { pSet->vecColorObjects.push_back(spObject); });
    forEachObject("textureUpdateObjs", [&](const auto& spObject) {
        // Objects without an image interface cannot take a texture and are left out.
        if (auto* pImage = static_cast<libzarn::IImage*>(spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE)))
            pSet->vecTextureImages.push_back(pImage);
    });
    const CKtvVariant* pProps = dbread::Find(m_varChildrenSetup, "objProps");
    if (!dbread::IsMap(pProps))
        return;
    // Each key is a child path, or "root" for the root itself, and its value is an array by
    // orientation. Entries without a matching child or without properties for this orientation are
    // passed over.
    for (const auto& [strKey, spValue] : pProps->AsMap()) {
        const std::shared_ptr<libzarn::IDisplayObject> spObject =
            strKey == "root" ? spRoot : libzarn::CDisplayObject::GetChildByIndexPattern(spRoot.get(), strKey.c_str());
        const CKtvVariant* pProperties = ForOrientation(spValue.get(), nOrientation);
        if (spObject && pProperties && pProperties->GetType() != CKtvVariant::Type::NONE)
            spObject->SetPropertiesAsVariant(*pProperties);
    }
}

// No fallback is needed here, unlike in StateTexture, because ReadControlConfiguration has already
// spread the colours over all four states.
libzarn::SColor CKtvPromoPackageActionButtonCtrl::StateColor() const
{
    if (m_bSelected)
        return m_colors[m_bHover ? STATE_HOVER_SELECTED : STATE_SELECTED];
    return m_colors[m_bHover ? STATE_HOVER_NORMAL : STATE_NORMAL];
}

// Falls back from the hover texture to the plain one of the same state and then to the normal one.
// A selected button under the mouse with only normal and hover normal textures gets the normal
// one. Without a normal texture the result is empty, even if others are set.
TKtvString<char> CKtvPromoPackageActionButtonCtrl::StateTexture() const
{
    if (m_strTextures[STATE_NORMAL].empty())
        return {};
    if (m_bSelected) {
        if (m_bHover && !m_strTextures[STATE_HOVER_SELECTED].empty())
            return m_strTextures[STATE_HOVER_SELECTED];
        if (!m_strTextures[STATE_SELECTED].empty())
            return m_strTextures[STATE_SELECTED];
    } else if (m_bHover && !m_strTextures[STATE_HOVER_NORMAL].empty()) {
        return m_strTextures[STATE_HOVER_NORMAL];
    }
    return m_strTextures[STATE_NORMAL];
}

void CKtvPromoPackageActionButtonCtrl::UpdateObjectsByState()
{
    SDisplayObjectsSet* pSet = m_pCurrentSet;
    if (!pSet)
        return;
    if (pSet->spTouch) {
        pSet->spTouch->SetSelectedState(m_bSelected);
        pSet->spTouch->SetEnabled(m_bEnabled);
    }
    const libzarn::SColor color = StateColor();
    for (const auto& spObject : pSet->vecColorObjects)
        spObject->SetColor(color);
    const TKtvString<char> strTexture = StateTexture();
    // An empty name means that no textures are configured; the images keep the ones they have.
    if (strTexture.empty())
        return;
    for (libzarn::IImage* pImage : pSet->vecTextureImages)
        pImage->SetTexture(std::string(strTexture.c_str()));
}

// A missing selected id falls back to the normal one: with normal 5 and selected 0 a selected
// button posts 5. A refused id does not fall back; it gives 0 and nothing is posted.
int CKtvPromoPackageActionButtonCtrl::ClickMessageId(bool bTouchSelected) const
{
    const int nId = m_nClickSelected > 0 && bTouchSelected ? m_nClickSelected : m_nClickNormal;
    return nId > 0 && !CKtvActingMessageIds::IsRefused(nId) ? nId : 0;
}

// The sender must be the touch object itself; a message sent by one of its children does not
// match.
bool CKtvPromoPackageActionButtonCtrl::IsFromTouch(const libzarn::IDisplayObject* pSender) const
{
    return m_bVisible && m_pCurrentSet && m_pCurrentSet->spTouch && pSender && m_pCurrentSet->spTouch.get() == pSender;
}

int CKtvPromoPackageActionButtonCtrl::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant&)
{
    switch (nMessageId) {
    // Package and connection messages are handled before any sender test, since a hidden button
    // must react to them too. They are passed on and not consumed.
    case ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED:
    case ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_DEACTIVATED:
        Show(false);
        return MESSAGE_PASSED_ON;
    case ZRM_KTVPOKERLIB_PROMOTIONS_PACKAGE_ACTIVATED:
        Show(true);
        return MESSAGE_PASSED_ON;
    default:
        break;
    }
    if (IsFromTouch(pSender)) {
        CKtvStageLock lock(m_pStage);
        switch (nMessageId) {
        case libzarn::ZRM_LCLICK:
            // Writes m_bSelected back to the touch object. A click does not change the selected
            // state by itself; that takes SetSelectedState, which the set messages below call.
            UpdateObjectsByState();
            return MESSAGE_CONSUMED;
        case libzarn::ZRM_LCLICK_END: {
            UpdateObjectsByState();
            // A package reset between press and release leaves no id: nothing is posted.
            if (const int nId = ClickMessageId(m_pCurrentSet->spTouch->GetSelectedState()); nId > 0)
                m_pStage->PostFrameworkMessage(nId, CKtvVariant());
            return MESSAGE_CONSUMED;
        }
        case libzarn::ZRM_MOUSE_LEAVE:
            m_bHover = false;
            UpdateObjectsByState();
            return MESSAGE_CONSUMED;
        case libzarn::ZRM_MOUSE_OVER:
            m_bHover = true;
            UpdateObjectsByState();
            return MESSAGE_CONSUMED;
        default:
            break;
        }
    }
    // Ids of 0 are ruled out first, as they stand for a message that is not configured. A null
    // sender is ignored, but the sender need not be the touch object.
    if (pSender && m_bVisible && m_pCurrentSet && m_pCurrentSet->spTouch &&
        ((m_nSetSelected > 0 && nMessageId == m_nSetSelected) || (m_nSetNormal > 0 && nMessageId == m_nSetNormal))) {
        CKtvStageLock lock(m_pStage);
        // With normal 10 and selected 11, message 11 selects and 10 deselects. If both ids are
        // equal, the button becomes selected. The message is still passed on afterwards.
        SetSelectedState(nMessageId == m_nSetSelected);
    }
    return MESSAGE_PASSED_ON;
}

} // namespace ktvpokerlib
