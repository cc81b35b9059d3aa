/*
 * Checks how a line of a play script is cut into words and how a reference in it finds an object
 * in a running scene. The tokenizer tests need no engine; the resolver tests boot one from kScene,
 * where repeated names and inactive objects show which candidate wins. A lookup can fail in two
 * ways, and the tests keep them apart: a well-formed reference that finds nothing returns a null
 * object with a reason in `why`, while a mistaken one throws ScriptError.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/Script.h"
#include "engine/Engine.h"
#include "engine/registry.h"
#include "services/registry.h"
#include "engine/Ui.h"
#include "support/Harness.h"

namespace qm::test {
namespace {

TEST(TokenizeLine, SplitsWordsQuotesAndComments) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // A # opens a comment only where a new word would begin: Room#2 keeps its #, but the #2 after
    // the blank ends the line. Quotes may open inside a word, so name:"Got It" gives the single
    // word name:Got It. The \r of a Windows line end counts as blank space.
    const Case cases[] = {
        {"tap name:TapMe", {"tap", "name:TapMe"}},
        {"  expect text name:Sign \"Don\u2019t  panic\"   # the sign", {"expect", "text", "name:Sign", "Don\u2019t  panic"}},
        {"# only a comment", {}},
        {"   ", {}},
        {"expect log \"a \\\"quoted\\\" word\\n\"", {"expect", "log", "a \"quoted\" word\n"}},
        {"tap name:\"Got It\"", {"tap", "name:Got It"}},
        {"tap name:Room#2 #2 is a comment", {"tap", "name:Room#2"}},
        {"expect log \"50% # off\"", {"expect", "log", "50% # off"}},
        {"wait\t0.5\r", {"wait", "0.5"}},
    };
    for (auto& c : cases) {
        std::vector<std::string> got;
        for (auto& t : TokenizeLine(c.line)) got.push_back(t.text);
        EXPECT_EQ(got, c.words) << c.line;
    }
}

// An empty quoted text must stay a word of its own: dropped, it would leave three words here
// instead of four, and a check for empty text would look like one with its text left out.
TEST(TokenizeLine, KeepsAnEmptyQuotedTextAndRefusesAnOpenQuote) {
    auto words = TokenizeLine("expect text name:Sign \"\"");
    ASSERT_EQ(words.size(), 4u);
    EXPECT_TRUE(words[3].quoted);
    EXPECT_EQ(words[3].text, "");
    EXPECT_THROW(TokenizeLine("expect text name:Sign \"Don\u2019t"), ScriptError);
}

// A component with every kind of field a REF can name.
class Holder : public Component {
public:
    Ref<GameObject> Target;
    std::vector<Ref<Image>> Items;
    // An integer on purpose: Holder.count exists but cannot name an object, which the
    // bad-reference test needs.
    int count = 3;
    // Being static, it outlives the scene and the test, so ResolveTest::TearDown has to clear it.
    static inline Ref<GameObject> Shared;
    // Does nothing when called; the tests need only its registered name, which the buttons in
    // kScene bind to.
    void Poke() {}
    static void Describe(Describer<Holder>& d) {
        d.Field("Target", &Holder::Target).Field("Items", &Holder::Items).Private("count", &Holder::count)
         .Static("Shared", &Shared, false).Handler("Poke", &Holder::Poke);
    }
};

// Registered, never placed: its class-wide field still reads.
class Keeper : public Component {
public:
    // No test sets it, so Keeper.Shared resolves to an empty field rather than to an unknown one.
    static inline Ref<GameObject> Shared;
    static void Describe(Describer<Keeper>& d) { d.Static("Shared", &Shared, true); }
};

// The tree, in order:
//   MainCanvas
//   ├── Room / Dog
//   ├── Room / Cat        a second Room: a path must look past the first
//   ├── Twin (inactive)
//   ├── Twin
//   ├── Off (inactive) / Knob: Button -> Holder.Poke
//   └── Knob2: Button -> Holder.Poke
//   Logic: Holder (Target = Dog, Items = [Dog, Knob2])
const char* kScene = R"({"objects": [
  {"name": "MainCanvas", "rect": {"stretch": true}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Room", "children": [{"name": "Dog", "components": [{"type": "Image"}]}]},
    {"name": "Room", "children": [{"name": "Cat", "components": [{"type": "Image"}]}]},
    {"name": "Twin", "active": false},
    {"name": "Twin"},
    {"name": "Off", "active": false, "children": [
      {"name": "Knob", "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"target": "Logic", "call": "Holder.Poke"}]}]}]},
    {"name": "Knob2", "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"target": "Logic", "call": "Holder.Poke"}]}]}
  ]},
  {"name": "Logic", "components": [{"type": "Holder", "Target": "MainCanvas/Room/Dog", "Items": ["MainCanvas/Room/Dog", "MainCanvas/Knob2"]}]}
]})";

class ResolveTest : public HarnessTest {
protected:
    // The scene is written and the component classes are registered before Boot, because Refs
    // names the Holder type in its JSON. The last assertion is fatal, so no test body runs against
    // another scene.
    void SetUp() override {
        WriteScene("Refs", kScene);
        RegisterEngine(registry);
        RegisterServices(registry);
        registry.Add<Holder>("Holder");
        registry.Add<Keeper>("Keeper");
        Boot("Refs");
        ASSERT_EQ(engine->ActiveSceneName(), "Refs");
    }
    void TearDown() override {
        Holder::Shared = nullptr;
        HarnessTest::TearDown();
    }
    // A ScriptError from either call passes through to the caller; the bad-reference test relies
    // on that.
    Resolved Of(const std::string& ref) { return Resolve(*engine, ParseRef(ref)); }
};

TEST_F(ResolveTest, EveryFormFindsItsObject) {
    // kScene leaves the class-wide field unset, so it is filled by hand before the table is read.
    Holder::Shared = Of("path:/MainCanvas/Room/Cat").object;
    struct Case {
        const char* ref;
        const char* path;  // empty: resolves to no object
        bool active = true;
    };
    // The forms choose differently among several candidates. bound: skips Knob, whose parent Off
    // is inactive, and takes Knob2; comp: takes Knob because it comes first; name: prefers an
    // active object but falls back to an inactive one when there is no other.
    const Case cases[] = {
        {"Holder.Target", "MainCanvas/Room/Dog"},
        {"Holder.Items[1]", "MainCanvas/Knob2"},
        {"Holder.Shared", "MainCanvas/Room/Cat"},       // class-wide, private
        {"Keeper.Shared", ""},                          // class-wide, empty, no instance needed
        {"bound:Holder.Poke", "MainCanvas/Knob2"},      // the inactive Knob is passed over
        {"comp:Holder", "Logic"},
        {"comp:Button", "MainCanvas/Off/Knob", false},  // first in tree order, active or not
        {"comp:Animator", ""},
        {"name:Twin", "MainCanvas/Twin", true},         // the active one, though it comes second
        {"name:Knob", "MainCanvas/Off/Knob", false},
        {"name:Nobody", ""},
        {"path:/MainCanvas/Room/Cat", "MainCanvas/Room/Cat"},
        {"path:MainCanvas/Room/Dog", "MainCanvas/Room/Dog"},
        {"path:/MainCanvas/Room/Mouse", ""},
        {"path:/Logic", "Logic"},
    };
    for (auto& c : cases) {
        Resolved r = Of(c.ref);
        if (!*c.path) {
            EXPECT_EQ(r.object, nullptr) << c.ref;
            EXPECT_FALSE(r.why.empty()) << c.ref;
            continue;
        }
        // Fatal, because the next lines dereference the object.
        ASSERT_NE(r.object, nullptr) << c.ref << ": " << r.why;
        EXPECT_EQ(r.object->Path(), c.path) << c.ref;
        // Activity counts the parents too: Knob is not switched off itself, yet it is inactive
        // through Off.
        EXPECT_EQ(r.object->ActiveInScene(), c.active) << c.ref;
    }
}

TEST_F(ResolveTest, SaysWhyAReferenceIsEmpty) {
    // The reason names the part of the path that was found and then the child that was not, after
    // both Rooms have been considered.
    EXPECT_EQ(Of("path:/MainCanvas/Room/Mouse").why, "/MainCanvas/Room has no child named 'Mouse'");
    EXPECT_EQ(Of("Keeper.Shared").why, "Keeper.Shared is empty");
    EXPECT_EQ(Of("comp:Animator").why, "there is no Animator component");
}

// A handler a class does not have is bound by no button: the REF names nothing, which
// `expect missing` can check, rather than being a mistake in the script.
TEST_F(ResolveTest, AHandlerTheClassLacksIsBoundNowhere) {
    Resolved r = Of("bound:Holder.Nope");
    EXPECT_EQ(r.object, nullptr);
    EXPECT_NE(r.why.find("Holder has no handler 'Nope'"), std::string::npos) << r.why;
}

TEST_F(ResolveTest, BadReferencesAreErrorsThatNameTheProblem) {
    struct Case {
        const char* ref;
        const char* message;
    };
    // Contrast with the empty results above: comp:Animator names a registered class with no
    // instance and is merely empty, while comp:Nope names no class and throws. Items has two
    // elements, so [1] is the last valid index and [2] is the first out of range.
    const Case cases[] = {
        {"Nope.Target", "no component class named 'Nope' is registered"},
        {"Holder.Nope", "Holder has no registered field 'Nope'"},
        {"Holder.count", "Holder.count is an integer, not an object"},
        {"Image.color", "Image.color is a colour, not an object"},
        {"Holder.Items", "Holder.Items is an array of 2 objects; name one as Holder.Items[K]"},
        {"Holder.Items[2]", "Holder.Items[2] is out of range: Holder.Items has 2 elements"},
        {"Holder.Target[0]", "Holder.Target holds one object, not an array"},
        {"comp:Nope", "no component class named 'Nope'"},
        {"Holder", "'Holder' is not a REF (unknown form"},
        {"Holder.Items[x]", "is not a REF"},
        {"bound:Holder", "bound: needs Class.Handler"},
        {"name:", "name: needs a name"},
        {"path:/MainCanvas//Dog", "path: has an empty name"},
        {"path:/", "path: has an empty name"},
    };
    for (auto& c : cases) {
        try {
            Of(c.ref);
            // Reached only when nothing was thrown, so a bad reference that resolves cannot pass
            // unnoticed.
            ADD_FAILURE() << c.ref << " resolved";
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.ref << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace qm::test
