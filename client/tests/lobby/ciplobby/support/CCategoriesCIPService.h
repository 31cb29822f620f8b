#pragma once
// A casino games service with scripted categories and, per category, its games in order; launches are recorded.
// Offered through the library's service lookup by a ktvpokertest::CScopedWidgetServices. Any thread.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "pokerlib/tests/ui/widgets/support/CFakeCIPService.h"

namespace ktvclienttest {

class CCategoriesCIPService : public ktvpokertest::CFakeCIPService {
public:
    bool GetGamesCategoriesList(std::vector<TKtvString<char>>& out) override
    {
        std::lock_guard<std::mutex> lock(m_mutexCategories);
        if (m_vecCategories.empty())
            return false;
        out.assign(m_vecCategories.begin(), m_vecCategories.end());
        return true;
    }
    bool GetGamesListByCategoryOrdered(const TKtvString<char>& strCategory, std::vector<SGameData>& out) override
    {
        std::lock_guard<std::mutex> lock(m_mutexCategories);
        auto it = m_mapGames.find(strCategory.c_str());
        if (it != m_mapGames.end())
            out.insert(out.end(), it->second.begin(), it->second.end());
        return true;
    }
    void SetCategories(const std::vector<std::string>& vecCategories)
    {
        std::lock_guard<std::mutex> lock(m_mutexCategories);
        m_vecCategories.clear();
        for (const std::string& str : vecCategories)
            m_vecCategories.emplace_back(str.c_str());
    }
    // The category's games, named "<id>" with the full name "Game <id>".
    void SetGames(const std::string& strCategory, const std::vector<std::string>& vecIds)
    {
        std::vector<SGameData> vecGames;
        for (const std::string& strId : vecIds) {
            SGameData game;
            game.m_strGameId = strId.c_str();
            game.m_strFullName = ("Game " + strId).c_str();
            vecGames.push_back(game);
        }
        std::lock_guard<std::mutex> lock(m_mutexCategories);
        m_mapGames[strCategory] = std::move(vecGames);
    }

private:
    std::mutex m_mutexCategories;
    std::vector<TKtvString<char>> m_vecCategories;
    std::map<std::string, std::vector<SGameData>> m_mapGames;
};

} // namespace ktvclienttest
