#include "client/startup/CTalvekStartupVersionStep.h"

#include "shared/json/KtvJsonFunctions.h"
#include "shared/variant/CKtvObject.h"

CTalvekStartupVersionStep::EOutcome CTalvekStartupVersionStep::Decide(const TKtvString<char>& strVersionFile,
                                                                      const TKtvString<char>& strAppVersion)
{
    // A file without a "versions" list is no version file: the step's box.
    const CKtvObject doc = KtvJsonParse(strVersionFile);
    CKtvVariant versions;
    if (doc.GetParameters().empty() || !doc.GetParameter("versions", versions) ||
        versions.GetType() != CKtvVariant::Type::VECTOR)
        return EOutcome::BAD_DOCUMENT;
    return DecideUpdate(strVersionFile, strAppVersion);
}

CTalvekStartupVersionStep::EOutcome CTalvekStartupVersionStep::DecideUpdate(const TKtvString<char>& /*strVersionFile*/,
                                                                            const TKtvString<char>& /*strAppVersion*/)
{
    return EOutcome::NO_NEWER_VERSION;
}
