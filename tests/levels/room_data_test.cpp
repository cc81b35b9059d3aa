// Every room checked from its data, before anyone plays it: the scene and template files load
// without a fault, and every element the player taps or drags is big enough for a finger, lies
// on the canvas and is what a tap at its centre reaches.

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interaction/PageSwiper.h"
#include "engine/Loader.h"
#include "engine/Ui.h"
#include "support/GameTypes.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

constexpr float kMinTarget = 120;  // canvas units: a fingertip with room to spare
constexpr float kSlack = 0.5f;     // rounding of authored positions

template <class... I>
bool Claims(const GameObject& o) {
    for (auto& c : o.Components())
        if ((dynamic_cast<I*>(c.get()) || ...)) return true;
    return false;
}
bool TakesTaps(const GameObject& o) { return Claims<IPointerDown, IPointerClick>(o); }
// The page strip is swiped across, never aimed at: it is the ground the room stands on.
bool TakesDrags(const GameObject& o) { return !o.Get<PageSwiper>() && Claims<IBeginDrag, IDrag>(o); }

// As the event system hands a press or a drag on: from the element hit up to the first that claims it.
template <class... I>
const GameObject* Bubble(const GameObject* from) {
    for (const GameObject* o = from; o && o->Parent(); o = o->Parent())
        if (Claims<I...>(*o)) return o;
    return nullptr;
}

bool TakesHits(const GameObject& o) {
    auto* g = o.Get<Graphic>();
    if (!g || !g->raycastTarget) return false;
    for (const GameObject* p = &o; p; p = p->Parent())
        if (auto* group = p->Get<CanvasGroup>(); group && !group->blocksRaycasts) return false;
    return true;
}

struct Box {
    Vec2 min{1e30f, 1e30f}, max{-1e30f, -1e30f};
    bool Empty() const { return min.x > max.x; }
    void Add(Vec2 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    Vec2 Centre() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2}; }
};

// The element's own rectangle in canvas space (origin at the centre, y up).
std::array<Vec2, 4> Corners(const GameObject& o) {
    Affine m = o.LocalToCanvas();
    Rect r = o.LocalRect();
    return {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x, r.y + r.h}), m.Apply({r.x + r.w, r.y + r.h})};
}

// Checks the elements of one file as they stand in the running engine, and keeps what it found
// as "FILE: OBJECT: problem" lines.
class RoomCheck {
public:
    RoomCheck(Engine& engine, std::string file) : engine(engine), file(std::move(file)) {}

    // Everything the file's data refers to must be there: button handlers on their targets,
    // object references, components of referenced objects.
    void Loads(const std::string& text, bool isScene) {
        std::string error;
        nlohmann::json j = ParseJson(text, file, error);
        if (!error.empty()) {
            found.push_back(error);
            return;
        }
        SceneBuilder builder(engine, file);
        if (isScene) builder.BuildScene(j);
        else builder.BuildTemplate(j);
        for (auto& e : builder.Errors()) found.push_back(e);
    }

    // Every element below root that takes taps or drags, on each page of a strip below it.
    void Elements(GameObject& root) {
        std::vector<Target> targets;
        engine.ForEachObject([&](GameObject& o) {
            if (&o != &root && !root.IsAncestorOf(&o)) return;
            if (!TakesTaps(o) && !TakesDrags(o)) return;
            targets.push_back({&o});
        });
        PageSwiper* swiper = nullptr;
        engine.ForEachObject([&](GameObject& o) {
            if (!swiper && (&o == &root || root.IsAncestorOf(&o))) swiper = o.Get<PageSwiper>();
        });
        int pages = swiper ? swiper->maxPage + 1 : 1;
        Vec2 home = swiper ? swiper->Owner().AnchoredPosition() : Vec2{};
        for (int page = 0; page < pages; ++page) {
            if (swiper) swiper->Owner().SetAnchoredPosition({-PageSwiper::kPageWidth * page, home.y});
            std::string where = pages > 1 ? " on page " + std::to_string(page + 1) : "";
            for (auto& t : targets) Look(t, where, page == 0);
        }
        if (swiper) swiper->Owner().SetAnchoredPosition(home);
        for (auto& t : targets)
            if (!t.onCanvas && !t.partlyOff && t.hitArea) Report(*t.object, "lies off the canvas");
    }

    const std::vector<std::string>& Found() const { return found; }

private:
    struct Target {
        GameObject* object;
        bool hitArea = true, onCanvas = false, partlyOff = false;
    };

    void Report(const GameObject& o, const std::string& problem) {
        std::string line = file + ": " + o.Path() + ": " + problem;
        if (std::find(found.begin(), found.end(), line) == found.end()) found.push_back(line);
    }

    void Look(Target& t, const std::string& where, bool first) {
        GameObject& o = *t.object;
        // Where a tap lands on it: its own rectangle, or those of the parts that take the hits.
        Box box;
        float w = 0, h = 0;
        if (TakesHits(o)) {
            auto c = Corners(o);
            for (auto p : c) box.Add(p);
            w = std::hypot(c[1].x - c[0].x, c[1].y - c[0].y);
            h = std::hypot(c[2].x - c[0].x, c[2].y - c[0].y);
        } else {
            engine.ForEachObject([&](GameObject& d) {
                if (o.IsAncestorOf(&d) && TakesHits(d))
                    for (auto p : Corners(d)) box.Add(p);
            });
            w = box.max.x - box.min.x;
            h = box.max.y - box.min.y;
        }
        if (box.Empty()) {
            t.hitArea = false;
            if (first) Report(o, "takes no pointer hits (no image of its own or below it)");
            return;
        }
        if (first && (w < kMinTarget - kSlack || h < kMinTarget - kSlack)) {
            std::ostringstream s;
            s << "its hit area is " << w << " x " << h << ", smaller than 120 x 120";
            Report(o, s.str());
        }

        constexpr float hw = Engine::kCanvasWidth / 2, hh = Engine::kCanvasHeight / 2;
        bool touches = box.max.x > -hw && box.min.x < hw && box.max.y > -hh && box.min.y < hh;
        if (!touches) return;  // on another page
        bool inside = box.min.x >= -hw - kSlack && box.max.x <= hw + kSlack && box.min.y >= -hh - kSlack && box.max.y <= hh + kSlack;
        if (!inside) {
            t.partlyOff = true;
            Report(o, "lies partly off the canvas" + where);
            return;
        }
        t.onCanvas = true;
        if (o.ActiveInScene()) Reached(o, box.Centre(), where);
    }

    // A tap at the centre must reach the element itself. What lies over it there counts unless
    // it is a cover the player moves aside first.
    void Reached(const GameObject& o, Vec2 centre, const std::string& where) {
        auto movedAside = [&](const GameObject* hit) {
            for (const GameObject* p = hit; p; p = p->Parent())
                if (p->Cover() && p != &o && !p->IsAncestorOf(&o)) return true;
            return false;
        };
        auto reaches = [&](const GameObject* hit) {
            bool pressed = !TakesTaps(o) || (Bubble<IPointerDown>(hit) ? Bubble<IPointerDown>(hit) : Bubble<IPointerClick>(hit)) == &o;
            bool dragged = !TakesDrags(o) || (Bubble<IBeginDrag>(hit) ? Bubble<IBeginDrag>(hit) : Bubble<IDrag>(hit)) == &o;
            return pressed && dragged;
        };
        // Front to back: a cover that passes the tap on to the element is part of it.
        const GameObject* top = nullptr;
        for (GameObject* hit : engine.RaycastAll(engine.CanvasToScreen().Apply(centre))) {
            if (reaches(hit)) return;
            if (!movedAside(hit)) {
                top = hit;
                break;
            }
        }
        Report(o, "covered at its centre by " + (top ? top->Path() : std::string("nothing it can be hit through")) + where);
    }

    Engine& engine;
    std::string file;
    std::vector<std::string> found;
};

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One scene of an assets folder, as it stands once every Start has run.
std::vector<std::string> CheckScene(const fs::path& assets, const std::string& name) {
    Harness game;
    RegisterGame(game.registry);
    game.Boot(name, {.assetsDir = assets.string(), .frames = 2});
    RoomCheck check(*game.engine, "assets/scenes/" + name + ".json");
    check.Loads(Read(assets / "scenes" / (name + ".json")), true);
    check.Elements(game.engine->SceneRoot());
    return check.Found();
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += "\n  " + l;
    return out;
}

TEST(RoomData, EveryScenePassesTheRoomCheck) {
    fs::path assets = QM_SOURCE_DIR "/assets";
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(assets / "scenes"))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 22u);
    std::vector<std::string> found;
    for (auto& f : files)
        for (auto& line : CheckScene(assets, f.stem().string())) found.push_back(line);
    EXPECT_TRUE(found.empty()) << found.size() << " problems:" << Lines(found);
}

// Templates are cloned where the game needs them: each is checked alone, under a bare canvas
// at its centre, as the level shell and the pick-up routine place theirs.
TEST(RoomData, EveryTemplatePassesTheRoomCheck) {
    Harness game({"Prefabs", "art"});
    RegisterGame(game.registry);
    game.WriteScene("Bare", R"({"objects": [{"name": "MainCanvas", "rect": {"stretch": true}, "components": [{"type": "Canvas"}]}]})");
    game.Boot("Bare");
    Engine& e = *game.engine;
    fs::path prefabs = fs::path(QM_SOURCE_DIR) / "assets/Prefabs";
    std::vector<fs::path> files;
    for (auto& f : fs::recursive_directory_iterator(prefabs))
        if (f.path().extension() == ".json") files.push_back(f.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 20u);
    std::vector<std::string> found;
    for (auto& f : files) {
        std::string resource = "Prefabs/" + fs::relative(f, prefabs).replace_extension().generic_string();
        RoomCheck check(e, "assets/" + resource + ".json");
        check.Loads(Read(f), false);
        if (const Template* t = e.LoadTemplate(resource))
            if (GameObject* clone = e.InstantiateUnder(*t, *e.Find("MainCanvas"), {0, 0, 0})) {
                check.Elements(*clone);
                e.Destroy(clone);
                game.Frames();
            }
        for (auto& line : check.Found()) found.push_back(line);
    }
    EXPECT_TRUE(found.empty()) << found.size() << " problems:" << Lines(found);
}

// The check itself, on a small room of its own: each fault is named with the file and the object.
TEST(RoomData, TheCheckNamesEachFaultWithItsFileAndObject) {
    // Each element a PointerDown with an image; a row adds the elements its case needs.
    auto element = [](const char* name, const char* rect, const char* extra = "") {
        return std::string(R"({"name": ")") + name + R"(", "rect": )" + rect + extra +
               R"(, "components": [{"type": "Image"}, {"type": "PointerDown"}]})";
    };
    struct Row {
        std::string objects;
        const char* finding;  // empty: none at all
    } rows[] = {
        {element("Ok", R"({"size": [120, 120]})"), ""},
        {element("Small", R"({"size": [200, 110]})"), "Room.json: MainCanvas/Small: its hit area is 200 x 110"},
        {element("Scaled", R"({"size": [200, 200], "scale": [0.5, 0.5]})"), "MainCanvas/Scaled: its hit area is 100 x 100"},
        {element("Edge", R"({"pos": [500, 0], "size": [200, 200]})"), "MainCanvas/Edge: lies partly off the canvas"},
        {element("Away", R"({"pos": [1500, 0], "size": [200, 200]})"), "MainCanvas/Away: lies off the canvas"},
        {element("Under", R"({"size": [200, 200]})") + "," +
             R"({"name": "Lid", "rect": {"size": [300, 300]}, "components": [{"type": "Image"}]})",
         "MainCanvas/Under: covered at its centre by MainCanvas/Lid"},
        {element("Under", R"({"size": [200, 200]})") + "," +
             R"({"name": "Lid", "cover": true, "rect": {"size": [300, 300]}, "components": [{"type": "Image"}]})",
         ""},
        // A label over its button lets the tap through; a see-through image does not.
        {element("Sign", R"({"size": [200, 200]})") + "," +
             R"({"name": "Label", "rect": {"size": [300, 300]}, "components": [{"type": "Text", "text": "go"}]})",
         ""},
        {R"({"name": "Bare", "rect": {"size": [200, 200]}, "components": [{"type": "PointerDown"}]})",
         "MainCanvas/Bare: takes no pointer hits"},
        {R"({"name": "Knob", "rect": {"size": [200, 200]}, "components": [{"type": "Image"}, {"type": "Button",
             "onClick": [{"target": "MainCanvas", "call": "StageSelect.StartLevel", "arg": 1}]}]})",
         "Room.json: /objects/0/children/0/components/1/onClick: call 0: target 'MainCanvas' has no StageSelect"},
        {R"({"name": "Tap", "rect": {"size": [200, 200]}, "components": [{"type": "Image"}, {"type": "PointerDown",
             "GameObject": "MainCanvas/Nowhere"}]})",
         "Room.json: /objects/0/children/0/components/1/GameObject: dangling reference 'MainCanvas/Nowhere'"},
    };
    for (auto& r : rows) {
        Harness room({"Prefabs", "art"});
        room.WriteScene("Room", R"({"objects": [{"name": "MainCanvas", "rect": {"stretch": true},
            "components": [{"type": "Canvas"}], "children": [)" + r.objects + "]}]}");
        auto found = CheckScene(room.dir / "assets", "Room");
        std::string want = r.finding;
        if (want.empty()) {
            EXPECT_TRUE(found.empty()) << r.objects << Lines(found);
        } else {
            EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](auto& l) { return l.find(want) != std::string::npos; }))
                << "wanted: " << want << "\nfor: " << r.objects << "\nfound:" << Lines(found);
        }
    }
}

// In a room of several screens each element is judged on its own page; one that straddles two
// is on neither.
TEST(RoomData, TheCheckLooksAtEachPageOfAStrip) {
    Harness room({"Prefabs", "art"});
    room.WriteScene("Room", R"({"objects": [{"name": "MainCanvas", "rect": {"stretch": true},
        "components": [{"type": "Canvas"}], "children": [
        {"name": "Strip", "rect": {"size": [1080, 1920]}, "components": [{"type": "PageSwiper", "maxPage": 1}], "children": [
            {"name": "Page2", "rect": {"pos": [1080, 0], "size": [1080, 1920]}, "components": [{"type": "Image"}]},
            {"name": "Second", "rect": {"pos": [1080, 0], "size": [200, 200]},
             "components": [{"type": "Image"}, {"type": "PointerDown"}]},
            {"name": "Seam", "rect": {"pos": [540, 0], "size": [200, 200]},
             "components": [{"type": "Image"}, {"type": "PointerDown"}]}]}]}]})");
    auto found = CheckScene(room.dir / "assets", "Room");
    ASSERT_EQ(found.size(), 2u) << Lines(found);
    EXPECT_NE(found[0].find("MainCanvas/Strip/Seam: lies partly off the canvas on page 1"), std::string::npos) << Lines(found);
    EXPECT_NE(found[1].find("MainCanvas/Strip/Seam: lies partly off the canvas on page 2"), std::string::npos) << Lines(found);
}

}  // namespace
}  // namespace qm::test
