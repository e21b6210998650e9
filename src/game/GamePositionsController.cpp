/*
 * Stores a layout's lists and, on each enabling, shows the tray opaque and gives every silhouette
 * the sprite of the same index.
 */
#include "game/GamePositionsController.h"

#include "engine/core/SceneObject.h"
#include "game/DestinationPosition.h"
#include "game/SourcePosition.h"

void GamePositionsController::setDestinations(
    const std::vector<DestinationPosition*>& destinations) {
    m_destinations.assign(destinations.begin(), destinations.end());
}

void GamePositionsController::setSources(const std::vector<SourcePosition*>& sources) {
    m_sources.assign(sources.begin(), sources.end());
}

void GamePositionsController::OnEnable() {
    if (engine::Graphic* tray = m_tray.get()) {
        tray->setColor({1, 1, 1, 1});
        tray->object().SetActive(true);
    }
    // The shorter list ends the pairing. An empty reference still uses up its index, so later
    // pairs keep matching.
    for (std::size_t i = 0; i < m_destinations.size() && i < m_sprites.size(); ++i) {
        if (DestinationPosition* destination = m_destinations[i].get()) {
            destination->Init(m_sprites[i]);
        }
    }
}
