/*
 * Checks when an engine world runs the create, enable, first-frame, update, size, disable and
 * destroy steps of its components, and in what order. Objects are made with a probe component that
 * writes "name.step" lines into a shared journal, and a test compares that journal with an exact
 * list. Update steps show up only where a test hangs its own handler on a probe. Tests usually
 * clear the journal after setup, so that only the steps of the action under test remain. Steps
 * that belong to a frame, such as first, size and update, need the game to be stepped before they
 * appear.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/Probe.h"
#include "support/TestEngine.h"

using engine::Ref;
using engine::SceneObject;
using test::Journal;
using test::Probe;

namespace {

class LifecycleTest : public ::testing::Test {
protected:
    // The active flag is set before the probe is added, so a probe on an inactive object, or under
    // an inactive parent, records nothing yet. On an active object outside a build, adding the
    // probe records create and enable at once.
    SceneObject& Make(const char* name, SceneObject* parent = nullptr, bool active = true) {
        SceneObject& object = world().CreateObject(name, parent);
        object.SetActive(active);
        object.AddComponent<Probe>(journal);
        return object;
    }
    engine::World& world() { return game.world(); }

    Journal journal;  // outlives the engine, whose teardown still writes to it
    test::TestEngine game;
};

// The tree hangs under an inactive root, so none of the four probes has been created before the
// activation. One call then makes two passes over the tree, parents before children and siblings
// in order: four creates, then four enables.
TEST_F(LifecycleTest, ActivatingASubtreeCreatesEverythingBeforeEnablingAnything) {
    SceneObject& root = Make("root", nullptr, false);
    Make("a", &root);
    SceneObject& b = Make("b", &root);
    Make("b1", &b);
    journal.clear();

    root.SetActive(true);

    EXPECT_EQ(journal, (Journal{"root.create", "a.create", "b.create", "b1.create", "root.enable",
                                "a.enable", "b.enable", "b1.enable"}));
}

TEST_F(LifecycleTest, ASceneBuiltInOneBuildCreatesAllBeforeAnyEnable) {
    // Without the open build, menu would be created and enabled before navigator existed. The
    // build holds both steps back until it ends.
    world().BeginBuild();
    SceneObject& menu = Make("menu");
    Make("navigator");
    // Inactive itself, so ending the build gives it neither create nor enable, although its parent
    // gets both.
    Make("board", &menu, false);
    world().EndBuild();

    EXPECT_EQ(journal,
              (Journal{"menu.create", "navigator.create", "menu.enable", "navigator.enable"}));
}

TEST_F(LifecycleTest, StepsRunOnlyWhereTheEffectiveStateChanges) {
    SceneObject& root = Make("root");
    SceneObject& child = Make("child", &root, false);
    journal.clear();

    root.SetActive(false);  // the child was inactive already: nothing for it
    child.SetActive(true);  // still inside an inactive parent: nothing
    EXPECT_EQ(journal, (Journal{"root.disable"}));
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());

    journal.clear();
    root.SetActive(true);
    // The child gets its create only now, as it was never effectively active before. The root was
    // created when it was made, so it is only enabled again, and the late create still comes ahead
    // of both enables.
    EXPECT_EQ(journal, (Journal{"child.create", "root.enable", "child.enable"}));

    journal.clear();
    root.SetActive(true);
    EXPECT_TRUE(journal.empty());
}

TEST_F(LifecycleTest, FirstFrameStepRunsOnceAtTheStartOfTheNextFrame) {
    SceneObject& object = Make("object");
    EXPECT_EQ(journal, (Journal{"object.create", "object.enable"}));

    game.Step();
    // Switching off and on after the first frame repeats disable and enable, but not the
    // first-frame step.
    object.SetActive(false);
    object.SetActive(true);
    game.Step();

    // The first layout pass reports the new object's size too.
    EXPECT_EQ(journal, (Journal{"object.create", "object.enable", "object.first", "object.size",
                                "object.disable", "object.enable"}));
}

TEST_F(LifecycleTest, FirstFrameStepWaitsForAnObjectDisabledBeforeItsFrame) {
    SceneObject& object = Make("object");
    // Disabled before any frame has run, the object still has its first-frame step due. The frame
    // passes without it, and the step comes in the first frame that finds the object active.
    object.SetActive(false);
    game.Step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "object.first"), 0);

    object.SetActive(true);
    game.Step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "object.first"), 1);
}

TEST_F(LifecycleTest, DestroyEmptiesReferencesAtOnceAndDisablesFirst) {
    SceneObject& root = Make("root");
    SceneObject& child = Make("child", &root);
    Ref<SceneObject> rootRef(root);
    Ref<SceneObject> childRef(child);
    Ref<Probe> probeRef(child.GetComponent<Probe>());
    journal.clear();

    // Destroying the root takes the child with it. Both are disabled before either is destroyed,
    // and references to the objects and to the child's component are empty as soon as the call
    // returns.
    world().Destroy(root);

    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(world().Find("root"), nullptr);
    EXPECT_EQ(journal, (Journal{"root.disable", "child.disable", "root.destroy", "child.destroy"}));
    game.Step();  // freed at the end of the frame; the references stay empty
    EXPECT_FALSE(childRef);
}

TEST_F(LifecycleTest, AReferenceToAReusedSlotStaysEmpty) {
    SceneObject& first = Make("first");
    Ref<SceneObject> stale(first);
    world().Destroy(first);
    // The destroyed object is freed at the end of this frame, so the next one is made only after
    // its storage has been given up. The old reference must not come to point at the newcomer.
    game.Step();
    SceneObject& second = Make("second");

    EXPECT_FALSE(stale);
    EXPECT_EQ(Ref<SceneObject>(second).get(), &second);
}

TEST_F(LifecycleTest, DestroyingDuringUpdateIsSafeForObjectsLaterInTheWalk) {
    // Made before the victim, so it updates first. The victim is then destroyed in the same walk
    // before its turn comes, which is why its count stays at 0.
    SceneObject& killer = Make("killer");
    SceneObject& victim = Make("victim");
    int victimUpdates = 0;
    victim.GetComponent<Probe>()->onUpdate = [&] { ++victimUpdates; };
    killer.GetComponent<Probe>()->onUpdate = [&] {
        // In the second frame the lookup finds nothing. The guard then keeps the captured
        // reference to the victim, which no longer names a live object, from being used.
        if (Ref<SceneObject>(world().Find("victim"))) {
            world().Destroy(victim);
        }
    };

    game.Step();
    game.Step();

    EXPECT_EQ(victimUpdates, 0);
    EXPECT_EQ(world().Find("victim"), nullptr);
}

TEST_F(LifecycleTest, TearingDownBoardsBuiltInTurnsKeepsEveryOtherObjectAndEveryOrder) {
    // Two boards whose pictures were made in turns, so that their objects lie mixed in the
    // world's list and each teardown moves the other board's objects within it.
    SceneObject& menu = Make("menu");
    SceneObject& first = Make("first");
    SceneObject& second = Make("second");
    // Each board ends up with 7 objects: itself, three pictures and three shines. With menu and
    // settings that makes 16 in the world.
    std::vector<Ref<SceneObject>> firstObjects{Ref<SceneObject>(first)};
    std::vector<Ref<SceneObject>> secondObjects{Ref<SceneObject>(second)};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        SceneObject& a = Make(("first.picture" + n).c_str(), &first);
        SceneObject& b = Make(("second.picture" + n).c_str(), &second);
        firstObjects.emplace_back(a);
        secondObjects.emplace_back(b);
        firstObjects.emplace_back(Make(("first.shine" + n).c_str(), &a));
        secondObjects.emplace_back(Make(("second.shine" + n).c_str(), &b));
    }
    SceneObject& settings = Make("settings");
    std::vector<Ref<SceneObject>> others{Ref<SceneObject>(menu), Ref<SceneObject>(settings)};
    for (const Ref<SceneObject>& object : others) {
        // The handler holds its own copy of the reference, so it does not depend on the loop
        // variable, which is gone by the time a frame runs it.
        object->GetComponent<Probe>()->onUpdate = [this, object] {
            journal.push_back(std::string(object->name()) + ".update");
        };
    }
    for (const Ref<SceneObject>& object : secondObjects) {
        object->GetComponent<Probe>()->onUpdate = [this, object] {
            journal.push_back(std::string(object->name()) + ".update");
        };
    }
    const std::size_t before = world().objectCount();
    // One frame uses up the first-frame and size steps of the new objects, which would otherwise
    // mix with the updates compared later.
    game.Step();
    journal.clear();

    world().Destroy(first);

    Journal expected;
    // All seven disables come before the first destroy, and both passes follow the hierarchy
    // rather than the order in which the objects were made.
    for (const char* step : {"disable", "destroy"}) {
        for (const char* name : {"first", "first.picture0", "first.shine0", "first.picture1",
                                 "first.shine1", "first.picture2", "first.shine2"}) {
            expected.push_back(std::string(name) + "." + step);
        }
    }
    EXPECT_EQ(journal, expected);
    // The count drops at once, from 16 to 9, without waiting for the end of the frame.
    EXPECT_EQ(world().objectCount(), before - firstObjects.size());
    for (const Ref<SceneObject>& object : firstObjects) {
        EXPECT_FALSE(object);
    }
    journal.clear();
    game.Step();
    EXPECT_EQ(journal,
              (Journal{"menu.update", "second.update", "second.picture0.update",
                       "second.shine0.update", "second.picture1.update", "second.shine1.update",
                       "second.picture2.update", "second.shine2.update", "settings.update"}));
    for (const Ref<SceneObject>& object : secondObjects) {
        EXPECT_TRUE(object);
    }

    journal.clear();
    world().Destroy(second);
    game.Step();
    // Seven disables and seven destroys, then one update each from menu and settings: 16 lines.
    EXPECT_EQ(journal.size(), 2 * secondObjects.size() + 2);
    EXPECT_EQ(journal.back(), "settings.update");
    EXPECT_EQ(world().objectCount(), others.size());
    EXPECT_EQ(world().Find("menu"), others[0].get());
    EXPECT_EQ(world().Find("settings"), others[1].get());
}

TEST_F(LifecycleTest, ReparentingFollowsTheNewParentsActivation) {
    SceneObject& shown = Make("shown");
    SceneObject& hidden = Make("hidden", nullptr, false);
    SceneObject& item = Make("item", &shown);
    journal.clear();

    item.SetParent(&hidden);

    // The parent step comes before the disable that the hidden parent causes.
    EXPECT_EQ(journal, (Journal{"item.parent", "item.disable"}));
    EXPECT_EQ(item.parent(), &hidden);
    EXPECT_TRUE(shown.children().empty());
}

TEST_F(LifecycleTest, InstantiatingATemplateBuildsThenActivatesTheTree) {
    SceneObject& board = Make("board");
    journal.clear();
    // The builder makes active objects under an active board, which on their own would be created
    // and enabled one by one. Instantiating holds the steps until the whole tree stands, so shine
    // is created before picture is enabled.
    const engine::Template picture("picture", [this](SceneObject& parent) -> SceneObject& {
        SceneObject& root = Make("picture", &parent);
        Make("shine", &root);
        return root;
    });

    SceneObject& made = world().Instantiate(picture, board);

    EXPECT_EQ(made.parent(), &board);
    EXPECT_EQ(journal,
              (Journal{"picture.create", "shine.create", "picture.enable", "shine.enable"}));
}

TEST_F(LifecycleTest, InstantiatingInsideAnEnableStepActivatesOnlyTheNewTree) {
    SceneObject& board = Make("board", nullptr, false);
    Make("layout", &board);
    const engine::Template picture("picture", [this](SceneObject& parent) -> SceneObject& {
        return Make("picture", &parent);
    });
    // This runs in the middle of the board's activation, when layout has been created but not yet
    // enabled. The new picture goes through both its steps here, and layout's enable is left to
    // the outer activation, so it comes last and only once.
    board.GetComponent<Probe>()->onEnable = [&] { world().Instantiate(picture, board); };
    journal.clear();

    board.SetActive(true);

    EXPECT_EQ(journal, (Journal{"board.create", "layout.create", "board.enable", "picture.create",
                                "picture.enable", "layout.enable"}));
}

TEST_F(LifecycleTest, MovingAnObjectLastKeepsItsParentAndDrawsItOnTop) {
    SceneObject& board = Make("board");
    SceneObject& cursor = Make("cursor", &board);
    SceneObject& picture = Make("picture", &board);
    journal.clear();

    cursor.SetAsLastSibling();

    EXPECT_EQ(board.children(), (std::vector<SceneObject*>{&picture, &cursor}));
    EXPECT_TRUE(journal.empty());
}

TEST_F(LifecycleTest, ADisabledComponentGetsNoStepsUntilEnabled) {
    SceneObject& object = world().CreateObject("object");
    // The object is already active, so without a build adding the probe would run its steps before
    // it could be switched off.
    world().BeginBuild();
    auto& probe = object.AddComponent<Probe>(journal);
    probe.setEnabled(false);
    world().EndBuild();
    EXPECT_TRUE(journal.empty());

    probe.setEnabled(true);
    EXPECT_EQ(journal, (Journal{"object.create", "object.enable"}));
}

TEST_F(LifecycleTest, SizeChangesReachComponentsInTheLayoutPass) {
    SceneObject& parent = Make("parent");
    SceneObject& child = Make("child", &parent);
    // Anchored to opposite corners with no extra size, the child fills its parent, so resizing the
    // parent alone must reach both.
    child.rect().setAnchors({0, 0}, {1, 1});
    child.rect().setSizeDelta({0, 0});
    game.Step();
    journal.clear();

    parent.rect().setSizeDelta({300, 200});
    EXPECT_TRUE(journal.empty());
    game.Step();

    EXPECT_EQ(journal, (Journal{"parent.size", "child.size"}));
    // Nothing changed since the last layout pass, so the journal stays at two lines.
    game.Step();
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(LifecycleTest, ARoutineCannotStartOnAnInactiveComponent) {
    SceneObject& object = Make("object", nullptr, false);
    std::vector<std::string> errors;
    auto previous = engine::Log::SetSink(
        [&](engine::LogLevel, std::string_view line) { errors.emplace_back(line); });
    auto routine = []() -> engine::Routine { co_return; };
    const auto handle = object.GetComponent<Probe>()->StartRoutine(routine());
    // The sink writes to a local list, so the previous one is put back before the checks, one of
    // which can leave the test early.
    engine::Log::SetSink(previous);

    EXPECT_FALSE(handle);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("activate"), std::string::npos);
}

// The update steps of one frame, in the order they ran, after the tree changed between frames.
struct TreeChange {
    // Also becomes the test's name once spaces are replaced, so it has to be unique and hold only
    // letters, digits, underscores and spaces.
    const char* name;
    std::function<void(engine::World&)> make;
    std::vector<std::string> updated;
};

// Every case starts from A with children A1 and A2, followed by B. Updates go depth first, so the
// unchanged tree gives A, A1, A2, B.
const TreeChange TreeChanges[] = {
    {"nothing", [](engine::World&) {}, {"A", "A1", "A2", "B"}},
    {"a child moved last",
     [](engine::World& w) { w.Find("A/A1")->SetAsLastSibling(); },
     {"A", "A2", "A1", "B"}},
    {"a subtree hidden", [](engine::World& w) { w.Find("A")->SetActive(false); }, {"B"}},
    {"a component switched off",
     [](engine::World& w) { w.Find("A/A2")->GetComponent<Probe>()->setEnabled(false); },
     {"A", "A1", "B"}},
    {"a child moved under another parent",
     [](engine::World& w) { w.Find("A/A1")->SetParent(w.Find("B")); },
     {"A", "A2", "B", "A1"}},
    {"a child moved under a hidden parent",
     [](engine::World& w) {
         w.Find("B")->SetActive(false);
         // A2 stays active itself but now sits under the hidden B, so both drop out.
         w.Find("A/A2")->SetParent(w.Find("B"));
     },
     {"A", "A1"}},
    {"an object made",
     [](engine::World& w) { w.CreateObject("C", w.Find("A")); },
     {"A", "A1", "A2", "C", "B"}},
    {"an object destroyed", [](engine::World& w) { w.Destroy(*w.Find("A/A1")); }, {"A", "A2", "B"}},
};

// GoogleTest finds this by argument type and prints the case by name instead of as raw bytes.
void PrintTo(const TreeChange& change, std::ostream* out) {
    *out << change.name;
}

class UpdateStepTest : public LifecycleTest, public ::testing::WithParamInterface<TreeChange> {};

TEST_P(UpdateStepTest, EveryActiveComponentUpdatesOnceAFrameInHierarchyOrderAfterAChange) {
    std::vector<std::string> updated;
    const auto listen = [&](SceneObject& object) {
        object.GetComponent<Probe>()->onUpdate = [&updated, &object] {
            updated.push_back(object.name());
        };
    };
    // Braced lists are evaluated left to right, so A is made before B and comes first among the
    // roots.
    for (SceneObject* object : {&Make("A"), &Make("B")}) {
        listen(*object);
    }
    listen(Make("A1", world().Find("A")));
    listen(Make("A2", world().Find("A")));
    // Steps that only draw add nothing to what the world steps.
    world().Find("A")->AddComponent<engine::Component>();
    // Frames run over the old tree first, so an order kept from before the change would show up in
    // the comparison.
    game.Steps(2);

    GetParam().make(world());
    // Found only in the case that makes an object. That object comes without a probe, so it gets
    // one here, after A2 and ahead of B in the walk.
    if (SceneObject* made = world().Find("A/C")) {
        made->AddComponent<Probe>(journal);
        listen(*made);
    }
    updated.clear();
    game.Step();
    EXPECT_EQ(updated, GetParam().updated);
    updated.clear();
    game.Step();
    EXPECT_EQ(updated, GetParam().updated) << "the frame after";
}

// GoogleTest allows only letters, digits and underscores in these names: "a child moved last"
// becomes "a_child_moved_last".
std::string ChangeName(const ::testing::TestParamInfo<TreeChange>& change) {
    std::string name = change.param.name;
    for (char& c : name) {
        c = c == ' ' ? '_' : c;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(TreeChanges, UpdateStepTest, ::testing::ValuesIn(TreeChanges), ChangeName);

}  // namespace
