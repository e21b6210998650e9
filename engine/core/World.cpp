#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

World::World() : m_scheduler(m_time) {}

World::~World() {
    DestroyAll();
}

// ---- Objects --------------------------------------------------------------------------------

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    m_objects.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& object = *m_objects.back();
    object.m_ownedAt = m_objects.size() - 1;
    if (parent != nullptr) {
        object.m_parent = parent;
        parent->m_children.push_back(&object);
    } else {
        m_roots.push_back(&object);
    }
    m_updatesListed = false;
    // A new object has no components yet, so there is nothing to activate.
    Touch(object);
    return object;
}

void World::MarkDestroyed(SceneObject& object, std::vector<SceneObject*>& out) {
    object.m_destroyed = true;
    out.push_back(&object);
    for (SceneObject* child : object.m_children) {
        MarkDestroyed(*child, out);
    }
}

void World::Detach(SceneObject& object) {
    auto& siblings = object.m_parent != nullptr ? object.m_parent->m_children : m_roots;
    std::erase(siblings, &object);
    object.m_parent = nullptr;
    m_updatesListed = false;
}

void World::Destroy(SceneObject& object) {
    if (object.m_destroyed) {
        return;
    }
    std::vector<SceneObject*> doomed = m_spareObjects.Take();
    MarkDestroyed(object, doomed);
    m_activity.MarkChanged();
    // Marked first, so that the refresh sees every component as no longer wanted.
    Refresh(object);
    for (SceneObject* dead : doomed) {
        for (auto& component : dead->m_components) {
            if (component->m_created) {
                component->m_created = false;
                component->OnDestroy();
            }
            m_scheduler.StopAllOwnedBy(component.get());
            component->InvalidateHandle();
        }
        dead->InvalidateHandle();
    }
    Detach(object);
    // Each object knows its place in the list, so that tearing down a whole board costs one
    // step per object, not a search of the whole scene per object.
    for (SceneObject* dead : doomed) {
        std::unique_ptr<SceneObject>& owned = m_objects[dead->m_ownedAt];
        m_graveyard.push_back(std::move(owned));
        if (&owned != &m_objects.back()) {
            owned = std::move(m_objects.back());
            owned->m_ownedAt = dead->m_ownedAt;
        }
        m_objects.pop_back();
    }
    m_spareObjects.GiveBack(std::move(doomed));
}

void World::DestroyAll() {
    while (!m_roots.empty()) {
        Destroy(*m_roots.back());
    }
    Free();
}

SceneObject& World::Instantiate(const Template& recipe, SceneObject& parent) {
    BeginBuild();
    SceneObject& root = recipe.Build(parent);
    EndBuild();
    return root;
}

SceneObject* World::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (SceneObject* root : m_roots) {
        if (root->name() == head) {
            return slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

// ---- Building -------------------------------------------------------------------------------

void World::BeginBuild() {
    ++m_buildDepth;
}

void World::EndBuild() {
    if (m_buildDepth == 0) {
        Log::Error("World::EndBuild without BeginBuild: open a build before closing it");
        return;
    }
    if (--m_buildDepth > 0) {
        return;
    }
    // Only the built trees change: the tops of what was touched, in the order they were first
    // touched. Objects built and destroyed within the build are skipped.
    std::vector<SceneObject*> tops = m_spareObjects.Take();
    for (const Ref<SceneObject>& ref : m_built) {
        SceneObject* object = ref.get();
        if (object == nullptr) {
            continue;
        }
        bool covered = false;
        for (const SceneObject* up = object->m_parent; up != nullptr && !covered;
             up = up->m_parent) {
            covered = up->m_touched;
        }
        if (!covered) {
            tops.push_back(object);
        }
    }
    for (const Ref<SceneObject>& ref : m_built) {
        if (SceneObject* object = ref.get()) {
            object->m_touched = false;
        }
    }
    m_built.clear();
    Refresh(tops);
    m_spareObjects.GiveBack(std::move(tops));
}

void World::Touch(SceneObject& object) {
    if (building() && !object.m_touched) {
        object.m_touched = true;
        m_built.emplace_back(object);
    }
}

// ---- Lifecycle ------------------------------------------------------------------------------

void World::CollectChanges(SceneObject& object, bool parentActive, std::vector<Component*>& out) {
    const bool active = parentActive && object.m_activeSelf && !object.m_destroyed;
    for (auto& component : object.m_components) {
        const bool wanted = active && component->m_enabled;
        if (wanted != component->m_active) {
            out.push_back(component.get());
        }
    }
    for (SceneObject* child : object.m_children) {
        CollectChanges(*child, active, out);
    }
}

void World::Refresh(SceneObject& root) {
    SceneObject* roots[] = {&root};
    Refresh(roots);
}

void World::Refresh(std::span<SceneObject* const> roots) {
    if (building()) {
        // Activated when the build closes.
        for (SceneObject* root : roots) {
            Touch(*root);
        }
        return;
    }
    std::vector<Component*> changes = m_spareChanges.Take();
    for (SceneObject* root : roots) {
        const bool parentActive = root->m_parent == nullptr || root->m_parent->activeInHierarchy();
        CollectChanges(*root, parentActive, changes);
    }
    if (changes.empty()) {
        m_spareChanges.GiveBack(std::move(changes));
        return;
    }
    m_activity.MarkChanged();
    m_updatesListed = false;
    auto wanted = [](const Component& component) {
        return component.m_enabled && component.object().activeInHierarchy() &&
               !component.object().m_destroyed;
    };
    for (Component* component : changes) {
        if (component->m_active && !wanted(*component)) {
            component->m_active = false;
            component->OnDisable();
            m_scheduler.StopAllOwnedBy(component);
        }
    }
    for (Component* component : changes) {
        if (!component->m_created && wanted(*component)) {
            component->m_created = true;
            component->OnCreate();
        }
    }
    for (Component* component : changes) {
        if (!component->m_active && wanted(*component)) {
            component->m_active = true;
            component->OnEnable();
            QueueFirstFrame(*component);
        }
    }
    m_spareChanges.GiveBack(std::move(changes));
}

void World::QueueFirstFrame(Component& component) {
    if (!component.m_firstFrameDone && !component.m_firstFrameQueued) {
        component.m_firstFrameQueued = true;
        m_firstFrameQueue.emplace_back(component);
    }
}

// ---- Frame ----------------------------------------------------------------------------------

void World::Step(float deltaTime) {
    BeginFrame(deltaTime);
    EndFrame();
}

void World::BeginFrame(float deltaTime) {
    m_time.Advance(deltaTime);
    RunFirstFrames();
}

void World::EndFrame() {
    RunUpdates();
    m_scheduler.Step();
    RunLayout();
    Free();
}

double World::NextFrameTime() const {
    if (!m_firstFrameQueue.empty() || m_activity.frameRequested()) {
        return m_time.time();
    }
    return std::max(m_time.time(), std::min(m_scheduler.NextDue(), m_activity.requestedAt()));
}

void World::RunFirstFrames() {
    std::swap(m_firstFrameQueue, m_firstFrameScratch);
    for (const Ref<Component>& ref : m_firstFrameScratch) {
        Component* component = ref.get();
        if (component == nullptr) {
            continue;
        }
        component->m_firstFrameQueued = false;
        // One that was disabled again before this frame waits for its next enable.
        if (component->m_active && !component->m_firstFrameDone) {
            component->m_firstFrameDone = true;
            component->OnFirstFrame();
        }
    }
    m_firstFrameScratch.clear();
}

void World::CollectActive(SceneObject& object) {
    if (!object.m_activeSelf) {
        return;
    }
    for (auto& component : object.m_components) {
        if (component->m_active && component->m_updates) {
            m_updateScratch.emplace_back(*component);
        }
    }
    for (SceneObject* child : object.m_children) {
        CollectActive(*child);
    }
}

void World::RunUpdates() {
    // Listed again only after the tree or an activation changed: on most frames nothing did.
    if (!m_updatesListed) {
        m_updateScratch.clear();
        for (SceneObject* root : m_roots) {
            CollectActive(*root);
        }
        m_updatesListed = true;
    }
    // Listed first, so that updates may change the tree; each is checked again before it runs.
    for (const Ref<Component>& ref : m_updateScratch) {
        Component* component = ref.get();
        if (component != nullptr && component->m_active) {
            component->OnUpdate();
        }
    }
}

void World::LayoutObject(SceneObject& object, Vec2 parentSize) {
    if (!object.m_activeSelf) {
        return;
    }
    // The size follows from the parent's, handed down, until a size-changed step runs: it may
    // resize anything, so the rest of the pass reads sizes afresh.
    const Vec2 size = m_layoutStepsRan ? object.m_rect.size() : object.m_rect.SizeUnder(parentSize);
    // The first pass after an object is made counts too: the screen may have changed between
    // its creation and its first frame.
    if (size != object.m_rect.m_lastSize) {
        object.m_rect.m_lastSize = size;
        for (auto& component : object.m_components) {
            if (component->m_active) {
                m_layoutStepsRan = true;
                component->OnRectSizeChanged();
            }
        }
    }
    for (std::size_t i = 0; i < object.m_children.size(); ++i) {
        LayoutObject(*object.m_children[i], size);
    }
}

void World::RunLayout() {
    m_layoutStepsRan = false;
    for (std::size_t i = 0; i < m_roots.size(); ++i) {
        LayoutObject(*m_roots[i], Vec2{0, 0});
    }
}

void World::Free() {
    m_graveyard.clear();
}

}  // namespace engine
