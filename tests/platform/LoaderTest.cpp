/*
 * Checks how scene and template JSON becomes live objects: what is logged for bad data, how
 * repeated class names are refused, and how clones, references and rectangles behave once loaded.
 * The tests boot an engine from inline scene text, then look objects up by name. Template files
 * and a second scene are written before the code that loads them runs.
 */
#include "support/Probes.h"

namespace qm::test {
namespace {

class LoaderTest : public EngineTest {};

TEST_F(LoaderTest, BadDataIsReportedWithFileAndPathAndTheRestStillLoads) {
    // The error is a fragment to find in the log, so some rows give the full place and others only
    // part of the message. Cut to 32 bits, the huge numbers would look valid: 4294967306 is 2^32 +
    // 10 and would pass as channel 10, 4294967297 would become 1, and -2147483649 would become
    // 2147483647. The range has to be checked before narrowing.
    struct Row {
        const char* text;
        const char* error;
    } rows[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "Title.json: /objects/0/components/0/type: unknown component 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "Colour": 1}]}]})",
         "/objects/0/components/0/Colour: unknown field 'Colour' of Probe"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Image", "alpha": 0.5}]}]})",
         "/objects/0/components/0/alpha: field 'alpha' of Image is not settable"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": [{"target": "A", "call": "Probe.Hit"}]}]}]})",
         "/objects/0/components/0/onClick: call 0: target 'A' has no Probe"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Button", "onClick": [{"target": "A", "call": "Probe.Jump"}]}]}]})",
         "call 0: unknown handler 'Probe.Jump'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Button", "onClick": [{"target": "Gone/Away", "call": "Probe.Hit"}]}]}]})",
         "dangling reference 'Gone/Away'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Image", "color": [300, 0, 0]}]}]})",
         "/objects/0/components/0/color: colour channels are integers 0-255"},
        {R"({"objects": [{"name": "A", "rect": {"pos": "left"}}]})", "/objects/0/rect/pos: expected [x, y]"},
        {R"({"objects": [{"name": "A", "colour": 3}]})", "/objects/0/colour: unknown key 'colour'"},
        {R"({"objects": [{"name": "A", "cover": "yes"}]})", "/objects/0/cover: expected true or false"},
        {R"({"objects": [{"template": "Prefabs/Missing"}]})", "/objects/0/template: no template 'Prefabs/Missing'"},
        {R"({"objects": [{"name": "A",)", "Title.json: line 1, column"},
        {R"({"things": []})", "a scene is an object with an \"objects\" array"},
        {R"({"objects": [{"name": 5}, {"name": "B", "active": "yes"}]})", "/objects/0/name: expected a string"},
        {R"({"objects": [{"template": "Prefabs/Hint", "name": 7}]})", "no template 'Prefabs/Hint'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Image", "color": [4294967306, 0, 0]}]}]})",
         "colour channels are integers 0-255"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Button", "onClick": [{"target": "A", "call": "Probe.Pick", "arg": 4294967297}]}]}]})",
         "call 0: Probe.Pick takes a 32-bit integer \"arg\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Button", "onClick": [{"target": "A", "call": "Probe.Pick", "arg": -2147483649}]}]}]})",
         "Probe.Pick takes a 32-bit integer \"arg\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Button", "onClick": [{"target": "A", "call": "Probe.Pick", "arg": "1"}]}]}]})",
         "Probe.Pick takes an integer \"arg\""},
    };
    for (auto& r : rows) {
        engine.reset();
        Boot(std::string(r.text));
        EXPECT_TRUE(Logged(r.error)) << "expected an error containing: " << r.error << "\nfor: " << r.text;
    }
    // What could be built was built.
    engine.reset();
    // The unknown component comes first on A, so finding Probe shows that a failure skips that
    // component and not the next, and B shows that later objects are still built.
    Engine& e = Boot(R"({"objects": [{"name": "A", "components": [{"type": "Nope"}, {"type": "Probe"}]}, {"name": "B"}]})");
    EXPECT_NE(e.Find("A")->Get<Probe>(), nullptr);
    EXPECT_NE(e.Find("B"), nullptr);
}

TEST_F(LoaderTest, AClassNameIsRegisteredOnce) {
    // This first call must already throw, because the fixture's registry knows the name before the
    // test body starts.
    EXPECT_THROW(registry.Add<Probe>("Probe"), std::logic_error);
    EXPECT_THROW(registry.Add<DropSink>("Probe"), std::logic_error) << "another class, the same name";
    Engine& e = Boot(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "Label": "kept"}]}]})");
    EXPECT_EQ(e.Find("A")->Get<Probe>()->Label, "kept") << "the first registration still stands";
}

TEST_F(LoaderTest, TemplatesCloneWithFreshStateAndInternalReferences) {
    // The click target is the path Card/Face, but clones are named Card(Clone). Looking that path
    // up by name would not lead into a clone, so the reference has to end up on the clone's own
    // child.
    Write("Prefabs/Card.json", R"({"name": "Card", "components": [{"type": "Button", "onClick": [{"target": "Card/Face", "call": "Probe.Hit"}]}],
      "children": [{"name": "Face", "rect": {"size": [50, 60]}, "components": [{"type": "Probe", "Label": "face"}]}]})");
    Engine& e = Boot(R"({"objects": [{"name": "Placed", "template": "Prefabs/Card"}]})");
    const Template* t = e.LoadTemplate("Prefabs/Card");
    ASSERT_NE(t, nullptr);
    GameObject* a = e.Instantiate(*t);
    GameObject* b = e.Instantiate(*t);
    EXPECT_EQ(a->Name(), "Card(Clone)");
    EXPECT_NE(a->Child(0), b->Child(0));
    EXPECT_EQ(a->Get<Button>()->onClick[0].target.Get(), a->Child(0)) << "a clone's references point into the clone";
    EXPECT_NE(e.Find("Placed"), nullptr) << "a placed template keeps the name it is given";
    EXPECT_EQ(e.LoadTemplate("Prefabs/../../etc/passwd"), nullptr);
    EXPECT_EQ(e.LoadTemplate("Prefabs/Missing"), nullptr);
    EXPECT_EQ(e.LoadTemplate("Prefabs/" + std::string(200000, 'P')), nullptr);  // refused, not matched char by char
}

TEST_F(LoaderTest, ClassWideReferencesReadEmptyAfterTheirSceneIsGone) {
    static Ref<GameObject> kept;
    Write("scenes/Next.json", R"({"objects": []})");
    Engine& e = Boot(R"({"objects": [{"name": "Panel"}]})");
    kept = e.Find("Panel");
    // Without this check, a Panel that was never found would leave the reference empty and let the
    // expectations below pass for the wrong reason.
    ASSERT_TRUE(kept);
    e.LoadScene("Next");
    Frames();
    EXPECT_FALSE(kept);
    EXPECT_THROW(kept->SetActive(true), EmptyReference);
}

TEST_F(LoaderTest, RectAnchorsAndWorldPositionsRoundTrip) {
    Engine& e = Boot(R"({"objects": [{"name": "MainCanvas", "rect": {"stretch": true}, "children": [
      {"name": "Bar", "rect": {"anchor": [0.5, 0], "pos": [0, 100], "size": [1080, 200]}, "children": [
        {"name": "Slot", "rect": {"pos": [-400, 0], "size": [140, 140]}}]}]}]})");
    // The expected values put the canvas origin at its centre with y upwards and the bottom edge
    // at -960, so Bar's pos of 100 gives -860. Slot sits 400 left of Bar's centre at the same
    // height, hence (-400, -860).
    GameObject* bar = e.Find("Bar");
    GameObject* slot = e.Find("Slot");
    EXPECT_FLOAT_EQ(bar->LocalPosition().y, -860);  // bottom anchor + 100
    EXPECT_FLOAT_EQ(slot->WorldPosition().x, -400);
    EXPECT_FLOAT_EQ(slot->WorldPosition().y, -860);
    Vec3 w = slot->WorldPosition();
    // Moved away first, so that SetWorldPosition() has to work the anchored position out again.
    // The tolerance below allows for float rounding on the way back.
    slot->SetAnchoredPosition({123.4f, 56.7f});
    slot->SetWorldPosition(w);
    EXPECT_NEAR(slot->AnchoredPosition().x, -400, 1e-3);
    EXPECT_NEAR(slot->AnchoredPosition().y, 0, 1e-3);
    // The anchor sum in reverse: -800 - (-960) = 160 above the bottom edge.
    bar->SetLocalPosition({10, -800, 0});
    EXPECT_FLOAT_EQ(bar->AnchoredPosition().y, 160);
}

}  // namespace
}  // namespace qm::test
