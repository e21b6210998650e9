// Checks the engine's draw list, built with what it keeps from frame to frame, against a whole
// build of the same frame worked out afresh (CanvasRenderer::BuildWhole). Render the engine's
// frames with renderer(): it hands every call on to the real renderer and notes the pictures and
// texts the frame's build asked for and got. The whole build is answered from those notes, so a
// renderer that rasterises a picture anew between the two builds cannot tell them apart; it fails
// as soon as it asks for anything else than the kept build did, in the same order.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/CanvasRenderer.h"

namespace test {

// Use it in two steps: Render draws a frame and keeps the notes of its requests, then
// MatchesAWholeBuild replays them. The world must not change between the two, since the whole
// build reads it as it is at that moment while the kept list dates from the last build.
class WholeBuildCheck {
public:
    WholeBuildCheck(engine::Engine& engine, engine::Renderer& renderer)
        : m_engine(engine), m_recorder(renderer) {}

    // What the engine renders its frames with.
    engine::Renderer& renderer() { return m_recorder; }
    // Renders a frame through renderer().
    bool Render(bool force = false) {
        // The engine may render without building a new draw list. Comparing this count before and
        // after tells whether the notes belong to a new build.
        const std::uint64_t built = m_engine.counts().built;
        // Set aside so that a new build's notes start from an empty list. Without this, calls from
        // several frames would pile up and the replay would fall out of step.
        std::vector<Call> before = std::move(m_recorder.calls);
        m_recorder.calls.clear();
        const bool drew = m_engine.Render(m_recorder, force);
        if (m_engine.counts().built == built) {
            // Nothing was built, so the engine's draw list is still the earlier one and the notes
            // that go with it are put back.
            m_recorder.calls = std::move(before);
        }
        return drew;
    }

    // Whether the engine's last draw list is exactly the whole build's.
    ::testing::AssertionResult MatchesAWholeBuild() {
        Replayer replayer(m_recorder);
        engine::DrawList whole;
        // A fresh CanvasRenderer has nothing kept from earlier frames to lean on. It gets its
        // textures from the replayer, never from the real renderer.
        engine::CanvasRenderer().BuildWhole(m_engine.world(), replayer, m_engine.screen().height,
                                            whole);
        // Checked before the contents: after a fault the replayer answered with empty textures, so
        // any difference in the lists would only be a consequence of it.
        if (!replayer.fault.empty()) {
            return ::testing::AssertionFailure() << replayer.fault;
        }
        // Catches the opposite case, where every request matched but the whole build stopped
        // early. With 5 notes and 4 requests, `next` is 4.
        if (replayer.next != m_recorder.calls.size()) {
            return ::testing::AssertionFailure()
                   << "the whole build asked for " << replayer.next
                   << " textures, the kept one for " << m_recorder.calls.size();
        }
        const engine::DrawList& kept = m_engine.drawList();
        if (kept.clearColor != whole.clearColor) {
            return ::testing::AssertionFailure() << "the background colours differ";
        }
        if (kept.batches != whole.batches) {
            return ::testing::AssertionFailure() << "the batches differ (" << kept.batches.size()
                                                 << " kept, " << whole.batches.size() << " whole)";
        }
        if (kept.indices != whole.indices) {
            return ::testing::AssertionFailure() << "the indices differ";
        }
        // Equal sizes are established first, so the loop below can index both lists with one bound
        // and name the first vertex that differs.
        if (kept.vertices.size() != whole.vertices.size()) {
            return ::testing::AssertionFailure() << kept.vertices.size() << " vertices kept, "
                                                 << whole.vertices.size() << " whole";
        }
        for (std::size_t i = 0; i < whole.vertices.size(); ++i) {
            const engine::DrawVertex& a = kept.vertices[i];
            const engine::DrawVertex& b = whole.vertices[i];
            if (!(a == b)) {
                return ::testing::AssertionFailure()
                       << "vertex " << i << " kept: " << Describe(a) << "; whole: " << Describe(b);
            }
        }
        return ::testing::AssertionSuccess();
    }

private:
    // One request and what the real renderer gave for it. Requests are compared by their text,
    // which also serves as the wording of a failure.
    struct Call {
        std::string what;  // the picture or the text, with its size
        engine::TextureInfo answer;
    };

    // Sits between the engine and the real renderer. Only Picture and Text leave a note, since
    // those are the requests the replay answers; the rest is passed straight through.
    class Recorder final : public engine::Renderer {
    public:
        explicit Recorder(engine::Renderer& renderer) : m_renderer(renderer) {}

        glm::ivec2 outputSize() const override { return m_renderer.outputSize(); }
        engine::TextureInfo Picture(const engine::Sprite& sprite, glm::ivec2 pixelSize) override {
            const engine::TextureInfo answer = m_renderer.Picture(sprite, pixelSize);
            calls.push_back({PictureCall(sprite, pixelSize), answer});
            return answer;
        }
        // Forwarded but not noted: it returns no texture, so there is no answer to replay.
        void Prepare(const engine::Sprite& sprite, glm::ivec2 pixelSize) override {
            m_renderer.Prepare(sprite, pixelSize);
        }
        std::uint64_t AdoptPrepared() override { return m_renderer.AdoptPrepared(); }
        bool preparing() const override { return m_renderer.preparing(); }
        std::uint64_t replacedTextures() const override { return m_renderer.replacedTextures(); }
        engine::TextureInfo Text(std::string_view text, float pixelSize, bool bold) override {
            const engine::TextureInfo answer = m_renderer.Text(text, pixelSize, bold);
            calls.push_back({TextCall(text, pixelSize, bold), answer});
            return answer;
        }
        void Draw(const engine::DrawList& list) override { m_renderer.Draw(list); }
        void DrawRegion(const engine::DrawList& list, const engine::Region& region,
                        std::size_t unchangedBatches) override {
            m_renderer.DrawRegion(list, region, unchangedBatches);
        }

        std::vector<Call> calls;

    private:
        engine::Renderer& m_renderer;
    };

    // Stands in for a renderer during the whole build. It hands back the noted answers in order,
    // draws nothing, and takes just the output size from the real renderer, through the recorder.
    class Replayer final : public engine::Renderer {
    public:
        explicit Replayer(const Recorder& recorder) : m_recorder(recorder) {}

        glm::ivec2 outputSize() const override { return m_recorder.outputSize(); }
        engine::TextureInfo Picture(const engine::Sprite& sprite, glm::ivec2 pixelSize) override {
            return Answer(PictureCall(sprite, pixelSize));
        }
        engine::TextureInfo Text(std::string_view text, float pixelSize, bool bold) override {
            return Answer(TextCall(text, pixelSize, bold));
        }
        void Draw(const engine::DrawList&) override {}

        // Index of the next note to hand out, and so also the number of requests answered so far.
        std::size_t next = 0;
        // The first mismatch, empty while there is none.
        std::string fault;

    private:
        // Answers a request if it equals the next note. With notes A, B and requests A, C, the
        // first gets A's texture and the second sets the fault, naming C and B.
        engine::TextureInfo Answer(const std::string& what) {
            // Once out of step, later requests would mismatch too. The first fault is kept and the
            // build runs to its end on empty textures.
            if (!fault.empty()) {
                return {};
            }
            if (next >= m_recorder.calls.size() || m_recorder.calls[next].what != what) {
                fault = "the whole build asked for " + what + " where the kept one asked for " +
                        (next < m_recorder.calls.size() ? m_recorder.calls[next].what
                                                        : std::string("nothing"));
                return {};
            }
            return m_recorder.calls[next++].answer;
        }
        const Recorder& m_recorder;
    };

    static std::string Describe(const engine::DrawVertex& v) {
        std::ostringstream out;
        // The unary plus turns each colour channel into an int, so that it prints as a number and
        // not as a character.
        out << "at " << v.position.x << "," << v.position.y << " colour " << +v.color.r << ","
            << +v.color.g << "," << +v.color.b << "," << +v.color.a << " uv " << v.uv.x << ","
            << v.uv.y;
        return out.str();
    }
    // Shared by the recorder and the replayer, so that equal requests give equal text. Whatever
    // should tell two pictures apart has to be written here.
    static std::string PictureCall(const engine::Sprite& sprite, glm::ivec2 pixelSize) {
        std::ostringstream out;
        out << "picture " << sprite.name << " effect " << static_cast<int>(sprite.effect) << " at "
            << pixelSize.x << "x" << pixelSize.y;
        return out.str();
    }
    static std::string TextCall(std::string_view text, float pixelSize, bool bold) {
        std::ostringstream out;
        out << "text \"" << text << "\" at " << pixelSize << (bold ? " bold" : "");
        return out.str();
    }

    engine::Engine& m_engine;
    // Keeps a reference to the real renderer, so that and the engine must outlive this check.
    Recorder m_recorder;
};

}  // namespace test
