// The banner tile: the lobby's carousel in the tile's page.

#include "client/lobby/dashboard/widgets/promotions/CDashboardWidgetControlBanner.h"

#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyPromoBannersCarousel.h"

// Hosts one promo banner carousel in the tile and forwards messages, visibility and orientation
// changes to it. The carousel is created when the display objects are assigned and then kept,
// moving to the current page root as needed. Without a carousel the tile behaves like the plain
// base widget.
CDashboardWidgetControlBanner::CDashboardWidgetControlBanner() = default;

CDashboardWidgetControlBanner::~CDashboardWidgetControlBanner() = default;

void CDashboardWidgetControlBanner::AssignAdditionalObjects(libzarn::IStage*, libzarn::IDevice::eDeviceOrientation,
                                                            SDisplayObjectsSet& set)
{
    // One carousel serves all object sets, so a later assignment must not build a second one.
    if (m_upCarousel)
        return;
    std::shared_ptr<libzarn::IDisplayObject> spContainer = FindBelowRoot(CAROUSEL_CONTAINER_SUFFIX);
    if (!spContainer)
        return;
    auto upCarousel = std::make_unique<ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel>();
    upCarousel->SetParentContainer(set.spRoot);
    // The member is set only after a successful Create; on failure it stays null and the next
    // assignment tries again.
    if (upCarousel->Create(spContainer, m_pDefinitions))
        m_upCarousel = std::move(upCarousel);
}

int CDashboardWidgetControlBanner::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    // A hidden tile's carousel gets no messages; whatever it doesn't consume with 0 goes on to the
    // base.
    if (m_bVisible && m_upCarousel && m_upCarousel->OnMessage(pSender, nId, payload) == 0)
        return 0;
    return CDashboardViewWidgetControlBase::OnMessage(pSender, nId, payload);
}

void CDashboardWidgetControlBanner::OnWidgetBecomingVisible()
{
    if (!m_upCarousel)
        return;
    // The page root may have changed since the carousel was last shown, so the parent is set
    // before Show.
    m_upCarousel->SetParentContainer(GetPageRoot());
    m_upCarousel->Show(true);
}

void CDashboardWidgetControlBanner::OnWidgetBecomingHidden()
{
    if (m_upCarousel)
        m_upCarousel->Show(false);
}

void CDashboardWidgetControlBanner::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    // The carousel is told before the base, the reverse of the order in OnOrientationChanged.
    if (m_upCarousel)
        m_upCarousel->OnBeforeOrientationChanged(eOrientation);
    CDashboardViewWidgetControlBase::OnBeforeOrientationChanged(eOrientation);
}

void CDashboardWidgetControlBanner::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                         libzarn::IStage* pStage)
{
    // The base goes first, so that the page root and stage read below are those it leaves after
    // the change.
    CDashboardViewWidgetControlBase::OnOrientationChanged(eOrientation, pStage);
    if (!m_upCarousel)
        return;
    if (m_bVisible) {
        m_upCarousel->SetParentContainer(GetPageRoot());
        m_upCarousel->OnOrientationChanged(eOrientation, m_pStage);
        m_upCarousel->Show(true);
    } else {
        // A hidden carousel still follows the orientation but isn't shown; OnWidgetBecomingVisible
        // sets its parent later.
        m_upCarousel->OnOrientationChanged(eOrientation, m_pStage);
    }
}
