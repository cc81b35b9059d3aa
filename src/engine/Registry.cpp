/*
 * Creates components from their type entries and reads the two JSON values whose codecs need more
 * than a line: colours and object references.
 */
#include "Registry.h"

namespace qm {

std::unique_ptr<Component> Registry::Make(const TypeInfo& t) const { return t.make(); }

namespace detail {

void FieldCodec<Color32>::Read(Color32& v, const nlohmann::json& j, RefResolver&) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw FieldError("expected [r, g, b] or [r, g, b, a], 0-255");
    int c[4] = {255, 255, 255, 255};
    for (size_t i = 0; i < j.size(); ++i) {
        // The int64_t conversion turns 2^63 and above negative, so such values are refused as
        // well. v is written only after every channel passes.
        if (!j[i].is_number_integer() || j[i].get<int64_t>() < 0 || j[i].get<int64_t>() > 255 ||
            (j[i].is_number_unsigned() && j[i].get<uint64_t>() > 255))
            throw FieldError("colour channels are integers 0-255");
        c[i] = j[i].get<int>();
    }
    v = {static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[2]), static_cast<uint8_t>(c[3])};
}

GameObject* ResolveObject(const nlohmann::json& j, RefResolver& r) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) throw FieldError("expected an object path");
    return r.Resolve(j.get<std::string>());
}

}  // namespace detail
}  // namespace qm
