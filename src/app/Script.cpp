/*
 * Turns play-script text into words, and words that name objects into live objects of the scene. A
 * line goes through TokenizeLine, a word through ParseRef, which judges its spelling alone, and
 * the parsed form through Resolve, which searches the engine's tree again at each call. Text that
 * cannot be right throws ScriptError, while an object that merely is not there comes back as a
 * null pointer with the reason, so a caller can treat absence as an answer.
 */
#include "app/Script.h"

#include <functional>
#include <cctype>
#include <regex>

#include "engine/Engine.h"
#include "engine/Ui.h"

namespace qm {

// --- words ---

std::vector<Token> TokenizeLine(const std::string& line) {
    // Quotes may open in the middle of a word: tap name:"Big Door" # go gives two tokens, tap and
    // name:Big Door.
    std::vector<Token> words;
    size_t i = 0, n = line.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (i < n) {
        while (i < n && blank(line[i])) ++i;
        // Tested only where a word would start, so a#b stays one word.
        if (i >= n || line[i] == '#') break;
        Token t;
        while (i < n && !blank(line[i])) {
            if (line[i] != '"') {
                t.text += line[i++];
                continue;
            }
            // Marks the whole word even if only part of it was quoted, and a bare "" still becomes
            // a token with empty text.
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                char c = line[i++];
                if (c == '"') { closed = true; break; }
                // A backslash that ends the line has nothing to escape; it is kept as text and the
                // missing quote is then reported.
                if (c == '\\' && i < n) {
                    char e = line[i++];
                    if (e == 'n') t.text += '\n';
                    else if (e == '"' || e == '\\') t.text += e;
                    else { t.text += '\\'; t.text += e; }  // kept as written
                    continue;
                }
                t.text += c;
            }
            if (!closed) throw ScriptError("unterminated quoted text (a \" is missing)");
        }
        words.push_back(std::move(t));
    }
    return words;
}

// --- REF forms ---

namespace {

const char* kRefForms = "Class.Field, Class.Field[K], bound:Class.Handler, comp:Class, name:NAME or path:/A/B";

// Writes rest only on a match, so ParseRef can hand the same string to one test after another.
bool StartsWith(const std::string& s, const char* prefix, std::string& rest) {
    size_t k = std::char_traits<char>::length(prefix);
    if (s.compare(0, k, prefix) != 0) return false;
    rest = s.substr(k);
    return true;
}

// Longer names are refused before any pattern sees them (the regex engine recurses per character).
constexpr size_t kLongestName = 200;

// The casts matter: the character tests are undefined for negative values, which a plain char can
// hold for non-ASCII bytes.
bool Identifier(const std::string& s) {
    if (s.empty() || s.size() > kLongestName || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') return false;
    return true;
}

// "Class.Member" with both halves identifiers.
bool SplitDotted(const std::string& s, std::string& cls, std::string& member) {
    // Splits at the first dot, so A.B.C leaves B.C as the member, which Identifier then refuses.
    auto dot = s.find('.');
    if (dot == std::string::npos) return false;
    cls = s.substr(0, dot);
    member = s.substr(dot + 1);
    return Identifier(cls) && Identifier(member);
}

[[noreturn]] void NotARef(const std::string& text, const std::string& why) {
    throw ScriptError("'" + text + "' is not a REF (" + why + "; use " + kRefForms + ")");
}

}  // namespace

// The prefixed forms are tried first. They cannot hide a field, because the field pattern allows
// no colon.
ObjectRef ParseRef(const std::string& text) {
    ObjectRef r;
    r.text = text;
    std::string rest;
    if (StartsWith(text, "bound:", rest)) {
        r.form = ObjectRef::Form::Bound;
        if (!SplitDotted(rest, r.className, r.member)) NotARef(text, "bound: needs Class.Handler");
    } else if (StartsWith(text, "comp:", rest)) {
        r.form = ObjectRef::Form::Comp;
        r.className = rest;
        if (!Identifier(rest)) NotARef(text, "comp: needs a class name");
    } else if (StartsWith(text, "name:", rest)) {
        r.form = ObjectRef::Form::Name;
        r.name = rest;
        if (rest.empty()) NotARef(text, "name: needs a name");
    } else if (StartsWith(text, "path:", rest)) {
        r.form = ObjectRef::Form::Path;
        // The leading slash is optional: path:/A/B and path:A/B give the same names.
        size_t start = rest.empty() || rest[0] != '/' ? 0 : 1;
        // The test is <= so that a trailing slash is noticed. For /A/ the start reaches 3, the
        // text's size, and the empty name there is refused; path: with nothing after it fails the
        // same way.
        while (start <= rest.size()) {
            size_t slash = rest.find('/', start);
            if (slash == std::string::npos) slash = rest.size();
            if (slash == start) NotARef(text, "path: has an empty name");
            r.path.push_back(rest.substr(start, slash - start));
            start = slash + 1;
        }
        if (r.path.empty()) NotARef(text, "path: needs names");
    } else {
        // Static, so the pattern is compiled once. At most nine digits keeps the index within what
        // stoul can return, even where unsigned long has 32 bits.
        static const std::regex field("([A-Za-z_][A-Za-z0-9_]*)\\.([A-Za-z_][A-Za-z0-9_]*)(?:\\[([0-9]{1,9})\\])?");
        std::smatch m;
        // The 12 covers the dot, two brackets and nine digits beside two names of the longest
        // length, 412 characters in all.
        if (text.size() > 2 * kLongestName + 12 || !std::regex_match(text, m, field)) NotARef(text, "unknown form");
        r.form = ObjectRef::Form::Field;
        r.className = m[1];
        r.member = m[2];
        if (m[3].matched) r.index = std::stoul(m[3]);
    }
    return r;
}

// --- resolution ---

namespace {

const TypeInfo& KnownType(const Engine& engine, const std::string& name) {
    const TypeInfo* t = engine.Types().Find(name);
    if (!t) throw ScriptError("no component class named '" + name + "' is registered");
    return *t;
}

// The variant's index picks the words, so their order must follow the order of FieldValue's
// alternatives.
const char* KindOf(const FieldValue& v) {
    static const char* kinds[] = {"has no readable value", "is an integer", "is a number", "is a boolean",
                                  "is a string", "is an object", "is an array", "is a colour"};
    return kinds[v.index()];
}

Resolved ResolveField(const Engine& engine, const ObjectRef& r) {
    const TypeInfo& type = KnownType(engine, r.className);
    const FieldInfo* field = type.Field(r.member);
    if (!field) throw ScriptError(r.className + " has no registered field '" + r.member + "'");
    const Component* owner = nullptr;
    // A class-wide field is read with a null owner, so it resolves even when no object carries the
    // component.
    if (!field->isStatic) {
        // Takes the first object in the tree with the component, active or not; if its field is
        // empty, no later one is tried.
        GameObject* o = engine.FindFirst([&](const GameObject& x) { return x.GetByTypeName(r.className) != nullptr; });
        if (!o) return {nullptr, "there is no " + r.className + " component"};
        owner = o->GetByTypeName(r.className);
    }
    FieldValue v = field->get(owner);
    std::string name = r.className + "." + r.member;
    if (auto* one = std::get_if<GameObject*>(&v)) {
        if (r.index) throw ScriptError(name + " holds one object, not an array");
        if (!*one) return {nullptr, name + " is empty"};
        return {*one, {}};
    }
    if (auto* many = std::get_if<std::vector<GameObject*>>(&v)) {
        // Elements count from 0, so an array of three takes [0] to [2]. A missing or too large
        // index is a script error, but an empty slot within range is an answer with no object.
        if (!r.index)
            throw ScriptError(name + " is an array of " + std::to_string(many->size()) + " objects; name one as " +
                              name + "[K]");
        if (*r.index >= many->size())
            throw ScriptError(r.text + " is out of range: " + name + " has " + std::to_string(many->size()) +
                              " elements");
        GameObject* e = (*many)[*r.index];
        if (!e) return {nullptr, r.text + " is empty"};
        return {e, {}};
    }
    throw ScriptError(name + " " + KindOf(v) + ", not an object");
}

// Matches class and handler by name, and passes over calls that lack either one.
bool CallsHandler(const GameObject& o, const TypeInfo& type, const std::string& handler) {
    for (auto& c : o.Components())
        if (auto* b = dynamic_cast<const Button*>(c.get()))
            for (auto& call : b->onClick)
                if (call.type && call.handler && call.type->name == type.name && call.handler->name == handler)
                    return true;
    return false;
}

// On a miss, deepest is read as how many leading names were found. For /A/B/C with deepest 2 the
// message says /A/B has no child named 'C'. This needs at least one name in the path, which
// ParseRef ensures.
Resolved ResolvePath(const Engine& engine, const ObjectRef& r) {
    size_t deepest = 0;
    if (GameObject* hit = engine.SceneRoot().FindPath(r.path, &deepest)) return {hit, {}};
    std::string found;
    for (size_t i = 0; i < deepest; ++i) found += "/" + r.path[i];
    if (deepest == 0) return {nullptr, "the scene has no root object named '" + r.path[0] + "'"};
    return {nullptr, found + " has no child named '" + r.path[deepest] + "'"};
}

}  // namespace

Resolved Resolve(const Engine& engine, const ObjectRef& r) {
    switch (r.form) {
        case ObjectRef::Form::Field:
            return ResolveField(engine, r);
        case ObjectRef::Form::Bound: {
            const TypeInfo& type = KnownType(engine, r.className);
            // A handler the class does not have is bound nowhere: "expect missing" can say so.
            if (!type.Handler(r.member)) return {nullptr, r.className + " has no handler '" + r.member + "'"};
            GameObject* o = engine.FindFirst([&](const GameObject& x) {
                return x.ActiveInScene() && CallsHandler(x, type, r.member);
            });
            if (!o) return {nullptr, "no active button calls " + r.className + "." + r.member};
            return {o, {}};
        }
        case ObjectRef::Form::Comp: {
            // Called only for its throw: a misspelt class is an error, not a missing object.
            KnownType(engine, r.className);
            GameObject* o = engine.FindFirst([&](const GameObject& x) { return x.GetByTypeName(r.className) != nullptr; });
            if (!o) return {nullptr, "there is no " + r.className + " component"};
            return {o, {}};
        }
        case ObjectRef::Form::Name: {
            // Two passes: an active object wins even over an inactive namesake earlier in the
            // tree, which is taken only when no active one exists.
            GameObject* o = engine.FindFirst([&](const GameObject& x) { return x.Name() == r.name && x.ActiveInScene(); });
            if (!o) o = engine.FindFirst([&](const GameObject& x) { return x.Name() == r.name; });
            if (!o) return {nullptr, "there is no object named '" + r.name + "'"};
            return {o, {}};
        }
        case ObjectRef::Form::Path:
            return ResolvePath(engine, r);
    }
    return {};
}

}  // namespace qm
