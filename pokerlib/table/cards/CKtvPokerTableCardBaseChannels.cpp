// The table card's definition keys, named properties and animation channels.

#include <cstring>

#include "framework/displayobj/images/CImage.h"
#include "pokerlib/table/cards/CKtvPokerTableCardBase.h"

namespace ktvpokerlib {

namespace {

// Pairs a name used in timelines and property calls with its channel number; GetChannelTypeByName
// returns the number of the first row whose name matches.
struct SCardChannelName {
    const char* name;
    int channel;
};

using Card = CKtvPokerTableCardBase;

// The camera rows count up from CHANNEL_CAMERA_FROM_X, which the enum puts at 34, so camera_rot_y
// is 41 and camera_rot_z, with a constant of its own, is 42. A channel put between them in the
// enum must keep these offsets in step, or the names would reach their neighbours.
constexpr SCardChannelName kCardChannels[] = {
    {"card_x", Card::CHANNEL_CARD_X},
    {"card_y", Card::CHANNEL_CARD_Y},
    {"card_z", Card::CHANNEL_CARD_Z},
    {"dealer_x", Card::CHANNEL_DEALER_X},
    {"dealer_y", Card::CHANNEL_DEALER_Y},
    {"table_x", Card::CHANNEL_TABLE_X},
    {"table_y", Card::CHANNEL_TABLE_Y},
    {"card_scale", Card::CHANNEL_CARD_SCALE},
    {"fliprotation", Card::CHANNEL_FLIP_ROTATION},
    {"card_rotation", Card::CHANNEL_CARD_ROTATION},
    {"perspective", Card::CHANNEL_PERSPECTIVE},
    {"card_revealed_x", Card::CHANNEL_REVEALED_X},
    {"card_revealed_y", Card::CHANNEL_REVEALED_Y},
    {"card_dealt_scale", Card::CHANNEL_DEALT_SCALE},
    {"card_scale_x", Card::CHANNEL_CARD_SCALE_X},
    {"card_scale_y", Card::CHANNEL_CARD_SCALE_Y},
    {"camera_from_x", Card::CHANNEL_CAMERA_FROM_X},
    {"camera_from_y", Card::CHANNEL_CAMERA_FROM_X + 1},
    {"camera_from_z", Card::CHANNEL_CAMERA_FROM_X + 2},
    {"camera_to_x", Card::CHANNEL_CAMERA_FROM_X + 3},
    {"camera_to_y", Card::CHANNEL_CAMERA_FROM_X + 4},
    {"camera_to_z", Card::CHANNEL_CAMERA_FROM_X + 5},
    {"camera_rot_x", Card::CHANNEL_CAMERA_FROM_X + 6},
    {"camera_rot_y", Card::CHANNEL_CAMERA_FROM_X + 7},
    {"camera_rot_z", Card::CHANNEL_CAMERA_ROT_Z},
    {"enableDepthTest", Card::CHANNEL_DEPTH_TEST},
    {"z", Card::CHANNEL_DEPTH},
};

// Strings count as scalars here; the vector, the map and the empty variant are refused. It guards
// the conversions to int, float and bool in the channel setter and for the highlight offset.
bool IsScalar(const CKtvVariant& value)
{
    return value.GetType() != CKtvVariant::Type::VECTOR && value.GetType() != CKtvVariant::Type::MAP &&
           value.GetType() != CKtvVariant::Type::NONE;
}

// Gives null both for a missing key and for a variant that is no map, so callers can test the
// result without checking the type first.
const CKtvVariant* MapEntry(const CKtvVariant& map, const char* key)
{
    return map.GetType() == CKtvVariant::Type::MAP ? map.GetFromMap(key) : nullptr;
}

} // namespace

// The card's rows are searched before the base is asked, so a name known to both, such as "z",
// resolves to the card's channel.
int CKtvPokerTableCardBase::GetChannelTypeByName(const TKtvString<char>& name)
{
    for (const SCardChannelName& entry : kCardChannels)
        if (name == entry.name)
            return entry.channel;
    return CTweenAnimationLimited::GetChannelTypeByName(name);
}

// Reads the value a channel has now. The frame evaluation calls this before it consults the keys,
// so a channel that returns false here cannot be animated on the card.
bool CKtvPokerTableCardBase::GetChildObjPropertyValue(int channel, libzarn::IDisplayObject* object, CKtvVariant& out)
{
    if (!object || channel > CHANNEL_LAST)
        return false;
    // Anything below 18, negative numbers included, is left to the base, which can work on an
    // object that is not a card.
    if (channel < CHANNEL_CARD_X)
        return CTweenAnimationLimited::GetChildObjPropertyValue(channel, object, out);
    auto* card = dynamic_cast<CKtvPokerTableCardBase*>(object);
    // The face image stands for the whole card when position, scale, rotation and depth are read.
    // Without it even the channels held in plain fields, such as the dealer position, return
    // false.
    if (!card || !card->m_spFace)
        return false;
    const libzarn::CImage& face = *card->m_spFace;
    switch (channel) {
    case CHANNEL_CARD_X: out = CKtvVariant(face.GetPosX()); return true;
    case CHANNEL_CARD_Y: out = CKtvVariant(face.GetPosY()); return true;
    case CHANNEL_CARD_Z: out = CKtvVariant(card->m_nCardZ); return true;
    case CHANNEL_DEALER_X: out = CKtvVariant(card->m_ptDealerPos.x); return true;
    case CHANNEL_DEALER_Y: out = CKtvVariant(card->m_ptDealerPos.y); return true;
    case CHANNEL_TABLE_X: out = CKtvVariant(card->m_ptTablePos.x); return true;
    case CHANNEL_TABLE_Y: out = CKtvVariant(card->m_ptTablePos.y); return true;
    // One number has to stand for two axes, so card_scale reports the horizontal one: with scales
    // of 1.2 across and 0.8 down it reads 1.2.
    case CHANNEL_CARD_SCALE:
    case CHANNEL_CARD_SCALE_X: out = CKtvVariant(face.GetScaleX()); return true;
    case CHANNEL_CARD_SCALE_Y: out = CKtvVariant(face.GetScaleY()); return true;
    case CHANNEL_FLIP_ROTATION: out = CKtvVariant(card->m_fFlipRotation); return true;
    case CHANNEL_CARD_ROTATION: out = CKtvVariant(face.GetRotation()); return true;
    case CHANNEL_PERSPECTIVE: out = CKtvVariant(card->m_fPerspective); return true;
    case CHANNEL_REVEALED_X: out = CKtvVariant(card->m_ptRevealedPos.x); return true;
    case CHANNEL_REVEALED_Y: out = CKtvVariant(card->m_ptRevealedPos.y); return true;
    case CHANNEL_DEALT_SCALE: out = CKtvVariant(card->m_fDealtScale); return true;
    case CHANNEL_DEPTH_TEST: out = CKtvVariant(face.GetDepthTestEnabled()); return true;
    case CHANNEL_DEPTH: out = CKtvVariant(face.GetPosZ()); return true;
    default: return false; // the camera channels read nothing
    }
}

// Writes go through the card's virtual setters where there is one, so a derived card sees animated
// values too. The result tells whether the channel was accepted, not whether something changed.
bool CKtvPokerTableCardBase::SetChildObjPropertyValue(int channel, libzarn::IDisplayObject* object,
                                                      const CKtvVariant& value)
{
    if (!object || channel > CHANNEL_LAST)
        return false;
    if (channel < CHANNEL_CARD_X)
        return CTweenAnimationLimited::SetChildObjPropertyValue(channel, object, value);
    auto* card = dynamic_cast<CKtvPokerTableCardBase*>(object);
    // Unlike the reader, this does not ask for a face image; a map, vector or empty value is
    // refused before a conversion is tried.
    if (!card || !IsScalar(value))
        return false;
    switch (channel) {
    case CHANNEL_CARD_X: card->SetCardX(value.AsInt()); break;
    case CHANNEL_CARD_Y: card->SetCardY(value.AsInt()); break;
    case CHANNEL_CARD_Z: card->SetCardZ(value.AsInt()); break;
    case CHANNEL_CARD_SCALE: card->SetCardScale(value.AsFloat()); break;
    case CHANNEL_FLIP_ROTATION: card->SetFlipRotation(value.AsFloat()); break;
    case CHANNEL_CARD_ROTATION: card->SetCardRotation(value.AsFloat()); break;
    // Perspective has no setter: the number is stored and no image is touched here.
    case CHANNEL_PERSPECTIVE: card->m_fPerspective = value.AsFloat(); break;
    case CHANNEL_CARD_SCALE_X: card->SetCardScaleX(value.AsFloat()); break;
    case CHANNEL_CARD_SCALE_Y: card->SetCardScaleY(value.AsFloat()); break;
    case CHANNEL_DEPTH_TEST:
        // Depth testing and depth go to the back and the face alone; the shadow and the highlight
        // keep their own settings. Reading either channel returns the face's value.
        for (const auto& image : {card->m_spBack, card->m_spFace})
            if (image)
                image->SetDepthTestEnabled(value.AsBool());
        break;
    case CHANNEL_DEPTH:
        for (const auto& image : {card->m_spBack, card->m_spFace})
            if (image)
                image->SetPosZ(value.AsInt());
        break;
    default: break; // read-only positions and the camera: accepted, nothing written
    }
    return true;
}

// For each keyed channel, reads the card's present value, lets the keys replace it for the current
// frame and writes it back. Since the card itself is the target, no child object is looked up.
void CKtvPokerTableCardBase::EvaluateCurrentFrame(int previousFrame)
{
    {
        // The inner block ends this guard before Invalidate is called, so the redraw request falls
        // outside the evaluating scope.
        SEvaluating evaluating(*this);
        CKtvVariant value;
        for (const auto& [channel, set] : GetRecordSets()) {
            if (channel < 0 || !set)
                continue;
            // The order of the two tests matters, as the value just read is what Evaluate is
            // handed. Keys on a camera channel stop at the read; keys on dealer_x are evaluated,
            // but the setter accepts and drops the result.
            if (GetChildObjPropertyValue(channel, this, value) &&
                set->Evaluate(m_nCurrentFrame, previousFrame, m_bReversePlayMode, value))
                SetChildObjPropertyValue(channel, this, value);
        }
    }
    Invalidate(true);
}

// Puts the card at the start of the timeline without regard to m_nCurrentFrame. A channel with no
// data for that frame keeps the value it has.
void CKtvPokerTableCardBase::EvaluateFirstFrame()
{
    {
        SEvaluating evaluating(*this);
        // Reverse play starts at the far end: with a length of 30 the frame is 30 in reverse and 0
        // forwards.
        const int frame = m_bReversePlayMode ? m_nLength : 0;
        for (const auto& [channel, set] : GetRecordSets()) {
            if (channel < 0 || !set)
                continue;
            CKtvVariant value;
            if (GetChildObjPropertyValue(channel, this, value) && set->GetFrameData(frame, value))
                SetChildObjPropertyValue(channel, this, value);
        }
    }
    Invalidate(true);
}

// A missing image or a definition that is not a map is passed over, so a tag may describe some of
// the four images and leave out the rest.
void CKtvPokerTableCardBase::ApplyImageDefinition(const std::shared_ptr<libzarn::CImage>& image,
                                                  const CKtvVariant* definition)
{
    if (image && definition && definition->GetType() == CKtvVariant::Type::MAP)
        image->SetPropertiesAsVariant(*definition);
}

void CKtvPokerTableCardBase::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    if (MapEntry(definition, "tweens")) {
        CTweenAnimationLimited::SetPropertiesAsVariant(definition);
    } else if (const CKtvVariant* tag = MapEntry(definition, "tag")) {
        SetTag(*tag);
    }
    // The tag is read back from the object, so both branches above continue here alike. A
    // definition with neither key applies the tag the card already holds once more.
    const CKtvVariant& tag = GetTag();
    if (tag.GetType() != CKtvVariant::Type::MAP)
        return;
    if (const CKtvVariant* brand = MapEntry(tag, "brand"); brand && brand->GetType() == CKtvVariant::Type::STRING)
        SetCardBackId(brand->AsString());
    ApplyImageDefinition(m_spFace, MapEntry(tag, "face"));
    ApplyImageDefinition(m_spBack, MapEntry(tag, "back"));
    ApplyImageDefinition(m_spHighlight, MapEntry(tag, "highlight"));
    ApplyImageDefinition(m_spShadow, MapEntry(tag, "shadow"));
    // The offset is stored here and not applied to the highlight image; a tag without it leaves
    // the earlier number in place.
    if (const CKtvVariant* offset = MapEntry(tag, "highlight_card_offset"); offset && IsScalar(*offset))
        m_nHighlightOffset = offset->AsInt();
}

bool CKtvPokerTableCardBase::GetPropertyValue(const TKtvString<char>& name, CKtvVariant& value)
{
    const int channel = GetChannelTypeByName(name);
    // The listed channels are answered from the card's own state. Other names, card_scale_x and
    // "z" among them, go to the base by name rather than by channel number.
    switch (channel) {
    case CHANNEL_CARD_X:
    case CHANNEL_CARD_Y:
    case CHANNEL_CARD_Z:
    case CHANNEL_FLIP_ROTATION:
    case CHANNEL_CARD_SCALE:
    case CHANNEL_CARD_ROTATION:
    case CHANNEL_PERSPECTIVE:
    case CHANNEL_DEALER_X:
    case CHANNEL_DEALER_Y:
    case CHANNEL_TABLE_X:
    case CHANNEL_TABLE_Y:
    case CHANNEL_REVEALED_X:
    case CHANNEL_REVEALED_Y:
    case CHANNEL_DEALT_SCALE:
        return GetChildObjPropertyValue(channel, this, value);
    default:
        return CTweenAnimationLimited::GetPropertyValue(name, value);
    }
}

void CKtvPokerTableCardBase::SetPropertyValue(const TKtvString<char>& name, const CKtvVariant& value)
{
    const int channel = GetChannelTypeByName(name);
    // The ranges are 18 to 20, 25 to 28 and 32 upwards. The gaps, 21 to 24 and 29 to 31, are the
    // dealer, table and revealed positions and the dealt scale, which the channel setter does not
    // write; those names go to the base instead.
    const bool own = (channel >= CHANNEL_CARD_X && channel <= CHANNEL_CARD_Z) ||
                     (channel >= CHANNEL_CARD_SCALE && channel <= CHANNEL_PERSPECTIVE) ||
                     channel >= CHANNEL_CARD_SCALE_X;
    if (own && channel <= CHANNEL_LAST) {
        // The result is dropped, so a value the channel setter refuses, such as a map, is ignored
        // and not offered to the base.
        SetChildObjPropertyValue(channel, this, value);
        return;
    }
    CTweenAnimationLimited::SetPropertyValue(name, value);
}

} // namespace ktvpokerlib
