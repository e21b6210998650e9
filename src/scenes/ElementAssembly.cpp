/*
 * Builds the interface pieces that the screens are put together from. Element and Stretched create
 * the child objects, centred or filling their parent, and the other helpers add images, insets and
 * click handling on top of them. The buttons build on each other: CloseButton places a DiscButton,
 * which is an IconButton with a smaller icon on it. Positions count upwards and to the right.
 * Pieces drawn over each other depend on the order in which they are created.
 */
#include <cmath>

#include "engine/core/World.h"
#include "menu/MyButton.h"
#include "scenes/Assembly.h"
#include "ui/DiscImage.h"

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

// Meant for an object anchored to its whole parent, as Stretched leaves it. The size shrinks by
// both margins together, and the centre moves by half their difference. Margins of 30 at the top
// and 18 at the bottom take 48 off the height and shift the object 6 down. Both values are
// overwritten, so a second call replaces the first.
void Inset(engine::SceneObject& object, float left, float right, float top, float bottom) {
    object.rect().setSizeDelta({-(left + right), -(top + bottom)});
    object.rect().setAnchoredPosition({(left - right) * 0.5f, (bottom - top) * 0.5f});
}

// Two crossing bars leave a square gap at each corner, and a disc fills it. With radius 34 each
// bar loses 68 in one direction, and the discs are 68 wide with centres 34 in from the corner. The
// pieces overlap, so a translucent colour would show darker patches. The object must measure at
// least twice the radius each way, or a bar's size turns negative.
void AddRoundedFill(engine::SceneObject& object, engine::Color color, float radius) {
    const auto bar = [&](const char* name, float insetX, float insetY) {
        engine::SceneObject& piece = Stretched(object, name);
        piece.rect().setSizeDelta({-2 * insetX, -2 * insetY});
        auto& image = piece.AddComponent<engine::Image>();
        image.setColor(color);
        image.setRaycastTarget(false);
    };
    bar("Across", 0, radius);
    bar("Down", radius, 0);
    const engine::Vec2 corners[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const engine::Vec2 corner : corners) {
        engine::SceneObject& disc = object.world().CreateObject("Corner", &object);
        disc.rect().setAnchors(corner, corner);
        disc.rect().setSizeDelta({2 * radius, 2 * radius});
        disc.rect().setAnchoredPosition(
            {corner.x > 0 ? -radius : radius, corner.y > 0 ? -radius : radius});
        auto& image = disc.AddComponent<UI::DiscImage>();
        image.setColor(color);
        image.setRaycastTarget(false);
    }
}

engine::Image& AddDim(engine::SceneObject& overlay) {
    auto& dim = Stretched(overlay, "Dim").AddComponent<engine::Image>();
    dim.setColor({0.10f, 0.08f, 0.16f, 0.55f});
    return dim;
}

engine::Image& AddPicture(engine::SceneObject& object, const std::string& picture,
                          bool raycastTarget) {
    auto& image = object.AddComponent<engine::Image>();
    image.setSprite(engine::Sprite{picture});
    image.setPreserveAspect(true);
    image.setRaycastTarget(raycastTarget);
    return image;
}

namespace {

// The hand's outline, dark enough to read on every level's and every chapter's colour, and its
// soft shadow.
constexpr engine::Color HandOutline{0.16f, 0.14f, 0.28f, 1};
constexpr float HandOutlineWidth = 5;
constexpr engine::Color HandShadow{0.1f, 0.05f, 0.15f, 0.28f};

}  // namespace

// The turn is in degrees and is not applied here; it has to match the rotation the hand object
// gets. The shadow's offset is turned back by the same angle, so that the hand's rotation cancels
// it. For a size of 100 by 100 the shadow falls 5.3 right and 6.7 down; at a turn of 90 the local
// offset is (-6.7, -5.3), which the rotation brings back to (5.3, -6.7).
void AddHand(engine::SceneObject& hand, engine::Vec2 size, float turn) {
    // The light comes from the top left of the screen, however the hand is turned.
    const float back = -turn * 0.017453293f;
    const engine::Vec2 fall = size * engine::Vec2{0.053f, -0.067f};
    const engine::Vec2 offset{fall.x * std::cos(back) - fall.y * std::sin(back),
                              fall.x * std::sin(back) + fall.y * std::cos(back)};
    engine::SceneObject& shadow = Element(hand, "Shadow", offset, size * 1.04f);
    AddPicture(shadow, GameContent::HandIcon).setColor(HandShadow);
    // Eight tinted copies, 45 degrees apart and pushed out by the outline's width, show as a rim
    // around the untinted picture. That one is added last so that it covers their middles.
    for (int i = 0; i < 8; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / 8;
        const engine::Vec2 around{std::cos(angle) * HandOutlineWidth,
                                  std::sin(angle) * HandOutlineWidth};
        AddPicture(Element(hand, "Outline", around, size), GameContent::HandIcon)
            .setColor(HandOutline);
    }
    AddPicture(Element(hand, "Fill", {0, 0}, size), GameContent::HandIcon);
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

// The inset runs from the parent's top right corner to the disc's centre, not to its edge: a
// diameter of 96 with an inset of 50 leaves a gap of 2. The centred position given to DiscButton
// is only a placeholder until the anchors move.
engine::SceneObject& CloseButton(engine::SceneObject& parent, float diameter, float inset,
                                 const engine::AudioClip& clickSound,
                                 std::function<void()> action) {
    engine::SceneObject& close = DiscButton(parent, "Close", GameContent::CloseIcon, {0, 0},
                                            diameter, clickSound, std::move(action));
    close.rect().setAnchors({1, 1}, {1, 1});
    close.rect().setAnchoredPosition({-inset, -inset});
    return close;
}

}  // namespace Assembly
