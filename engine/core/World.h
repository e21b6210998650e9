// The running scene: it owns every scene object, the game time and the routine scheduler, runs
// the lifecycle steps of components and steps the frame. The frame, in order:
//   1. game time advances by the frame's delta time
//   2. first-frame steps of components enabled since the last frame
//   (the engine delivers the frame's input here, between BeginFrame and EndFrame)
//   3. update steps of active components, in hierarchy order
//   4. routines whose wait is over take their next step
//   5. layout pass: size-changed steps of objects whose rectangle changed size
//   6. objects destroyed during the frame are freed
// So whatever input starts sees this frame's time: a routine started from a tap takes its first
// step in the tap's frame and its second in the next one.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Activity.h"
#include "engine/core/GameTime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/routine/Scheduler.h"

namespace engine {

class World {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // ---- Objects
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Disables and destroys the object and its subtree; Refs to them read empty at once.
    void Destroy(SceneObject& object);
    // Destroys every object (a scene being replaced); freed at the end of the call.
    void DestroyAll();
    SceneObject& Instantiate(const Template& recipe, SceneObject& parent);
    const std::vector<SceneObject*>& roots() const { return m_roots; }
    // A root by name, or a path of names from a root separated by '/'.
    SceneObject* Find(std::string_view path) const;
    // The first component of type T in hierarchy order, active or not.
    template <class T>
    T* FindComponent() const {
        for (const SceneObject* root : m_roots) {
            if (T* found = root->GetComponentInChildren<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    std::size_t objectCount() const { return m_objects.size(); }

    // ---- Building
    // While a build is open, creating objects and adding components runs no lifecycle step;
    // closing the outermost build activates everything built, created steps first.
    void BeginBuild();
    void EndBuild();
    bool building() const { return m_buildDepth > 0; }

    // ---- Frame
    // One whole frame: BeginFrame then EndFrame, with no input between them.
    void Step(float deltaTime);
    // Steps 1 and 2 of the frame.
    void BeginFrame(float deltaTime);
    // Steps 3 to 6 of the frame.
    void EndFrame();
    GameTime& time() { return m_time; }
    const GameTime& time() const { return m_time; }
    Scheduler& scheduler() { return m_scheduler; }
    Activity& activity() { return m_activity; }
    const Activity& activity() const { return m_activity; }
    // The game time at which the scene next wants a frame: time() when one is wanted at once
    // (something moves, changed, or has a first frame to run), a later time when only timed
    // waits are pending, Activity::Never when nothing will change without input.
    double NextFrameTime() const;

private:
    friend class SceneObject;
    friend class Component;

    // Brings every component of the subtree to its effective state (see Component.h).
    void Refresh(SceneObject& root);
    // The same over several subtrees at once: every created step before any enabled step.
    void Refresh(std::span<SceneObject* const> roots);
    // Remembers an object built or changed during an open build, for EndBuild to activate.
    void Touch(SceneObject& object);
    void CollectChanges(SceneObject& object, bool parentActive, std::vector<Component*>& out);
    void QueueFirstFrame(Component& component);
    void RunFirstFrames();
    void RunUpdates();
    void RunLayout();
    void LayoutObject(SceneObject& object, Vec2 parentSize);
    void CollectActive(SceneObject& object);
    void Free();
    void Detach(SceneObject& object);
    void MarkDestroyed(SceneObject& object, std::vector<SceneObject*>& out);

    // Lists lent to one call at a time and given back emptied, so that refreshes and destroys
    // (which nest when a callback activates or destroys another object) reuse their memory.
    template <class T>
    class SpareLists {
    public:
        std::vector<T> Take() {
            if (m_spare.empty()) {
                return {};
            }
            std::vector<T> list = std::move(m_spare.back());
            m_spare.pop_back();
            return list;
        }
        void GiveBack(std::vector<T>&& list) {
            list.clear();
            m_spare.push_back(std::move(list));
        }

    private:
        std::vector<std::vector<T>> m_spare;
    };

    GameTime m_time;
    Scheduler m_scheduler;
    Activity m_activity;
    std::vector<std::unique_ptr<SceneObject>> m_objects;
    std::vector<SceneObject*> m_roots;
    std::vector<std::unique_ptr<SceneObject>> m_graveyard;
    std::vector<Ref<Component>> m_firstFrameQueue;
    std::vector<Ref<Component>> m_firstFrameScratch;
    // The active components with an update step, in hierarchy order; stale once the tree or an
    // activation changes.
    std::vector<Ref<Component>> m_updateScratch;
    bool m_updatesListed = false;
    std::vector<Ref<SceneObject>> m_built;
    int m_buildDepth = 0;
    bool m_layoutStepsRan = false;  // a size-changed step ran in this layout pass
    SpareLists<Component*> m_spareChanges;
    SpareLists<SceneObject*> m_spareObjects;
};

}  // namespace engine
