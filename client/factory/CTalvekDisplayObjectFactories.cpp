#include "client/factory/CTalvekDisplayObjectFactories.h"

#include "client/factory/CTalvekLibraryFactory.h"
#include "pokerlib/displayobject/CDigitalDigitCell.h"
#include "pokerlib/displayobject/CRepeatedObjectLayout.h"
#include "pokerlib/displayobject/CSpineAnimation.h"

void CTalvekDisplayObjectFactories::RegisterBuiltDisplayObjects()
{
    CTalvekLibraryFactory::SetDisplayObjectFactory("digitaldigit", &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
    CTalvekLibraryFactory::SetDisplayObjectFactory("repeatedobjectlayout",
                                                   &ktvpokerlib::CRepeatedObjectLayout::CreateWithInit);
    CTalvekLibraryFactory::SetDisplayObjectFactory("spineanimation", &ktvpokerlib::CSpineAnimation::CreateWithInit);
}
