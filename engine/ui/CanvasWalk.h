// The one walk over the canvases that drawing and pointer hits share, so that a pointer hits
// exactly what the screen shows: canvases in draw order, objects in hierarchy order (inactive
// ones and their subtrees skipped), each object's active components in order. `visit(graphic,
// toWorld, clip)` is called for every active graphic; a RectMask narrows the clip for what
// follows it on its object and below it, and `keep(clip)` says whether to go on there. Each
// object's world matrix is kept from the last walk while neither it nor anything above it moved.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Clip.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace engine {

// How a walk finds each object's world matrix: KEPT from the last walk where nothing moved (see
// ElementRect::WorldMatrixUnder), or worked out AFRESH and kept nowhere (to check the kept ones).
enum class WalkMatrices { KEPT, AFRESH };

namespace detail {

template <class Visit, class Keep>
void WalkObject(SceneObject& object, const glm::mat4& parentToWorld, std::uint64_t parentStamp,
                Clip clip, Visit& visit, Keep& keep, WalkMatrices matrices) {
    if (!object.activeSelf()) {
        return;
    }
    ElementRect& rect = object.rect();
    // Most of a screen stands still from frame to frame.
    glm::mat4 afresh;
    if (matrices == WalkMatrices::AFRESH) {
        afresh = parentToWorld * rect.localMatrix();
    }
    const glm::mat4& toWorld = matrices == WalkMatrices::AFRESH
                                   ? afresh
                                   : rect.WorldMatrixUnder(parentToWorld, parentStamp);
    for (const auto& component : object.components()) {
        if (component->walkRole() == Component::WalkRole::NONE ||
            !component->isActiveAndEnabled()) {
            continue;
        }
        if (component->walkRole() == Component::WalkRole::GRAPHIC) {
            visit(static_cast<Graphic&>(*component), toWorld, clip);
        } else {
            clip = clip.NarrowedTo(object, toWorld);
            if (!keep(clip)) {
                return;
            }
        }
    }
    const std::uint64_t stamp = rect.worldStamp();
    for (SceneObject* child : object.children()) {
        WalkObject(*child, toWorld, stamp, clip, visit, keep, matrices);
    }
}

}  // namespace detail

template <class Visit, class Keep>
void WalkCanvases(const std::vector<Canvas*>& canvases, Visit&& visit, Keep&& keep,
                  WalkMatrices matrices = WalkMatrices::KEPT) {
    for (Canvas* canvas : canvases) {
        detail::WalkObject(canvas->object(), glm::mat4(1.0f), 0, Clip{}, visit, keep, matrices);
    }
}

}  // namespace engine
