/*
 * Implements the UI components' behaviour: alpha fades, label length limits and button calls. A
 * button's calls are read from JSON into Binding entries by the codec at the end, which checks
 * class, handler, target and argument while loading. Invoke later walks those entries on a click
 * and looks up each component afresh.
 */
#include "Ui.h"

#include <algorithm>

#include "Engine.h"
#include "Loader.h"
#include "Log.h"

namespace qm {

float Canvas::ScaleFactor() const { return Host().ScaleFactor(); }

void Graphic::CrossFadeAlpha(float target, double duration) {
    if (duration <= 0) {
        SetAlpha(target);
        return;
    }
    // Starting from the current alpha lets a new fade take over from a running one without a jump.
    fadeFrom = alpha;
    fadeTo = target;
    fadeDuration = duration;
    fadeElapsed = 0;
    fadeFrame = Host().FrameCount();
}

void Graphic::AdvanceAnimation(double dt) {
    // A fadeDuration of 0 means that no fade is running; SetAlpha uses this to cancel one.
    if (fadeDuration <= 0 || Host().FrameCount() == fadeFrame) return;
    fadeElapsed += dt;
    double t = std::min(1.0, fadeElapsed / fadeDuration);
    // Fading from 1 to 0 over 2 seconds, 0.5 seconds elapsed give t = 0.25 and alpha 0.75. Capping
    // t at 1 makes the last step land on the target.
    alpha = static_cast<float>(fadeFrom + (fadeTo - fadeFrom) * t);
    if (t >= 1) fadeDuration = 0;
}

void Image::Describe(Describer<Image>& d) {
    DescribeGraphic(d);
    d.Field("sprite", &Image::sprite).Field("preserveAspect", &Image::preserveAspect);
}

void Text::Describe(Describer<Text>& d) {
    DescribeGraphic(d);
    d.Field("text", &Text::text).Field("fontSize", &Text::fontSize).Field("align", &Text::align)
     .Field("valign", &Text::valign).Field("bold", &Text::bold);
}

std::string Text::Clipped(const std::string& s) {
    if (s.size() <= kMaxLength) return s;
    // UTF-8 continuation bytes have the form 10xxxxxx. If a three-byte character starts at byte
    // 1999, byte 2000 is a continuation, so the cut moves back to 1999 and drops the whole
    // character.
    size_t cut = kMaxLength;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    return s.substr(0, cut);
}

void Text::Awake() {
    if (text.size() <= kMaxLength) return;
    Host().Logger().Error("scene " + Host().ActiveSceneName() + ": label '" + Owner().Name() + "' has " +
                          std::to_string(text.size()) + " bytes of text; cut to " + std::to_string(kMaxLength));
    text = Clipped(text);
}

void Button::Describe(Describer<Button>& d) { d.Field("onClick", &Button::onClick); }

void Button::OnPointerClick(PointerEventData&) { Invoke(); }

void Button::Invoke() {
    auto calls = onClick;  // a handler may change the list
    for (auto& b : calls) {
        // The target may have been destroyed since loading, and its component may be gone too;
        // such a call is skipped and the remaining ones still run.
        GameObject* target = b.target.Get();
        if (!target || !b.handler) continue;
        Component* c = target->GetByTypeName(b.type->name);
        if (!c) continue;
        Host().Guard(b.handler->name.c_str(), [&] { b.handler->call(c, b.arg); });
    }
}

namespace detail {

void FieldCodec<std::vector<Binding>>::Read(std::vector<Binding>& v, const nlohmann::json& j, RefResolver& r) {
    if (!j.is_array()) throw FieldError("expected an array of {target, call, arg}");
    v.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& e = j[i];
        std::string where = "call " + std::to_string(i) + ": ";
        if (!e.is_object() || !e.contains("call") || !e["call"].is_string())
            throw FieldError(where + "needs \"call\": \"Class.Handler\"");
        std::string call = e["call"].get<std::string>();
        // Splits at the first dot, so a component name containing a dot could not be bound.
        auto dot = call.find('.');
        if (dot == std::string::npos) throw FieldError(where + "'" + call + "' is not Class.Handler");
        const TypeInfo* type = r.Types().Find(call.substr(0, dot));
        if (!type) throw FieldError(where + "unknown component '" + call.substr(0, dot) + "'");
        const HandlerInfo* h = type->Handler(call.substr(dot + 1));
        if (!h) throw FieldError(where + "unknown handler '" + call + "'");
        Binding b;
        // Both pointers lead into the registry, which must therefore outlive the button.
        b.type = type;
        b.handler = h;
        b.target = e.contains("target") ? ResolveObject(e["target"], r) : nullptr;
        if (!b.target) throw FieldError(where + "needs a \"target\" object");
        // Refused at load because Invoke passes over a missing component silently.
        if (!b.target->GetByTypeName(type->name))
            throw FieldError(where + "target '" + b.target->Name() + "' has no " + type->name);
        // A key that is present with a null value still counts as an argument, so a handler taking
        // none rejects it.
        const auto* arg = e.contains("arg") ? &e["arg"] : nullptr;
        switch (h->arg) {
            case ArgKind::None:
                if (arg) throw FieldError(where + call + " takes no argument");
                break;
            case ArgKind::Int:
                if (!arg || !arg->is_number_integer()) throw FieldError(where + call + " takes an integer \"arg\"");
                if (!IsInt32(*arg)) throw FieldError(where + call + " takes a 32-bit integer \"arg\"");
                b.arg = arg->get<int>();
                break;
            case ArgKind::String:
                if (!arg || !arg->is_string()) throw FieldError(where + call + " takes a string \"arg\"");
                b.arg = arg->get<std::string>();
                break;
        }
        v.push_back(std::move(b));
    }
}

}  // namespace detail
}  // namespace qm
