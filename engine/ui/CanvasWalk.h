// The one walk over the canvases that drawing and pointer hits share, so that a pointer hits
// exactly what the screen shows: canvases in draw order, objects in hierarchy order (inactive
// ones and their subtrees skipped), each object's active components in order. `visit(graphic,
// toWorld, clip)` is called for every active graphic; a RectMask narrows the clip for what
// follows it on its object and below it, and `keep(clip)` says whether to go on there.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Clip.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace engine {

namespace detail {

template <class Visit, class Keep>
void WalkObject(SceneObject& object, const glm::mat4& parentToWorld, Clip clip, Visit& visit,
                Keep& keep) {
    if (!object.activeSelf()) {
        return;
    }
    const glm::mat4 toWorld = parentToWorld * object.rect().localMatrix();
    for (const auto& component : object.components()) {
        if (!component->isActiveAndEnabled()) {
            continue;
        }
        if (auto* graphic = dynamic_cast<Graphic*>(component.get())) {
            visit(*graphic, toWorld, clip);
        } else if (dynamic_cast<RectMask*>(component.get()) != nullptr) {
            clip = clip.NarrowedTo(object, toWorld);
            if (!keep(clip)) {
                return;
            }
        }
    }
    for (SceneObject* child : object.children()) {
        WalkObject(*child, toWorld, clip, visit, keep);
    }
}

}  // namespace detail

template <class Visit, class Keep>
void WalkCanvases(const std::vector<Canvas*>& canvases, Visit&& visit, Keep&& keep) {
    for (Canvas* canvas : canvases) {
        detail::WalkObject(canvas->object(), glm::mat4(1.0f), Clip{}, visit, keep);
    }
}

}  // namespace engine
