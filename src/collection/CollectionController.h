// The collection screen: every picture of the game, in order of play. When the navigator gives
// it its back-reference it also hands the pictures' names to the progress store, so that a
// picture placed on a board is recorded as gained from the very first play.
#pragma once

#include <string>
#include <vector>

#include "app/Scene.h"
#include "engine/ui/Sprite.h"

class CollectionController : public Scene {
public:
    void Init(SceneController& sceneController) override;
    void OnCloseClick();

    // ---- Scene fields
    void setPictures(std::vector<engine::Sprite> pictures) { m_pictures = std::move(pictures); }
    const std::vector<engine::Sprite>& pictures() const { return m_pictures; }

private:
    std::vector<engine::Sprite> m_pictures;
};
