#pragma once
// The text service of a scene object: the texts of one CSV text asset in the current language
// (Game::LANG). Menu buttons, titles, text boxes, the HUD and the controller each carry one and
// ask it with Get(key). Tables are parsed once per asset and language and kept in a process-wide
// cache keyed by the asset's identity; LanguageChanged() drops them all. Main thread only.
// Scene files give the asset by its path under assets/: {"type": "LocalizedText", "data": "text/texts.csv"}.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "text/TextAsset.h"
#include "text/TextTable.h"

namespace engine {
class ComponentRegistry;
}

class LocalizedText : public engine::Component {
public:
    /// Creates the cache and the registry if this is the first component.
    explicit LocalizedText(std::shared_ptr<const TextAsset> data = nullptr);
    /// Unregisters, in case the component goes without OnDestroy.
    ~LocalizedText() override;

    void Awake() override;
    /// Registers this component and loads its table.
    void Start() override;
    /// Unregisters (and frees the asset's cached table when no other component uses it).
    void OnDestroy() override;

    /// The text of key in the current language; "???" (and an error line) when it is missing.
    std::string Get(std::string_view key);

    static void RegisterComponent(LocalizedText* component);
    static void UnregisterComponent(LocalizedText* component);
    static bool IsTextAssetUsed(std::int32_t id);
    /// Drops every component's table and empties the cache, then tells the listener; call after
    /// Game::LANG changed.
    static void LanguageChanged();
    /// Called after every LanguageChanged (the controller fetches its announcement texts again);
    /// an empty function removes it.
    static void SetLanguageListener(std::function<void()> listener);
    /// Registers the type "LocalizedText" with its field "data" (a path under assets/, or null).
    static void RegisterType(engine::ComponentRegistry& registry);

    /// The CSV text asset (scene-set; may be missing).
    std::shared_ptr<const TextAsset> data;

    /// The table in use (the cached object itself), or null before loading and after a language change.
    const TextTable* Texts() const { return texts.get(); }

private:
    void Load();
    std::string ObjectName() const;

    std::shared_ptr<TextTable> texts;
    bool attached = false;  // set once the scene runs this component's hooks

    static inline std::optional<std::map<std::int32_t, std::shared_ptr<TextTable>>> loadedTexts;
    static inline std::optional<std::vector<LocalizedText*>> components;
    static inline std::function<void()> languageListener;
};
