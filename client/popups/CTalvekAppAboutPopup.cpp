/*
 * Shows, hides and refreshes a popup whose objects belong to a stage's layout and are found by
 * container id plus suffix. Create binds it to a stage; Show and OnOrientationChanged look the
 * objects up through AssignObjects and fill the version line through SetVersionText before the
 * root becomes visible. Clicks and language changes come in through OnMessage and count only while
 * m_bVisible is set. The stage, the current object set and that flag are shared under m_mutex,
 * which is recursive because methods holding it call one another.
 */
#include "client/popups/CTalvekAppAboutPopup.h"

#include <string>

#include "client/manager/CTalvekPokerManager.h"
#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/platform/osx/CApp.h"
#include "framework/stage/IStage.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace {

// The credits blocks and whether this build shows them: gloox is linked; no embedded browser engine and no other
// messaging library is chosen, so their blocks stay hidden.
struct SCredits {
    // Appended to the container's id to form the object's id: with a container "About",
    // "LinkCEFLicense" is looked up as "AboutLinkCEFLicense".
    const char* pszSuffix;
    bool bVisible;
};
constexpr SCredits CREDITS[] = {{"ContainerGloox", true},
                                {"ContainerStrophe", false},
                                {"ContainerCEF", false},
                                {"ContainerEMS", false}};
// The licence links and whether they are shown (the engines' links go with their blocks).
constexpr SCredits LINKS[] = {{"LinkOpenSSLLicense", true}, {"LinkCEFLicense", false}, {"LinkEMSLicense", false}};

// The "linkId" of a link's tag, else its "link", else the empty text.
TKtvString<char> LinkOfTag(const CKtvVariant& tag)
{
    if (tag.GetType() != CKtvVariant::Type::MAP)
        return TKtvString<char>();
    // The order is the preference; an empty or non-text "linkId" counts as absent, so "link" still
    // gets its turn.
    for (const char* pszKey : {"linkId", "link"}) {
        const CKtvVariant* pValue = tag.GetFromMap(pszKey);
        if (pValue && pValue->GetType() == CKtvVariant::Type::STRING && !pValue->AsString().empty())
            return pValue->AsString();
    }
    return TKtvString<char>();
}

// Null for a null object, so the result of a failed lookup can be passed straight in.
libzarn::ITextField* TextFieldOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::ITextField*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                   : nullptr;
}

} // namespace

CTalvekAppAboutPopup::CTalvekAppAboutPopup()
{
    // Needs nothing of the popup: a touch end on a link opens what the link's tag names, through the poker
    // manager's links, which open https addresses only.
    m_spLinkListener = libzarn::CEventListener::Create(libzarn::IDisplayObject::EVENT_TOUCH_END, [](libzarn::IEvent* pEvent) {
        auto* pLink = pEvent ? dynamic_cast<libzarn::IDisplayObject*>(pEvent->GetTarget()) : nullptr;
        if (!pLink)
            return;
        const TKtvString<char> strLink = LinkOfTag(pLink->GetTag());
        CTalvekPokerManager* pManager = CTalvekPokerManager::TryGetInstance();
        if (!strLink.empty() && pManager)
            pManager->OpenLink(strLink, false);
    });
}

CTalvekAppAboutPopup::~CTalvekAppAboutPopup() = default;

// An empty suffix finds the container itself.
std::shared_ptr<libzarn::IDisplayObject> CTalvekAppAboutPopup::Find(libzarn::IStage* pStage,
                                                                     const char* pszSuffix) const
{
    return pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()) + pszSuffix);
}

bool CTalvekAppAboutPopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions)
{
    if (!container || !pDefinitions || pDefinitions->GetParameters().empty())
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    if (!pStage || !pszId || !*pszId)
        return false;
    pStage->Lock();
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_pStage = pStage;
        m_strContainerId = pszId;
        AssignObjects(pStage);
    }
    pStage->Unlock();
    return true;
}

void CTalvekAppAboutPopup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The first visit to a stage inserts an empty set. Map elements keep their address when others
    // are added, so m_pCurrent stays valid across later stages.
    SObjects& set = m_sets[pStage];
    // A living root means this stage was already searched. Besides saving the lookups, this keeps
    // the link listener from being added again on each Show; once the root is gone, the whole set
    // is looked up anew.
    if (set.wpRoot.expired()) {
        set.wpRoot = Find(pStage, "");
        set.wpClose = Find(pStage, "ButtonClose");
        set.wpOuter = Find(pStage, "OuterQuad");
        std::shared_ptr<libzarn::IDisplayObject> spVersion = Find(pStage, "TextVersion");
        if (libzarn::ITextField* pField = TextFieldOf(spVersion.get())) {
            // The line is the popup's: left to its label, the field would show "{0}" after a language load.
            pField->SetTextLangId("");
            // Stored only for a real text field; otherwise the pointer stays empty and
            // SetVersionText returns without doing anything.
            set.wpVersion = spVersion;
        }
        for (const SCredits& credits : CREDITS) {
            if (std::shared_ptr<libzarn::IDisplayObject> spBlock = Find(pStage, credits.pszSuffix))
                spBlock->SetVisible(credits.bVisible);
        }
        for (const SCredits& link : LINKS) {
            std::shared_ptr<libzarn::IDisplayObject> spLink = Find(pStage, link.pszSuffix);
            if (!spLink)
                continue; // a layout may leave a link out
            spLink->SetVisible(link.bVisible);
            if (link.bVisible)
                spLink->AddEventListener(m_spLinkListener);
        }
    }
    m_pCurrent = &set;
}

// Rebuilds the line from the current language on each call: a text "Version {0}" and an
// application version 1.2 give "Version 1.2". Without a localizer the key itself serves as the
// format, and without an application object the version is empty.
void CTalvekAppAboutPopup::SetVersionText()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::shared_ptr<libzarn::IDisplayObject> spVersion = m_pCurrent ? m_pCurrent->wpVersion.lock() : nullptr;
    libzarn::ITextField* pField = TextFieldOf(spVersion.get());
    if (!pField)
        return;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CLangLocalizer* pLocalizer =
        pBoss ? pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID) : nullptr;
    const TKtvString<char> strFormat = pLocalizer ? pLocalizer->GetText("info.version", true) : "info.version";
    TKtvString<char> strVersion;
    if (libzarn::CApp* pApp = libzarn::CApp::TryGetInstance())
        pApp->GetAppVersion(strVersion);
    pField->SetText(FormatStringWithTags(strFormat.c_str(), strVersion.c_str()).c_str());
}

bool CTalvekAppAboutPopup::GetVisible() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bVisible;
}

bool CTalvekAppAboutPopup::Show(bool bShow)
{
    libzarn::IStage* pStage = nullptr;
    {
        // Only a copy of the pointer is taken here: keeping m_mutex while waiting for the stage
        // lock would reverse the lock order.
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        pStage = m_pStage;
    }
    if (!pStage)
        return false;
    // The stage lock first, then the popup's own: the order every path here takes.
    pStage->Lock();
    bool bChanged = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // The stage is compared again because an orientation change may have replaced it between
        // the copy and the stage lock; the call then changes nothing and returns false.
        if (bShow != m_bVisible && pStage == m_pStage && m_pCurrent) {
            if (bShow) {
                AssignObjects(pStage);
                SetVersionText();
            }
            // The flag follows the object: if the root no longer exists, m_bVisible keeps its
            // value and no message is posted.
            if (std::shared_ptr<libzarn::IDisplayObject> spRoot = m_pCurrent->wpRoot.lock()) {
                spRoot->SetVisible(bShow);
                m_bVisible = bShow;
                bChanged = true;
            }
        }
    }
    if (bChanged)
        pStage->PostFrameworkMessage(bShow ? GM_KTVPOKER_APP_ABOUT_POPUP_SHOWN : GM_KTVPOKER_APP_ABOUT_POPUP_HIDDEN,
                                     CKtvVariant());
    pStage->Unlock();
    return bChanged;
}

// Returns 0 only for a click that closes the popup; -1 passes the message on, even after a
// language change has been handled.
int CTalvekAppAboutPopup::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant&)
{
    libzarn::IStage* pStage = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_bVisible || !m_pStage || !m_pCurrent)
            return -1;
        pStage = m_pStage;
        if (nId == libzarn::ZRM_LCLICK_END) {
            // An expired close button or outer area yields a null pointer below, which a null
            // sender would match, closing the popup by mistake.
            if (!pSender)
                return -1;
            std::shared_ptr<libzarn::IDisplayObject> spClose = m_pCurrent->wpClose.lock();
            std::shared_ptr<libzarn::IDisplayObject> spOuter = m_pCurrent->wpOuter.lock();
            if (pSender != spClose.get() && pSender != spOuter.get())
                return -1;
        } else if (nId != libzarn::ZRM_LANGUAGE_CHANGED || pSender) {
            // A language change counts only when it comes without a sender.
            return -1;
        }
    }
    // Reached after m_mutex has been released, so that Show can take the stage lock first.
    if (nId == libzarn::ZRM_LCLICK_END) {
        Show(false);
        return 0;
    }
    pStage->Lock();
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // Checked again, since the popup may have been hidden while neither lock was held.
        if (m_bVisible)
            SetVersionText();
    }
    pStage->Unlock();
    return -1;
}

// Hides the root but leaves m_bVisible true; that is how OnOrientationChanged knows to show the
// popup again on the new stage. GetVisible therefore keeps returning true during the turn.
void CTalvekAppAboutPopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_bVisible || !m_pCurrent)
        return;
    if (std::shared_ptr<libzarn::IDisplayObject> spRoot = m_pCurrent->wpRoot.lock())
        spRoot->SetVisible(false);
}

void CTalvekAppAboutPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Stored even while hidden, so that the next Show works on the new stage.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    AssignObjects(pStage);
    SetVersionText();
    // No shown message is posted: the popup's logical state has not changed, only the stage that
    // displays it.
    if (std::shared_ptr<libzarn::IDisplayObject> spRoot = m_pCurrent ? m_pCurrent->wpRoot.lock() : nullptr)
        spRoot->SetVisible(true);
}
