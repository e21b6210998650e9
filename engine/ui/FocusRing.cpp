/*
 * Places a rounded two-tone outline around the object the focus system reports and builds its
 * mesh. OnUpdate takes the target from the focus system, brings its world corners into the
 * parent's space and moves the ring's own element around them; OnPopulateMesh then draws from that
 * element's rectangle. Both work on m_target and the element's size. A new position alone marks no
 * vertices dirty here, because the mesh is built in the element's own space.
 */
#include "engine/ui/FocusRing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/Engine.h"

namespace engine {

namespace {

// Six segments give 7 points a corner and 28 around the band, so one band is 56 vertices and 56
// triangles.
constexpr int CornerSegments = 6;

// A band between the rounded rectangle `outer` (corner radius `radius`) and the same shape
// `width` inside it.
void AddRoundedBand(MeshBuilder& builder, const Rect& outer, float radius, float width,
                    Color32 color) {
    // Half the shorter side is the largest radius whose corner arcs don't overlap: a 40 by 20
    // rectangle asked for 25 gets 10. Capping the width at the radius keeps the inner arc's radius
    // from going negative.
    radius = std::min({radius, outer.width * 0.5f, outer.height * 0.5f});
    width = std::min(width, radius);
    // The order must match the angles below: corner 0 is the top right and sweeps 0 to 90 degrees,
    // then the corners follow counter-clockwise.
    const Vec2 centres[4] = {{outer.xMax() - radius, outer.yMax() - radius},
                             {outer.x + radius, outer.yMax() - radius},
                             {outer.x + radius, outer.y + radius},
                             {outer.xMax() - radius, outer.y + radius}};
    const int first = builder.vertexCount();
    int points = 0;
    for (int corner = 0; corner < 4; ++corner) {
        for (int step = 0; step <= CornerSegments; ++step) {
            const float angle = std::numbers::pi_v<float> * 0.5f *
                                (static_cast<float>(corner) +
                                 static_cast<float>(step) / static_cast<float>(CornerSegments));
            const Vec2 direction{std::cos(angle), std::sin(angle)};
            builder.AddVert({centres[corner] + direction * radius, 0}, color, {0, 0, 0, 0});
            builder.AddVert({centres[corner] + direction * (radius - width), 0}, color,
                            {0, 0, 0, 0});
            ++points;
        }
    }
    // Vertices come in pairs, outer then inner, hence the stride of 2. The quad from one corner's
    // last pair to the next corner's first pair forms the straight side, and the modulo closes the
    // loop.
    for (int i = 0; i < points; ++i) {
        const int a = first + 2 * i;
        const int b = first + 2 * ((i + 1) % points);
        builder.AddTriangle(a, b, a + 1);
        builder.AddTriangle(b, b + 1, a + 1);
    }
}

}  // namespace

void FocusRing::setThickness(float value) {
    m_thickness = std::max(0.0f, value);
    SetVerticesDirty();
}

void FocusRing::setEdgeColor(Color color) {
    m_edgeColor = color;
    SetVerticesDirty();
}

void FocusRing::OnUpdate() {
    const FocusSystem& focus = Engine::Current().eventSystem().focus();
    SceneObject* target = focus.ringVisible() ? focus.focused() : nullptr;
    if (!(m_target.get() == target)) {
        m_target = target;
        SetVerticesDirty();
    }
    if (target == nullptr) {
        return;
    }
    // The target's bounds on screen, in the ring's parent's space.
    Vec3 corners[4];
    target->rect().GetWorldCorners(corners);
    const ElementRect* parent = object().parent() != nullptr ? &object().parent()->rect() : nullptr;
    Vec2 low{std::numeric_limits<float>::infinity()};
    Vec2 high{-std::numeric_limits<float>::infinity()};
    for (const Vec3& corner : corners) {
        const Vec2 local =
            parent != nullptr ? parent->InverseTransformPoint(Vec2(corner)) : Vec2(corner);
        low = glm::min(low, local);
        high = glm::max(high, local);
    }
    // The band is drawn inwards from the rectangle's edge, so the thickness is added to leave the
    // padding free: with 5 and 10, a 100 by 40 target gets a 130 by 70 ring.
    const Vec2 margin{m_padding + m_thickness, m_padding + m_thickness};
    ElementRect& own = rect();
    const Rect parentRect = parent != nullptr ? parent->rect() : Rect{0, 0, 0, 0};
    own.setAnchors({0, 0}, {0, 0});
    own.setPivot({0.5f, 0.5f});
    // With both anchors at the parent's lower left corner, the position is counted from there, not
    // from the parent's origin.
    own.setAnchoredPosition((low + high) * 0.5f - parentRect.min());
    const Vec2 size = high - low + margin * 2.0f;
    if (own.sizeDelta() != size) {
        own.setSizeDelta(size);
        SetVerticesDirty();
    }
}

void FocusRing::OnPopulateMesh(MeshBuilder& builder) {
    builder.Clear();
    if (!m_target) {
        return;
    }
    const Rect r = rect().rect();
    const float radius = m_thickness * 2.5f;
    AddRoundedBand(builder, r, radius, m_thickness, ToColor32(m_edgeColor));
    // The second band lies on top and leaves a strip of edge colour on both sides: at thickness 10
    // the strips are 2 wide and the middle 6. Radius 25 less 2 keeps the arcs concentric.
    const float edge = m_thickness * 0.2f;
    const Rect inner{r.x + edge, r.y + edge, r.width - 2 * edge, r.height - 2 * edge};
    AddRoundedBand(builder, inner, radius - edge, m_thickness - 2 * edge, ToColor32(color()));
}

}  // namespace engine
