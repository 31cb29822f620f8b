// The stage's answers to the window's input routing: the hit test under a point and the delivery of key messages
// to the first object that takes them, top-most objects first.
#include <memory>

#include "framework/stage/CStage.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectHitTest.h"

namespace libzarn {

namespace {

// The message number of a key message; 0 when it carries none.
int MessageId(const CKtvVariant& message)
{
    CKtvVariant* value = nullptr;
    if (!message.GetExistingValueRaw("message", value) || !value)
        return 0;
    if (value->GetType() == CKtvVariant::Type::MAP || value->GetType() == CKtvVariant::Type::VECTOR)
        return 0;
    return value->AsInt();
}

// Whether the node takes key messages at all: a framework display object, enabled and touchable, that accepts the
// keyboard or holds the focus.
CDisplayObject* AsKeyboardTarget(IDisplayObject* node)
{
    auto* object = dynamic_cast<CDisplayObject*>(node);
    if (!object || !object->GetEnabled() || !object->GetTouchable())
        return nullptr;
    if (object->GetAcceptKeyboard() || (object->GetFocusable() && object->GetFocusedState()))
        return object;
    return nullptr;
}

// Holds a stage's lock for a scope.
class CStageLockGuard {
public:
    explicit CStageLockGuard(CStage& stage) : m_stage(stage) { m_stage.Lock(); }
    ~CStageLockGuard() { m_stage.Unlock(); }
    CStageLockGuard(const CStageLockGuard&) = delete;
    CStageLockGuard& operator=(const CStageLockGuard&) = delete;

private:
    CStage& m_stage;
};

} // namespace

IDisplayObject* CStage::FindTopTouchableDisplayObject(IDisplayObject* root, const TPoint<int>& point,
                                                      IDisplayObject* node)
{
    if (!node || !node->GetVisible())
        return nullptr;
    if (!node->DoesInterceptChildrenTouches()) {
        // The last child is drawn on top, so it is asked first.
        for (int i = node->GetChildrenCount() - 1; i >= 0; --i) {
            const std::shared_ptr<IDisplayObject> child = node->GetChildAt(i);
            if (!child)
                continue;
            if (IDisplayObject* hit = FindTopTouchableDisplayObject(root, point, child.get()))
                return hit;
        }
    }
    if (!node->GetTouchable() || !node->GetEnabled())
        return nullptr;
    return hittest::IsPointOnNode(node, root, point) ? hittest::TakerOfPressOn(node, root, point) : nullptr;
}

bool CStage::HandleKeyboardMessage(IDisplayObject* node, const CKtvVariant& message)
{
    // The search and the handler both run under the stage lock (it is recursive, so each level takes it again): the
    // flags the search reads are written under it by the views on the message thread.
    CStageLockGuard lock(*this);
    if (!node || !node->GetVisible())
        return false;
    for (int i = node->GetChildrenCount() - 1; i >= 0; --i) {
        const std::shared_ptr<IDisplayObject> child = node->GetChildAt(i);
        if (child && HandleKeyboardMessage(child.get(), message))
            return true;
    }
    CDisplayObject* target = AsKeyboardTarget(node);
    if (!target)
        return false;

    switch (MessageId(message)) {
    case 258: // character
    case 262: // dead character
    case 646: // input-method character
        return target->OnCharKey(message);
    case 256: // key down
    case 260: // system key down
        return target->OnKeyDown(message);
    default:
        return target->OnKeyUp(message);
    }
}

} // namespace libzarn
