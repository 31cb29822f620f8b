#pragma once
// The language and time-zone page: two lists, the client languages and the time zones offered in the player's
// jurisdiction, each with the current choice marked; a click writes "language" or makes the zone the player's.

#include <memory>
#include <vector>

#include "client/ui/settings/tabbed/CSettingsTabbedViewPageBase.h"
#include "client/ui/settings/tabbed/providers/CSettingsTabbedViewPageLangTimeZoneDataProvider.h"

namespace libzarn {
class CListView;
}

class CSettingsTabbedViewPageLangTimeZone : public CSettingsTabbedViewPageBase {
public:
    using Row = CSettingsTabbedViewPageLangTimeZoneDataProvider::Row;
    using Rows = std::shared_ptr<const std::vector<Row>>;
    using Entries = std::vector<CKtvVariant::VariantPtr>;

    class __SLangTimeZonePageDisplayObjectsSet__ : public __SDisplayObjectsSet__ {
    public:
        std::shared_ptr<libzarn::IDisplayObject> spLanguageListObject;
        libzarn::CListView* pLanguageList = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> spTimeZoneListObject;
        libzarn::CListView* pTimeZoneList = nullptr;
    };

    CSettingsTabbedViewPageLangTimeZone();
    ~CSettingsTabbedViewPageLangTimeZone() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    // The base's, then both providers (failing without their definitions) and the lists' sources.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void AssignExtraObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pSet) override;
    __SDisplayObjectsSet__* CreateDisplayObjectsSet() override;
    void SyncObjectsWithSettings() override;
    void PrepareUIBeforeBecomingVisible() override;

    const std::vector<Row>& GetLanguageRows() const { return *m_spLanguageRows; }
    const std::vector<Row>& GetTimeZoneRows() const { return *m_spTimeZoneRows; }
    CSettingsTabbedViewPageLangTimeZoneDataProvider* GetLanguageProvider() const { return m_spLanguageProvider.get(); }
    CSettingsTabbedViewPageLangTimeZoneDataProvider* GetTimeZoneProvider() const { return m_spTimeZoneProvider.get(); }
    __SLangTimeZonePageDisplayObjectsSet__* LangTimeZoneSet() const;

    // Whether the jurisdiction's entry of the map keeps the code: "includes" (when given and not empty) keeps
    // exactly its codes, else "excludes" drops its codes; everything else keeps all.
    static bool IsKeptByJurisdiction(const CKtvVariant& byJurisdiction, const TKtvString<char>& strJurisdiction,
                                     const TKtvString<char>& strCode);
    // "(UTC+05:30) Name": the zone's offset at the moment; the name alone for a zone the database does not know.
    static TKtvString<char> TimeZoneRowText(const TKtvString<char>& strZone, const TKtvString<char>& strName,
                                            int64_t llTimestamp);
    // The display name and code of a [name, code] entry; false for anything else.
    static bool ReadEntry(const CKtvVariant* pEntry, TKtvString<char>& strName, TKtvString<char>& strCode);

    // Rebuilds the rows of a list for the jurisdiction (zone rows with their offsets now); the first row whose code
    // is the current one is answered (-1 for none).
    static int BuildRows(const Entries& vecEntries, const CKtvVariant& byJurisdiction,
                         const TKtvString<char>& strJurisdiction, const TKtvString<char>& strCurrent, bool bTimeZones,
                         std::vector<Row>& vecRows);

private:
    void PrepareList(libzarn::CListView* pList, CSettingsTabbedViewPageLangTimeZoneDataProvider* pProvider,
                     const std::shared_ptr<CSettingsTabbedViewPageLangTimeZoneDataProvider>& spProvider,
                     const Entries& vecEntries, const CKtvVariant& byJurisdiction, const char* pszKey,
                     TKtvString<char>& strCurrent, Rows& spRows, bool bRebuild, bool bTimeZones);
    void SyncList(libzarn::CListView* pList, CSettingsTabbedViewPageLangTimeZoneDataProvider* pProvider,
                  const Entries& vecEntries, const std::vector<Row>& vecRows, const char* pszKey,
                  TKtvString<char>& strCurrent);
    void Attach(libzarn::CListView* pList, CSettingsTabbedViewPageLangTimeZoneDataProvider* pProvider,
                const std::shared_ptr<CSettingsTabbedViewPageLangTimeZoneDataProvider>& spProvider);
    void DetachLists();
    int OnListClick(bool bLanguages, const CKtvVariant& payload);
    TKtvString<char> UserString(const char* pszKey) const;

    std::shared_ptr<CSettingsTabbedViewPageLangTimeZoneDataProvider> m_spLanguageProvider;
    std::shared_ptr<CSettingsTabbedViewPageLangTimeZoneDataProvider> m_spTimeZoneProvider;
    Entries m_vecLanguages;
    // Each rebuild makes new rows and hands them to the provider whole; rows once handed over never change.
    Rows m_spLanguageRows = std::make_shared<const std::vector<Row>>();
    TKtvString<char> m_strCurrentLanguage;
    TKtvString<char> m_strJurisdiction;
    // The lists are built at the first showing whatever the jurisdiction, then when it changes.
    bool m_bBuilt = false;
    CKtvVariant m_varLanguagesByJurisdiction;
    CKtvVariant m_varTimeZonesByJurisdiction;
    Entries m_vecTimeZones;
    Rows m_spTimeZoneRows = std::make_shared<const std::vector<Row>>();
    TKtvString<char> m_strCurrentTimeZone;
};
