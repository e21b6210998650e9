// An image drawn as a round disc filling its rectangle's shorter side, in its tint colour, with
// an edge softened over about one screen pixel. It needs no picture, so it stays crisp and
// cheap at any size: the map's coloured dots, the buttons' white discs and the marker that
// grows to cover the screen. The mesh is made again only when the rectangle, the colour or
// the on-screen scale changes.
#pragma once

#include "engine/ui/Image.h"

namespace UI {

class DiscImage : public engine::Image {
public:
    // The rim has about one corner per few screen pixels, within these bounds, so a disc
    // stays round however large it grows.
    static constexpr int MinSegments = 48;
    static constexpr int MaxSegments = 720;

    engine::TextureHandle PrepareTexture(engine::Renderer& renderer, float pixelsPerUnit) override;

protected:
    void OnPopulateMesh(engine::MeshBuilder& builder) override;

private:
    float m_pixelsPerUnit = 1;
};

}  // namespace UI
