// The collection screen: every picture the game can award, one cell per picture, in a
// scrolling grid over the dimmed map. The navigator calls Init once on its first frame, which
// hands the pictures' names to the progress store in display order, and shows and hides the
// screen. The cells are made once, when the screen is first shown, and reused. Each showing
// reads every picture's stored state afresh: revealed pictures show open at once, pictures not
// yet gained stay closed, and gained ones wait for the visibility pass (0.5 s after the
// showing, and on every scroll step), which reveals each the first time its whole height lies
// within 20 units of the viewport's top and bottom edges, stores it as SHOWED and flushes the
// store. Closing scrolls back to the top. The pictures are made ready only while the screen
// shows (a hidden collection takes no memory), and only for the cells in and near the visible
// part: those within a screen of it in the direction of the last scroll step (downwards at a
// showing) and a quarter screen the other way, asked again as each scroll step changes that set,
// at the size a cell draws them, and a picture about to be revealed at the size of its pop.
// Cells clipped away draw nothing and ask for nothing, so the renderer's cache drops their
// pictures; a cell whose picture is not ready yet (after a fling) shows its card alone for
// those few frames.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/Scene.h"
#include "collection/CollectionItem.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/PicturePreparer.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"

class PrefsController;

class CollectionController : public Scene {
public:
    // How long after a showing the first visibility pass runs.
    static constexpr float FirstPassDelay = 0.5f;
    // How far beyond the viewport's top and bottom edges a cell still counts as visible.
    static constexpr float VisibleMargin = 20;
    // How many viewport heights beyond the visible part pictures are made ready, ahead in the
    // scroll direction and behind it.
    static constexpr float PrepareAhead = 1;
    static constexpr float PrepareBehind = 0.25f;

    void Init(SceneController& sceneController) override;
    // The visibility pass; bound to the scroll view's movement.
    void OnScroll();
    void OnCloseClick();

    // ---- What tests and the automation view read
    const std::map<std::string, engine::Ref<CollectionItem>, std::less<>>& collectionItems() const {
        return m_collectionItems;
    }
    CollectionItem* Item(std::string_view name) const;
    engine::ScrollView* scrollView() const { return m_scrollView.get(); }

    // ---- Scene fields
    void setGridLayout(engine::GridLayout& grid) { m_gridLayout = grid; }
    void setCollectionItemTemplate(engine::Template cell) {
        m_collectionItemTemplate = std::move(cell);
    }
    void setSprites(std::vector<engine::Sprite> sprites) { m_sprites = std::move(sprites); }
    const std::vector<engine::Sprite>& sprites() const { return m_sprites; }
    void setScrollView(engine::ScrollView& scrollView) { m_scrollView = scrollView; }
    void setViewport(engine::SceneObject& viewport) { m_viewport = viewport; }
    // On the screen's own object; filled and started by each showing.
    void setPicturePreparer(engine::PicturePreparer& preparer) { m_picturePreparer = preparer; }
    // A cell's picture in canvas units, and how much bigger the reveal shows it at its peak.
    void setPictureSize(engine::Vec2 units, float revealScale) {
        m_pictureSize = units;
        m_revealScale = revealScale;
    }
    // Played once by each visibility pass that reveals pictures.
    void setRevealSound(engine::AudioClip clip) { m_revealSound = std::move(clip); }

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    static PrefsController& prefs();
    // Asks for the pictures near the visible part, when the cells there changed.
    void PrepareNearPictures();

    engine::Ref<engine::GridLayout> m_gridLayout;
    engine::Template m_collectionItemTemplate;
    std::vector<engine::Sprite> m_sprites;
    engine::Ref<engine::ScrollView> m_scrollView;
    engine::Ref<engine::SceneObject> m_viewport;
    engine::Ref<engine::SceneObject> m_gridTransform;
    std::map<std::string, engine::Ref<CollectionItem>, std::less<>> m_collectionItems;
    // Placed and not yet seen in the collection; with room for every cell, so that a showing
    // refills it without allocating.
    std::vector<engine::Ref<CollectionItem>> m_openedItems;
    std::vector<engine::Ref<CollectionItem>> m_itemsForRemove;
    engine::AudioClip m_revealSound;
    engine::Ref<engine::PicturePreparer> m_picturePreparer;
    // ---- The pictures made ready
    std::vector<engine::Ref<CollectionItem>> m_cells;  // in display order
    float m_lastOffset = 0;
    bool m_scrollingDown = true;
    int m_preparedFirst = -1;  // the cells asked for, a run of m_cells
    int m_preparedLast = -1;
    engine::Vec2 m_pictureSize{0, 0};
    float m_revealScale = 1;
};
