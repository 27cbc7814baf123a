/*
 * Serves texts from tables that components share through a static cache keyed by asset identity.
 * Load takes the table from the cache or parses the asset into a new one; it runs in Start, and in
 * Get whenever the component holds no table. The static list of started components serves as the
 * use count: when the last one using an asset leaves, its table is dropped. LanguageChanged
 * empties the cache and the listed components alike, so their next Get parses in the language then
 * set.
 */
#include "text/LocalizedText.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldContext.h"
#include "game/Game.h"
#include "text/CsvTextParser.h"
namespace {

const std::string MISSING = "???";

}  // namespace

LocalizedText::LocalizedText(std::shared_ptr<const TextAsset> dataIn) : data(std::move(dataIn)) {
    if (!loadedTexts) {
        loadedTexts.emplace();
        components.emplace();
    }
}

LocalizedText::~LocalizedText() {
    // After OnDestroy the component is no longer listed and the call returns early; without it, a
    // started component destroyed directly would leave a dangling pointer in the list.
    UnregisterComponent(this);
}

void LocalizedText::Awake() {
    attached = true;
}

void LocalizedText::Start() {
    attached = true;
    RegisterComponent(this);
    Load();
}

void LocalizedText::OnDestroy() {
    UnregisterComponent(this);
}

std::string LocalizedText::ObjectName() const {
    return attached ? GetObject().Name() : std::string();
}

void LocalizedText::RegisterType(engine::ComponentRegistry& registry) {
    registry.Register<LocalizedText>("LocalizedText")
        .Custom("data", [](LocalizedText& text, const nlohmann::json& value, engine::FieldContext& context) {
            if (value.is_null()) {
                text.data = nullptr;
                return;
            }
            if (!value.is_string()) {
                context.Fail("expected the path of a text asset or null");
            }
            text.data = TextAsset::Load(value.get<std::string>());
            if (!text.data) {
                context.Fail("no text asset " + value.get<std::string>());
            }
        });
}

std::string LocalizedText::Get(std::string_view key) {
    if (!texts) {
        Load();
        // Load leaves texts null just when the component has no asset; a failed parse still leaves
        // a table, so it is not repeated with every Get.
        if (!texts) {
            return MISSING;
        }
    }
    if (auto found = texts->find(key); found != texts->end()) {
        return found->second;
    }
    engine::Log::Error("No text for key " + std::string(key) + " in " + ObjectName());
    return MISSING;
}

void LocalizedText::RegisterComponent(LocalizedText* component) {
    if (!components) {
        loadedTexts.emplace();
        components.emplace();
    }
    // UnregisterComponent erases one entry, so a second entry for the same component would outlive
    // it.
    if (std::find(components->begin(), components->end(), component) == components->end()) {
        components->push_back(component);
    }
}

void LocalizedText::UnregisterComponent(LocalizedText* component) {
    if (!components) {
        return;
    }
    auto found = std::find(components->begin(), components->end(), component);
    if (found == components->end()) {
        return;
    }
    // Erased before IsTextAssetUsed is asked, or this component would count as a user of its own
    // asset.
    components->erase(found);
    if (!component->data) {
        return;
    }
    std::int32_t id = component->data->Identity();
    if (!IsTextAssetUsed(id) && loadedTexts->erase(id) > 0) {
        engine::Log::Info("texts " + component->data->Name() + "(" + std::to_string(id) + ") removed");
    }
}

bool LocalizedText::IsTextAssetUsed(std::int32_t id) {
    if (!components) {
        return false;
    }
    return std::any_of(components->begin(), components->end(), [id](const LocalizedText* component) {
        return component->data && component->data->Identity() == id;
    });
}

void LocalizedText::LanguageChanged() {
    if (components) {
        for (LocalizedText* component : *components) {
            component->texts.reset();
        }
        loadedTexts->clear();
    }
    // Called last, so a Get made by the listener already parses in the new language.
    if (languageListener) {
        languageListener();
    }
}

void LocalizedText::SetLanguageListener(std::function<void()> listener) {
    languageListener = std::move(listener);
}

void LocalizedText::Load() {
    if (!data) {
        engine::Log::Error("No text asset loaded into " + ObjectName());
        return;
    }
    std::int32_t id = data->Identity();
    // The language is not part of the key: after a change of Game::LANG the old table is found
    // until LanguageChanged empties the cache.
    if (auto cached = loadedTexts->find(id); cached != loadedTexts->end()) {
        texts = cached->second;
        return;
    }
    texts = std::make_shared<TextTable>();
    // Stored before parsing, so the result of a failed parse is cached too, and other components
    // of this asset share whatever pairs were read without logging the error again.
    loadedTexts->emplace(id, texts);
    engine::Log::Info("loading texts " + data->Name() + "(" + std::to_string(id) + ")");
    std::string duplicateKey;
    switch (CsvTextParser::Parse(data->Text(), Game::LANG, *texts, duplicateKey)) {
        case CsvTextParser::Result::NO_HEADER:
            engine::Log::Error("No header in CSV " + ObjectName());
            break;
        case CsvTextParser::Result::NO_COLUMN:
            engine::Log::Error("No column selected from CSV " + ObjectName());
            break;
        case CsvTextParser::Result::DUPLICATE_KEY:
            engine::Log::Error("Duplicate key " + duplicateKey + " in CSV " + ObjectName());
            break;
        case CsvTextParser::Result::OK:
            break;
    }
}
