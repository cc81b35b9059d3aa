#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qm {

class Engine;
class GameObject;

// A play-script line that cannot run as written; the message says why.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One word of a script line. Quoted text keeps its spaces; `quoted` tells "" from nothing.
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line into words. Double quotes group text (with \" \\ \n escapes); a # that starts
// a word outside quotes starts a comment.
std::vector<Token> TokenizeLine(const std::string& line);

// How a script names an object:
//   Class.Field, Class.Field[K]  a registered field (object or array of objects)
//   bound:Class.Handler          the first active object whose button calls that handler
//   comp:Class                   the object of the first component of that class
//   name:NAME                    the first object with that name, active ones first
//   path:/A/B/C                  names from the scene root
struct ObjectRef {
    enum class Form { Field, Bound, Comp, Name, Path };
    Form form = Form::Name;
    std::string text;  // as written, for messages
    std::string className, member;
    std::optional<size_t> index;
    std::string name;
    std::vector<std::string> path;
};

// Throws ScriptError for text that is none of the forms.
ObjectRef ParseRef(const std::string& text);

// What a REF came to: an object, or none and why not.
struct Resolved {
    GameObject* object = nullptr;
    std::string why;
};

// Throws ScriptError for an unknown class or field, a field that does not hold
// objects, or an index out of range. Every root is searched, in tree order.
Resolved Resolve(const Engine& engine, const ObjectRef& ref);


}  // namespace qm
