#pragma once
// The layout container that draws a texture fitted into its content rectangle by a scale type, flipped or turned,
// optionally in grey. A texture given as an object is kept; one found by name is held weakly unless the image is told
// to keep it. Children are placed by gravity.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/TRect.h"
#include "framework/base/TSize.h"
#include "framework/displayobj/CLiveStage.h"
#include "framework/displayobj/CVideoDriverHandle.h"
#include "framework/displayobj/images/CImageFitting.h"
#include "framework/displayobj/layouts/CLayoutBase.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/render/CVertexData2D.h"

namespace libzarn {

class CAssetsManager;
class CEventListener;
class IEvent;
class IVideoDriver;

class CImage : public CLayoutBase, public IImage {
public:
    // A new image owned by a shared pointer; empty when it cannot be allocated.
    static std::shared_ptr<CImage> Create();
    // Create, then applies the definition when it is a map.
    static std::shared_ptr<IDisplayObject> CreateWithInit(const CKtvVariant& definition);
    static eImageScaleType ParseScaleTypeString(const TKtvString<char>& word);

    // A texture the image was the last to hold goes to the driver's deferred release.
    ~CImage() override;

    // IImage
    std::shared_ptr<ITexture> GetTexture() const override;
    void GetTextureName(std::string& name) const override;
    void SetTexture(const std::shared_ptr<ITexture>& texture) override;
    void SetTexture(const std::string& name) override;
    void ClearTexture() override;
    void SetTextureCoords(int vertex, const TPoint<float>& uv) override;
    void SetTextureCoords(int vertex, float u, float v) override;
    eImageScaleType GetScaleType() const override { return m_eScaleType; }
    void SetScaleType(eImageScaleType type) override;
    bool GetAdjustViewBounds() const override { return m_bAdjustViewBounds; }
    void SetAdjustViewBounds(bool adjust) override;
    const TRect<int>& GetScaleArea() const override { return m_rcScaleArea; }
    // Stored for the stretching layout; an inverted area or one reaching past the texture is ignored.
    void SetScaleArea(const TRect<int>& area) override;
    // [[x0, x1, x2, x3], [y0, y1, y2, y3]]: widths of the first four of five columns and heights of the first four
    // of five rows, in untrimmed texture pixels; the fifth takes the rest. Any other shape, negative entries or
    // sums past the texture change nothing.
    virtual void SetArea25Patch(const CKtvVariant& definition);
    int GetScaleAreaDesignedWidth() const override { return m_nScaleAreaDesignedWidth; }
    void SetScaleAreaDesignedWidth(int width) override;
    int GetScaleAreaDesignedHeight() const override { return m_nScaleAreaDesignedHeight; }
    void SetScaleAreaDesignedHeight(int height) override;
    const TRect<int>& GetActiveArea() const override { return m_rcActiveArea; }
    void SetActiveArea(const TRect<int>& area) override;
    bool GetFlipTextureU() const override { return m_bFlipU; }
    bool GetFlipTextureV() const override { return m_bFlipV; }
    bool GetRotateTextureCW() const override { return m_bRotateCW; }
    bool GetRotateTextureCCW() const override { return m_bRotateCCW; }
    void SetFlipTextureU(bool flip) override;
    void SetFlipTextureV(bool flip) override;
    void SetRotateTextureCW(bool rotate) override;
    void SetRotateTextureCCW(bool rotate) override;
    bool GetKeepTextureStrongRef() const override;
    void SetKeepTextureStrongRef(bool keep) override;
    bool GetBlackWhiteState() const override { return m_bBlackWhite; }
    void SetBlackWhiteState(bool on) override;

    // Display object
    void SetAlpha(float alpha) override;
    void SetColor(const SColor& color) override;
    void SetVertexColor(int index, int argb) override;
    void SetVertexColor(int index, const SColor& color) override;
    void SetVertexAlpha(int index, float alpha) override;
    // The grey program while the black-and-white state is on.
    const std::string& GetGPUPorgram() const override;
    // The image keys after the layout base's.
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    void* QueryInterface(eDisplayObjectInterfaces id) override;
    // Like the display object's, except that the rectangle handed to OnLayout is in the image's own coordinates
    // and that an active area is stretched over the given rectangle with the rest of the image around it.
    void Layout(int left, int top, int right, int bottom) override;
    void OnLayout(bool changed, int left, int top, int right, int bottom) override;
    // The texture's size (or the active area's) with padding, aspect kept under adjust view bounds; the stretched
    // fit takes the size it is offered.
    void OnMeasure(int widthSpec, int heightSpec) override;
    // Draws the texture, then the children.
    void Render(CRenderSupport* support, float parentAlpha) override;
    // The quad fitted to the texture, transformed (and projected) into the target.
    void CopyVertexDataTransformedTo(CVertexData2D& target, int targetIndex, const glm::mat4* modelView,
                                     bool copyUnits) override;
    void CopyVertexDataTransformedToWithProjectionMatrix(CVertexData2D& target, int targetIndex,
                                                         const glm::mat4* modelView, bool copyUnits,
                                                         const glm::mat4* projection) override;
    const CVertexData2D* PrepareVertexDataToTransform() override;
    void UpdateVerticesWithSize() override;

    // Fits the quad to the texture by the scale type, flips and turns; nothing without a live texture.
    virtual void ConfigureBounds();
    // Adds one extra textured quad (position and texture rectangles) to the batch.
    virtual void RequestQuadBatchRender(CRenderSupport* support, float alpha, const TRect<int>& position,
                                        const TRect<float>& texture);
    virtual void UpdateTextureVertexes(const TRect<float>& texture);
    virtual void UpdatePositionVertexes(const TRect<int>& position);
    virtual void RenderImage(CRenderSupport* support, float alpha);
    // Lays the stretched parts out over the image's size (borders kept, shrunk when they do not fit).
    virtual void UpdateScaledImageBySize();
    virtual void UpdateScaledImageByColor();
    virtual void UpdateScaledImageByAlpha();
    virtual void UpdateScaledImageByBWState();
    // The image's vertex colours (alphas) onto a three-patch (-1 for all four): the caps stay uniform along the
    // stretching axis and the middle carries the gradient. Nine- and 25-patches keep uniform colours.
    virtual void UpdateScaledImageByVerticesColor(int vertex);
    virtual void UpdateScaledImageByVerticesAlpha(int vertex);
    // An image of its own for one cell of the texture: stretched, holding its texture, drawn with the owner's program.
    virtual std::shared_ptr<CImage> CreateScaledImagePartObj();
    // Each "complete" of the assets manager while a named texture is awaited: with auto refresh on, a name found
    // now is assigned under the stage's lock and the wait ends; otherwise the wait goes on (or ends without auto
    // refresh or name).
    virtual void OnAssetsLoadingCompleted(IEvent* event);
    // Also follows the stage for the assets manager's thread, which must not reach a stage that is going; an
    // image joining a stage takes a texture whose load ended while it was off every stage.
    void SetStage(IStage* stage) override;
    // Whether the image waits for the assets manager's next "complete".
    bool IsAwaitingAssets() const { return m_spAssetsListener != nullptr; }

    void OnSizeChanged(int newWidth, int newHeight, int oldWidth, int oldHeight) override;
    // The stretched parts: 3, 9 or 25 images in row-major order, or none.
    const std::vector<std::shared_ptr<CImage>>& GetScaledParts() const { return m_vecParts; }

    bool IsVertexDataChanged() const { return m_bVertexDataChanged; }
    const TSize<int>& GetNaturalSize() const { return m_sizeNatural; }

protected:
    CImage();

    void MarkVertexDataChanged() { m_bVertexDataChanged = true; }
    // For subclasses that draw the vertex data their own way and consume the change themselves.
    void ClearVertexDataChanged() { m_bVertexDataChanged = false; }
    const CVertexData2D& GetRenderCopy() const { return m_renderCopy; }

private:
    // The assignment of SetTexture; bGiven: the caller handed the texture over (kept), else it was found by name.
    void AssignTexture(const std::shared_ptr<ITexture>& texture, bool bGiven);
    // Hands the strong texture to the driver when no one else holds it, then drops it.
    void ReleaseStrongTexture();
    // True when the area lies inside the texture's untrimmed size.
    bool FitsTexture(const TRect<int>& area) const;
    bool IsRenderTargetReverted() const;
    // The shared assets manager of the windows host, if any.
    static CAssetsManager* SharedAssetsManager();
    // Subscribes to the assets manager's "complete" unless already subscribed; the subscription holds the image
    // weakly.
    void AwaitAssets(CAssetsManager& assets);
    void StopAwaitingAssets();
    // Assigns the awaited texture if the assets manager has it now; under the stage's lock when on one.
    void TakeLoadedTexture(IStage* stage);
    // While drawing with auto refresh: the named texture looked up again (assigned when found, awaited when not).
    std::shared_ptr<ITexture> RefreshNamedTexture();
    // The draw of a texture only shared, refreshed by name, or cut into parts.
    void RenderImageShared(CRenderSupport* support, float alpha);
    // The render copy made anew from the vertices, adjusted to the texture, once they changed.
    void RefreshRenderCopy();
    void ApplyOrientationKeys(const CKtvVariant& definition);
    void ApplyAreaKeys(const CKtvVariant& definition);
    // Cuts the texture into the parts of the scale area.
    void BuildScaledParts(const std::shared_ptr<ITexture>& texture, const TRect<int>& area);
    void Build25PatchParts(const std::shared_ptr<ITexture>& texture, const int columns[4], const int rows[4]);
    // The 25-patch cell sizes along one axis from the four given sizes, the untrimmed size and the extent.
    static void Layout25PatchAxis(const std::vector<int>& given, int untrimmed, int extent, double k, int cells[5]);
    // Places one cell along the texture's axes (size cw x rh at X, Y) with the image's flips and turns.
    void PlacePart(CImage& part, int cw, int rh, int X, int Y, int extentX, int extentY);
    // The designed factor of the nine-patch borders.
    double DesignedBorderFactor() const;
    // Lays a nine- or 25-patch out again when the stage has changed its border factor since.
    void FollowBorderFactor();
    // For each image vertex of a three-patch: the (part, vertex) pairs that take its colour or alpha.
    template <typename Copy>
    void ForThreePatchVertex(int vertex, Copy copy);

    // What every draw reads, kept together so that a draw touches few of the image's cache lines.
    std::shared_ptr<ITexture> m_spStrongTexture;
    // The driver that drew the object last, held weakly: a driver destroyed first is not called.
    std::shared_ptr<CVideoDriverHandle> m_spVideoDriver;
    std::vector<std::shared_ptr<CImage>> m_vecParts;
    CVertexData2D m_renderCopy{4, true};
    bool m_bVertexDataChanged = true;
    bool m_bBlackWhite = false;

    std::vector<int> m_vec25PatchColumns;
    std::vector<int> m_vec25PatchRows;
    CKtvVariant m_varPending25Patch;
    std::weak_ptr<ITexture> m_wpTexture;
    std::string m_strTextureName;
    std::shared_ptr<CEventListener> m_spAssetsListener;
    CLiveStage m_liveStage;
    std::atomic<bool> m_bAssetsWordPending{false};
    std::atomic<bool> m_bHearsAssets{false};
    IVideoDriver* VideoDriver() const { return m_spVideoDriver ? m_spVideoDriver->Get() : nullptr; }
    TSize<int> m_sizeNatural;
    TRect<int> m_rcScaleArea;
    TRect<int> m_rcPendingScaleArea;
    TRect<int> m_rcActiveArea;
    int m_nScaleAreaDesignedWidth = 2048;
    int m_nScaleAreaDesignedHeight = 0;
    // The designed factor the parts were last laid out with: the stage's size changes it without the image's.
    double m_dPartsBorderFactor = 0.0;
    bool m_bFlipU = false;
    bool m_bFlipV = false;
    bool m_bRotateCW = false;
    bool m_bRotateCCW = false;
    bool m_bKeepTextureStrongRef = false;
    // The texture was given as an object: held whatever the keep flag says.
    bool m_bTextureGiven = false;
    int m_nWrapContentDesignWidth = 0;
    int m_nWrapContentDesignHeight = 0;
    bool m_bAutoRefresh = false;
    bool m_bAdjustViewBounds = false;
    bool m_bPerVertexColors = false;
    bool m_bPerVertexAlphas = false;
    eImageScaleType m_eScaleType = IMAGE_SCALE_FIT_CENTER;
    std::string m_strBlackWhiteProgram = LIBZARNELO_SHADER_NAME_BWIMAGE;
};

} // namespace libzarn
