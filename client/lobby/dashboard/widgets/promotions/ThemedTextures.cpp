// The themed widgets' texture choice.

#include "client/lobby/dashboard/widgets/promotions/ThemedTextures.h"

#include "pokerlib/db/DBValueReaders.h"

namespace dbread = ktvpokerlib::dbread;

namespace dashboard {

// Decides by the kind of the configured value, list first: with a list the key is not looked at,
// and where no branch copies anything the default-constructed value is returned.
CKtvVariant ChooseThemedTextures(const CKtvVariant& configured, const TKtvString<char>& strKey)
{
    CKtvVariant chosen;
    if (dbread::IsVector(&configured)) {
        chosen.CopyFrom(configured);
    } else if (dbread::IsMap(&configured) && !strKey.empty()) {
        if (const CKtvVariant* pList = dbread::Find(configured, strKey.c_str()); dbread::IsVector(pList))
            chosen.CopyFrom(*pList);
    }
    return chosen;
}

} // namespace dashboard
