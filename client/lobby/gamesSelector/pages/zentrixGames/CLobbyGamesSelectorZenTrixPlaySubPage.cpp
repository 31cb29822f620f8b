/*
 * Presents the multiplier play page through the games-selector sub-page interface and adds a
 * banners carousel and an ambient loop to it. Most interface calls are forwarded to the privately
 * inherited play page, whose hooks in turn build the carousel and start or stop the loop. Create
 * must succeed first, since it supplies the stage that showing, the carousel and the loop work
 * with. A turn of the device replaces that stage, and the carousel and a playing page's loop are
 * then moved along.
 */
#include "client/lobby/gamesSelector/pages/zentrixGames/CLobbyGamesSelectorZenTrixPlaySubPage.h"

#include <limits>
#include <vector>

#include "client/lobby/gamesSelector/pages/CLobbyGamesSelectorGamesPageBase.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/services/sounds/IKtvPokerSoundsManager.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyPromoBannersCarousel.h"

using ktvpokerlib::CKtvStageLock;
using PlayPage = ktvpokerlib::CKtvPokerPlayZenTrixViewPage;
using Page = CLobbyGamesSelectorZenTrixPlaySubPage;
namespace dbread = ktvpokerlib::dbread;

namespace {

// Handed to m_ambientSound as its start function, so the sound id and playing options are set here
// while callers of Start pass just the stage.
int64_t StartZenTrixLoop(ktvpokerlib::IKtvPokerSoundsManager& manager, libzarn::IStage* pStage)
{
    // Looping, after no other sound, at full volume, with the window.
    return manager.PlayZenTrixFeatureSound(Page::AMBIENT_SOUND_ID, pStage, true, -1, 1.0f, false);
}

} // namespace

Page::CLobbyGamesSelectorZenTrixPlaySubPage()
    : m_ambientSound(ktvpokerlib::viewlookups::QueryService<ktvpokerlib::IKtvPokerSoundsManager>(), &StartZenTrixLoop)
{
}

Page::~CLobbyGamesSelectorZenTrixPlaySubPage()
{
    // m_pCarousel is an owning raw pointer, null when no carousel could be built, in which case
    // the delete does nothing.
    m_ambientSound.Stop();
    delete m_pCarousel;
    m_pCarousel = nullptr;
}

libzarn::IDisplayObject* Page::GetPageContainerDispObject()
{
    // The base is named explicitly here and in the other forwarders; an unqualified call would
    // call this override again without end.
    return PlayPage::GetPageContainerDispObject();
}

const TKtvString<char>& Page::GetPageTitle()
{
    return PlayPage::GetPageTitle();
}

void Page::SetCreationParams(const CKtvVariant& params)
{
    PlayPage::SetCreationParams(params);
}

void Page::SetShowParams(const CKtvVariant& params)
{
    PlayPage::SetShowParams(params);
}

bool Page::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions)
{
    if (!PlayPage::Create(container, pDefinitions))
        return false;
    // Stage and definitions are stored after the play page has succeeded, so a failed first Create
    // leaves the stage null and Show keeps returning false. If the assign hook runs inside that
    // first call, it finds no stage and builds no carousel yet.
    m_pStage = container->GetStage();
    m_pDefinitions = pDefinitions;
    return true;
}

bool Page::GetVisible() const
{
    return PlayPage::GetVisible();
}

void Page::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    PlayPage::OnBeforeOrientationChanged(eOrientation);
}

std::shared_ptr<libzarn::IDisplayObject> Page::CurrentRoot() const
{
    // The set holds its root weakly, so the result can be null even while a set is selected, and
    // callers have to check it.
    return m_pDisplayObjectsSet ? m_pDisplayObjectsSet->m_wpRoot.lock() : nullptr;
}

const TKtvString<char>& Page::GetPageThumbnail()
{
    // An empty text counts as not read yet, so the tag is asked again on each call until it yields
    // one. After that the text stays, even when another root comes into use.
    if (m_strThumbnail.empty()) {
        if (const std::shared_ptr<libzarn::IDisplayObject> spRoot = CurrentRoot())
            m_strThumbnail = dbread::String(dbread::Find(spRoot->GetTag(), "pageThumbnail"));
    }
    return m_strThumbnail;
}

bool Page::IsBannersCarouselAvailable()
{
    return m_pCarousel && m_pCarousel->HasValidContainer();
}

void Page::ShowBannersCarousel(bool bShow)
{
    if (!m_pCarousel)
        return;
    // The root depends on the display set in use, so the parent is renewed before each showing or
    // hiding.
    m_pCarousel->SetParentContainer(CurrentRoot());
    m_pCarousel->Show(bShow);
}

bool Page::Show(bool bShow)
{
    if (!m_pStage)
        return false;
    // One lock spans the page's and the carousel's change. A repeated Show with the same state
    // leaves the carousel alone.
    CKtvStageLock lock(m_pStage);
    const bool bChanged = PlayPage::Show(bShow);
    if (bChanged)
        ShowBannersCarousel(bShow);
    return bChanged;
}

void Page::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    // The play page turns first, so that CurrentRoot is asked afterwards. A hidden page just tells
    // its carousel about the new stage; a visible one gives it the parent, turns it, shows it and
    // then moves the loop.
    PlayPage::OnOrientationChanged(eOrientation, pStage);
    m_pStage = pStage;
    if (!m_pCarousel) {
        if (GetVisible())
            m_ambientSound.MoveToStage(pStage);
        return;
    }
    if (!GetVisible()) {
        m_pCarousel->OnOrientationChanged(eOrientation, pStage);
        return;
    }
    m_pCarousel->SetParentContainer(CurrentRoot());
    m_pCarousel->OnOrientationChanged(eOrientation, pStage);
    m_pCarousel->Show(true);
    m_ambientSound.MoveToStage(pStage);
}

void Page::OnAssignObjectsCompleted()
{
    CreateBannersCarouselObjectSafe();
}

void Page::OnPageBecomingVisible()
{
    // Start is also called for messages and game selections while the page is visible, so it can
    // be reached when the loop is already playing.
    m_ambientSound.Start(m_pStage);
}

void Page::OnPageBecomingHidden()
{
    m_ambientSound.Stop();
}

void Page::CreateBannersCarouselObjectSafe()
{
    const std::shared_ptr<libzarn::IDisplayObject> spRoot = CurrentRoot();
    // An existing carousel is kept when objects are assigned again.
    if (m_pCarousel || !spRoot || !m_pStage)
        return;
    const std::shared_ptr<libzarn::IDisplayObject> spContainer =
        m_pStage->GetDisplayObjectPtr(TKtvString<char>(CAROUSEL_CONTAINER_ID), spRoot.get());
    auto* pCarousel = new ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel();
    pCarousel->SetParentContainer(spRoot);
    // The member is set after a successful Create, so a non-null pointer means a usable carousel.
    // A failed attempt leaves it null and the next assignment tries again.
    if (!spContainer || !pCarousel->Create(spContainer, m_pDefinitions)) {
        delete pCarousel;
        return;
    }
    m_pCarousel = pCarousel;
}

int Page::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (GetVisible() && m_pCarousel && m_pCarousel->OnMessage(pSender, nMessageId, payload) == 0)
        return 0;
    // Broadcasts are acted on here without being consumed: the play page still receives them below
    // and supplies the result.
    if (GetVisible() && !pSender) {
        if (GetPageContainerDispObject())
            HandleAmbientMessage(nMessageId, payload);
        if (nMessageId == ZRM_KTVPOKERLIB_SELECT_ZENTRIX_GAME)
            SelectGame(payload);
    }
    return PlayPage::OnMessage(pSender, nMessageId, payload);
}

void Page::HandleAmbientMessage(int nMessageId, const CKtvVariant& payload)
{
    switch (nMessageId) {
    case ZRM_KTVPOKERLIB_LOBBY_AMBIENT_SOUND_SETTING_CHANGED:
        // The payload is the new setting; one that holds no readable flag falls back to false and
        // stops the loop.
        if (dbread::Bool(&payload, false))
            m_ambientSound.Start(m_pStage);
        else
            m_ambientSound.Stop();
        break;
    case ZRM_KTVPOKERLIB_LOBBY_SHOW_CHILD_VIEW:
        m_ambientSound.Start(m_pStage);
        break;
    case ZRM_KTVPOKERLIB_ACTIVE_GAME_MODULE_CHANGED:
        m_ambientSound.Stop();
        break;
    default:
        break;
    }
}

void Page::SelectGame(const CKtvVariant& payload)
{
    const CKtvVariant* pId = dbread::Find(payload, "selectGameId");
    if (!pId) {
        m_ambientSound.Start(m_pStage);
        return;
    }
    uint64_t ullId = 0;
    // An unreadable id, or one above 32 bits, leaves both the loop and the slider as they are,
    // just like an id missing from the list.
    if (!CLobbyGamesSelectorGamesPageBase::ReadWholeNumber(pId, std::numeric_limits<uint32_t>::max(), ullId))
        return;
    const std::vector<Game> vecGames = GetGames();
    for (size_t n = 0; n < vecGames.size(); ++n) {
        // The slider's value is the position in the games list, not the id. With ids 40, 55 and
        // 70, selecting 55 matches at n = 1 and sets the slider to 1. The loop starts even when
        // there is no slider.
        if (vecGames[n].first != ullId)
            continue;
        m_ambientSound.Start(m_pStage);
        CKtvStageLock lock(m_pStage);
        if (m_pDisplayObjectsSet && m_pDisplayObjectsSet->m_pBuyInSlider)
            m_pDisplayObjectsSet->m_pBuyInSlider->SetValue(static_cast<int64_t>(n));
        return;
    }
}
