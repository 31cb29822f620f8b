#pragma once
// What every hall-of-fame level page shares on top of the level-page pattern: the content container shown while
// unlocked, replay clicks turned into one replay request each, and the readers and writers of records and texts.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsPage.h"
#include "framework/app/FrameworkMessageIds.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"

// TSet holds pRoot first and pContainerContent (null: the root) among the level's roles.
template <typename TSet>
class CGameLabHoFPage : public CGameLabAchievementsPage<TSet> {
public:
    using Base = CGameLabAchievementsPage<TSet>;
    using Record = std::shared_ptr<CKtvVariant>;
    static constexpr const char* DATE_FORMAT = "%d.%m.%Y";

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override
    {
        const int nResult = Base::OnMessage(pSender, nId, payload);
        if (!this->m_bVisible || !this->m_pCurrentSet || !this->m_pCurrentSet->pRoot)
            return nResult;
        if (nId == libzarn::ZRM_LCLICK_END && pSender) {
            uint64_t llHandId = 0;
            if (!ReplayOfClick(*this->m_pCurrentSet, pSender, llHandId))
                return nResult;
            if (llHandId != 0 && this->m_bReplayEnabled)
                this->OpenReplayerTable(llHandId);
            return 0;
        }
        return OnOtherMessage(nId, nResult);
    }
    // The content container follows the lock: unlocking while it is hidden refreshes first.
    void ShowPageLockedState(bool bLocked) override
    {
        CGameLabSectionPageBase::ShowPageLockedState(bLocked);
        if (this->m_pCurrentSet)
            this->ShowLockObject(ContentOf(*this->m_pCurrentSet), bLocked);
    }

    // The number of elements of a record (0 when it is no list) and its element n when it has one.
    static size_t Size(const CKtvVariant* pRecord) { return ktvpokerlib::dbread::VectorSize(pRecord); }
    static const CKtvVariant* Field(const CKtvVariant* pRecord, size_t n)
    {
        return n < Size(pRecord) ? ktvpokerlib::dbread::At(*pRecord, n) : nullptr;
    }
    // The elements of a list value as kept records; nothing when it is no list.
    static std::vector<Record> Records(const CKtvVariant* pList)
    {
        std::vector<Record> vec;
        for (size_t n = 0; n < Size(pList); ++n)
            vec.push_back(pList->AsVector()[n] ? pList->AsVector()[n] : std::make_shared<CKtvVariant>());
        return vec;
    }
    static TKtvString<char> Euro(int64_t nAmount, int nKind)
    {
        const std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> spFormatter =
            CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
        return spFormatter ? spFormatter->FormatEuro(nAmount, static_cast<libzarn::ELIBZARNELOFORMATAMOUNT>(nKind))
                           : TKtvString<char>();
    }
    static TKtvString<char> CreditsOf(int64_t nAmount, int nKind)
    {
        return Base::Credits(nAmount, static_cast<libzarn::ELIBZARNELOFORMATAMOUNT>(nKind));
    }
    // A day in the player's zone; moments beyond the signed range read as its end.
    static TKtvString<char> DateText(uint64_t llTime)
    {
        return ktvpokerlib::CDateTimeUtil::FormatTimestamp(static_cast<int64_t>(std::min<uint64_t>(llTime, INT64_MAX)),
                                                           DATE_FORMAT, true, false, false);
    }
    // Shows the field with the text, or hides it (its text then left).
    static void ShowText(libzarn::ITextField* pText, bool bShow, const TKtvString<char>& strText = {})
    {
        if (bShow)
            Base::SetText(pText, strText);
        Base::SetVisible(pText, bShow);
    }
    static void ShowDate(libzarn::ITextField* pText, const CKtvVariant* pDate)
    {
        const uint64_t llTime = ktvpokerlib::dbread::UInt64(pDate);
        ShowText(pText, llTime != 0, llTime != 0 ? DateText(llTime) : TKtvString<char>());
    }
    // A replay button's tag: the hand id, or 0; visible exactly when it is not 0.
    static void SetReplayTag(libzarn::IDisplayObject* pButton, uint64_t llHandId)
    {
        if (!pButton)
            return;
        pButton->SetTag(CKtvVariant(static_cast<unsigned long long>(llHandId)));
        pButton->SetVisible(llHandId != 0);
    }
    // The hand id of a tag: only a number is one.
    static uint64_t TagHandId(const libzarn::IDisplayObject* pButton)
    {
        if (!pButton)
            return 0;
        const CKtvVariant& tag = pButton->GetTag();
        return ktvpokerlib::dbread::IsNumber(&tag) ? ktvpokerlib::dbread::UInt64(&tag) : 0;
    }
    // One entry per path of the list under the key (null where it finds no T).
    template <typename T>
    static std::vector<T*> RoleListOf(libzarn::IDisplayObject* pRoot, const CKtvVariant& patterns, const char* pszKey)
    {
        return Base::template RoleList<T>(pRoot, patterns, pszKey);
    }
    // Fields of an object list up to the first path that finds none (or no T).
    template <typename T>
    static std::vector<T*> ListUntilMissing(libzarn::IDisplayObject* pRoot, const CKtvVariant& patterns,
                                            const char* pszKey)
    {
        std::vector<T*> vec;
        for (T* p : Base::template RoleList<T>(pRoot, patterns, pszKey)) {
            if (!p)
                break;
            vec.push_back(p);
        }
        return vec;
    }
    // The text fields of a list, one entry per path (null where a path finds no text field).
    static std::vector<libzarn::ITextField*> TextList(libzarn::IDisplayObject* pRoot, const CKtvVariant& patterns,
                                                      const char* pszKey)
    {
        std::vector<libzarn::ITextField*> vec;
        for (libzarn::IDisplayObject* p : Base::template RoleList<libzarn::IDisplayObject>(pRoot, patterns, pszKey))
            vec.push_back(CGameLabSectionPageBase::TextFieldOf(p));
        return vec;
    }
    static std::vector<libzarn::ITextField*> TextListUntilMissing(libzarn::IDisplayObject* pRoot,
                                                                  const CKtvVariant& patterns, const char* pszKey)
    {
        return Base::TextListUntilMissing(pRoot, patterns, pszKey);
    }
    // The child at the key's path with its "%d" replaced by n (a plain replacement: no other conversion of the
    // path is read), or null.
    static libzarn::IDisplayObject* IndexedChild(libzarn::IDisplayObject* pRoot, const CKtvVariant& patterns,
                                                 const char* pszKey, int n)
    {
        const CKtvVariant* pPath = ktvpokerlib::dbread::Find(patterns, pszKey);
        if (!pRoot || !pPath || pPath->GetType() != CKtvVariant::Type::STRING)
            return nullptr;
        std::string strPath = pPath->AsString().c_str();
        const size_t nAt = strPath.find("%d");
        if (nAt != std::string::npos)
            strPath.replace(nAt, 2, std::to_string(n));
        if (strPath.empty())
            return nullptr;
        return libzarn::CDisplayObject::GetChildByIndexPattern(pRoot, strPath.c_str()).get();
    }
    template <typename TList>
    static auto* Nth(const TList& vec, size_t n)
    {
        return n < vec.size() ? vec[n] : nullptr;
    }
    // The container the key names; the root itself when the key gives the empty path, none when it is absent.
    static libzarn::IDisplayObject* ContainerOrRoot(libzarn::IDisplayObject* pRoot, const CKtvVariant& patterns,
                                                    const char* pszKey)
    {
        const CKtvVariant* pPath = ktvpokerlib::dbread::Find(patterns, pszKey);
        if (pPath && pPath->GetType() == CKtvVariant::Type::STRING && pPath->AsString().empty())
            return pRoot;
        return CGameLabSectionPageBase::ChildByPattern(pRoot, patterns, pszKey);
    }
    // The content container bound under "containerContent", the root when that key finds nothing.
    static libzarn::IDisplayObject* ContentOf(const TSet& set)
    {
        return set.pContainerContent ? set.pContainerContent : set.pRoot;
    }

protected:
    // True when the sender is one of the page's replay controls; then the hand id it asks for (0: none).
    virtual bool ReplayOfClick(TSet&, libzarn::IDisplayObject*, uint64_t&) { return false; }
    // Any other message once the base handled it (its result given); returns the result to pass on.
    virtual int OnOtherMessage(int, int nResult) { return nResult; }
};
