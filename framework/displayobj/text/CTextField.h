#pragma once
// A quad that shows one text drawn by a TrueType font: the font lays the text out into a bitmap, which becomes the
// quad's texture at the next render. Re-rasterises only when something that affects the text changes.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "framework/assets/fonts/ITTFont.h"
#include "framework/displayobj/CLiveStage.h"
#include "framework/displayobj/CVideoDriverHandle.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/displayobj/text/ITextField.h"

namespace libzarn {

class CAssetsManager;
class CEventListener;
class IBitmap;
class ITexture;
class IVideoDriver;

class CTextField : public CQuad, public ITextField {
public:
    // Size units of the four relative sizes.
    enum eSizeUnit : int { UNIT_PIXELS = 0, UNIT_VW = 1, UNIT_VH = 2, UNIT_PW = 3, UNIT_PH = 4 };
    // Font sizes are kept within this range.
    static constexpr int MIN_FONT_SIZE = 1;
    static constexpr int MAX_FONT_SIZE = 1024;

    // Finds the font of a name in place of the shared assets manager's fonts (tests hand in fake fonts). Empty:
    // fonts come from the assets manager, and without one SetFont drops any font.
    using FontResolver = std::function<std::shared_ptr<ITTFont>(const TKtvString<char>& name)>;
    static void SetFontResolver(FontResolver resolver);

    static std::shared_ptr<CTextField> Create();
    static std::shared_ptr<IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    static int ParseAlignString(const TKtvString<char>& text);
    static int ParseAutosizeString(const TKtvString<char>& text);
    static ITTFont::eTextureType ParseTextureTypeString(const TKtvString<char>& text);

    ~CTextField() override;

    // ITextField
    const TRect<int>& GetTextBounds() const override { return m_rcTextBounds; }
    const TKtvString<char>& GetText() const override { return m_strText; }
    void SetText(const TKtvString<char>& text) override;
    const TKtvString<char>& GetFont() const override { return m_strFontName; }
    void SetFont(const TKtvString<char>& name) override;
    unsigned short GetFontSize() const override { return m_nFontSize; }
    void SetFontSize(unsigned short pixels) override;
    void SetFontSize(const TKtvString<char>& size) override;
    const SColor& GetFontColor() const override { return GetColor(); }
    void SetFontColor(const SColor& color) override;
    int GetAlign() const override { return m_nAlign; }
    void SetAlign(int flags) override;
    bool GetAutoscale() const override { return m_bAutoscale; }
    void SetAutoscale(bool autoscale) override;
    int GetAutosize() const override { return m_nAutosize; }
    void SetAutosize(int flags) override;
    bool GetWordwrap() const override { return m_bWordwrap; }
    void SetWordwrap(bool wrap) override;
    bool GetUpperCaseMode() const override { return m_bUpperCase; }
    void SetUpperCaseMode(bool upper) override;
    bool IsBoldFontStyle() const override { return m_bBold; }
    void SetBoldFontStyle(bool bold) override;
    bool IsItalicFontStyle() const override { return m_bItalic; }
    void SetItalicFontStyle(bool italic) override;
    void SetBorder(bool border) override;
    int GetExtraCharSpace() const override { return m_nExtraCharSpace; }
    void SetExtraCharSpace(int pixels) override;
    const TKtvString<char>& GetTextLangId() const override { return m_strLangId; }
    void SetTextLangId(const TKtvString<char>& id) override;
    std::vector<SColor> GetTextColorData() const override { return m_vecTextColors; }
    void SetTextColorData(const std::vector<SColor>& colors) override;
    ITTFont::eTextureType GetTextureType() const override { return m_eTextureType; }
    void SetTextureType(ITTFont::eTextureType type) override;
    bool GetShowNoFitIndicator() const override { return m_bShowNotFitIndicator; }
    void SetShowNotFitIndicator(bool show) override;
    bool CalculateFreeTextParams(const TKtvString<char>& text, ITTFont::STTFontCalculateDrawParams& params) override;
    int GetLineHeight() const override { return m_nLineHeight; }
    int GetTextLinesCount() const override { return m_nLinesCount; }

    int GetLineSpacing() const { return m_nLineSpacing; }
    void SetLineSpacing(int pixels);
    void SetLineSpacing(const TKtvString<char>& size);
    bool GetUseTextureMipmaps() const { return m_bMipmaps; }
    void SetUseTextureMipmaps(bool mipmaps);
    bool GetUseTextureSmoothing() const { return m_bSmoothing; }
    void SetUseTextureSmoothing(bool smoothing);
    bool GetMagicRenderMode() const { return m_bMagicRenderMode; }
    void SetMagicRenderMode(bool magic);
    const std::vector<TRect<int>>& GetCharsBounds() const { return m_vecCharsBounds; }
    unsigned short GetFontSizeMin() const { return m_nFontSizeMin; }
    void SetFontSizeMin(unsigned short pixels);
    void SetFontSizeMin(const TKtvString<char>& size);
    void SetExtraCharSpace(const TKtvString<char>& size);
    // Rebuilds the drawn text and the colour parts from the text and its colour tags.
    void CalculateColoredTextParts();
    unsigned short GetActiveFontSize();
    unsigned short GetActiveFontSizeMin();
    int GetActiveExtraCharSpacing();
    int GetActiveLineSpacing();
    // The font of the name changed in the assets (user data: a record whose first member is the font's name; none
    // means every font).
    void OnFontSubstitutionChanged(IEvent* event);

    // What the font is handed and what it gave back, for tools and tests.
    const TKtvString<wchar_t>& GetDrawnText() const { return m_strDrawnText; }
    // The most characters a field lays out and draws; a longer text is cut there and ends with an ellipsis.
    static constexpr size_t MAX_DRAWN_CHARACTERS = 16384;
    const std::map<int32_t, SColor>& GetColorParts() const { return m_mapColorParts; }
    const std::shared_ptr<ITexture>& GetTexture() const { return m_spTexture; }
    const std::shared_ptr<ITTFont>& GetFontObject() const { return m_spFont; }
    int GetFontSizeUnit() const { return m_nFontSizeUnit; }
    float GetFontSizeFraction() const { return m_fFontSizeFraction; }

    // IDisplayObject / CDisplayObject
    void SetColor(const SColor& color) override;
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    bool GetPropertyValue(const TKtvString<char>& name, CKtvVariant& value) override;
    void SetPropertyValue(const TKtvString<char>& name, const CKtvVariant& value) override;
    const glm::mat4& GetTransformationMatrix() override;
    void Layout(int left, int top, int right, int bottom) override;
    void* QueryInterface(eDisplayObjectInterfaces id) override;
    void OnSizeChanged(int newWidth, int newHeight, int oldWidth, int oldHeight) override;
    void OnMeasure(int widthSpec, int heightSpec) override;
    void Render(CRenderSupport* support, float parentAlpha) override;
    void CopyVertexDataTransformedTo(CVertexData2D& target, int targetIndex, const glm::mat4* modelView,
                                     bool copyUnits) override;
    void CopyVertexDataTransformedToWithProjectionMatrix(CVertexData2D& target, int targetIndex,
                                                         const glm::mat4* modelView, bool copyUnits,
                                                         const glm::mat4* projection) override;
    const CVertexData2D* PrepareVertexDataToTransform() override;
    void SetStage(IStage* stage) override;
    void OnLangLocalizerLanguageLoaded(IEvent* event) override;

protected:
    CTextField();

    // Draws the text into the pending bitmap when a re-render is pending.
    void RenderTextToBitmap(bool skipLayoutRequest);
    // For subclasses that draw the text texture their own way: takes the support's driver when none is held, and
    // turns the pending bitmap into the texture when a rebuild is pending; true when a rebuild ran.
    bool RebuildPendingTexture(CRenderSupport* support);

private:
    struct SSize {
        int pixels = 0;
        float fraction = 0.0f;
        int unit = UNIT_PIXELS;
    };

    bool IsUnderLayout();
    // Subscribes, once per field, to the assets manager's font-substitution changes.
    void ListenForFontSubstitutions(CAssetsManager& assets);
    // Requests a layout under layout, otherwise renders at once; with content, also marks the content changed.
    void ReLayout(bool content);
    // Stores a changed layout setting and lays out again; an unchanged value does nothing.
    template <typename T>
    void ChangeAndReLayout(T& member, T value)
    {
        if (value == member)
            return;
        member = value;
        ReLayout(false);
    }
    void ParseSizeString(const TKtvString<char>& text, SSize& size) const;
    // The size resolved from its unit; fontSize: 0 is not acceptable from an ancestor.
    int ResolveSize(const SSize& size, bool fontSize);
    bool CanDraw() const;
    ITTFont::STTFontRenderParameters MakeRenderParameters(bool allActive);
    int FlagsWord() const;
    std::shared_ptr<IBitmap> Draw(ITTFont::STTFontRenderParameters& render, const TRect<int>& area,
                                  ITTFont::STTFontCalculateDrawParams& request);
    void AcceptMeasuredBitmap(std::shared_ptr<IBitmap> bitmap, const ITTFont::STTFontCalculateDrawParams& request);
    void ApplyProgramForTextureType();
    // The type the text is drawn as: one-channel only where the driver has its program.
    ITTFont::eTextureType EffectiveTextureType() const;
    void RebuildTexture(CRenderSupport* support);
    void RenderMagic(CRenderSupport* support);
    void DrawMagicQuad(CRenderSupport* support, float alpha);
    void UpdateBorders();
    void ApplyDefinitionKeys(const CKtvVariant& definition);

    TRect<int> m_rcTextBounds;
    TKtvString<char> m_strText;
    TKtvString<char> m_strFontName;
    unsigned short m_nFontSize = 12;
    float m_fFontSizeFraction = 0.0f;
    int m_nFontSizeUnit = UNIT_PIXELS;
    unsigned short m_nFontSizeMin = 0;
    float m_fFontSizeMinFraction = 0.0f;
    int m_nFontSizeMinUnit = UNIT_PIXELS;
    int m_nAlign = ALIGN_HCENTER | ALIGN_VCENTER;
    bool m_bAutoscale = false;
    int m_nAutosize = 0;
    bool m_bWordwrap = false;
    bool m_bUpperCase = false;
    bool m_bBold = false;
    bool m_bItalic = false;
    int m_nExtraCharSpace = 0;
    float m_fExtraCharSpaceFraction = 0.0f;
    int m_nExtraCharSpaceUnit = UNIT_PIXELS;
    TKtvString<char> m_strLangId;
    TKtvString<char> m_strLocalizerName;
    TKtvString<char> m_strLabel;
    std::vector<SColor> m_vecTextColors;
    std::map<int32_t, SColor> m_mapColorParts;
    TKtvString<wchar_t> m_strDrawnText;
    ITTFont::eTextureType m_eTextureType = ITTFont::TEXTURE_TYPE_4CHANNELS;
    bool m_bExactBounds = false;
    int m_nLineSpacing = -1;
    float m_fLineSpacingFraction = -1.0f;
    int m_nLineSpacingUnit = UNIT_PIXELS;
    std::shared_ptr<ITTFont> m_spFont;
    std::shared_ptr<ITexture> m_spTexture;
    std::shared_ptr<IBitmap> m_spPendingBitmap;
    // The driver that drew the object last, held weakly: a driver destroyed first is not called.
    std::shared_ptr<CVideoDriverHandle> m_spVideoDriver;
    IVideoDriver* VideoDriver() const { return m_spVideoDriver ? m_spVideoDriver->Get() : nullptr; }
    ITTFont::eTextureType m_eDrawnTextureType = ITTFont::TEXTURE_TYPE_4CHANNELS;
    bool m_bTextureRebuildPending = false;
    bool m_bReRenderPending = true;
    bool m_bContentChanged = false;
    bool m_bTexCoordAdjustPending = false;
    bool m_bApplyingProperties = false;
    bool m_bMeasuredImageFresh = false;
    bool m_bShowNotFitIndicator = false;
    TKtvString<wchar_t> m_strCustomNotFitIndicator;
    std::vector<TRect<int>> m_vecCharsBounds;
    int m_nLineHeight = 0;
    int m_nLinesCount = 0;
    std::shared_ptr<IDisplayObject> m_spBorder;
    bool m_bSmoothing = true;
    bool m_bMipmaps = true;
    bool m_bMagicRenderMode = false;
    TSize<int> m_sizeMagicRendered;
    TSize<int> m_sizeMagicTarget;
    bool m_bScaledTextureActive = false;
    std::shared_ptr<CEventListener> m_spTextLanguageListener;
    // A language load may be announced on any thread: the field takes its new texts under the lock of the stage
    // it is on, reached through a weak reference that expires as the stage starts going; a field off every stage
    // keeps them pending until it joins one, as its owner may be building its tree or letting it go meanwhile.
    // A font substitution is taken the same way.
    void TakeLanguageTexts(IEvent* event);
    void TakeSubstitutedFont(std::shared_ptr<ITTFont> font);
    CLiveStage m_liveStage;
    std::atomic<bool> m_bLanguageTextsPending{false};
    std::atomic<bool> m_bFontSubstitutionPending{false};
    // Held here only: the assets manager keeps its listeners weakly, so the subscription ends with the field.
    std::shared_ptr<CEventListener> m_spFontSubstitutionListener;
    std::recursive_mutex m_mtxDraw;
};

} // namespace libzarn
