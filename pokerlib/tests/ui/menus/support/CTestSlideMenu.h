#pragma once
// A slide menu whose slides run on a juggler the test advances on its own thread, so that a slide's progress is
// exact; everything else is the menu's.

#include "framework/animation/CJuggler.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/menus/CKtvGenericSlideMenu.h"

namespace ktvpokertest {

template <typename TMenu>
class TTestSlideMenu : public TMenu {
public:
    using TMenu::TMenu;
    libzarn::CJuggler& Juggler() { return m_juggler; }
    // Runs the menu's filters as an open menu does.
    void Refilter()
    {
        ktvpokerlib::CKtvStageLock lock(this->Stage());
        this->SetupFilters();
    }

protected:
    libzarn::IJuggler* GetSlideJuggler() const override { return &m_juggler; }

private:
    mutable libzarn::CJuggler m_juggler;
};

using CTestSlideMenu = TTestSlideMenu<ktvpokerlib::CKtvGenericSlideMenu>;

} // namespace ktvpokertest
