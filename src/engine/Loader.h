#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qm {

class Engine;
class GameObject;
class Component;
struct FieldInfo;

// Parses JSON; on failure error names the file, line and column.
nlohmann::json ParseJson(const std::string& text, const std::string& file, std::string& error);

// Every integer the game reads from its files (scene fields, button arguments, stored settings)
// must fit 32 bits; nothing is cut down to fit.
inline bool IsInt32(const nlohmann::json& j) {
    if (!j.is_number_integer()) return false;
    if (j.is_number_unsigned()) return j.get<uint64_t>() <= INT32_MAX;
    return j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX;
}

// Builds object trees from scene and template data. Bad data is reported with the file and
// the JSON path, and skipped: what can be built is built.
class SceneBuilder {
public:
    SceneBuilder(Engine& engine, std::string file) : engine(engine), file(std::move(file)) {}

    // A scene file: {"objects": [node, ...]}.
    std::vector<std::unique_ptr<GameObject>> BuildScene(const nlohmann::json& scene);
    // A template file: one node.
    std::unique_ptr<GameObject> BuildTemplate(const nlohmann::json& node);

    const std::vector<std::string>& Errors() const { return errors; }

    // How deep objects may nest, counted through placed templates.
    static constexpr int kMaxDepth = 64;

private:
    struct PendingField {
        Component* component;
        const FieldInfo* field;
        const nlohmann::json* value;
        std::string jsonPath;
    };
    struct Scope {
        std::vector<GameObject*> tops;
        std::vector<PendingField> fields;
    };

    std::unique_ptr<GameObject> BuildNode(const nlohmann::json& node, const std::string& jsonPath, Scope& scope, int depth);
    void ReadRect(GameObject& o, const nlohmann::json& rect, const std::string& jsonPath);
    void AddComponents(GameObject& o, const nlohmann::json& list, const std::string& jsonPath, Scope& scope);
    void BindFields(Scope& scope);
    void Error(const std::string& jsonPath, const std::string& message);

    Engine& engine;
    std::string file;
    std::vector<std::string> errors;
    std::vector<std::string> templateStack;  // to refuse a template that contains itself
    int outerDepth = 0;  // how deep the template being built is placed
};

}  // namespace qm
