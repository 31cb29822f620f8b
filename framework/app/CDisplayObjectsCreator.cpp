/*
 * Turns definition maps into display objects by looking up the text of their "type" in a table of
 * factories that the constructor fills. Single objects go through CreateDisplayObject; vectors go
 * through CreateStuctureFromDefFile, which runs the factories itself and recurses into nested
 * "children". Both hold the recursive mutex from the table lookup until the factory returns, so a
 * factory may call back in on the same thread while other threads wait.
 */
#include "framework/app/CDisplayObjectsCreator.h"

#include "framework/displayobj/controls/CButton.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/animations/CFrameAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/animations/CPackedFrameAnimation.h"
#include "framework/displayobj/images/CProgressBar.h"
#include "framework/displayobj/layouts/CLinearLayout.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/pages/CPageIndicator.h"
#include "framework/displayobj/pages/CPageSwitch.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/displayobj/controls/CThumbScrollBar.h"
#include "framework/displayobj/lists/CPagerStrip.h"
#include "framework/displayobj/lists/CWheelView.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/displayobj/images/CQuadMultiColor.h"
#include "framework/displayobj/animations/CReelAnimation.h"
#include "framework/displayobj/animations/CTweenAnimation.h"
#include "framework/displayobj/animations/CTweenAnimationLimited.h"
#include "framework/displayobj/text/CEditBox.h"
#include "framework/displayobj/layouts/CScrollLayout.h"
#include "framework/displayobj/scene3d/C3DObject.h"
#include "framework/displayobj/scene3d/C3DSceneDisplayObject.h"
#include "framework/displayobj/scene3d/CPerspectiveImage.h"
#include "framework/displayobj/scene3d/CPerspectiveTextField.h"

namespace libzarn {

namespace {

// The value of the definition's "type" as text; empty when absent or not a scalar (containers and pointers have
// no text and would only trip the variant's conversion checks).
TKtvString<char> TypeNameOf(const CKtvVariant& definition)
{
    // The callers have already checked that the definition is a map.
    const CKtvVariant* type = definition.GetFromMap("type");
    if (!type)
        return {};
    switch (type->GetType()) {
    case CKtvVariant::Type::STRING:
        return type->AsString();
    // A number or bool is looked up by its text like any other name, so it finds a factory only if
    // one was registered under exactly that text.
    case CKtvVariant::Type::BYTE:
    case CKtvVariant::Type::INT16:
    case CKtvVariant::Type::UINT16:
    case CKtvVariant::Type::INT:
    case CKtvVariant::Type::UINT:
    case CKtvVariant::Type::INT64:
    case CKtvVariant::Type::UINT64:
    case CKtvVariant::Type::FLOAT:
    case CKtvVariant::Type::DOUBLE:
    case CKtvVariant::Type::BOOL:
        return type->ToString();
    default:
        return {};
    }
}

// The definition's "children" when it is a non-empty vector, else null.
const CKtvVariant* ChildrenOf(const CKtvVariant& definition)
{
    const CKtvVariant* children = definition.GetFromMap("children");
    // The type is tested before the size, and an empty vector counts as no children, which spares
    // the callers a call that would only return false.
    if (children && children->GetType() == CKtvVariant::Type::VECTOR && children->GetSize() > 0)
        return children;
    return nullptr;
}

} // namespace

CDisplayObjectsCreator::CDisplayObjectsCreator()
{
    // The framework's names are taken before a caller can register its own, so a later Register
    // for "image" returns false and CImage stays in place.
    RegisterFrameworkDefaultObjects();
}

CDisplayObjectsCreator::~CDisplayObjectsCreator() = default;

// The results of Register are not looked at: a name repeated in this list would silently keep its
// earlier factory.
void CDisplayObjectsCreator::RegisterFrameworkDefaultObjects()
{
    // The framework's other display objects and its text and list controls register here, under their type
    // names, as their classes join the framework.
    Register("group", &CDisplayObject::CreateWithInit);
    Register("image", &CImage::CreateWithInit);
    // The same image: "bwStateOn" switches the grey look, not the type name.
    Register("bwimage", &CImage::CreateWithInit);
    Register("progressbar", &CProgressBar::CreateWithInit);
    Register("animation", &CFrameAnimation::CreateWithInit);
    Register("packedanimation", &CPackedFrameAnimation::CreateWithInit);
    Register("quad", &CQuad::CreateWithInit);
    Register("quadmulticolor", &CQuadMultiColor::CreateWithInit);
    Register("framelayout", &CFrameLayout::CreateWithInit);
    Register("linearlayout", &CLinearLayout::CreateWithInit);
    Register("text", &CTextField::CreateWithInit);
    Register("button", &CButton::CreateWithInit);
    Register("thumbscrollbar", &CThumbScrollBar::CreateWithInit);
    Register("tweenanimation", &CTweenAnimation::CreateWithInit);
    Register("tweenanimation_ltd", &CTweenAnimationLimited::CreateWithInit);
    Register("reelanimation", &CReelAnimation::CreateWithInit);
    Register("listview", &CListView::CreateWithInit);
    Register("editbox", &CEditBox::CreateWithInit);
    Register("scrolllayout", &CScrollLayout::CreateWithInit);
    Register("pageswitch", &CPageSwitch::CreateWithInit);
    Register("pageindicator", &CPageIndicator::CreateWithInit);
    Register("wheelview", &CWheelView::CreateWithInit);
    Register("pagerstrip", &CPagerStrip::CreateWithInit);
    Register("3dscene", &C3DSceneDisplayObject::CreateWithInit);
    Register("3dobject", &C3DObject::CreateWithInit);
    // Lookup is exact, so the capital letter matters here: "imageperspective" finds nothing.
    Register("imagePerspective", &CPerspectiveImage::CreateWithInit);
    Register("text_perspective", &CPerspectiveTextField::CreateWithInit);
}

bool CDisplayObjectsCreator::Register(const TKtvString<char>& typeName, const DisplayObjectFactory& factory)
{
    // Keeps empty factories out of the table, so an empty result from FindFactory means that the
    // name is not registered.
    if (typeName.empty() || !factory)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // emplace leaves an existing entry untouched and reports that through second.
    return m_mapCreators.emplace(typeName, factory).second;
}

bool CDisplayObjectsCreator::IsObjectRegisteredByType(const TKtvString<char>& typeName)
{
    if (typeName.empty())
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_mapCreators.count(typeName) != 0;
}

// Returns the factory by value, so the caller can go on using it after the table changes.
CDisplayObjectsCreator::DisplayObjectFactory CDisplayObjectsCreator::FindFactory(const TKtvString<char>& typeName) const
{
    const auto it = m_mapCreators.find(typeName);
    return it == m_mapCreators.end() ? DisplayObjectFactory() : it->second;
}

// The name alone picks the factory; a "type" inside the definition is not compared with it.
std::shared_ptr<IDisplayObject> CDisplayObjectsCreator::CreateDisplayObject(const TKtvString<char>& typeName,
                                                                            const CKtvVariant& definition)
{
    // Held while the factory runs, so objects are built one at a time.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto it = m_mapCreators.find(typeName);
    if (it == m_mapCreators.end() || !it->second)
        return {};
    // A copy: a factory that registers types may rebalance the map under our feet.
    const DisplayObjectFactory factory = it->second;
    return factory(definition);
}

std::shared_ptr<IDisplayObject> CDisplayObjectsCreator::CreateDisplayObjectFromDef(const CKtvVariant& definition)
{
    // Must come before TypeNameOf, which looks up a key and so expects a map.
    if (definition.GetType() != CKtvVariant::Type::MAP)
        return {};
    const TKtvString<char> typeName = TypeNameOf(definition);
    if (typeName.empty())
        return {};
    return CreateDisplayObject(typeName, definition);
}

std::shared_ptr<IDisplayObject> CDisplayObjectsCreator::CreateDisplayObjectFromDefWithChildren(
    const CKtvVariant& definition)
{
    // The mutex is taken once for the object and again for its children, so unless the caller
    // already holds it, another thread's creation may run in between.
    std::shared_ptr<IDisplayObject> object = CreateDisplayObjectFromDef(definition);
    if (object) {
        // The result of building the children is ignored: the object is returned even when some of
        // them were skipped.
        if (const CKtvVariant* children = ChildrenOf(definition))
            CreateStuctureFromDefFile(object.get(), *children);
    }
    return object;
}

bool CDisplayObjectsCreator::CreateStuctureFromDefFile(IDisplayObject* parent, const CKtvVariant& definitions)
{
    if (definitions.GetType() != CKtvVariant::Type::VECTOR || definitions.GetSize() == 0)
        return false;
    // Held for the whole tree. Each nested call locks again on the same thread, which a plain
    // mutex would not allow.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Runs of siblings of one type cost a single lookup.
    TKtvString<char> lastTypeName;
    // Starts empty along with the name; since empty names are skipped below, the first usable
    // element always triggers a lookup. Types image, image, text, image cost three lookups,
    // because only the previous name is remembered.
    DisplayObjectFactory lastFactory;
    // The size is read at every step: a factory may change the vector it was built from.
    for (size_t i = 0; i < definitions.GetSize(); ++i) {
        const std::shared_ptr<CKtvVariant> entry = definitions.VectorPtrAt(static_cast<int>(i));
        if (!entry || entry->GetType() != CKtvVariant::Type::MAP)
            continue;
        // The factory and the search for children both use this local variant, not the vector's
        // slot, which a factory may have changed by then.
        const CKtvVariant element = *entry;
        const TKtvString<char> typeName = TypeNameOf(element);
        if (typeName.empty())
            continue;
        if (typeName != lastTypeName) {
            lastTypeName = typeName;
            lastFactory = FindFactory(typeName);
        }
        // An unregistered name is remembered too, so a run of such siblings is skipped after one
        // failed lookup.
        if (!lastFactory)
            continue;
        std::shared_ptr<IDisplayObject> object = lastFactory(element);
        if (!object)
            continue;
        // Without a parent this loop keeps no reference past the iteration, so the object lives on
        // only if something else holds it.
        if (parent)
            parent->AddChild(object, true);
        // The raw pointer stays valid during the recursion because the local shared pointer still
        // owns the object. The nested call has its own remembered factory, so this level's is
        // undisturbed.
        if (const CKtvVariant* children = ChildrenOf(element))
            CreateStuctureFromDefFile(object.get(), *children);
    }
    return true;
}

} // namespace libzarn
