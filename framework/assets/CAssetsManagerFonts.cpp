// The assets manager's font substitutions: the table from font id to substitute id, the per-language lists from the
// start-up configuration, and their application when the default localizer loads a language. The table changes
// under the font lock; the changes are announced (4113 to every window, the event to the manager's listeners) only
// after the lock is released, since a listener of a load's completion may hold the dispatch lock and ask for a font.

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/events/CEventListener.h"
#include "framework/window/IWindowsHost.h"

namespace libzarn {

namespace {

using String = TKtvString<char>;
using Type = CKtvVariant::Type;

} // namespace

// Null when there is no host or the host is not a CBoss, so callers check the result before using
// it.
CLangLocalizer* CAssetsManager::DefaultLangLocalizer()
{
    auto* pBoss = dynamic_cast<CBoss*>(IWindowsHost::Get());
    return pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
}

void CAssetsManager::ListenToLangLocalizer(CLangLocalizer* pLocalizer)
{
    if (!pLocalizer)
        return;
    // The member keeps the listener alive, since dispatchers hold listeners only weakly. The
    // lambda captures a bare this, so releasing the member is what ends the calls into this
    // manager.
    m_spLanguageLoadedListener =
        CEventListener::Create(CLangLocalizer::EVENT_LANGUAGE_LOADED,
                               [this](IEvent* pEvent) { OnLangLocalizerLanguageLoadedEventHandler(pEvent); });
    pLocalizer->AddEventListener(m_spLanguageLoadedListener);
}

void CAssetsManager::AnnounceFontChanges(const std::vector<SFontChange>& vecChanges)
{
    for (const SFontChange& change : vecChanges) {
        CKtvVariant varPayload;
        // A cleared table is announced with an empty payload and null event data. That is how
        // receivers tell it from the change of a single font.
        if (!change.m_bAll) {
            varPayload.AddToMap("fontId", change.m_strFontID.c_str());
            varPayload.AddToMap("added", change.m_bAdded);
        }
        if (IWindowsHost* pHost = IWindowsHost::Get())
            pHost->BroadcastFrameworkMessage(ZRM_FONT_SUBSTITUTIONS_CHANGED, varPayload);
        // Local to this iteration: the pointer given to the event is good only during the
        // dispatch, so a listener must not keep it.
        SFontSubstitutionChange data{change.m_strFontID.c_str(), change.m_bAdded};
        DispatchEventWith(EVENT_FONT_SUBSTITUTION_CHANGED, false, change.m_bAll ? nullptr : &data);
    }
}

// The caller holds m_mutexTTFonts and announces vecChanges after releasing it. A record is
// appended only when the table really changed, so a refused call announces nothing.
bool CAssetsManager::AddFontSubstitutionLocked(const String& strFontID, const String& strSubstituteID,
                                               std::vector<SFontChange>& vecChanges)
{
    if (strFontID.empty() || strSubstituteID.empty())
        return false;
    // emplace never overwrites: with A -> B in the table, adding A -> C returns false and A keeps
    // B. To replace a substitute, remove the old one first.
    if (!m_mapFontSubstitutions.emplace(strFontID, strSubstituteID).second)
        return false;
    vecChanges.push_back({strFontID, true, false});
    return true;
}

bool CAssetsManager::RemoveFontSubstitutionLocked(const String& strFontID, std::vector<SFontChange>& vecChanges)
{
    if (strFontID.empty() || m_mapFontSubstitutions.erase(strFontID) == 0)
        return false;
    vecChanges.push_back({strFontID, false, false});
    return true;
}

bool CAssetsManager::RemoveAllFontsSubstitutionsLocked(std::vector<SFontChange>& vecChanges)
{
    if (m_mapFontSubstitutions.empty())
        return false;
    m_mapFontSubstitutions.clear();
    // One record with an empty id and m_bAll set stands for the whole table, however many entries
    // it had.
    vecChanges.push_back({String(), false, true});
    return true;
}

bool CAssetsManager::AddFontSubstitution(const String& strFontID, const String& strSubstituteID)
{
    std::vector<SFontChange> vecChanges;
    bool bAdded = false;
    {
        // The inner scope ends the lock before the announcement. The mutex is recursive, so a
        // caller already holding it would still hold it while listeners run.
        std::lock_guard<std::recursive_mutex> lock(m_mutexTTFonts);
        bAdded = AddFontSubstitutionLocked(strFontID, strSubstituteID, vecChanges);
    }
    AnnounceFontChanges(vecChanges);
    return bAdded;
}

bool CAssetsManager::RemoveFontSubstitution(const String& strFontID)
{
    std::vector<SFontChange> vecChanges;
    bool bRemoved = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTTFonts);
        bRemoved = RemoveFontSubstitutionLocked(strFontID, vecChanges);
    }
    AnnounceFontChanges(vecChanges);
    return bRemoved;
}

bool CAssetsManager::RemoveAllFontsSubstitutions()
{
    std::vector<SFontChange> vecChanges;
    bool bRemoved = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTTFonts);
        bRemoved = RemoveAllFontsSubstitutionsLocked(vecChanges);
    }
    AnnounceFontChanges(vecChanges);
    return bRemoved;
}

bool CAssetsManager::IsFontSubstituted(const String& strFontID)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTTFonts);
    return m_mapFontSubstitutions.count(strFontID) != 0;
}

// Follows one step only: with A -> B and B -> C, asking for A gives B. An empty result means no
// substitute, which is unambiguous because empty substitutes are refused on adding.
String CAssetsManager::GetFontSubstitute(const String& strFontID)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTTFonts);
    const auto it = m_mapFontSubstitutions.find(strFontID);
    return it == m_mapFontSubstitutions.end() ? String() : it->second;
}

void CAssetsManager::ConfigureFontsSubstitutionData(const CKtvVariant* pData)
{
    if (!pData || pData->GetType() != Type::MAP || pData->AsMap().empty())
        return;
    bool bAny = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTTFonts);
        for (const auto& [strLanguage, spList] : pData->AsMap()) {
            if (!spList || spList->GetType() != Type::VECTOR)
                continue;
            std::vector<std::pair<String, String>> vecPairs;
            for (const auto& spPair : spList->AsVector()) {
                // A malformed pair is skipped alone: of [[A, B], [C]] only A -> B is kept.
                if (!spPair || spPair->GetType() != Type::VECTOR || spPair->AsVector().size() != 2)
                    continue;
                const auto& vecEntries = spPair->AsVector();
                // A null entry becomes an empty string, which AddFontSubstitutionLocked refuses
                // later.
                auto text = [](const std::shared_ptr<CKtvVariant>& sp) { return sp ? sp->AsString() : String(); };
                vecPairs.emplace_back(text(vecEntries[0]), text(vecEntries[1]));
            }
            // A language's new list replaces its old one whole, while a list without a usable pair
            // leaves the old one in place.
            if (!vecPairs.empty())
                m_mapFontsSubstitutionData[strLanguage] = std::move(vecPairs);
        }
        bAny = !m_mapFontsSubstitutionData.empty();
    }
    // The language may have been loaded before its lists arrived, so they are applied now rather
    // than at the next load.
    if (bAny)
        OnLangLocalizerLanguageLoadedEventHandler(nullptr);
}

void CAssetsManager::OnLangLocalizerLanguageLoadedEventHandler(IEvent*)
{
    std::vector<SFontChange> vecChanges;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTTFonts);
        // Returns before the language is remembered, so lists configured later still apply to a
        // language that is already loaded.
        if (m_mapFontsSubstitutionData.empty())
            return;
        CLangLocalizer* pLocalizer = DefaultLangLocalizer();
        if (!pLocalizer)
            return;
        const String strLanguage = pLocalizer->GetLoadedLanguage();
        if (strLanguage == m_strFontsSubstitutionLanguage)
            return;
        // Remembered even when the language has no list, so loading it again does nothing.
        m_strFontsSubstitutionLanguage = strLanguage;
        const auto it = m_mapFontsSubstitutionData.find(strLanguage);
        if (it != m_mapFontsSubstitutionData.end()) {
            // Added over what is in force: a font an earlier language substituted keeps that substitute.
            for (const auto& [strFontID, strSubstituteID] : it->second)
                AddFontSubstitutionLocked(strFontID, strSubstituteID, vecChanges);
            m_bFontsSubstitutionApplied = true;
        } else if (m_bFontsSubstitutionApplied) {
            // Reached when a language without a list follows one that had one. It empties the
            // whole table, entries added by AddFontSubstitution included. With the flag then
            // false, a further language without a list leaves the table alone.
            RemoveAllFontsSubstitutionsLocked(vecChanges);
            m_bFontsSubstitutionApplied = false;
        }
    }
    AnnounceFontChanges(vecChanges);
}

} // namespace libzarn
