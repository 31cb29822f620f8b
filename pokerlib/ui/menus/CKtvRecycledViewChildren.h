#pragma once
// The children of list item views at fixed index paths, found once per view: a list hands the same few views back
// as it scrolls. The children are held with the view's identity, so that nothing kept dangles; not thread-safe.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

namespace libzarn {
class IDisplayObject;
}

namespace ktvpokerlib {

class CKtvRecycledViewChildren {
public:
    using Object = std::shared_ptr<libzarn::IDisplayObject>;
    using Path = std::vector<size_t>;

    // Remembers the children of at most this many views; the oldest make way.
    explicit CKtvRecycledViewChildren(size_t nViews = 16) : m_nViews(nViews > 0 ? nViews : 1) {}

    // The view's children at the paths, in their order (empty where a path is empty or leads nowhere). The paths
    // must be the same at every call; a cache whose paths change is replaced.
    const std::vector<Object>& Of(const Object& spView, std::initializer_list<const Path*> paths);

private:
    struct SEntry {
        std::weak_ptr<libzarn::IDisplayObject> wpView;
        std::vector<Object> vecChildren;
    };

    size_t m_nViews;
    std::vector<SEntry> m_vecEntries;
    size_t m_nNext = 0;
    // Where the search starts: the entry after the last one found, as a list walks its views in order.
    size_t m_nHint = 0;
};

} // namespace ktvpokerlib
