/*
 * Allocates an edit box without throwing, runs Construct once a shared pointer owns it, and
 * applies a definition only if it is a map; a failed allocation gives an empty pointer.
 */
#include "framework/displayobj/text/CEditBox.h"

#include <new>

namespace libzarn {

std::shared_ptr<CEditBox> CEditBox::Create()
{
    CEditBox* box = new (std::nothrow) CEditBox();
    if (!box)
        return {};
    std::shared_ptr<CEditBox> shared(box);
    shared->Construct();
    return shared;
}

std::shared_ptr<IDisplayObject> CEditBox::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CEditBox> box = Create();
    if (box && definition.GetType() == CKtvVariant::Type::MAP)
        box->SetPropertiesAsVariant(definition);
    return box;
}

CEditBox::~CEditBox() = default;

} // namespace libzarn
