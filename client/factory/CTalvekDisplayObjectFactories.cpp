/*
 * Tells the library factory which display objects the client can create, pairing each type name
 * with a creation function, and adds registration functions for the types that bring their own GPU
 * program. Only functions are handed over, so no display object is made in this code.
 * RegisterProgramOnce wraps the program registrations, so that running them repeatedly has no
 * further effect.
 */
#include "client/factory/CTalvekDisplayObjectFactories.h"

#include <mutex>

#include "client/factory/CTalvekLibraryFactory.h"
#include "client/lobby/playerProfile/gameLab/controls/CGameLabMedianGraphCtrl.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/displayobject/controls/CCheckBox2Frame.h"
#include "pokerlib/displayobject/bars/CCircleFreeShapeGradientProgressBar.h"
#include "pokerlib/displayobject/bars/CCircleProgressBar.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/displayobject/cards/CKtvPokerPlayingCard3D.h"
#include "client/ui/operator/COperatorWebViewCtrl.h"
#include "pokerlib/displayobject/bars/CKtvPokerPlayerTurnTimer.h"
#include "pokerlib/displayobject/layout/CRepeatedObjectLayout.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/displayobject/sliders/CStepsBetSlider2.h"
#include "pokerlib/displayobject/controls/CToggle.h"
#include "pokerlib/displayobject/webview/CPokerWebView.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackRenderer.h"

namespace {

// The registry of program definitions lives as long as the process: each program is registered once in it, however
// often the application object is made.
template <typename TObject>
void RegisterProgramOnce()
{
    // A static inside a function template exists once for each TObject, so each program has its
    // own flag. One flag shared by all types would let only the first of them register.
    static std::once_flag s_once;
    // Callers on other threads wait until the first registration is done. If it throws, the flag
    // stays unset and the next call tries again.
    std::call_once(s_once, [] { TObject::RegisterGPUProgram(); });
}

} // namespace

// A further call passes the same names and functions again; the flags in RegisterProgramOnce still
// keep each program at one registration. A new type needs an entry here under a name that no other
// entry uses.
void CTalvekDisplayObjectFactories::RegisterBuiltDisplayObjects()
{
    // Table objects: the turn timer and the two circle progress bars with their programs.
    CTalvekLibraryFactory::SetDisplayObjectFactory(CKtvPokerPlayerTurnTimer::TYPE_NAME,
                                                   CKtvPokerPlayerTurnTimer::CreateWithInit);
    // Taking the key from TYPE_NAME ties the entry to its class: when the constant changes, this
    // registration follows without an edit.
    CTalvekLibraryFactory::SetDisplayObjectFactory(ktvpokerlib::CCircleProgressBar::TYPE_NAME,
                                                   ktvpokerlib::CCircleProgressBar::CreateWithInit);
    CTalvekLibraryFactory::SetDisplayObjectFactory(ktvpokerlib::CCircleFreeShapeGradientProgressBar::TYPE_NAME,
                                                   ktvpokerlib::CCircleFreeShapeGradientProgressBar::CreateWithInit);
    // The template argument is fixed at compile time, so the factory gets a plain function without
    // parameters and need not know the type behind it.
    CTalvekLibraryFactory::AddGPUProgramRegistration(RegisterProgramOnce<ktvpokerlib::CCircleProgressBar>);
    CTalvekLibraryFactory::AddGPUProgramRegistration(
        RegisterProgramOnce<ktvpokerlib::CCircleFreeShapeGradientProgressBar>);
    // The avatar with its program and the 3D playing card.
    CTalvekLibraryFactory::SetDisplayObjectFactory(ktvpokerlib::CKtvPokerAvatar::TYPE_NAME,
                                                   ktvpokerlib::CKtvPokerAvatar::CreateWithInit);
    // Creation and program are separate entries: with the first alone, the avatar's creation
    // function would be known but its program would not be registered through this list.
    CTalvekLibraryFactory::AddGPUProgramRegistration(RegisterProgramOnce<ktvpokerlib::CKtvPokerAvatar>);
    // No program registration accompanies the card or the entries after it; in this method only
    // the two progress bars and the avatar have one.
    CTalvekLibraryFactory::SetDisplayObjectFactory(CKtvPokerPlayingCard3D::TYPE_NAME,
                                                   CKtvPokerPlayingCard3D::CreateWithInit);
    CTalvekLibraryFactory::SetDisplayObjectFactory(ktvpokerlib::CKtvPokerTableChipStackRenderer::TYPE_NAME,
                                                   ktvpokerlib::CKtvPokerTableChipStackRenderer::CreateWithInit);

    // Animation and layout helpers: the skeletal animation, the repeated-object layout and the digit cell.
    CTalvekLibraryFactory::SetDisplayObjectFactory("digitaldigit", &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
    // The names in this group are literals, not TYPE_NAME constants, so a mistyped one still
    // compiles and must be checked against the name used to request the object.
    CTalvekLibraryFactory::SetDisplayObjectFactory("repeatedobjectlayout",
                                                   &ktvpokerlib::CRepeatedObjectLayout::CreateWithInit);
    CTalvekLibraryFactory::SetDisplayObjectFactory("spineanimation", &ktvpokerlib::CSpineAnimation::CreateWithInit);
    // Input controls.
    CTalvekLibraryFactory::SetDisplayObjectFactory(ktvpokerlib::CSlider::TYPE_NAME, ktvpokerlib::CSlider::CreateWithInit);
    // Whether the function is written with "&" or without makes no difference: for a static member
    // function both forms give the same pointer.
    CTalvekLibraryFactory::SetDisplayObjectFactory(ktvpokerlib::CCheckBox2::TYPE_NAME,
                                                   ktvpokerlib::CCheckBox2::CreateWithInit);
    CTalvekLibraryFactory::SetDisplayObjectFactory(ktvpokerlib::CCheckBox2Frame::TYPE_NAME,
                                                   ktvpokerlib::CCheckBox2Frame::CreateWithInit);
    CTalvekLibraryFactory::SetDisplayObjectFactory(ktvpokerlib::CStepsBetSlider2::TYPE_NAME,
                                                   ktvpokerlib::CStepsBetSlider2::CreateWithInit);
    CTalvekLibraryFactory::SetDisplayObjectFactory(ktvpokerlib::CToggle::TYPE_NAME, ktvpokerlib::CToggle::CreateWithInit);
    // The web page view.
    CTalvekLibraryFactory::SetDisplayObjectFactory(ktvpokerlib::CPokerWebView::TYPE_NAME,
                                                   ktvpokerlib::CPokerWebView::CreateWithInit);
    // The Game Lab's median graph.
    CTalvekLibraryFactory::SetDisplayObjectFactory(CGameLabMedianGraphCtrl::TYPE_NAME,
                                                   &CGameLabMedianGraphCtrl::CreateWithInit);
    // The operator's pages.
    CTalvekLibraryFactory::SetDisplayObjectFactory(COperatorWebViewCtrl::TYPE_NAME,
                                                   COperatorWebViewCtrl::CreateWithInit);
}
