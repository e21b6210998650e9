/*
 * Fills the collection grid, makes nearby pictures ready and reveals gained ones as they come into
 * view. Init registers the picture names, OnCreate builds the cells, and each OnEnable copies the
 * stored states into them and lists the gained ones in m_openedItems. That list links the two
 * passes: PrepareNearPictures reads it to choose a picture's size, and OnScroll takes revealed
 * cells out of it and stores their new state.
 */
#include "collection/CollectionController.h"

#include <algorithm>

#include "app/Application.h"
#include "app/SceneController.h"
#include "engine/core/World.h"
#include "persistence/PrefsController.h"
#include "utility/Coroutines.h"

PrefsController& CollectionController::prefs() {
    return PrefsController::Instance();
}

// Returns null for an unknown name. The map's comparator accepts a string view, so the lookup
// builds no temporary string.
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
    // Without a grid or a template no cells are made, and the later passes find empty lists.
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
        // Holds duplicates too, in grid order, because the prepared run is a pair of indices into
        // this list.
        m_cells.emplace_back(*item);
        // A second picture of the same name is a content error: the first keeps its cell.
        m_collectionItems.emplace(sprite.name, *item);
    }
    m_openedItems.reserve(m_cells.size());
    m_itemsForRemove.reserve(m_cells.size());
}

void CollectionController::OnEnable() {
    // Cells left unseen by the last showing may still be here and would otherwise be listed twice.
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
            m_openedItems.push_back(cell);
        }
    }
    // Taking the current offset as the last one makes the first preparation see no movement, so
    // the downward direction set next holds.
    m_lastOffset = m_gridTransform ? m_gridTransform->rect().localPosition().y : 0;
    m_scrollingDown = true;
    // No real run has these values, so a showing with cells nearby asks for its pictures even if
    // the run is the same as last time.
    m_preparedFirst = m_preparedLast = -1;
    PrepareNearPictures();
    // The routine holds a reference it can test, since the screen may be gone when the delay ends.
    const engine::Ref<CollectionController> self(*this);
    StartRoutine(Utility::Coroutines::WaitFor(FirstPassDelay, [self] {
        if (self) {
            self->OnScroll();
        }
    }));
}

void CollectionController::PrepareNearPictures() {
    engine::PicturePreparer* preparer = m_picturePreparer.get();
    engine::SceneObject* viewport = m_viewport.get();
    engine::GridLayout* grid = m_gridLayout.get();
    if (preparer == nullptr || viewport == nullptr || grid == nullptr) {
        return;
    }
    // The cells are placed before the first frame of a showing is built.
    grid->LayoutNow();
    const engine::Rect v = viewport->rect().rect();
    const float offset = grid->rect().localPosition().y;
    if (offset != m_lastOffset) {
        // The content moving up brings the cells further down into view.
        m_scrollingDown = offset > m_lastOffset;
        m_lastOffset = offset;
    }
    const float ahead = v.height * PrepareAhead;
    const float behind = v.height * PrepareBehind;
    // With y up, cells further down have lower y. For a viewport from -400 to 400, scrolling down
    // gives a band from -1200 to 600, and scrolling up one from -600 to 1200.
    const float bottom = v.yMin() - (m_scrollingDown ? ahead : behind);
    const float top = v.yMax() + (m_scrollingDown ? behind : ahead);
    int first = -1;
    int last = -1;
    for (int i = 0; i < static_cast<int>(m_cells.size()); ++i) {
        const CollectionItem* item = m_cells[i].get();
        if (item == nullptr) {
            continue;
        }
        const engine::Rect r = item->rect();
        // Touching the band is enough here, unlike in the visibility pass. Adding the offset
        // accounts for how far the content has scrolled.
        if (r.yMax() + offset > bottom && r.yMin() + offset < top) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    if (first == m_preparedFirst && last == m_preparedLast) {
        return;
    }
    m_preparedFirst = first;
    m_preparedLast = last;
    preparer->Clear();
    // For a run from 4 to 9 the order is 4 to 9 when scrolling down and 9 to 4 when scrolling up.
    // With no cell near, nothing is added.
    for (int n = 0; first >= 0 && n <= last - first; ++n) {
        // Nearest the way the list moves first: the cells coming into view.
        const CollectionItem* item = m_cells[m_scrollingDown ? first + n : last - n].get();
        if (item == nullptr) {
            continue;
        }
        const engine::Sprite& sprite = item->sprite();
        const bool revealed =
            std::any_of(m_openedItems.begin(), m_openedItems.end(),
                        [item](const auto& opened) { return opened.get() == item; });
        preparer->Add(sprite, revealed ? m_pictureSize * m_revealScale : m_pictureSize);
    }
    // Asked before the frame that shows them is built, so that no cell rasterises its picture
    // on the main thread.
    preparer->Prepare();
}

void CollectionController::OnScroll() {
    // Runs before any cell leaves m_openedItems, so a picture revealed in this pass still counts
    // as waiting when its size is chosen.
    PrepareNearPictures();
    engine::SceneObject* viewport = m_viewport.get();
    engine::SceneObject* grid = m_gridTransform.get();
    if (viewport == nullptr || grid == nullptr) {
        return;
    }
    const engine::Rect v = viewport->rect().rect();
    const engine::Vec3 offset = grid->rect().localPosition();
    for (const engine::Ref<CollectionItem>& cell : m_openedItems) {
        CollectionItem* item = cell.get();
        if (item == nullptr) {
            continue;
        }
        engine::Rect r = item->rect();
        r.x += offset.x;
        r.y += offset.y;
        // For a viewport from -400 to 400, a cell whose lower edge is at -415 passes and one at
        // -425 waits for a later pass.
        if (r.yMin() > v.yMin() - VisibleMargin && r.yMax() < v.yMax() + VisibleMargin) {
            item->BecameVisible();
            // Collected first and erased later, because erasing here would break the loop over the
            // same list.
            m_itemsForRemove.push_back(cell);
        }
    }
    if (m_itemsForRemove.empty()) {
        return;
    }
    auto& states = prefs().Collection();
    for (const engine::Ref<CollectionItem>& seen : m_itemsForRemove) {
        if (const auto stored = states.find(seen->sprite().name); stored != states.end()) {
            stored->second.setValue(CollectionItemState::SHOWED);
            stored->second.Save();
        }
        // Erased even when the store has no such name, so the cell is not revealed again during
        // this showing.
        std::erase(m_openedItems, seen);
    }
    // One flush and one sound serve the whole pass, however many pictures it revealed.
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
    // Vertical position 1 is the top. The list returns there even when there is no navigator to
    // hide the screen.
    if (engine::ScrollView* view = m_scrollView.get()) {
        view->setNormalizedPosition({0, 1});
    }
}
