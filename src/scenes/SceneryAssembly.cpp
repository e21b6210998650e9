// The scenes behind the boards, one per chapter, and the tray with its wells under the slots.
// Everything is pale: the scene is painted in tints of the level's colour and of a few soft
// hues mixed far towards white, so the dark silhouettes stay by far the strongest shapes.
#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "scenes/Assembly.h"
#include "ui/SceneryGraphic.h"

namespace Assembly {

namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;
using UI::ScenePainter;

constexpr float Turn = 6.2831853f;
// How far the scene reaches past the safe area, so it fills the corners of every screen.
constexpr float Bleed = 420;

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
Color Pale(Color hue, float whiteness) {
    return Mix(hue, {1, 1, 1, 1}, whiteness);
}
// The level's colour a shade deeper, for ground that belongs to the same picture as the sky.
Color Deeper(Color level, Color hue, float amount) {
    return Mix(level, hue, amount);
}

constexpr Color White{1, 1, 1, 1};
constexpr Color Grass{0.55f, 0.80f, 0.40f, 1};
constexpr Color Sea{0.35f, 0.72f, 0.85f, 1};
constexpr Color Sand{0.96f, 0.86f, 0.62f, 1};
constexpr Color Wood{0.85f, 0.66f, 0.45f, 1};
constexpr Color Leaf{0.40f, 0.70f, 0.45f, 1};
constexpr Color Sun{1.00f, 0.90f, 0.45f, 1};
constexpr Color MapSky{0.99f, 0.93f, 0.80f, 1};

// The scene's frame: the whole painted rectangle and, inside it, the board's own area, whose
// height the scene's heights are fractions of.
struct Frame {
    Rect all;
    Rect board;
    float At(float fraction) const { return board.y + board.height * fraction; }
    float X(float fraction) const { return board.x + board.width * fraction; }
};

// A gentle wavy edge: `height` fraction of the board, rising and falling `waves` times across
// the board by `swing`.
ScenePainter::Edge Hills(const Frame& f, float height, float swing, float waves, float phase) {
    return [f, height, swing, waves, phase](float x) {
        const float across = (x - f.board.x) / f.board.width;
        return f.At(height + swing * std::sin(Turn * waves * across + phase));
    };
}

void Cloud(ScenePainter& p, Vec2 at, float size, Color color) {
    p.Ellipse(at + Vec2{-size * 0.55f, -size * 0.1f}, {size * 0.45f, size * 0.32f}, color, 3);
    p.Ellipse(at + Vec2{size * 0.5f, -size * 0.12f}, {size * 0.5f, size * 0.3f}, color, 3);
    p.Ellipse(at + Vec2{0, size * 0.1f}, {size * 0.55f, size * 0.45f}, color, 3);
}

void SunIn(ScenePainter& p, Vec2 at, float radius) {
    p.Ellipse(at, {radius * 1.8f, radius * 1.8f}, {Sun.r, Sun.g, Sun.b, 0.25f}, radius * 1.4f);
    p.Ellipse(at, {radius, radius}, Pale(Sun, 0.35f), 2);
}

void Sky(ScenePainter& p, const Frame& f, Color level) {
    // A little lighter towards the top, like daylight.
    p.Band(
        f.all.xMin(), f.all.xMax(), f.At(0.55f), [top = f.all.yMax()](float) { return top; },
        Pale(level, 0.25f), 0, 1);
    p.Band(
        f.all.xMin(), f.all.xMax(), f.At(0.45f), [y = f.At(0.75f)](float) { return y; },
        Pale(level, 0.12f), f.board.height * 0.3f, 1);
}

// A farm meadow: two green hills, a wooden fence along the far one, tufts of grass.
void Meadow(ScenePainter& p, const Frame& f, Color level) {
    Sky(p, f, level);
    SunIn(p, {f.X(0.88f), f.At(0.86f)}, 34);
    Cloud(p, {f.X(0.2f), f.At(0.86f)}, 70, Pale(White, 0));
    Cloud(p, {f.X(0.62f), f.At(0.92f)}, 52, Pale(White, 0));
    const Color far = Pale(Deeper(level, Grass, 0.55f), 0.45f);
    const Color near = Pale(Deeper(level, Grass, 0.7f), 0.35f);
    p.Band(f.all.xMin(), f.all.xMax(), f.all.yMin(), Hills(f, 0.52f, 0.035f, 1.3f, 0.4f), far, 3);
    // The fence: posts and two rails, pale wood, just above the near hill.
    const Color wood = Pale(Wood, 0.45f);
    const float railLow = f.At(0.43f);
    const float railHigh = f.At(0.49f);
    p.RoundedRect({f.all.xMin(), railLow - 5, f.all.width, 10}, 5, wood, 1.5f);
    p.RoundedRect({f.all.xMin(), railHigh - 5, f.all.width, 10}, 5, wood, 1.5f);
    for (float x = f.all.xMin() + 20; x < f.all.xMax(); x += 90) {
        p.RoundedRect({x - 8, f.At(0.36f), 16, railHigh - f.At(0.36f) + 20}, 6, wood, 1.5f);
    }
    const ScenePainter::Edge nearTop = Hills(f, 0.41f, 0.03f, 0.9f, 2.2f);
    p.Band(f.all.xMin(), f.all.xMax(), f.all.yMin(), nearTop, near, 3);
    const Color tuft = Pale(Deeper(level, Grass, 0.8f), 0.3f);
    for (float x = f.all.xMin() + 35; x < f.all.xMax(); x += 75) {
        const float y = nearTop(x) - 6;
        for (const float lean : {-7.0f, 0.0f, 7.0f}) {
            const Vec2 blade[] = {{x + lean * 0.3f - 4, y},
                                  {x + lean * 0.3f + 4, y},
                                  {x + lean * 1.6f, y + 22 - std::abs(lean)}};
            p.Convex(blade, tuft, 1.5f);
        }
    }
}

// A soft sea: a sandy shore under three gentle bands of water and a far horizon.
void Seaside(ScenePainter& p, const Frame& f, Color level) {
    Sky(p, f, level);
    SunIn(p, {f.X(0.12f), f.At(0.85f)}, 32);
    Cloud(p, {f.X(0.7f), f.At(0.88f)}, 64, White);
    const float bands[] = {0.44f, 0.36f, 0.27f};
    for (int i = 0; i < 3; ++i) {
        const Color water = Pale(Deeper(level, Sea, 0.5f + 0.12f * static_cast<float>(i)),
                                 0.5f - 0.05f * static_cast<float>(i));
        p.Band(
            f.all.xMin(), f.all.xMax(), f.all.yMin(),
            Hills(f, bands[i], 0.012f, 3.0f + static_cast<float>(i), 1.3f * static_cast<float>(i)),
            water, 3, 128);
        // White crests along the band's top.
        for (float x = f.all.xMin() + 60.0f * static_cast<float>(i); x < f.all.xMax(); x += 180) {
            const float y = Hills(f, bands[i], 0.012f, 3.0f + static_cast<float>(i),
                                  1.3f * static_cast<float>(i))(x);
            p.Ellipse({x, y - 4}, {26, 4}, {1, 1, 1, 0.45f}, 3);
        }
    }
    p.Band(f.all.xMin(), f.all.xMax(), f.all.yMin(), Hills(f, 0.16f, 0.02f, 0.8f, 0.5f),
           Pale(Sand, 0.4f), 3);
}

// A rainbow over soft clouds.
void Rainbow(ScenePainter& p, const Frame& f, Color level) {
    Sky(p, f, level);
    const Color arcs[] = {{0.98f, 0.45f, 0.45f, 1}, {1.0f, 0.72f, 0.35f, 1},
                          {1.0f, 0.92f, 0.45f, 1},  {0.55f, 0.85f, 0.5f, 1},
                          {0.45f, 0.7f, 0.95f, 1},  {0.7f, 0.55f, 0.9f, 1}};
    const Vec2 center{f.X(0.5f), f.At(0.05f)};
    const float outer = f.board.height * 0.78f;
    constexpr float Stripe = 22;
    for (int i = 0; i < 6; ++i) {
        const float radius = outer - Stripe * static_cast<float>(i);
        p.Ellipse(center, {radius * 1.25f, radius}, Pale(arcs[i], 0.62f), 2);
    }
    p.Ellipse(center, {(outer - Stripe * 6) * 1.25f, outer - Stripe * 6}, Pale(level, 0.12f), 2);
    const Color cloud = White;
    for (float x = f.all.xMin(); x < f.all.xMax() + 100; x += 150) {
        const float lift = 0.03f * std::sin(x * 0.013f);
        Cloud(p, {x, f.At(0.3f + lift)}, 110, cloud);
    }
    p.Band(f.all.xMin(), f.all.xMax(), f.all.yMin(), Hills(f, 0.3f, 0.01f, 2, 0), cloud, 2);
}

// A wood: a row of round pale trees on a hill.
void Woodland(ScenePainter& p, const Frame& f, Color level) {
    Sky(p, f, level);
    Cloud(p, {f.X(0.3f), f.At(0.9f)}, 60, White);
    const ScenePainter::Edge hill = Hills(f, 0.36f, 0.04f, 1.1f, 1.0f);
    const Color trunk = Pale(Wood, 0.5f);
    const Color crown = Pale(Deeper(level, Leaf, 0.6f), 0.5f);
    const Color crownLight = Pale(Deeper(level, Leaf, 0.5f), 0.62f);
    for (float x = f.all.xMin() + 30; x < f.all.xMax(); x += 130) {
        const float ground = hill(x) - 10;
        const float height = 70 + 25 * std::sin(x * 0.05f);
        p.RoundedRect({x - 7, ground, 14, height * 0.6f}, 5, trunk, 1.5f);
        p.Ellipse({x, ground + height * 0.75f}, {height * 0.42f, height * 0.5f}, crown, 2);
        p.Ellipse({x - height * 0.12f, ground + height * 0.85f}, {height * 0.18f, height * 0.2f},
                  crownLight, 4);
    }
    p.Band(f.all.xMin(), f.all.xMax(), f.all.yMin(), hill, Pale(Deeper(level, Grass, 0.55f), 0.45f),
           3);
    p.Band(f.all.xMin(), f.all.xMax(), f.all.yMin(), Hills(f, 0.25f, 0.03f, 0.7f, 3.0f),
           Pale(Deeper(level, Grass, 0.65f), 0.38f), 3);
}

// A dusk: a pale moon, twinkles of stars and gentle dunes.
void Dusk(ScenePainter& p, const Frame& f, Color level) {
    Sky(p, f, level);
    p.Ellipse({f.X(0.85f), f.At(0.84f)}, {36, 36}, Pale(Sun, 0.6f), 2);
    p.Ellipse({f.X(0.85f) + 14, f.At(0.84f) + 10}, {30, 30}, Pale(level, 0.25f), 2);
    const Color star = {1, 1, 1, 0.9f};
    int i = 0;
    for (float x = f.all.xMin() + 40; x < f.all.xMax(); x += 110, ++i) {
        // Scattered high up, the same on every run.
        const float scatter =
            std::fmod(std::abs(std::sin(static_cast<float>(i) * 12.9898f)) * 43.75f, 1.0f);
        const float y = f.At(0.6f + 0.3f * scatter);
        const float r = 7 + 4 * static_cast<float>(i % 3);
        // A four-pointed twinkle is not convex: two thin diamonds crossed.
        const Vec2 tall[] = {{x, y + r}, {x + r * 0.28f, y}, {x, y - r}, {x - r * 0.28f, y}};
        const Vec2 wide[] = {{x + r, y}, {x, y + r * 0.28f}, {x - r, y}, {x, y - r * 0.28f}};
        p.Convex(tall, star, 1.5f);
        p.Convex(wide, star, 1.5f);
    }
    p.Band(f.all.xMin(), f.all.xMax(), f.all.yMin(), Hills(f, 0.4f, 0.04f, 1.2f, 0.3f),
           Pale(Deeper(level, Sand, 0.5f), 0.5f), 3);
    p.Band(f.all.xMin(), f.all.xMax(), f.all.yMin(), Hills(f, 0.3f, 0.04f, 0.8f, 2.0f),
           Pale(Deeper(level, Sand, 0.6f), 0.42f), 3);
}

// The map's own landscape: a warm sky, soft clouds and rolling green hills, never a level's.
void MapLandscape(ScenePainter& p, const Frame& f, Color sky) {
    Sky(p, f, sky);
    SunIn(p, {f.X(0.9f), f.At(0.88f)}, 30);
    Cloud(p, {f.X(0.15f), f.At(0.9f)}, 60, White);
    Cloud(p, {f.X(0.55f), f.At(0.94f)}, 46, White);
    p.Band(f.all.xMin(), f.all.xMax(), f.all.yMin(), Hills(f, 0.3f, 0.05f, 1.4f, 0.6f),
           Pale(Deeper(sky, Grass, 0.55f), 0.45f), 3);
    p.Band(f.all.xMin(), f.all.xMax(), f.all.yMin(), Hills(f, 0.16f, 0.04f, 0.9f, 2.4f),
           Pale(Deeper(sky, Grass, 0.7f), 0.35f), 3);
}

using SceneFunction = void (*)(ScenePainter&, const Frame&, Color);

SceneFunction ChapterScene(int chapter) {
    static constexpr SceneFunction scenes[] = {Meadow, Seaside, Rainbow, Woodland, Dusk};
    const int count = static_cast<int>(std::size(scenes));
    return scenes[((chapter - 1) % count + count) % count];
}

void AddScene(engine::SceneObject& parent, SceneFunction scene, Color color, float bleed) {
    engine::SceneObject& object = Stretched(parent, "Scene");
    object.rect().setSizeDelta({2 * bleed, 2 * bleed});
    auto& scenery = object.AddComponent<UI::SceneryGraphic>();
    scenery.setPaint([scene, color, bleed](ScenePainter& painter, const Rect& rect) {
        const Frame frame{
            rect,
            {rect.x + bleed, rect.y + bleed, rect.width - 2 * bleed, rect.height - 2 * bleed}};
        scene(painter, frame, color);
    });
}

}  // namespace

void AddBoardScene(engine::SceneObject& board, const LevelData& level) {
    AddScene(board, ChapterScene(level.chapter), level.color, Bleed);
}

void AddMapScene(engine::SceneObject& map) {
    // The map covers the whole screen already: no bleed.
    AddScene(map, MapLandscape, MapSky, 0);
}

void AddSoftShadow(engine::SceneObject& object) {
    object.AddComponent<UI::SceneryGraphic>().setPaint([](ScenePainter& painter, const Rect& rect) {
        const float w = rect.width;
        const float h = rect.height;
        painter.Ellipse({rect.center().x, rect.y + h * 0.1f}, {w * 0.42f, h * 0.11f},
                        {0.2f, 0.12f, 0.05f, 0.28f}, h * 0.16f);
    });
}

engine::Graphic* AddTray(engine::SceneObject& layout, const std::vector<LayoutRect>& slots) {
    if (slots.empty()) {
        return nullptr;
    }
    const Rect tray = LevelLayout::TrayRect(slots);
    engine::SceneObject& object = Element(layout, "Tray", tray.center(), tray.size());
    auto& graphic = object.AddComponent<UI::SceneryGraphic>();
    std::vector<Rect> wells;
    for (const LayoutRect& slot : slots) {
        const Rect r = slot.rect();
        wells.push_back(
            {r.x - tray.center().x - 6, r.y - tray.center().y - 6, r.width + 12, r.height + 12});
    }
    graphic.setPaint([wells](ScenePainter& painter, const Rect& rect) {
        // A soft shadow first, a little below, then the tray and its wells.
        painter.RoundedRect({rect.x + 4, rect.y - 10, rect.width - 8, rect.height}, 36,
                            {0.25f, 0.15f, 0.05f, 0.16f}, 26);
        // Light wood with a paler top face, like a tray seen a little from above.
        painter.RoundedRect(rect, 36, {0.93f, 0.80f, 0.62f, 1}, 2);
        painter.RoundedRect({rect.x + 5, rect.y + 9, rect.width - 10, rect.height - 14}, 32,
                            {0.97f, 0.88f, 0.73f, 1}, 3);
        for (const Rect& well : wells) {
            painter.Well(well, 28, {0.80f, 0.65f, 0.47f, 1}, {0.95f, 0.85f, 0.69f, 1});
        }
    });
    return &graphic;
}

}  // namespace Assembly
