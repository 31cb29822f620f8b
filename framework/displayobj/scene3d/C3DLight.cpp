// The light's definition keys.

#include "framework/displayobj/scene3d/C3DLight.h"

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/scene3d/Definition3DValues.h"

namespace libzarn {

namespace {

// Turns a light's definition map into its position and its three float colours. ColourOf scales
// the alpha by 255, so 128 becomes about 0.502, and SetPropertiesAsVariant writes a field only
// when its key is present, so a partial map leaves the other fields as they were.
glm::vec4 ColourOf(const CKtvVariant& value)
{
    const SColor colour = CDisplayObject::ParseDefinitionFileColorValue(value);
    return glm::vec4(colour.GetRedF(), colour.GetGreenF(), colour.GetBlueF(),
                     static_cast<float>(colour.GetAlpha()) / 255.0f);
}

} // namespace

void C3DLight::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    if (definition.GetType() != CKtvVariant::Type::MAP)
        return;
    // Filled only when NumberList succeeds, so it is read nowhere else.
    float position[3];
    if (def3d::NumberList(definition.GetFromMap("pos"), position))
        SetPosition(position[0], position[1], position[2]);
    if (const CKtvVariant* value = definition.GetFromMap("colorAmbient"))
        m_colorAmbient = ColourOf(*value);
    if (const CKtvVariant* value = definition.GetFromMap("colorDiffuse"))
        m_colorDiffuse = ColourOf(*value);
    if (const CKtvVariant* value = definition.GetFromMap("colorSpecular"))
        m_colorSpecular = ColourOf(*value);
}

} // namespace libzarn
