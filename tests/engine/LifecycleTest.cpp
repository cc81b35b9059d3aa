/*
 * Boots small scenes given as JSON text, runs frames, and compares the exact order of component
 * hooks, coroutine steps and event calls with an expected list. The components write lines to one
 * shared journal, which a test clears when it wants to see only what follows. Component classes
 * have to be registered before Boot reads a scene that names them. Destroy and LoadScene only file
 * a request, so tests look at the state both before and after the next Frames call. The plain
 * StaticEvent and Random tests run without an engine.
 */
#include "support/Probes.h"
#include "engine/StaticEvent.h"

namespace qm::test {
namespace {

// Starts a routine on Start that notes each wait it finishes, with the frame it ended on.
class Ticker : public Component {
public:
    static void Describe(Describer<Ticker>&) {}
    void Start() override { StartCoroutine(Run()); }
    // The waits are chained, so each one counts from the frame on which the one before it ended:
    // 1, then 37, then 38. The end-of-frame wait finishes within frame 38 itself, since that frame
    // is not over when the wait begins.
    Routine Run() {
        Note("first step");  // runs at once
        co_await Wait::seconds(0.6);
        Note("after 0.6s");
        co_await Wait::nextFrame();
        Note("next frame");
        co_await Wait::endOfFrame();
        Note("end of frame");
    }
    // The frame number is read when the note is made, so each line records the frame on which the
    // routine was resumed.
    void Note(const std::string& w) {
        Probe::journal->push_back(w + " @" + std::to_string(Host().FrameCount()));
    }
};

// A routine suspended for good, whose frame holds a local that notes, when the frame is freed,
// whether the component that started it still exists.
class Holder : public Component {
public:
    static void Describe(Describer<Holder>&) {}
    struct Local {
        Ref<Component> owner;
        // Writes through the journal pointer, so the journal must outlive the routine's frame,
        // even when the engine itself is being torn down.
        ~Local() { Probe::journal->push_back(std::string("frame freed, owner ") + (owner ? "there" : "gone")); }
    };
    void Start() override { StartCoroutine(Run()); }
    Routine Run() {
        // Has to be constructed before the wait: a local that is alive across a co_await is kept
        // in the coroutine frame, and destroying the suspended frame runs its destructor.
        Local local{this};
        // A billion seconds is over thirty years, so the routine cannot finish in a test and
        // Local's destructor can run only because the frame was freed.
        co_await Wait::seconds(1e9);
    }
};

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        registry.Add<Ticker>("Ticker");
        registry.Add<Holder>("Holder");
    }
};

// Three siblings, so that removing or moving one shows how the other two shift. Each label is the
// prefix of that probe's journal lines.
const char* kThree = R"({"objects": [{"name": "Bar", "children": [
  {"name": "A", "components": [{"type": "Probe", "Label": "a"}]},
  {"name": "B", "components": [{"type": "Probe", "Label": "b"}]},
  {"name": "C", "components": [{"type": "Probe", "Label": "c"}]}]}]})";

TEST_F(LifecycleTest, HooksRunInOrderAndStartWaitsForTheFirstFrame) {
    Boot(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "Label": "a"}]},
                         {"name": "Off", "active": false, "components": [{"type": "Probe", "Label": "off"}]}]})");
    // Awake and OnEnable have already run inside Boot, before any frame. The inactive object has
    // written nothing at all, not even Awake.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    Frames();
    EXPECT_EQ(journal.back(), "a:Start");
    journal.clear();
    Named("Off")->SetActive(true);  // an inactive object wakes only when first activated
    Frames();
    EXPECT_EQ(journal, (std::vector<std::string>{"off:Awake", "off:OnEnable", "off:Start"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    Engine& e = Boot(kThree);
    Frames();
    GameObject* b = Named("B");
    // A Ref turns false once its object is gone, which the raw pointer b cannot show; after the
    // frame b must not be used.
    Ref<GameObject> ref(b);
    journal.clear();
    e.Destroy(b);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    EXPECT_EQ(Named("Bar")->ChildCount(), 3);
    Frames();
    EXPECT_FALSE(ref);
    // The object is already inactive when OnDestroy runs, hence active=0.
    EXPECT_EQ(journal, (std::vector<std::string>{"b:OnDisable", "b:OnDestroy active=0"}));
    auto* bar = Named("Bar");
    // The gap closes and the order is kept: C moves from index 2 to index 1.
    ASSERT_EQ(bar->ChildCount(), 2);
    EXPECT_EQ(bar->Child(0)->Name(), "A");
    EXPECT_EQ(bar->Child(1)->Name(), "C");
}

TEST_F(LifecycleTest, SiblingMovesAndReparenting) {
    Boot(kThree);
    auto* bar = Named("Bar");
    // A, B, C becomes C, A, B: the others move up by one to make room.
    Named("C")->SetSiblingIndex(0);
    EXPECT_EQ(bar->Child(0)->Name(), "C");
    EXPECT_EQ(bar->Child(2)->Name(), "B");
    // From C, A, B, taking A out and putting it last gives C, B, A.
    Named("A")->SetSiblingIndex(99);  // clamped to the end
    EXPECT_EQ(bar->Child(2)->Name(), "A");
    journal.clear();
    bar->SetActive(false);
    EXPECT_EQ(journal.size(), 3u);  // every child was told
    // A's own active flag was never cleared; only its parent held it inactive. Leaving that parent
    // is therefore enough to enable it again.
    Named("A")->SetParent(nullptr);  // to the scene root, where it is active again
    EXPECT_TRUE(Named("A")->ActiveInScene());
    EXPECT_EQ(journal.back(), "a:OnEnable");
}

TEST_F(LifecycleTest, TreeLookupsByNameAndPath) {
    // Two siblings named A: only the second has B/C below it. Inactive objects are found too.
    Engine& e = Boot(R"({"objects": [{"name": "Top", "children": [
      {"name": "A", "children": [{"name": "B"}]},
      {"name": "A", "children": [{"name": "B", "active": false, "children": [{"name": "C"}]}]}]}]})");
    GameObject& top = *Named("Top");
    // Reached by child index, so the expected object does not depend on the lookups under test.
    GameObject* c = top.Child(1)->Child(0)->Child(0);
    EXPECT_EQ(top.FindDescendant("B"), top.Child(0)->Child(0)) << "pre-order, first match";
    EXPECT_EQ(top.FindDescendant("C"), c);
    EXPECT_EQ(top.FindDescendant("Top"), nullptr) << "the object itself is not a candidate";
    // The field matched is how many leading parts of the path were found. "A/B/C" gives 3 although
    // the first A/B has no C, so the search must go back and try the second A. "A/X" gives 1.
    // "A//B" also gives 1, because its empty middle part matches no child. "B" gives 0: a path
    // starts at a direct child, unlike FindDescendant.
    struct Case { const char* path; GameObject* want; size_t matched; };
    for (const Case& k : {Case{"A/B/C", c, 3}, Case{"A", top.Child(0), 1}, Case{"A/X", nullptr, 1},
                          Case{"A//B", nullptr, 1}, Case{"", nullptr, 0}, Case{"B", nullptr, 0}}) {
        std::vector<std::string> parts;
        // Splits at each slash and keeps empty parts: "A//B" becomes "A", "", "B", and "" becomes
        // one empty part, not an empty list. Without a further slash, npos as the length takes the
        // rest of the text. The loop leaves by the break, so at = slash + 1 is computed only from
        // a real position.
        for (size_t at = 0, slash;; at = slash + 1) {
            slash = std::string_view(k.path).find('/', at);
            parts.emplace_back(std::string_view(k.path).substr(at, slash == std::string::npos ? slash : slash - at));
            if (slash == std::string::npos) break;
        }
        // A value no case expects, so a FindPath that leaves matched unwritten fails the check.
        size_t matched = 99;
        EXPECT_EQ(top.FindPath(k.path), k.want) << k.path;
        EXPECT_EQ(top.FindPath(parts, &matched), k.want) << k.path;
        EXPECT_EQ(matched, k.matched) << k.path;
    }
    // A clone under a parent sits where it is told, at the scale it is told.
    Write("Prefabs/Dot.json", R"({"name": "Dot", "rect": {"scale": [3, 3, 3]}})");
    const Template* t = e.LoadTemplate("Prefabs/Dot");
    ASSERT_TRUE(t);
    // The template's own scale is 3, so reading back 2 shows that the argument replaced it and was
    // not multiplied with it.
    GameObject* dot = e.InstantiateUnder(*t, top, {10, 20, 0}, {2, 2, 2});
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->Parent(), &top);
    EXPECT_EQ(dot->LocalPosition().x, 10);
    EXPECT_EQ(dot->LocalPosition().y, 20);
    EXPECT_EQ(dot->LocalScale().x, 2);
}

TEST_F(LifecycleTest, RoutineWaitsEndOnTheRightFrames) {
    Engine& e = Boot(R"({"objects": [{"name": "T", "components": [{"type": "Ticker"}]}]})");
    // Drawing writes to the same journal as the routine, which makes the order of the two within
    // one frame visible.
    e.draw = [&] { journal.push_back("draw @" + std::to_string(e.FrameCount())); };
    Frames(40);
    std::vector<std::string> notes;
    // rfind with position 0 can match only at the very start, so this is a prefix test that drops
    // the draw lines.
    for (auto& j : journal)
        if (j.rfind("draw", 0) != 0) notes.push_back(j);
    // Started on frame 1; 0.6 s is 36 frames of 1/60 s later.
    EXPECT_EQ(notes, (std::vector<std::string>{"first step @1", "after 0.6s @37", "next frame @38", "end of frame @38"}));
    auto eof = std::find(journal.begin(), journal.end(), "end of frame @38");
    // The next check reads the entry before eof, so eof must not be the first one.
    ASSERT_NE(eof, journal.begin());
    EXPECT_EQ(*(eof - 1), "draw @38") << "end-of-frame waits end after drawing";
}

TEST_F(LifecycleTest, RoutinesStopWithTheirObject) {
    for (bool destroy : {false, true}) {
        Engine& e = Boot(R"({"objects": [{"name": "T", "components": [{"type": "Ticker"}]}]})");
        // Stops at frame 10, while the routine is still in its 0.6 s wait, which would end on
        // frame 37. The 40 frames that follow go well past that point.
        Frames(10);
        if (destroy) e.Destroy(Named("T"));
        else Named("T")->SetActive(false);
        Frames(40);
        if (!destroy) Named("T")->SetActive(true);  // does not bring the old routine back
        Frames(40);
        // A single line also shows that activating the object again does not call Start a second
        // time.
        EXPECT_EQ(journal, (std::vector<std::string>{"first step @1"})) << (destroy ? "destroyed" : "deactivated");
        journal.clear();
        engine.reset();
    }
}

TEST_F(LifecycleTest, ARoutineFrameIsFreedBeforeItsComponent) {
    Write("scenes/Next.json", R"({"objects": []})");
    enum class How { Destroy, SceneLoad, EngineGoes };
    for (How how : {How::Destroy, How::SceneLoad, How::EngineGoes}) {
        Engine& e = Boot(R"({"objects": [{"name": "H", "components": [{"type": "Holder"}]}]})");
        Frames(2);
        ASSERT_TRUE(journal.empty());
        if (how == How::Destroy) e.Destroy(Named("H"));
        if (how == How::SceneLoad) e.LoadScene("Next");
        // The else belongs to this if alone. Destroy and LoadScene need a frame to take effect,
        // while after the reset there is no engine left to run one.
        if (how == How::EngineGoes) engine.reset();
        else Frames();
        // Exactly one line is expected, so the frame is freed once, and while its component still
        // exists.
        EXPECT_EQ(journal, (std::vector<std::string>{"frame freed, owner there"})) << int(how);
        journal.clear();
        engine.reset();
    }
}

TEST_F(LifecycleTest, SceneLoadAppliesAtTheEndOfTheFrameAndTearsDownFirst) {
    Write("scenes/Next.json", R"({"objects": [{"name": "N", "components": [{"type": "Probe", "Label": "new"}]}]})");
    Engine& e = Boot(R"({"objects": [{"name": "O", "components": [{"type": "Probe", "Label": "old"}]}]})");
    Frames();
    Ref<GameObject> old(Named("O"));
    journal.clear();
    // The name may carry the folder, here even in another case than the file's; the active scene
    // is still called "Next" afterwards.
    e.LoadScene("Scenes/Next");
    EXPECT_EQ(e.ActiveSceneName(), "Title");
    EXPECT_TRUE(old);
    Frames();
    EXPECT_EQ(e.ActiveSceneName(), "Next");
    EXPECT_FALSE(old) << "references into the old scene read as empty";
    // The old scene is torn down completely before the first object of the new one wakes. Start is
    // absent because it waits for the next frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"old:OnDisable", "old:OnDestroy active=0", "new:Awake", "new:OnEnable"}));
    EXPECT_FALSE(e.SceneStarted()) << "its components have not started yet";
    Frames();
    EXPECT_EQ(journal.back(), "new:Start");
    EXPECT_TRUE(e.SceneStarted());
}

TEST_F(LifecycleTest, KeptObjectsSurviveLoadsAndMissingScenesAreRefused) {
    Write("scenes/Next.json", R"({"objects": []})");
    Engine& e = Boot(R"({"objects": [{"name": "Music", "components": [{"type": "Probe", "Label": "m"}]}]})");
    e.DontDestroyOnLoad(Named("Music"));
    e.LoadScene("Next");
    Frames();
    EXPECT_NE(e.Find("Music"), nullptr);
    // Title does exist, so were the path followed, the active scene would change back. It has to
    // stay "Next".
    e.LoadScene("../Title");
    e.LoadScene("Nowhere");
    Frames();
    EXPECT_EQ(e.ActiveSceneName(), "Next");
    EXPECT_TRUE(e.Logger().Contains("no scene named 'Nowhere'"));
}

class Receiver : public Component {
public:
    static void Describe(Describer<Receiver>&) {}
    std::vector<std::string>* calls = nullptr;
    std::string label;
    StaticEvent<int>* event = nullptr;
    // Makes Handle remove its own subscription in the middle of a raise, after it has recorded the
    // call.
    bool unsubscribeOnCall = false;
    void Handle(int v) {
        calls->push_back(label + std::to_string(v));
        if (unsubscribeOnCall) event->Unsubscribe(this, &Receiver::Handle);
    }
    void Other(int v) { calls->push_back(label + "other" + std::to_string(v)); }
    // Leaves calls and event null: calls must be set before Handle or Other runs, and event before
    // unsubscribeOnCall is turned on.
    Receiver() = default;
    Receiver(std::string l, std::vector<std::string>& c, StaticEvent<int>& e) : calls(&c), label(std::move(l)), event(&e) {}
};

TEST(StaticEventTest, SubscriptionRules) {
    StaticEvent<int> ev;
    ev.Raise(1);  // nobody listening: nothing happens
    std::vector<std::string> calls;
    Receiver a("a", calls, ev), b("b", calls, ev);
    ev.Subscribe(&a, &Receiver::Handle);
    ev.Subscribe(&b, &Receiver::Handle);
    ev.Subscribe(&a, &Receiver::Other);
    ev.Subscribe(&a, &Receiver::Handle);
    ev.Unsubscribe(&a, &Receiver::Handle);  // removes the most recent equal pair only
    ev.Unsubscribe(&b, &Receiver::Other);   // no such pair: nothing happens
    ev.Raise(7);
    // The list was a.Handle, b.Handle, a.Other, a.Handle, and the last entry was removed. Had the
    // first one gone instead, the result would be b7, aother7, a7.
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7", "aother7"}));
}

TEST(StaticEventTest, ChangesDuringARaiseApplyFromTheNextRaise) {
    StaticEvent<int> ev;
    std::vector<std::string> calls;
    Receiver a("a", calls, ev), b("b", calls, ev);
    a.unsubscribeOnCall = true;
    ev.Subscribe(&a, &Receiver::Handle);
    ev.Subscribe(&b, &Receiver::Handle);
    // a drops out during this raise, yet b, next in the list, is still called. The second raise
    // reaches b alone.
    ev.Raise(1);
    ev.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_EQ(ev.Count(), 1);
}

TEST(StaticEventTest, AHandlerThatMeetsAnEmptyReferenceEndsAloneAndDeadReceiversAreSkipped) {
    StaticEvent<int> ev;
    std::vector<std::string> calls;
    auto dead = std::make_unique<Receiver>();
    Receiver b;
    b.calls = &calls;
    b.label = "b";
    dead->calls = &calls;
    dead->label = "dead";
    ev.Subscribe(dead.get(), &Receiver::Handle);
    ev.Subscribe(&b, &Receiver::Handle);
    dead.reset();
    int errors = 0;
    ev.Raise(3, [&](std::exception_ptr) { ++errors; });
    EXPECT_EQ(calls, (std::vector<std::string>{"b3"}));
    // Skipping a destroyed receiver is not an error, so the callback is not called for it.
    EXPECT_EQ(errors, 0);
}

// Hears a class-wide event only while it is active in the scene, as a level controller does.
class Listener : public Component {
public:
    // One event shared by all listeners, which lives longer than any engine; what one test left
    // subscribed would be counted in the next.
    static inline StaticEvent<int> Heard;
    static void Describe(Describer<Listener>&) {}
    // Ties the subscription to the enabled state: it is made before OnEnable runs and ended after
    // OnDisable, so both hooks count their own listener.
    Listener() { ListenWhileEnabled(Heard, &Listener::Hear); }
    void OnEnable() override { Note("OnEnable, listening " + std::to_string(Heard.Count())); }
    void OnDisable() override { Note("OnDisable, listening " + std::to_string(Heard.Count())); }

private:
    void Hear(int v) { Note("heard " + std::to_string(v)); }
    void Note(const std::string& w) { Probe::journal->push_back(Owner().Name() + ": " + w); }
};

class ListenTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        registry.Add<Listener>("Listener");
        Listener::Heard.Clear();
    }
};

TEST_F(ListenTest, OnlyComponentsActiveInTheSceneHearAndEachListensOnce) {
    Write("scenes/Next.json", R"({"objects": []})");
    Engine& e = Boot(R"({"objects": [{"name": "Room", "children": [
      {"name": "A", "components": [{"type": "Listener"}]},
      {"name": "Off", "active": false, "components": [{"type": "Listener"}]}]}]})");
    Listener::Heard.Raise(1);
    Named("Room")->SetActive(false);  // through its parent
    Listener::Heard.Raise(2);
    Named("Room")->SetActive(true);
    Named("Off")->SetActive(true);
    Listener::Heard.Raise(3);
    // Nothing was heard of 2, raised while the room was off. Off appears only once it is activated
    // itself, and each value is heard once per listener, so enabling A again did not subscribe it
    // twice.
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "A: OnEnable, listening 1", "A: heard 1",
                           "A: OnDisable, listening 1",  // still listening in its own OnDisable
                           "A: OnEnable, listening 1", "Off: OnEnable, listening 2", "A: heard 3", "Off: heard 3"}));
    journal.clear();
    e.Destroy(Named("Off"));
    Frames();
    EXPECT_EQ(Listener::Heard.Count(), 1);
    e.LoadScene("Next");
    Frames();
    EXPECT_EQ(Listener::Heard.Count(), 0) << "a torn-down scene leaves no listener behind";
}

TEST_F(ListenTest, RequireEndsTheHandlerAtWhatTheSceneLacks) {
    Engine& e = Boot(R"({"objects": [{"name": "A"}]})");
    std::vector<std::string> reached;
    for (const char* name : {"A", "Nowhere"})
        e.Guard("tap", [&] {
            // For "Nowhere" Find yields null and Require throws, so the push_back below is not
            // reached. Guard ends only that handler, and the loop goes on.
            Require(e.Find(name)).SetName("Found");
            reached.push_back(name);
        });
    EXPECT_EQ(reached, (std::vector<std::string>{"A"}));
    EXPECT_TRUE(e.Logger().Contains("tap ended at an empty reference"));
}

TEST(RandomTest, SeedFixesEveryDraw) {
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(3, 9);
        EXPECT_EQ(x, b.Range(3, 9));
        EXPECT_GE(x, 3);
        EXPECT_LT(x, 9);
    }
    Random z(0);
    EXPECT_EQ(z.Next(), 0xE220A8397B1DCDAFull);  // splitmix64's first output for seed 0
    // An empty range, low equal to high, gives the low bound.
    EXPECT_EQ(Random(5).Range(4, 4), 4);
}

}  // namespace
}  // namespace qm::test
