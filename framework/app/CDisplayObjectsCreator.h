#pragma once
// Builds display objects from definition maps: a registry from type name (exact, case-sensitive) to factory.
// One recursive lock serialises registration and creation; factories run under it and may re-enter the creator.

#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "shared/variant/CKtvVariant.h"
#include "shared/text/TKtvString.h"

namespace libzarn {

class IDisplayObject;

class CDisplayObjectsCreator {
public:
    // Makes a new object from the whole definition; empty when it cannot.
    using DisplayObjectFactory = std::function<std::shared_ptr<IDisplayObject>(const CKtvVariant& definition)>;

    // Registers the framework's own types.
    CDisplayObjectsCreator();
    virtual ~CDisplayObjectsCreator();

    CDisplayObjectsCreator(const CDisplayObjectsCreator&) = delete;
    CDisplayObjectsCreator& operator=(const CDisplayObjectsCreator&) = delete;

    // False for an empty name or factory, and for a name already registered (the first factory stays).
    bool Register(const TKtvString<char>& typeName, const DisplayObjectFactory& factory);
    bool IsObjectRegisteredByType(const TKtvString<char>& typeName);

    // The factory's result for the name; empty for an unregistered name.
    std::shared_ptr<IDisplayObject> CreateDisplayObject(const TKtvString<char>& typeName,
                                                        const CKtvVariant& definition);
    // The object of a definition map named by its "type"; the factory receives the whole map. Empty for anything
    // that is not a map, has no or an empty "type", or names an unregistered type.
    std::shared_ptr<IDisplayObject> CreateDisplayObjectFromDef(const CKtvVariant& definition);
    // As CreateDisplayObjectFromDef, then its "children" vector built below it.
    std::shared_ptr<IDisplayObject> CreateDisplayObjectFromDefWithChildren(const CKtvVariant& definition);
    // Builds every definition of the vector, depth first, each added to the parent (when there is one) before its
    // own children are built. Elements that cannot be built are skipped with their children. False only when the
    // definitions are not a non-empty vector.
    bool CreateStuctureFromDefFile(IDisplayObject* parent, const CKtvVariant& definitions);

private:
    void RegisterFrameworkDefaultObjects();
    // The factory registered under the name, or an empty one; called with the lock held.
    DisplayObjectFactory FindFactory(const TKtvString<char>& typeName) const;

    std::map<TKtvString<char>, DisplayObjectFactory> m_mapCreators;
    std::recursive_mutex m_mutex;
};

} // namespace libzarn
