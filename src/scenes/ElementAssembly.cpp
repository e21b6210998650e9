#include "engine/core/World.h"
#include "menu/MyButton.h"
#include "scenes/Assembly.h"

namespace Assembly {

engine::SceneObject& Element(engine::SceneObject& parent, std::string name, engine::Vec2 position,
                             engine::Vec2 size) {
    engine::SceneObject& object = parent.world().CreateObject(std::move(name), &parent);
    object.rect().setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    object.rect().setAnchoredPosition(position);
    object.rect().setSizeDelta(size);
    return object;
}

engine::SceneObject& Stretched(engine::SceneObject& parent, std::string name) {
    engine::SceneObject& object = parent.world().CreateObject(std::move(name), &parent);
    object.rect().setAnchors({0, 0}, {1, 1});
    object.rect().setSizeDelta({0, 0});
    return object;
}

engine::Image& AddPicture(engine::SceneObject& object, const std::string& picture,
                          bool raycastTarget) {
    auto& image = object.AddComponent<engine::Image>();
    image.setSprite(engine::Sprite{picture});
    image.setPreserveAspect(true);
    image.setRaycastTarget(raycastTarget);
    return image;
}

engine::SceneObject& IconButton(engine::SceneObject& parent, std::string name,
                                const std::string& icon, engine::Vec2 position, engine::Vec2 size,
                                const engine::AudioClip& clickSound, std::function<void()> action) {
    engine::SceneObject& object = Element(parent, std::move(name), position, size);
    AddPicture(object, icon, true);
    auto& button = object.AddComponent<MyButton>();
    button.setClickSound(clickSound);
    button.onClick().Subscribe(std::move(action));
    return object;
}

engine::SceneObject& DiscButton(engine::SceneObject& parent, std::string name,
                                const std::string& icon, engine::Vec2 position, float diameter,
                                const engine::AudioClip& clickSound, std::function<void()> action) {
    engine::SceneObject& object =
        IconButton(parent, std::move(name), GameContent::ButtonDisc, position, {diameter, diameter},
                   clickSound, std::move(action));
    const float inner = diameter * 0.62f;
    AddPicture(Element(object, "Icon", {0, 0}, {inner, inner}), icon);
    return object;
}

}  // namespace Assembly
