// The mesh a graphic fills when the canvas asks for it: vertices (position in the graphic's
// local space, 8-bit colour, uv) and triangles as index triples. A graphic's fill clears it
// first; the builder keeps its storage between fills, so a steady frame allocates nothing.
// A hidden graphic gives its storage back to the shared spares (Release), and a builder that
// needs more room takes it from there before it allocates.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/ui/MeshSpares.h"

namespace engine {

struct Color32 {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    bool operator==(const Color32&) const = default;
};

// Each channel clamped to 0..1, times 255, rounded to nearest with halves to even.
Color32 ToColor32(Color color);

struct UIVertex {
    Vec3 position{0, 0, 0};
    Color32 color;
    Vec4 uv{0, 0, 0, 0};
};

class MeshBuilder {
public:
    void Clear() {
        m_vertices.clear();
        m_indices.clear();
    }
    // Room for `vertices` and `triangles` in all, so that a fill allocates once per list rather
    // than growing vertex by vertex; the lists still grow at least twofold, so that many small
    // reservations in one fill stay cheap. A builder already that big is left as it is.
    void Reserve(int vertices, int triangles) {
        Grow(m_vertices, static_cast<std::size_t>(vertices));
        Grow(m_indices, static_cast<std::size_t>(triangles) * 3);
    }
    // Empties the mesh and gives its storage to the spares, for a graphic not drawn for a
    // while; the next fill takes room again.
    void Release() {
        MeshSpares<UIVertex>::Give(std::move(m_vertices));
        MeshSpares<int>::Give(std::move(m_indices));
        m_vertices = {};
        m_indices = {};
    }
    void AddVert(Vec3 position, Color32 color, Vec4 uv) { AddVert({position, color, uv}); }
    void AddVert(const UIVertex& vertex) {
        Grow(m_vertices, m_vertices.size() + 1);
        m_vertices.push_back(vertex);
    }
    void AddTriangle(int a, int b, int c) {
        Grow(m_indices, m_indices.size() + 3);
        m_indices.push_back(a);
        m_indices.push_back(b);
        m_indices.push_back(c);
    }

    int vertexCount() const { return static_cast<int>(m_vertices.size()); }
    int triangleCount() const { return static_cast<int>(m_indices.size() / 3); }
    const std::vector<UIVertex>& vertices() const { return m_vertices; }
    const std::vector<int>& indices() const { return m_indices; }

private:
    template <class T>
    static void Grow(std::vector<T>& list, std::size_t size) {
        if (size <= list.capacity()) {
            return;
        }
        std::vector<T> bigger = MeshSpares<T>::Take(std::max(size, 2 * list.capacity()));
        bigger.insert(bigger.end(), list.begin(), list.end());
        MeshSpares<T>::Give(std::move(list));
        list = std::move(bigger);
    }

    std::vector<UIVertex> m_vertices;
    std::vector<int> m_indices;
};

}  // namespace engine
