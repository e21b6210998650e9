#include "collection/CollectionController.h"

#include "app/Application.h"
#include "app/SceneController.h"
#include "engine/core/World.h"
#include "persistence/PrefsController.h"
#include "utility/Coroutines.h"

PrefsController& CollectionController::prefs() {
    return PrefsController::Instance();
}

CollectionItem* CollectionController::Item(std::string_view name) const {
    const auto found = m_collectionItems.find(name);
    return found != m_collectionItems.end() ? found->second.get() : nullptr;
}

void CollectionController::Init(SceneController& sceneController) {
    Scene::Init(sceneController);
    std::vector<std::string> names;
    names.reserve(m_sprites.size());
    for (const engine::Sprite& sprite : m_sprites) {
        names.push_back(sprite.name);
    }
    prefs().InitCollection(names);
}

void CollectionController::OnCreate() {
    engine::GridLayout* grid = m_gridLayout.get();
    if (grid == nullptr || !m_collectionItemTemplate) {
        return;
    }
    m_gridTransform = grid->object();
    for (const engine::Sprite& sprite : m_sprites) {
        engine::SceneObject& cell = world().Instantiate(m_collectionItemTemplate, grid->object());
        auto* item = cell.GetComponent<CollectionItem>();
        if (item == nullptr) {
            continue;
        }
        item->Init(sprite);
        // A second picture of the same name is a content error: the first keeps its cell.
        m_collectionItems.emplace(sprite.name, *item);
    }
}

void CollectionController::OnEnable() {
    m_openedItems.clear();
    auto& states = prefs().Collection();
    for (const auto& [name, cell] : m_collectionItems) {
        const auto stored = states.find(name);
        CollectionItem* item = cell.get();
        if (stored == states.end() || item == nullptr) {
            continue;
        }
        const CollectionItemState state = stored->second.value();
        item->SetState(state);
        if (state == CollectionItemState::OPENED) {
            m_openedItems.emplace(name, cell);
        }
    }
    PreparePictures();
    const engine::Ref<CollectionController> self(*this);
    StartRoutine(Utility::Coroutines::WaitFor(FirstPassDelay, [self] {
        if (self) {
            self->OnScroll();
        }
    }));
}

void CollectionController::PreparePictures() {
    engine::PicturePreparer* preparer = m_picturePreparer.get();
    if (preparer == nullptr) {
        return;
    }
    preparer->Clear();
    for (const engine::Sprite& sprite : m_sprites) {
        const bool revealed = m_openedItems.contains(sprite.name);
        preparer->Add(sprite, revealed ? m_pictureSize * m_revealScale : m_pictureSize);
    }
    // Asked before the first frame of the showing is built, so that no cell rasterises its
    // picture on the main thread.
    preparer->Prepare();
}

void CollectionController::OnScroll() {
    engine::SceneObject* viewport = m_viewport.get();
    engine::SceneObject* grid = m_gridTransform.get();
    if (viewport == nullptr || grid == nullptr) {
        return;
    }
    const engine::Rect v = viewport->rect().rect();
    const engine::Vec3 offset = grid->rect().localPosition();
    for (const auto& [name, cell] : m_openedItems) {
        CollectionItem* item = cell.get();
        if (item == nullptr) {
            continue;
        }
        engine::Rect r = item->rect();
        r.x += offset.x;
        r.y += offset.y;
        if (r.yMin() > v.yMin() - VisibleMargin && r.yMax() < v.yMax() + VisibleMargin) {
            item->BecameVisible();
            m_itemsForRemove.push_back(name);
        }
    }
    if (m_itemsForRemove.empty()) {
        return;
    }
    auto& states = prefs().Collection();
    for (const std::string& name : m_itemsForRemove) {
        if (const auto stored = states.find(name); stored != states.end()) {
            stored->second.setValue(CollectionItemState::SHOWED);
            stored->second.Save();
        }
        m_openedItems.erase(name);
    }
    prefs().Save();
    m_itemsForRemove.clear();
    if (AudioController* audio = Application::AudioController(); audio && m_revealSound) {
        audio->PlaySound(m_revealSound);
    }
}

void CollectionController::OnCloseClick() {
    if (SceneController* navigator = sceneController()) {
        navigator->HideCollection();
    }
    if (engine::ScrollView* view = m_scrollView.get()) {
        view->setNormalizedPosition({0, 1});
    }
}
