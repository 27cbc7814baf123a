#pragma once
// The text service of a scene object: the texts of one CSV text asset in the current language
// (Game::LANG). Menu buttons, titles, text boxes, the HUD and the controller each carry one and
// ask it with Get(key). Tables are parsed once per asset and language and kept in a process-wide
// cache keyed by the asset's identity; LanguageChanged() drops them all. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/TextAsset.h"
#include "text/TextTable.h"

class LocalizedText {
public:
    /// Creates the cache and the registry if this is the first component.
    explicit LocalizedText(std::string objectName = "", std::shared_ptr<const TextAsset> data = nullptr);
    /// Unregisters (and frees the asset's cached table when no other component uses it).
    ~LocalizedText();
    LocalizedText(const LocalizedText&) = delete;
    LocalizedText& operator=(const LocalizedText&) = delete;

    /// The scene start: registers this component and loads its table.
    void Start();

    /// The text of key in the current language; "???" (and an error line) when it is missing.
    std::string Get(std::string_view key);

    static void RegisterComponent(LocalizedText* component);
    static void UnregisterComponent(LocalizedText* component);
    static bool IsTextAssetUsed(std::int32_t id);
    /// Drops every component's table and empties the cache; call after Game::LANG changed.
    static void LanguageChanged();

    /// The CSV text asset (scene-set; may be missing).
    std::shared_ptr<const TextAsset> data;

    /// The name of the scene object that carries this component, for the log lines.
    const std::string& ObjectName() const { return objectName; }
    /// The table in use (the cached object itself), or null before loading and after a language change.
    const TextTable* Texts() const { return texts.get(); }

private:
    void Load();

    std::string objectName;
    std::shared_ptr<TextTable> texts;

    static inline std::optional<std::map<std::int32_t, std::shared_ptr<TextTable>>> loadedTexts;
    static inline std::optional<std::vector<LocalizedText*>> components;
};
