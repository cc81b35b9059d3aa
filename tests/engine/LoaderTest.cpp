/*
 * Checks what the loader builds from JSON scenes and templates, and what it logs when the data is
 * bad. A test writes its files under the asset root, boots the engine on a scene given as text,
 * then looks at the objects and the log. Files have to be written before the call that reads them.
 * The rule behind many of the tests is that a fault is reported by file and place while the rest
 * of the scene is still built. Others cover cloning, references, rect positions, and limits on
 * nesting, file size and label length.
 */
#include <sys/stat.h>

#include <functional>

#include "engine/DrawList.h"
#include "engine/Files.h"
#include "engine/Loader.h"
#include "support/Probes.h"

namespace qm::test {
namespace {

class LoaderTest : public EngineTest {};

TEST_F(LoaderTest, BadDataIsReportedWithFileAndPathAndTheRestStillLoads) {
    // Each row is a whole scene and a piece of the log line it must cause. Paths in the errors
    // count from zero: /objects/0/components/0/type is the type of the first component of the
    // first object.
    struct Row {
        // Several numbers are picked to look valid if they were cut to 32 bits: 4294967306 is 2^32
        // + 10 and would become the colour value 10, and 4294967297 would become 1. -2147483649 is
        // one below the smallest 32-bit integer. 1e39 fits a double but not a float, whose largest
        // value is about 3.4e38, and 1e400 fits neither.
        const char* text;
        // Matched as a part of the line, so a row may leave out the file name or the path where
        // another row already covers it.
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
        // Numbers past a double stop the file as a syntax error does; past a float, the one value.
        {R"({"objects": [{"name": "A", "rect": {"pos": [1e400, 0]}}]})", "Title.json: number overflow parsing '1e400'"},
        {R"({"objects": [{"name": "A", "rect": {"pos": [1e39, 0]}}]})", "/objects/0/rect/pos: expected [x, y]"},
        {R"({"objects": [{"name": "A", "rect": {"rotation": -1e39}}]})", "/objects/0/rect/rotation: expected a number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Text", "fontSize": 1e300}]}]})",
         "/objects/0/components/0/fontSize: number out of range: 1e+300"},
        {R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider2D", "size": [1, 1e39]}]}]})",
         "/objects/0/components/0/size: number out of range"},
    };
    for (auto& r : rows) {
        // Each row gets a new engine, so nothing built from the row before is left over.
        engine.reset();
        Boot(std::string(r.text));
        EXPECT_TRUE(Logged(r.error)) << "expected an error containing: " << r.error << "\nfor: " << r.text;
    }
    // What could be built was built.
    engine.reset();
    // The unknown component comes first, so this also shows that loading goes on to the next
    // component of the same object and to the next object.
    Engine& e = Boot(R"({"objects": [{"name": "A", "components": [{"type": "Nope"}, {"type": "Probe"}]}, {"name": "B"}]})");
    EXPECT_NE(e.Find("A")->Get<Probe>(), nullptr);
    EXPECT_NE(e.Find("B"), nullptr);
}

TEST_F(LoaderTest, AClassNameIsRegisteredOnce) {
    EXPECT_THROW(registry.Add<Probe>("Probe"), std::logic_error);
    // The name alone is the key: a different class under a taken name is refused just like the
    // same class twice.
    EXPECT_THROW(registry.Add<DropSink>("Probe"), std::logic_error) << "another class, the same name";
    Engine& e = Boot(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "Label": "kept"}]}]})");
    EXPECT_EQ(e.Find("A")->Get<Probe>()->Label, "kept") << "the first registration still stands";
}

TEST_F(LoaderTest, TemplatesCloneWithFreshStateAndInternalReferences) {
    // The target path starts at the template's root, Card, although a clone is renamed
    // Card(Clone). It must still lead to the Face inside that same clone.
    Write("Prefabs/Card.json", R"({"name": "Card", "components": [{"type": "Button", "onClick": [{"target": "Card/Face", "call": "Probe.Hit"}]}],
      "children": [{"name": "Face", "rect": {"size": [50, 60]}, "components": [{"type": "Probe", "Label": "face"}]}]})");
    Engine& e = Boot(R"({"objects": [{"name": "Placed", "template": "Prefabs/Card"}]})");
    const Template* t = e.LoadTemplate("Prefabs/Card");
    ASSERT_NE(t, nullptr);
    GameObject* a = e.Instantiate(*t);
    // With a second clone and a placed copy in the scene, there are three objects named Face that
    // the reference could wrongly point to.
    GameObject* b = e.Instantiate(*t);
    EXPECT_EQ(a->Name(), "Card(Clone)");
    EXPECT_NE(a->Child(0), b->Child(0));
    EXPECT_EQ(a->Get<Button>()->onClick[0].target.Get(), a->Child(0)) << "a clone's references point into the clone";
    EXPECT_NE(e.Find("Placed"), nullptr) << "a placed template keeps the name it is given";
    // A name with ".." parts yields null, just as a missing template does.
    EXPECT_EQ(e.LoadTemplate("Prefabs/../../etc/passwd"), nullptr);
    EXPECT_EQ(e.LoadTemplate("Prefabs/Missing"), nullptr);
    EXPECT_EQ(e.LoadTemplate("Prefabs/" + std::string(200000, 'P')), nullptr);  // refused, not matched char by char
}

TEST_F(LoaderTest, ClassWideReferencesReadEmptyAfterTheirSceneIsGone) {
    // Static, so it outlives the scene and the engine, as a class-wide reference in a game does.
    static Ref<GameObject> kept;
    Write("scenes/Next.json", R"({"objects": []})");
    Engine& e = Boot(R"({"objects": [{"name": "Panel"}]})");
    kept = e.Find("Panel");
    ASSERT_TRUE(kept);
    e.LoadScene("Next");
    Frames();
    EXPECT_FALSE(kept);
    // Using an empty Ref throws instead of following a pointer to a destroyed object.
    EXPECT_THROW(kept->SetActive(true), EmptyReference);
}

TEST_F(LoaderTest, RectAnchorsAndWorldPositionsRoundTrip) {
    Engine& e = Boot(R"({"objects": [{"name": "MainCanvas", "rect": {"stretch": true}, "children": [
      {"name": "Bar", "rect": {"anchor": [0.5, 0], "pos": [0, 100], "size": [1080, 200]}, "children": [
        {"name": "Slot", "rect": {"pos": [-400, 0], "size": [140, 140]}}]}]}]})");
    GameObject* bar = e.Find("Bar");
    GameObject* slot = e.Find("Slot");
    // The parent's bottom edge lies at -960 from its centre, so a pos of 100 gives -960 + 100 =
    // -860.
    EXPECT_FLOAT_EQ(bar->LocalPosition().y, -860);  // bottom anchor + 100
    // Slot has no anchor of its own and sits relative to Bar's centre: 0 - 400 = -400 across, and
    // -860 + 0 = -860 up.
    EXPECT_FLOAT_EQ(slot->WorldPosition().x, -400);
    EXPECT_FLOAT_EQ(slot->WorldPosition().y, -860);
    Vec3 w = slot->WorldPosition();
    // Moves the slot away first; otherwise setting the world position it already has would pass
    // without doing anything.
    slot->SetAnchoredPosition({123.4f, 56.7f});
    slot->SetWorldPosition(w);
    EXPECT_NEAR(slot->AnchoredPosition().x, -400, 1e-3);
    EXPECT_NEAR(slot->AnchoredPosition().y, 0, 1e-3);
    bar->SetLocalPosition({10, -800, 0});
    // The way back from local to anchored position: -800 - (-960) = 160.
    EXPECT_FLOAT_EQ(bar->AnchoredPosition().y, 160);
}

TEST_F(LoaderTest, ABadTemplateIsBlamedOnItsOwnFile) {
    // The number does not fit a double, so the whole file fails to parse and there is no template
    // Huge at all.
    Write("Prefabs/Huge.json", R"({"name": "Huge", "rect": {"pos": [0, 1e400]}})");
    Write("Prefabs/Outer.json", R"({"name": "Outer", "children": [{"template": "Prefabs/Huge"}]})");
    Engine& e = Boot(R"({"objects": [{"name": "Kept"}, {"template": "Prefabs/Outer"}]})");
    EXPECT_TRUE(e.Logger().Contains("Prefabs/Huge.json: number overflow parsing '1e400'"));
    // One fault gives two lines: the parse error under Huge's file, and the failed placement under
    // Outer's file, with a path counted from Outer's own root.
    EXPECT_TRUE(e.Logger().Contains("Prefabs/Outer.json: /children/0/template: no template 'Prefabs/Huge'"));
    EXPECT_NE(e.Find("Kept"), nullptr) << "the scene still starts";
    EXPECT_NE(e.Find("Outer"), nullptr);
}

TEST_F(LoaderTest, NestingDepthIsCountedAcrossPlacedTemplates) {
    // A chain of templates, each nested 60 deep and placing the next at its bottom: deep enough
    // in all to overflow the stack if each template counted from nothing.
    auto nested = [](const std::string& name, const std::string& inner) {
        std::string head, tail;
        for (int i = 0; i < 60; ++i) {
            head += R"({"name": ")" + name + "-" + std::to_string(i) + R"(", "children": [)";
            tail += "]}";
        }
        return head + inner + tail;
    };
    // 400 templates of 60 levels come to 24,000 levels, while no single file is deeper than about
    // 60.
    const int chain = 400;
    for (int i = 0; i < chain; ++i)
        Write("Prefabs/T" + std::to_string(i) + ".json",
              nested("T" + std::to_string(i), i + 1 < chain ? R"({"template": "Prefabs/T)" + std::to_string(i + 1) + "\"}" : "{}"));
    Engine& e = Boot(R"({"objects": [{"name": "Top", "children": [{"template": "Prefabs/T0"}]}]})");
    // All 60 levels of T0 fit, and the limit is met inside T1. That can happen only if T1 starts
    // from the depth at which it was placed.
    EXPECT_TRUE(e.Logger().Contains("Prefabs/T1.json: /children/0/children/0/children/0/"));
    EXPECT_TRUE(e.Logger().Contains("objects nested too deeply"));
    int deepest = 0;
    // A std::function, because the lambda has to call itself. Top counts as depth 0.
    std::function<void(GameObject&, int)> walk = [&](GameObject& o, int d) {
        deepest = std::max(deepest, d);
        for (auto& c : o.Children()) walk(*c, d + 1);
    };
    walk(*e.Find("Top"), 0);
    // The two bounds allow one level either way, so the test does not fix whether the count starts
    // at 0 or 1.
    EXPECT_LE(deepest, SceneBuilder::kMaxDepth + 1);
    EXPECT_GE(deepest, SceneBuilder::kMaxDepth - 1) << "what fits is built";
}

TEST_F(LoaderTest, SpecialFilesInPlaceOfScenesAndTemplatesAreRefusedByName) {
    namespace fs = std::filesystem;
    fs::path assets = root / "assets";
    fs::create_directories(assets / "Prefabs");
    // Opening a FIFO to read normally blocks until someone writes to it, so a loader that did not
    // check the file type first would hang here.
    ASSERT_EQ(::mkfifo((assets / "Prefabs/Pipe.json").c_str(), 0644), 0);
    fs::create_directory(assets / "Prefabs/Folder.json");
    // Still valid JSON, since spaces are allowed before the closing brace. It is 15 bytes over the
    // cap, so size is the only reason to refuse it.
    Write("scenes/Next.json", "{\"objects\": []" + std::string(FileCap::Scene, ' ') + "}");
    Engine& e = Boot(R"({"objects": [{"name": "Kept"}, {"template": "Prefabs/Pipe"}, {"template": "Prefabs/Folder"}]})");
    struct Case {
        std::string file, why;
    } cases[] = {
        {"Prefabs/Pipe.json", "a FIFO, not a regular file"},
        {"Prefabs/Folder.json", "a folder, not a regular file"},
    };
    // The full path must be in the line, next to what was found there instead of a regular file.
    for (auto& c : cases) EXPECT_TRUE(e.Logger().Contains((assets / c.file).string() + ": " + c.why)) << c.file;
    EXPECT_NE(e.Find("Kept"), nullptr);
    e.LoadScene("Next");
    Frames();
    EXPECT_TRUE(e.Logger().Contains("cannot read scene file " + (assets / "scenes/Next.json").string()));
    EXPECT_TRUE(e.Logger().Contains("bytes, more than the 8388608 such a file may have"));
}

TEST_F(LoaderTest, AnOverlongLabelIsCutAtLoadOnAWholeCharacter) {
    // The single x shifts every two-byte character to an odd offset. A cut at 2000 bytes would
    // split the one at offsets 1999 and 2000, so the whole character is dropped and 1999 bytes
    // remain: the x and 999 characters.
    std::string huge = "x";
    while (huge.size() < (1u << 20)) huge += "\xC3\xA9";  // é: the cap falls inside one
    Engine& e = Boot(R"({"objects": [{"name": "Sign", "components": [{"type": "Text", "text": ")" + huge + R"("}]}]})");
    auto* text = e.Find("Sign")->Get<Text>();
    EXPECT_EQ(text->text.size(), Text::kMaxLength - 1);
    EXPECT_EQ(text->text.substr(text->text.size() - 2), "\xC3\xA9");
    // The size reported is that of the text before the cut, 1 + 2 * 524288 = 1048577 bytes.
    EXPECT_TRUE(e.Logger().Contains("scene Title: label 'Sign' has " + std::to_string(huge.size()) + " bytes of text; cut to 2000"));
    // Assigning the field goes past the check made at load, so BuildDrawList has to apply the
    // limit again, on a whole character too.
    text->text = huge;  // set later, it is drawn only as far
    for (auto& item : BuildDrawList(e))
        if (item.kind == DrawKind::Text) {
            EXPECT_EQ(item.text.size(), Text::kMaxLength - 1);
        }
}

}  // namespace
}  // namespace qm::test
