/*
 * Turns JSON text into trees of GameObjects that are not yet active in a scene. BuildNode creates
 * objects and components recursively, while AddComponents only queues field values in the Scope;
 * BindFields sets them once the whole tree stands, so a reference may point to an object that
 * comes later. A placed template is built by a nested SceneBuilder with its own scope. Problems
 * are collected in `errors` and building goes on where it can, so a returned tree may be
 * incomplete and callers need to look at the errors too.
 */
#include "Loader.h"

#include <cfloat>
#include <cmath>

#include "Engine.h"
#include "Registry.h"

namespace qm {

using nlohmann::json;

// On failure the result is a null json and `error` is filled. On success `error` is left as it
// was, so the caller should pass it in empty.
json ParseJson(const std::string& text, const std::string& file, std::string& error) {
    try {
        return json::parse(text);
    } catch (const json::out_of_range& e) {
        // A number too big for a double (1e400): not a syntax error, but as fatal to the file.
        std::string msg = e.what();
        // The library's text starts with a bracketed exception id; only what follows it is kept.
        auto cut = msg.find("] ");
        error = file + ": " + (cut == std::string::npos ? msg : msg.substr(cut + 2));
        return json();
    } catch (const json::parse_error& e) {
        size_t line = 1, col = 1;
        for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') { ++line; col = 1; } else ++col;
        }
        // The library's own text repeats the position; keep only what went wrong.
        std::string msg = e.what();
        auto cut = msg.find("column ");
        cut = cut == std::string::npos ? std::string::npos : msg.find(": ", cut);
        error = file + ": line " + std::to_string(line) + ", column " + std::to_string(col) + ": " +
                (cut == std::string::npos ? msg : msg.substr(cut + 2));
        return json();
    }
}

void SceneBuilder::Error(const std::string& jsonPath, const std::string& message) {
    errors.push_back(file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + message);
}

std::vector<std::unique_ptr<GameObject>> SceneBuilder::BuildScene(const json& scene) {
    std::vector<std::unique_ptr<GameObject>> out;
    // The order matters: [] on a const json needs the key to exist, so contains is asked first.
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
        Error("", "a scene is an object with an \"objects\" array");
        return out;
    }
    // One scope serves the entire scene, so any object can refer to any other through its top
    // object.
    Scope scope;
    const json& list = scene["objects"];
    for (size_t i = 0; i < list.size(); ++i)
        if (auto o = BuildNode(list[i], "/objects/" + std::to_string(i), scope, 0)) {
            scope.tops.push_back(o.get());
            out.push_back(std::move(o));
        }
    // Has to come after the loop, when the tops are complete. The queued pointers into `scene` are
    // still valid here because the caller holds it.
    BindFields(scope);
    return out;
}

// The fresh scope has this one object as its only top, so references inside must start with the
// template's own top name.
std::unique_ptr<GameObject> SceneBuilder::BuildTemplate(const json& node) {
    Scope scope;
    auto o = BuildNode(node, "", scope, 0);
    if (o) scope.tops.push_back(o.get());
    BindFields(scope);
    return o;
}

namespace {
bool Finite(const json& j) {
    // Limits the value to what a float can hold: 1e300 parses as a double but is refused here,
    // before it is converted.
    return j.is_number() && std::abs(j.get<double>()) <= FLT_MAX;
}
// minSize is only a lower bound; longer arrays pass if each element is a usable number. After a
// false return `out` may be partly filled and must not be used.
bool ReadVec(const json& j, std::vector<float>& out, size_t minSize) {
    if (!j.is_array() || j.size() < minSize) return false;
    out.clear();
    for (auto& e : j) {
        if (!Finite(e)) return false;
        out.push_back(e.get<float>());
    }
    return true;
}
}  // namespace

// Builds one node with everything under it, or returns nullptr after reporting why. Every null
// return comes before this node queues a field, so the scope never holds a component of an object
// that was thrown away.
std::unique_ptr<GameObject> SceneBuilder::BuildNode(const json& node, const std::string& path, Scope& scope, int depth) {
    if (!node.is_object()) {
        Error(path, "an object node must be a JSON object");
        return nullptr;
    }
    if (outerDepth + depth > kMaxDepth) {
        Error(path, "objects nested too deeply");
        return nullptr;
    }
    std::unique_ptr<GameObject> o;
    if (node.contains("template")) {
        // A template placed in the scene as authored content; its references stay inside it.
        if (!node["template"].is_string()) {
            Error(path + "/template", "expected a resource path");
            return nullptr;
        }
        std::string res = node["template"].get<std::string>();
        // The stack holds the templates being expanded around this node. If A contains B and B
        // contains A, the stack is A, B when A turns up again and is refused; the same template
        // twice side by side is fine.
        for (auto& t : templateStack)
            if (t == res) {
                Error(path + "/template", "template '" + res + "' contains itself");
                return nullptr;
            }
        const Template* t = engine.LoadTemplate(res);
        if (!t) {
            Error(path + "/template", "no template '" + res + "'");
            return nullptr;
        }
        SceneBuilder inner(engine, t->file);
        // If this builder starts at 2 and the node sits at depth 3, the inner one starts at 5, so
        // nesting through templates cannot get past kMaxDepth.
        inner.outerDepth = outerDepth + depth;  // a template inside counts from where it is placed
        inner.templateStack = templateStack;
        inner.templateStack.push_back(res);
        o = inner.BuildTemplate(t->root);
        // Copied as they are, since each already carries the template's file and the path within
        // it.
        for (auto& e : inner.errors) errors.push_back(e);
        if (!o) return nullptr;
        // The overrides go on top of the finished template. Its references were resolved inside
        // BuildTemplate under the original names, so a new name here does not disturb them, while
        // references from outside must use the new one.
        for (auto& [key, value] : node.items()) {
            if (key == "template") continue;
            if (key == "name" && value.is_string()) o->SetName(value.get<std::string>());
            else if (key == "active" && value.is_boolean()) o->activeSelf = value.get<bool>();
            else if (key == "tag" && value.is_string()) o->SetTag(value.get<std::string>());
            else if (key == "cover" && value.is_boolean()) o->cover = value.get<bool>();
            else if (key == "name" || key == "active" || key == "tag" || key == "cover") Error(path + "/" + key, "wrong type");
            else if (key == "rect") ReadRect(*o, value, path + "/rect");
            else Error(path + "/" + key, "a placed template may set only name, active, tag, cover and rect");
        }
        return o;
    }

    std::string name = "GameObject";
    if (node.contains("name")) {
        if (node["name"].is_string()) name = node["name"].get<std::string>();
        else Error(path + "/name", "expected a string");
    }
    o = std::make_unique<GameObject>(engine, name);
    // A bad or unknown key is reported but does not discard the object. Flags are written
    // directly, because SetActive would call the engine for an object that is not in a scene yet.
    for (auto& [key, value] : node.items()) {
        std::string p = path + "/" + key;
        if (key == "name" || key == "components" || key == "children") continue;
        if (key == "tag") {
            if (value.is_string()) o->SetTag(value.get<std::string>());
            else Error(p, "expected a string");
        } else if (key == "active") {
            if (value.is_boolean()) o->activeSelf = value.get<bool>();
            else Error(p, "expected true or false");
        } else if (key == "cover") {
            if (value.is_boolean()) o->cover = value.get<bool>();
            else Error(p, "expected true or false");
        } else if (key == "rect") {
            ReadRect(*o, value, p);
        } else {
            Error(p, "unknown key '" + key + "'");
        }
    }
    // Comes before the children, so a parent's fields are queued, and later set, ahead of those of
    // its descendants.
    if (node.contains("components")) AddComponents(*o, node["components"], path + "/components", scope);
    if (node.contains("children")) {
        const json& kids = node["children"];
        if (!kids.is_array()) Error(path + "/children", "expected an array");
        else
            for (size_t i = 0; i < kids.size(); ++i)
                if (auto c = BuildNode(kids[i], path + "/children/" + std::to_string(i), scope, depth + 1)) {
                    // Linked by hand because SetParent returns early for an object that has no
                    // parent yet, and the child would never be attached.
                    c->parent = o.get();
                    o->children.push_back(std::move(c));
                }
    }
    return o;
}

// Changes only what the given keys name, so on a placed template the other values stay as the
// template set them.
void SceneBuilder::ReadRect(GameObject& o, const json& r, const std::string& path) {
    if (!r.is_object()) {
        Error(path, "expected an object");
        return;
    }
    auto& t = o.rect;
    for (auto& [key, value] : r.items()) {
        std::vector<float> v;
        std::string p = path + "/" + key;
        if (key == "stretch") {
            // Only a literal true has an effect; it replaces both anchors and clears the size.
            if (value == true) { t.anchorMin = {0, 0}; t.anchorMax = {1, 1}; t.sizeDelta = {0, 0}; }
        } else if (key == "rotation" || key == "z") {
            // Any failure skips just this key; the ones after it are still read.
            if (!Finite(value)) { Error(p, "expected a number"); continue; }
            (key == "rotation" ? t.localRotation : t.localZ) = value.get<float>();
        } else if (!ReadVec(value, v, 2)) {
            Error(p, "expected [x, y]");
        } else if (key == "anchor") { t.anchorMin = t.anchorMax = {v[0], v[1]};
        } else if (key == "anchorMin") { t.anchorMin = {v[0], v[1]};
        } else if (key == "anchorMax") { t.anchorMax = {v[0], v[1]};
        } else if (key == "pos") { t.anchoredPosition = {v[0], v[1]};
        } else if (key == "size") { t.sizeDelta = {v[0], v[1]};
        } else if (key == "pivot") { t.pivot = {v[0], v[1]};
        } else if (key == "scale") { t.localScale = {v[0], v[1], v.size() > 2 ? v[2] : 1.f};
        } else {
            Error(p, "unknown rect key '" + key + "'");
        }
    }
    // "stretch" first, whatever the key order, so a size written next to it is a margin.
    if (r.contains("stretch") && r["stretch"] == true && r.contains("size")) {
        std::vector<float> v;
        // The default json type iterates its keys in sorted order, so "size" was read before
        // "stretch" cleared it. With size [-20, -10] the delta is -20 again, and a parent 200 wide
        // gives a width of 180.
        if (ReadVec(r["size"], v, 2)) t.sizeDelta = {v[0], v[1]};
    }
}

void SceneBuilder::AddComponents(GameObject& o, const json& list, const std::string& path, Scope& scope) {
    if (!list.is_array()) {
        Error(path, "expected an array");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const json& cj = list[i];
        std::string p = path + "/" + std::to_string(i);
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            Error(p, "a component needs a \"type\"");
            continue;
        }
        std::string typeName = cj["type"].get<std::string>();
        const TypeInfo* type = engine.Types().Find(typeName);
        if (!type) {
            // An unknown type drops this component with all its fields; the rest of the list is
            // still added.
            Error(p + "/type", "unknown component '" + typeName + "'");
            continue;
        }
        // The object has not been notified active, so AddComponent does not wake the component
        // before its fields are set.
        Component* c = o.AddComponent(engine.Types().Make(*type));
        for (auto& [key, value] : cj.items()) {
            if (key == "type") continue;
            // The checks run here, but the value is only queued, by pointer into the JSON, because
            // the object it refers to may not exist yet. The JSON must therefore outlive
            // BindFields.
            const FieldInfo* f = type->Field(key);
            if (!f) Error(p + "/" + key, "unknown field '" + key + "' of " + typeName);
            else if (!f->isPublic || !f->set) Error(p + "/" + key, "field '" + key + "' of " + typeName + " is not settable from scene data");
            else scope.fields.push_back({c, f, &value, p + "/" + key});
        }
    }
}

namespace {
// Looks up the object references of one scope. It only borrows the tops and the registry, so it
// must not outlive the BindFields call that creates it.
struct ScopeResolver : RefResolver {
    const std::vector<GameObject*>& tops;
    const Registry& registry;
    ScopeResolver(const std::vector<GameObject*>& t, const Registry& r) : tops(t), registry(r) {}
    const Registry& Types() const override { return registry; }
    // The first part names one of the tops; the rest is a path below it.
    GameObject* Resolve(const std::string& path) override {
        size_t slash = path.find('/');
        // Without a slash substr takes the whole string, so a bare name is compared as it is.
        std::string top = path.substr(0, slash);
        for (auto* t : tops) {
            if (t->Name() != top) continue;
            if (slash == std::string::npos) return t;
            // For "Panel/Button" each top named Panel is searched for Button in turn, so a second
            // Panel can still match when the first has no such child.
            if (GameObject* hit = t->FindPath(std::string_view(path).substr(slash + 1))) return hit;
        }
        // Throws instead of returning null, so a misspelt path is not taken for an empty
        // reference.
        throw FieldError("dangling reference '" + path + "'");
    }
};
}  // namespace

void SceneBuilder::BindFields(Scope& scope) {
    ScopeResolver resolver(scope.tops, engine.Types());
    for (auto& pf : scope.fields) {
        // Caught per field, so one bad value is reported with its own JSON path and the fields
        // after it are still set.
        try {
            pf.field->set(pf.component, *pf.value, resolver);
        } catch (const std::exception& e) {
            Error(pf.jsonPath, e.what());
        }
    }
}

}  // namespace qm
