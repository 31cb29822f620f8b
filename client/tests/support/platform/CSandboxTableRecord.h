#pragma once
// A world table's state as the sandbox's table engine gives it (GET /_sandbox/game/tables/{id}), read for what a
// whole-client test checks: its phase, the hands played, the hero's refused requests, and whether every hand's
// chips add up.

#include <cjson/cJSON.h>

#include <memory>
#include <string>
#include <vector>

namespace ktvclienttest {

class CSandboxTableRecord {
public:
    explicit CSandboxTableRecord(const std::string& strJson);

    bool Valid() const { return m_spRoot != nullptr; }
    std::string Phase() const;
    // The hands the table finished.
    int Hands() const;
    // The "kind" of each refused request ("twice", "notTurn", "late", ...), in order.
    std::vector<std::string> ErrorKinds() const;
    // One line for each hand whose stacks after it differ from those before it, whose pots paid out other than what
    // went in, or whose stacks before it differ from those after the one before plus the buy-ins between them; the
    // first hand's stacks before it are the seated stacks plus the hero's buy-in (llSeated).
    std::vector<std::string> HandsThatDoNotAddUp(long long llSeated) const;
    // A sit-and-go's winner ("" while it plays) and the hero's place (0 while the hero is in).
    std::string Winner() const;
    int HeroPlace() const;
    // The hero's buy-ins the table took.
    std::vector<long long> BuyIns() const;
    const std::string& Json() const { return m_strJson; }

private:
    const cJSON* World() const;

    std::string m_strJson;
    std::shared_ptr<cJSON> m_spRoot;
};

} // namespace ktvclienttest
