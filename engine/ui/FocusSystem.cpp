/*
 * Holds the keyboard's focus and decides where each key sends it. OnKey rebuilds the candidate
 * list, then shows the ring, submits to the focused object or picks a new one; Update checks each
 * frame that a shown ring still sits on something reachable and otherwise moves it to the nearest
 * candidate. Nearest, InDirection and Next only read m_candidates, so Candidates must have filled
 * it first. m_lastPosition outlives the focused object and is the starting point when a new one is
 * needed.
 */
#include "engine/ui/FocusSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Focusable.h"

namespace engine {

namespace {

// The upright box around the four corners, so a tilted object gets a box larger than itself but
// with the same centre. World x and y are used directly as screen pixels.
Rect ScreenRect(const SceneObject& object) {
    Vec3 corners[4];
    object.rect().GetWorldCorners(corners);
    Vec2 low{corners[0]};
    Vec2 high{corners[0]};
    for (const Vec3& corner : corners) {
        low = glm::min(low, Vec2(corner));
        high = glm::max(high, Vec2(corner));
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// The object counts as its own ancestor, and a null object gives false, so a raycast that hits
// nothing reads as unreachable.
bool IsSelfOrAncestor(const SceneObject& ancestor, const SceneObject* object) {
    for (; object != nullptr; object = object->parent()) {
        if (object == &ancestor) {
            return true;
        }
    }
    return false;
}

// Walks depth first, parent before children. An inactive object cuts off its whole subtree, which
// is why testing activeSelf is enough on the way down.
template <class Visit>
void VisitActive(SceneObject& object, Visit& visit) {
    if (!object.activeSelf()) {
        return;
    }
    visit(object);
    for (SceneObject* child : object.children()) {
        VisitActive(*child, visit);
    }
}

}  // namespace

// A component that refuses the focus at the moment doesn't end the search; a later one on the same
// object may still accept it.
IFocusable* FocusSystem::FocusableOf(const SceneObject& object) {
    for (const auto& component : object.components()) {
        if (!component->isActiveAndEnabled()) {
            continue;
        }
        if (auto* focusable = dynamic_cast<IFocusable*>(component.get());
            focusable != nullptr && focusable->IsFocusable()) {
            return focusable;
        }
    }
    return nullptr;
}

// Only m_reachable is remembered, from the last Update or SetFocus. The other conditions are
// tested on each call, so an object destroyed or deactivated since then gives nullptr at once.
SceneObject* FocusSystem::focused() const {
    SceneObject* object = m_focused.get();
    return m_reachable && object != nullptr && object->activeInHierarchy() &&
                   FocusableOf(*object) != nullptr
               ? object
               : nullptr;
}

// The new object is taken as reachable until the next Update tests it. Clearing the focus leaves
// m_lastPosition alone, so a later key can resume near the old place.
void FocusSystem::SetFocus(SceneObject* object) {
    m_focused = object;
    m_reachable = object != nullptr;
    if (object != nullptr) {
        m_lastPosition = ScreenRect(*object).center();
    }
}

// The topmost hit is often a child, such as a label on a button, so a hit on any descendant counts
// as reaching the object.
bool FocusSystem::Reachable(World& world, const SceneObject& object) {
    return IsSelfOrAncestor(object, m_events.Raycast(world, ScreenRect(object).center()));
}

// ---- Candidates -------------------------------------------------------------------------------

void FocusSystem::Candidates(World& world, std::vector<Candidate>& out) {
    out.clear();
    auto visit = [&](SceneObject& object) {
        // This cheap test comes first because Reachable costs a raycast through the canvases.
        if (FocusableOf(object) == nullptr) {
            return;
        }
        // Only what a press at its centre would reach: nothing under an overlay or clipped.
        if (Reachable(world, object)) {
            out.push_back({object, ScreenRect(object)});
        }
    };
    for (SceneObject* root : world.roots()) {
        VisitActive(*root, visit);
    }
    // Reading order: rows from the top of the screen, each row left to right. A candidate
    // joins the row above when its centre lies within half the row's first height of it.
    std::sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        return a.screenRect.center().y > b.screenRect.center().y;
    });
    std::vector<int> rows(out.size(), 0);
    float rowTop = 0;
    float rowHalfHeight = 0;
    int row = -1;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const Rect& r = out[i].screenRect;
        // Centres come in descending, so only the lower bound needs a test. A row begun at y 500
        // by an object 40 high takes centres down to 480: 485 joins, 470 starts the next row. The
        // bound stays with the row's first member, so a staircase of objects can't stretch one row
        // downwards.
        if (row < 0 || r.center().y < rowTop - rowHalfHeight) {
            ++row;
            rowTop = r.center().y;
            rowHalfHeight = r.height * 0.5f;
        }
        rows[i] = row;
    }
    // Indices are sorted instead of candidates because rows is parallel to out. Comparing whole
    // row numbers also gives std::sort a consistent order, which a pairwise "close enough in y"
    // test would not.
    std::vector<std::size_t> order(out.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (rows[a] != rows[b]) {
            return rows[a] < rows[b];
        }
        return out[a].screenRect.center().x < out[b].screenRect.center().x;
    });
    std::vector<Candidate> sorted;
    sorted.reserve(out.size());
    for (std::size_t i : order) {
        sorted.push_back(out[i]);
    }
    out.swap(sorted);
}

SceneObject* FocusSystem::Nearest(std::optional<Vec2> point) const {
    if (m_candidates.empty()) {
        return nullptr;
    }
    if (!point) {
        return m_candidates.front().object.get();
    }
    const Candidate* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Candidate& candidate : m_candidates) {
        const Vec2 offset = candidate.screenRect.center() - *point;
        // Squared distance is enough for comparing. On a tie the strict test keeps the earlier
        // candidate in reading order.
        const float distance = glm::dot(offset, offset);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &candidate;
        }
    }
    return best->object.get();
}

SceneObject* FocusSystem::InDirection(const Rect& from, Vec2 direction) const {
    const Vec2 start = from.center();
    const Candidate* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (const Candidate& candidate : m_candidates) {
        if (candidate.object == m_focused) {
            continue;
        }
        const Vec2 offset = candidate.screenRect.center() - start;
        const float along = glm::dot(offset, direction);
        // `along` is the distance ahead in the key's direction; anything behind, level or at most
        // a pixel ahead is no move that way.
        if (along <= 1.0f) {
            continue;
        }
        // Straight ahead is preferred over a little nearer but off to the side.
        const float aside = std::fabs(offset.x * direction.y - offset.y * direction.x);
        // Going right, a candidate 100 ahead scores 100, while one 60 ahead and 30 aside scores 60
        // + 2 * 30 = 120 and loses.
        const float score = along + 2.0f * aside;
        if (score < bestScore) {
            bestScore = score;
            best = &candidate;
        }
    }
    return best != nullptr ? best->object.get() : nullptr;
}

SceneObject* FocusSystem::Next(bool backwards) const {
    const auto count = static_cast<int>(m_candidates.size());
    if (count == 0) {
        return nullptr;
    }
    int index = -1;
    for (int i = 0; i < count; ++i) {
        if (m_candidates[i].object == m_focused) {
            index = i;
        }
    }
    // When the focus is on no candidate, going forwards starts at the first and backwards at the
    // last.
    if (index < 0) {
        return m_candidates[backwards ? count - 1 : 0].object.get();
    }
    // Adding count - 1 steps back without a negative operand for %: with 4 candidates, index 0
    // goes to 3.
    return m_candidates[(index + (backwards ? count - 1 : 1)) % count].object.get();
}

// ---- Keys and frames --------------------------------------------------------------------------

void FocusSystem::OnKey(const KeyInput& key, World& world) {
    // Rebuilt for every key, since the submit of an earlier key in the same frame may have changed
    // what can be pressed.
    Candidates(world, m_candidates);
    const bool onCandidate = std::any_of(m_candidates.begin(), m_candidates.end(),
                                         [&](const Candidate& c) { return c.object == m_focused; });
    SceneObject* current = onCandidate ? m_focused.get() : nullptr;
    if (!m_ringVisible || !onCandidate) {
        // The first key shows where the focus is; it presses and moves nothing.
        m_ringVisible = true;
        // A focus that is still a candidate stays put and only gains its ring; the Update after
        // the keys then restores m_reachable. With no candidates Nearest gives nullptr, which
        // clears the focus.
        if (!onCandidate) {
            SetFocus(Nearest(m_lastPosition));
        }
        return;
    }
    using Key = KeyInput::Key;
    if (key.key == Key::ENTER || key.key == Key::SPACE) {
        if (IFocusable* focusable = FocusableOf(*current)) {
            focusable->OnSubmit();
        }
        return;
    }
    if (key.key == Key::TAB) {
        SetFocus(Next(key.shift));
        return;
    }
    const Vec2 direction = key.key == Key::UP     ? Vec2{0, 1}
                           : key.key == Key::DOWN ? Vec2{0, -1}
                           : key.key == Key::LEFT ? Vec2{-1, 0}
                                                  : Vec2{1, 0};
    // The focused component gets the direction first, and returning true uses the key up, so the
    // focus stays.
    if (IFocusable* focusable = FocusableOf(*current); focusable && focusable->OnMove(direction)) {
        return;
    }
    if (SceneObject* next = InDirection(ScreenRect(*current), direction)) {
        SetFocus(next);
    }
}

void FocusSystem::Update(World& world) {
    SceneObject* object = m_focused.get();
    // While the ring is hidden nothing shows or follows the focus, and the first key looks at
    // the candidates anew: where the focus is is noted for then, without a raycast (a walk of
    // the whole canvas) every frame.
    if (!m_ringVisible) {
        m_reachable = false;
        if (object != nullptr && object->activeInHierarchy()) {
            m_lastPosition = ScreenRect(*object).center();
        }
        return;
    }
    // The raycast stands last so that it runs only once the cheaper conditions hold.
    m_reachable = object != nullptr && object->activeInHierarchy() &&
                  FocusableOf(*object) != nullptr && Reachable(world, *object);
    if (m_reachable) {
        m_lastPosition = ScreenRect(*object).center();
        return;
    }
    if (!m_ringVisible) {
        return;
    }
    Candidates(world, m_candidates);
    // With no candidate at all m_focused is kept, though focused() gives nullptr; if its object
    // becomes reachable again, a later Update picks it up.
    if (SceneObject* nearest = Nearest(m_lastPosition)) {
        SetFocus(nearest);
    }
}

}  // namespace engine
