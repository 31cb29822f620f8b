#pragma once
// A stack whose slots are kept when popped and written again by later pushes, so that balanced push/pop per frame
// allocates nothing once the deepest nesting has been seen. Pop on an empty stack answers false and changes nothing.

#include <cstddef>
#include <vector>

namespace libzarn {

template <typename T>
class TReusableStack {
public:
    void Push(const T& value)
    {
        if (m_uDepth < m_vecSlots.size())
            m_vecSlots[m_uDepth] = value;
        else
            m_vecSlots.push_back(value);
        ++m_uDepth;
    }

    // Writes the popped value into out; false (out untouched) when nothing is pushed.
    bool Pop(T& out)
    {
        if (m_uDepth == 0)
            return false;
        --m_uDepth;
        out = m_vecSlots[m_uDepth];
        return true;
    }

    bool Pop()
    {
        if (m_uDepth == 0)
            return false;
        --m_uDepth;
        return true;
    }

    // The top value; only valid when not empty.
    const T& Top() const { return m_vecSlots[m_uDepth - 1]; }
    bool IsEmpty() const { return m_uDepth == 0; }
    size_t GetDepth() const { return m_uDepth; }
    // Forgets every pushed value; the slots stay for reuse.
    void Clear() { m_uDepth = 0; }
    size_t GetSlotCount() const { return m_vecSlots.size(); }

private:
    std::vector<T> m_vecSlots;
    size_t m_uDepth = 0;
};

} // namespace libzarn
