// One prepared layout of a level board (tablet, phone or wide): its pictures in dealing order,
// one silhouette per picture and the source slots. It lies inactive under its board, in the
// board's own coordinate space, until the board chooses it; from then on it is enabled again
// each time the board is shown, and each time it darkens its silhouettes afresh and brings back
// its tray (the wooden tray under the slots, which the board fades away once the level is won).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

class DestinationPosition;
class SourcePosition;

class GamePositionsController : public engine::Component {
public:
    const std::vector<engine::Sprite>& sprites() const { return m_sprites; }
    const std::vector<engine::Ref<DestinationPosition>>& destinations() const {
        return m_destinations;
    }
    const std::vector<engine::Ref<SourcePosition>>& sources() const { return m_sources; }
    engine::Graphic* tray() const { return m_tray.get(); }

    // ---- Scene fields
    void setSprites(std::vector<engine::Sprite> sprites) { m_sprites = std::move(sprites); }
    void setDestinations(const std::vector<DestinationPosition*>& destinations);
    void setSources(const std::vector<SourcePosition*>& sources);
    void setTray(engine::Graphic& tray) { m_tray = tray; }

protected:
    void OnEnable() override;

private:
    std::vector<engine::Sprite> m_sprites;
    std::vector<engine::Ref<DestinationPosition>> m_destinations;
    std::vector<engine::Ref<SourcePosition>> m_sources;
    engine::Ref<engine::Graphic> m_tray;
};
