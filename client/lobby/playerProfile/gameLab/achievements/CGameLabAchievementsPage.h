#pragma once
// What every achievements level page shares: one role set per orientation bound from its content tree by the
// page's "childrenPatterns", and each update reading the level's map from the Game Lab table before showing it.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/lobby/playerProfile/gameLab/CGameLabSectionPageBase.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/tools/CKtvFormatAmount.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBGameLabDataTable.h"
#include "pokerlib/displayobject/bars/CCircleProgressBar.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

// TSet holds pRoot (the content root) first, then the level's roles.
template <typename TSet>
class CGameLabAchievementsPage : public CGameLabSectionPageBase {
public:
    using Base = CGameLabSectionPageBase;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override
    {
        m_sets = {std::make_unique<TSet>(), std::make_unique<TSet>()};
        m_pCurrentSet = nullptr;
        return Base::Create(container, pDefinitions);
    }
    bool Show(bool bShow) override
    {
        const bool bResult = Base::Show(bShow);
        if (bResult && bShow)
            UpdatePageContentUI();
        return bResult;
    }
    bool CreateInjectableObjects(CKtvObject* pDefinitions) override { return CreateInjectableObjectsGeneric(pDefinitions); }
    void AssignInjectableObjects(int nOrientation) override
    {
        const size_t k = OrientationIndex(nOrientation);
        if (!m_sets[k])
            return;
        TSet& set = *m_sets[k];
        if (!set.pRoot && m_contentRoots[k]) {
            set.pRoot = m_contentRoots[k].get();
            if (ktvpokerlib::dbread::IsMap(&m_pagePatterns[k]))
                AssignRoles(set, m_pagePatterns[k]);
            if (m_pBaseSet && m_pBaseSet->pContainerContentInjection)
                m_pBaseSet->pContainerContentInjection->AddChild(m_contentRoots[k], true);
        }
        m_pCurrentSet = &set;
    }
    void UpdatePageContentUI() override
    {
        ReadPageValues();
        if (m_pCurrentSet)
            ShowPageValues(*m_pCurrentSet);
    }
    void ShowPageLockedState(bool bLocked) override
    {
        Base::ShowPageLockedState(bLocked);
        if (m_pCurrentSet && m_pCurrentSet->pRoot)
            m_pCurrentSet->pRoot->SetVisible(!bLocked);
    }
    // Reads the level's keys from the table's map; nothing without a table.
    virtual void ReadPageValues() = 0;

    const TSet* GetCurrentSet() const { return m_pCurrentSet; }

protected:
    virtual void AssignRoles(TSet& set, const CKtvVariant& patterns) = 0;
    virtual void ShowPageValues(TSet& set) = 0;

    // The level's "data" map (held while the page reads), or null without a table or when it is no map.
    std::shared_ptr<CKtvVariant> PageData() const
    {
        if (!m_pGameLabTable)
            return nullptr;
        std::shared_ptr<CKtvVariant> spData =
            m_pGameLabTable->GetPageSpecificData(m_nSectionType, m_nSectionSubType, m_nPageLevel);
        return spData && ktvpokerlib::dbread::IsMap(spData.get()) ? spData : std::make_shared<CKtvVariant>(CKtvVariant::VariantMap{});
    }
    // The role of that key as T (a text field, a progress bar, ...), or null.
    template <typename T>
    static T* Role(libzarn::IDisplayObject* pRoot, const CKtvVariant& patterns, const char* pszKey)
    {
        return dynamic_cast<T*>(ChildByPattern(pRoot, patterns, pszKey));
    }
    static libzarn::ITextField* TextRole(libzarn::IDisplayObject* pRoot, const CKtvVariant& patterns, const char* pszKey)
    {
        return TextFieldOf(ChildByPattern(pRoot, patterns, pszKey));
    }
    // Every path of the list under the key, in order; an entry that finds nothing (or not a T) stays null.
    template <typename T>
    static std::vector<T*> RoleList(libzarn::IDisplayObject* pRoot, const CKtvVariant& patterns, const char* pszKey)
    {
        std::vector<T*> vec;
        const CKtvVariant* pList = ktvpokerlib::dbread::Find(patterns, pszKey);
        for (size_t n = 0; n < ktvpokerlib::dbread::VectorSize(pList); ++n)
            vec.push_back(dynamic_cast<T*>(PathObject(pRoot, ktvpokerlib::dbread::At(*pList, n))));
        return vec;
    }
    // The text fields of the list under the key, in order, up to the first path that finds no text field.
    static std::vector<libzarn::ITextField*> TextListUntilMissing(libzarn::IDisplayObject* pRoot,
                                                                  const CKtvVariant& patterns, const char* pszKey)
    {
        std::vector<libzarn::ITextField*> vec;
        const CKtvVariant* pList = ktvpokerlib::dbread::Find(patterns, pszKey);
        for (size_t n = 0; n < ktvpokerlib::dbread::VectorSize(pList); ++n) {
            libzarn::ITextField* pText = TextFieldOf(PathObject(pRoot, ktvpokerlib::dbread::At(*pList, n)));
            if (!pText)
                break;
            vec.push_back(pText);
        }
        return vec;
    }
    static libzarn::IDisplayObject* PathObject(libzarn::IDisplayObject* pRoot, const CKtvVariant* pPath)
    {
        if (!pRoot || !pPath || pPath->GetType() != CKtvVariant::Type::STRING || pPath->AsString().empty())
            return nullptr;
        return libzarn::CDisplayObject::GetChildByIndexPattern(pRoot, pPath->AsString()).get();
    }
    static libzarn::IDisplayObject* ObjectOf(libzarn::ITextField* pText) { return dynamic_cast<libzarn::IDisplayObject*>(pText); }
    static void SetVisible(libzarn::IDisplayObject* pObject, bool bVisible)
    {
        if (pObject)
            pObject->SetVisible(bVisible);
    }
    static void SetVisible(libzarn::ITextField* pText, bool bVisible) { SetVisible(ObjectOf(pText), bVisible); }
    static void SetText(libzarn::ITextField* pText, const TKtvString<char>& strText)
    {
        if (pText)
            pText->SetText(strText);
    }

    // The currency formatter's text of the amount in that kind (10 grouped, 11 compact); empty without a formatter.
    static TKtvString<char> Credits(int64_t nAmount, libzarn::ELIBZARNELOFORMATAMOUNT eKind)
    {
        const std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> spFormatter =
            CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
        return spFormatter ? spFormatter->FormatCredits(nAmount, eKind) : TKtvString<char>();
    }
    // Unlocking while the lock object is hidden refreshes the content before it shows; locking hides it.
    void ShowLockObject(libzarn::IDisplayObject* pLock, bool bLocked)
    {
        if (!pLock)
            return;
        if (!bLocked && !pLock->GetVisible())
            UpdatePageContentUI();
        pLock->SetVisible(!bLocked);
    }
    // One sector of a ring at the running angle: shown at its share less the gap, the angle then passing it and
    // one gap; a share of 0 or less hides it and keeps the angle. A ratio the bar refuses leaves its own.
    static void PlaceSector(ktvpokerlib::CCircleProgressBar& sector, float fShare, float fGap, float& fAngle)
    {
        if (!(fShare > 0.0f)) {
            sector.SetVisible(false);
            return;
        }
        const float fRatio = fShare - fGap / 360.0f;
        sector.SetRotation(fAngle);
        sector.SetProgressRatio(fRatio);
        sector.SetVisible(true);
        fAngle += fRatio * 360.0f + fGap;
    }
    // The numbers of a list value as floats; nothing when it is no list.
    static std::vector<float> FloatList(const CKtvVariant* pList)
    {
        std::vector<float> vec;
        for (size_t n = 0; n < ktvpokerlib::dbread::VectorSize(pList); ++n)
            vec.push_back(static_cast<float>(ktvpokerlib::dbread::Double(ktvpokerlib::dbread::At(*pList, n))));
        return vec;
    }
    static std::vector<bool> BoolList(const CKtvVariant* pList)
    {
        std::vector<bool> vec;
        for (size_t n = 0; n < ktvpokerlib::dbread::VectorSize(pList); ++n)
            vec.push_back(ktvpokerlib::dbread::Bool(ktvpokerlib::dbread::At(*pList, n)));
        return vec;
    }
    // The integers of a list value; nothing when it is no list.
    template <typename TInt>
    static std::vector<TInt> IntegerList(const CKtvVariant* pList)
    {
        std::vector<TInt> vec;
        for (size_t n = 0; n < ktvpokerlib::dbread::VectorSize(pList); ++n)
            vec.push_back(static_cast<TInt>(ktvpokerlib::dbread::Int64(ktvpokerlib::dbread::At(*pList, n))));
        return vec;
    }

    std::array<std::unique_ptr<TSet>, 2> m_sets;
    TSet* m_pCurrentSet = nullptr;
};
