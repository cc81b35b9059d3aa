/*
 * Turns component classes into tables of named accessors, so scene data and the driver can create
 * components, reach fields and bind handlers by name. Registry::Add builds a TypeInfo and hands a
 * Describer to the class's static Describe, whose chained calls append the entries. Field closures
 * hold a member pointer or a static variable's address and go through the FieldCodec chosen at
 * compile time by the field's C++ type, which reads JSON or shows the value. Codecs refuse bad
 * data by throwing FieldError. Describing has to be finished before pointers to entries are kept,
 * because they point into growing vectors.
 */
#pragma once
#include <cfloat>
#include <functional>
#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "Component.h"
#include "Loader.h"
#include "Math.h"
#include "StaticEvent.h"

namespace qm {

class Registry;

// Scene data refers to objects by their path of names from the top of the file.
struct RefResolver {
    virtual GameObject* Resolve(const std::string& path) = 0;
    virtual const Registry& Types() const = 0;
    virtual ~RefResolver() = default;
};

// Thrown by a field setter on bad scene data; the loader adds the file and JSON path.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A JSON number as a float; one past the float range is refused, not turned into infinity.
inline float ReadFloat(const nlohmann::json& j, const char* notNumber = "expected a number") {
    if (!j.is_number()) throw FieldError(notNumber);
    double d = j.get<double>();
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too. A
    // double such as 1e39 is finite but past FLT_MAX, so it throws here.
    if (!(d >= -FLT_MAX && d <= FLT_MAX)) throw FieldError("number out of range: " + j.dump());
    return static_cast<float>(d);
}

// What the driver reads out of a field.
using FieldValue = std::variant<std::monostate, long long, double, bool, std::string, GameObject*,
                                std::vector<GameObject*>, Color32>;

struct FieldInfo {
    std::string name;
    bool isPublic = false;
    bool isStatic = false;  // class-wide
    // For a class-wide field the component argument is ignored; otherwise it must point to an
    // object of the type that registered the field.
    std::function<FieldValue(const Component*)> get;
    // Left empty for a private field, and calling an empty std::function throws, so test it before
    // use.
    std::function<void(Component*, const nlohmann::json&, RefResolver&)> set;  // public only
};

// A bound handler's argument.
using HandlerArg = std::variant<std::monostate, int, std::string>;
enum class ArgKind { None, Int, String };

// The closure in call casts the component without a run-time check, so it must be given an
// instance of the type that registered the handler.
struct HandlerInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component*, const HandlerArg&)> call;
};

struct TypeInfo {
    std::string name;
    // std::type_index has no default constructor, so void holds the place until Registry::Add
    // stores the real type.
    std::type_index cppType{typeid(void)};
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;

    // A linear search that returns the first match, or null. The pointer goes into the vector, so
    // it stays valid only while no more fields are added.
    const FieldInfo* Field(const std::string& n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const HandlerInfo* Handler(const std::string& n) const {
        for (auto& h : handlers)
            if (h.name == n) return &h;
        return nullptr;
    }
};

namespace detail {
template <class V>
struct FieldCodec;  // how one field type reads from JSON and shows to the driver
}

// Handed to a component class's static Describe(Describer<Self>&), so private fields register too.
template <class Self>
class Describer {
public:
    explicit Describer(TypeInfo& t) : info(t) {}

    // C is deduced apart from Self because a member inherited from a base has the base's pointer
    // type: in Image's description, color arrives as a Color32 Graphic::*.
    template <class C, class V>
    Describer& Field(const std::string& name, V C::*member) { return Add<C, V>(name, member, true); }
    template <class C, class V>
    Describer& Private(const std::string& name, V C::*member) { return Add<C, V>(name, member, false); }
    // The closures keep the variable's address, so it must live as long as the registry entry; a
    // static data member does.
    template <class V>
    Describer& Static(const std::string& name, V* variable, bool isPublic) {
        FieldInfo f{name, isPublic, true, nullptr, nullptr};
        f.get = [variable](const Component*) { return detail::FieldCodec<V>::Show(*variable); };
        if (isPublic)
            f.set = [variable](Component*, const nlohmann::json& j, RefResolver& r) {
                detail::FieldCodec<V>::Read(*variable, j, r);
            };
        info.fields.push_back(std::move(f));
        return *this;
    }

    template <class C>
    Describer& Handler(const std::string& name, void (C::*fn)()) {
        // The member may come from Self or one of its bases; a pointer into an unrelated class
        // stops the build here.
        static_assert(std::is_base_of_v<C, Self>);
        info.handlers.push_back({name, ArgKind::None, [fn](Component* c, const HandlerArg&) {
                                     (static_cast<Self*>(c)->*fn)();
                                 }});
        return *this;
    }
    template <class C>
    Describer& Handler(const std::string& name, void (C::*fn)(int)) {
        static_assert(std::is_base_of_v<C, Self>);
        // An argument of another kind becomes 0 instead of making std::get throw. The Binding
        // codec checks the kind against ArgKind beforehand.
        info.handlers.push_back({name, ArgKind::Int, [fn](Component* c, const HandlerArg& a) {
                                     (static_cast<Self*>(c)->*fn)(std::holds_alternative<int>(a) ? std::get<int>(a) : 0);
                                 }});
        return *this;
    }
    template <class C>
    Describer& Handler(const std::string& name, void (C::*fn)(const std::string&)) {
        static_assert(std::is_base_of_v<C, Self>);
        info.handlers.push_back({name, ArgKind::String, [fn](Component* c, const HandlerArg& a) {
                                     // With a named constant on the other side, the conditional
                                     // yields a reference, so the handler gets the stored string
                                     // without a copy.
                                     static const std::string none;
                                     (static_cast<Self*>(c)->*fn)(std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : none);
                                 }});
        return *this;
    }

private:
    template <class C, class V>
    Describer& Add(const std::string& name, V C::*member, bool isPublic) {
        static_assert(std::is_base_of_v<C, Self>);
        FieldInfo f{name, isPublic, false, nullptr, nullptr};
        // Only the member pointer is captured, never an instance, so one entry serves all
        // components of the type. The cast relies on the caller passing a Self.
        f.get = [member](const Component* c) {
            return detail::FieldCodec<V>::Show(static_cast<const Self*>(c)->*member);
        };
        // isPublic is a run-time value, so the setter's body is compiled for private fields as
        // well, and their codec needs a Read too.
        if (isPublic)
            f.set = [member](Component* c, const nlohmann::json& j, RefResolver& r) {
                detail::FieldCodec<V>::Read(static_cast<Self*>(c)->*member, j, r);
            };
        info.fields.push_back(std::move(f));
        return *this;
    }
    TypeInfo& info;
};

// Component types by name. Each subsystem registers its own in one explicit function.
class Registry {
public:
    // A name already taken is a programming error: it throws, so the game does not start with
    // one of the two classes silently unreachable from scene data.
    template <class T>
    TypeInfo& Add(const std::string& name) {
        if (byName.count(name)) throw std::logic_error("component class name '" + name + "' is registered twice");
        auto t = std::make_unique<TypeInfo>();
        t->name = name;
        t->cppType = typeid(T);
        t->make = [] { return std::make_unique<T>(); };
        Describer<T> d(*t);
        // Describe runs before the entry goes into either map, so if it throws, nothing has been
        // registered.
        T::Describe(d);
        // Taken before the unique_ptr is moved into byName. The TypeInfo itself stays put on the
        // heap, so this address remains good for byCpp, the caller and any Binding.
        auto* raw = t.get();
        // A class registered under two names is found by C++ type as the later one, while both
        // names keep working.
        byCpp[t->cppType] = raw;
        byName[name] = std::move(t);
        return *raw;
    }
    // Null for an unknown name, which the caller has to handle; the Binding codec turns it into a
    // FieldError.
    const TypeInfo* Find(const std::string& name) const {
        auto it = byName.find(name);
        return it == byName.end() ? nullptr : it->second.get();
    }
    const TypeInfo* Find(std::type_index t) const {
        auto it = byCpp.find(t);
        return it == byCpp.end() ? nullptr : it->second;
    }
    std::unique_ptr<Component> Make(const TypeInfo& t) const;

private:
    // Owns the entries; byCpp only points at them.
    std::map<std::string, std::unique_ptr<TypeInfo>> byName;
    std::map<std::type_index, const TypeInfo*> byCpp;
};

namespace detail {

template <class V>
struct FieldCodec {
    // The condition depends on V, so it fails only when a field of an unsupported type is actually
    // described, not whenever this header is included.
    static_assert(sizeof(V) == 0, "field type not supported by the registry");
};

template <>
struct FieldCodec<int> {
    // Widened to the variant's only integer alternative, so the driver handles a single integer
    // type.
    static FieldValue Show(int v) { return static_cast<long long>(v); }
    static void Read(int& v, const nlohmann::json& j, RefResolver&) {
        if (!IsInt32(j)) throw FieldError("expected a 32-bit integer");
        v = j.get<int>();
    }
};
template <>
struct FieldCodec<float> {
    static FieldValue Show(float v) { return static_cast<double>(v); }
    static void Read(float& v, const nlohmann::json& j, RefResolver&) {
        v = ReadFloat(j);
    }
};
template <>
struct FieldCodec<double> {
    static FieldValue Show(double v) { return v; }
    // Unlike the float codec this needs no range test, since nothing is narrowed.
    static void Read(double& v, const nlohmann::json& j, RefResolver&) {
        if (!j.is_number()) throw FieldError("expected a number");
        v = j.get<double>();
    }
};
template <>
struct FieldCodec<bool> {
    static FieldValue Show(bool v) { return v; }
    static void Read(bool& v, const nlohmann::json& j, RefResolver&) {
        if (!j.is_boolean()) throw FieldError("expected true or false");
        v = j.get<bool>();
    }
};
template <>
struct FieldCodec<std::string> {
    static FieldValue Show(const std::string& v) { return v; }
    static void Read(std::string& v, const nlohmann::json& j, RefResolver&) {
        if (!j.is_string()) throw FieldError("expected a string");
        v = j.get<std::string>();
    }
};
template <>
struct FieldCodec<Color32> {
    static FieldValue Show(Color32 v) { return v; }
    static void Read(Color32& v, const nlohmann::json& j, RefResolver&);
};

GameObject* ResolveObject(const nlohmann::json& j, RefResolver& r);

template <>
struct FieldCodec<Ref<GameObject>> {
    static FieldValue Show(const Ref<GameObject>& v) { return v.Get(); }
    static void Read(Ref<GameObject>& v, const nlohmann::json& j, RefResolver& r) { v = ResolveObject(j, r); }
};

// A reference to a component: authored as the path of its object.
template <class T>
struct FieldCodec<Ref<T>> {
    // Shows the owning object, not the component. An empty reference gives a null GameObject*, not
    // std::monostate, so the driver can still tell that the field is a reference.
    static FieldValue Show(const Ref<T>& v) { return v ? &v->Owner() : static_cast<GameObject*>(nullptr); }
    static void Read(Ref<T>& v, const nlohmann::json& j, RefResolver& r) {
        GameObject* o = ResolveObject(j, r);
        // JSON null is a valid way to clear the reference; only an object lacking the component is
        // an error.
        if (!o) { v = nullptr; return; }
        T* c = o->Get<T>();
        if (!c) throw FieldError("object '" + o->Name() + "' has no component of the field's type");
        v = c;
    }
};

template <class T>
struct FieldCodec<std::vector<Ref<T>>> {
    static FieldValue Show(const std::vector<Ref<T>>& v) {
        std::vector<GameObject*> out;
        // Empty references are kept as null entries, so positions in the result match positions in
        // the field.
        for (auto& e : v) out.push_back(FieldCodec<Ref<T>>::Show(e).index() ? std::get<GameObject*>(FieldCodec<Ref<T>>::Show(e)) : nullptr);
        return out;
    }
    static void Read(std::vector<Ref<T>>& v, const nlohmann::json& j, RefResolver& r) {
        if (!j.is_array()) throw FieldError("expected an array of object paths");
        // The new list replaces the old one instead of extending it. If element 2 fails, elements
        // 0 and 1 are already in v when the error leaves.
        v.clear();
        for (size_t i = 0; i < j.size(); ++i) {
            Ref<T> e;
            try {
                FieldCodec<Ref<T>>::Read(e, j[i], r);
            } catch (const FieldError& err) {
                // Adds the position to the message, so a number at index 1 reports "element 1:
                // expected an object path".
                throw FieldError("element " + std::to_string(i) + ": " + err.what());
            }
            v.push_back(e);
        }
    }
};

// A class-wide event shows the driver how many subscribers it has; scene data cannot set one.
template <class... A>
struct FieldCodec<StaticEvent<A...>> {
    // The count includes receivers destroyed without unsubscribing, because Raise skips those but
    // leaves them in the list.
    static FieldValue Show(const StaticEvent<A...>& e) { return static_cast<long long>(e.Count()); }
    static void Read(StaticEvent<A...>&, const nlohmann::json&, RefResolver&) { throw FieldError("an event is not set from scene data"); }
};

}  // namespace detail
}  // namespace qm
