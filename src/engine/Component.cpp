/*
 * Forwards a component's calls to the engine that hosts it, reached through the owning object. The
 * owner must therefore be set first: a constructor has none yet and cannot use these calls.
 */
#include "Component.h"

#include "Engine.h"

namespace qm {

// Service<T> casts the result to T unchecked, so what is returned must really be of the type asked
// for.
EngineService& Component::ServiceOf(const std::type_info& type) const { return Host().Service(type); }

void Component::LoadScene(const std::string& nameOrPath) const { Host().LoadScene(nameOrPath); }
std::string Component::ActiveSceneName() const { return Host().ActiveSceneName(); }
GameObject* Component::Find(const std::string& name) const { return Host().Find(name); }
const Template* Component::LoadTemplate(const std::string& path) const { return Host().LoadTemplate(path); }
GameObject* Component::Instantiate(const Template& t) const { return Host().Instantiate(t); }
GameObject* Component::InstantiateUnder(const Template& t, GameObject& parent, Vec3 localPosition, Vec3 localScale) const {
    return Host().InstantiateUnder(t, parent, localPosition, localScale);
}
void Component::Destroy(GameObject* object) const { Host().Destroy(object); }
void Component::DontDestroyOnLoad(GameObject* object) const { Host().DontDestroyOnLoad(object); }
// Unlike the other forwarders this one passes the component itself, so the engine knows whose
// routine it is.
void Component::StartCoroutine(Routine routine) { Host().StartCoroutine(*this, std::move(routine)); }
void Component::Quit() const { Host().Quit(); }
Log& Component::Logger() const { return Host().Logger(); }
Random& Component::Rng() const { return Host().Rng(); }
double Component::Time() const { return Host().Time(); }
double Component::DeltaTime() const { return Host().DeltaTime(); }

}  // namespace qm
