#pragma once
// A display object reduced to named numeric properties, for tween tests: it records every property write and
// reads names in lower case, writes them exactly, like the framework's display objects.

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "framework/displayobj/CDisplayObject.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvtest {

class CFakeDisplayObject : public libzarn::CDisplayObject {
public:
    bool GetPropertyValue(const TKtvString<char>& name, CKtvVariant& value) override
    {
        TKtvString<char> lower = name;
        lower.ToLower();
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_mapProperties.find(lower);
        if (it != m_mapProperties.end())
            value = CKtvVariant(it->second);
        return true;
    }

    void SetPropertyValue(const TKtvString<char>& name, const CKtvVariant& value) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecWrites.emplace_back(name, value.AsDouble());
        if (m_mapProperties.count(name))
            m_mapProperties[name] = value.AsDouble();
    }

    // Declares a property the object knows, with its current value.
    void Define(const std::string& name, double value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_mapProperties[name] = value;
    }
    double Get(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_mapProperties.at(name);
    }
    std::vector<std::pair<std::string, double>> Writes()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecWrites;
    }
    void ClearWrites()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecWrites.clear();
    }

private:
    std::mutex m_mutex;
    std::map<std::string, double> m_mapProperties;
    std::vector<std::pair<std::string, double>> m_vecWrites;
};

} // namespace ktvtest
