/*
 * Drives LocalizedText inside real scenes and checks the texts it returns together with the log
 * lines it writes. The fixture starts its scene up front, so a component loads as soon as AddText
 * attaches it, and the captured lines show whether a table was parsed or came from the cache.
 * Destroying an object unregisters its component, which lets a test see a cached table go.
 * Expected texts are English unless a test switches Game::LANG, which is global and has to be
 * switched back.
 */
#include "text/LocalizedText.h"

#include "TextTestFiles.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneLoader.h"
#include "game/Game.h"
#include "text/TextComponents.h"

namespace {

class LocalizedTextTest : public TextTestFiles {
protected:
    void SetUp() override {
        // This override hides the base SetUp, so it has to be called here, and before any
        // component is added, or the first load lines would miss the capture.
        TextTestFiles::SetUp();
        scene.Start();
    }
    LocalizedText& AddText(const std::string& objectName, std::shared_ptr<const TextAsset> asset) {
        return scene.CreateObject(objectName).AddComponent<LocalizedText>(std::move(asset));
    }
    engine::Object& ObjectOf(LocalizedText& text) { return text.GetObject(); }

    // Destroyed after TearDown has detached the log sink, so lines logged while leftover
    // components go do not reach infos or errors.
    engine::Scene scene{"texts"};
};

}  // namespace

TEST_F(LocalizedTextTest, ComponentsSharingAnAssetShareOneParsedTable) {
    auto asset = TextAsset::LoadFile(WriteCsv("menu.csv", "KEY,EN,PL\nPLAY,Play,Graj\n"));
    ASSERT_TRUE(asset);
    EXPECT_EQ(TextAsset::LoadFile((directory / "." / "menu.csv").string()), asset) << "one file, one asset";
    std::string id = std::to_string(asset->Identity());
    LocalizedText& first = AddText("menuButtonPlay", asset);
    LocalizedText& second = AddText("menuButtonSettings", asset);
    // Neither component has been asked for a text yet: Start loaded the table for the first, and
    // the second found it by the asset's identity.
    EXPECT_EQ(infos, std::vector<std::string>{"loading texts menu(" + id + ")"})
        << "the second load is a cache hit";
    EXPECT_EQ(first.Texts(), second.Texts());
    EXPECT_EQ(second.Get("PLAY"), "Play");

    scene.Destroy(ObjectOf(first));
    EXPECT_TRUE(LocalizedText::IsTextAssetUsed(asset->Identity()));
    EXPECT_EQ(infos.size(), 1u);
    scene.Destroy(ObjectOf(second));
    EXPECT_FALSE(LocalizedText::IsTextAssetUsed(asset->Identity()));
    EXPECT_EQ(infos.back(), "texts menu(" + id + ") removed");
    EXPECT_TRUE(errors.empty());
}

TEST_F(LocalizedTextTest, MissingTextsGiveQuestionMarksAndAnErrorLine) {
    struct Case {
        const char* csv;  // null: no asset at all
        std::vector<std::string> errors;
    };
    // The null asset logs twice because Start and Get both try to load and no table results. A
    // failed parse leaves an empty table in place, so Get does not parse again and reports the
    // missing key instead.
    const Case cases[] = {
        {"KEY,EN,PL\nPLAY,Play,Graj\n", {"No text for key NOPE in hud"}},
        {nullptr, {"No text asset loaded into hud", "No text asset loaded into hud"}},
        {"KEY,EN,PL", {"No header in CSV hud", "No text for key NOPE in hud"}},
        {"KEY,en,pl\nNOPE,x,y\n", {"No column selected from CSV hud", "No text for key NOPE in hud"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        errors.clear();
        // Names run case0, case1, case2, as the null case takes no number. They must differ
        // because LoadFile caches by path and would hand back the first asset for a reused name.
        auto asset =
            c.csv ? TextAsset::LoadFile(WriteCsv("case" + std::to_string(n++) + ".csv", c.csv)) : nullptr;
        LocalizedText& text = AddText("hud", asset);
        EXPECT_EQ(text.Get("NOPE"), "???");
        EXPECT_EQ(errors, c.errors) << (c.csv ? c.csv : "no asset");
        scene.Destroy(ObjectOf(text));
    }
}

TEST_F(LocalizedTextTest, ADuplicateKeyStopsTheLoadButKeepsTheTextsBeforeIt) {
    auto asset = TextAsset::LoadFile(WriteCsv("dup.csv", "KEY,EN,PL\nA,a,b\nB,c,d\nA,e,f\nC,g,h\n"));
    LocalizedText& text = AddText("game", asset);
    // The third record, A,e,f, collides with the first, so parsing ends there: A and B keep a and
    // c, and C,g,h is not reached.
    EXPECT_EQ(errors, std::vector<std::string>{"Duplicate key A in CSV game"});
    EXPECT_EQ(text.Get("A"), "a");
    EXPECT_EQ(text.Get("B"), "c");
    EXPECT_EQ(text.Get("C"), "???");
}

TEST_F(LocalizedTextTest, AComponentAskedBeforeTheSceneStartsLoadsOnItsFirstGet) {
    auto asset = TextAsset::LoadFile(WriteCsv("lazy.csv", "KEY,EN,PL\nOK,OK,OK\n"));
    engine::Scene waiting("waiting");
    LocalizedText& text = waiting.CreateObject("dialog").AddComponent<LocalizedText>(asset);
    EXPECT_EQ(text.Texts(), nullptr);
    EXPECT_EQ(text.Get("OK"), "OK");
    EXPECT_NE(text.Texts(), nullptr);
    EXPECT_FALSE(LocalizedText::IsTextAssetUsed(asset->Identity()))
        << "registered only when the scene starts";
    waiting.Start();
    EXPECT_TRUE(LocalizedText::IsTextAssetUsed(asset->Identity()));
}

TEST_F(LocalizedTextTest, ALanguageChangeReparsesEachAssetOnceInTheNewLanguage) {
    auto menu = TextAsset::LoadFile(WriteCsv("menu.csv", "KEY,EN,PL\nPLAY,Play,Graj\n"));
    auto hud = TextAsset::LoadFile(WriteCsv("hud.csv", "KEY,EN,PL\nOK,OK,Dobrze\n"));
    Game::LANG = Game::EN;
    LocalizedText& play = AddText("menuButtonPlay", menu);
    LocalizedText& settings = AddText("menuButtonSettings", menu);
    LocalizedText& dialog = AddText("inputBox", hud);
    std::string kept = play.Get("PLAY");

    Game::LANG = Game::PL;
    LocalizedText::LanguageChanged();
    EXPECT_EQ(play.Texts(), nullptr);
    EXPECT_EQ(dialog.Texts(), nullptr);
    // Drops the English loading lines, so that infos shows just the reloads: settings parses menu,
    // play finds that table in the cache, dialog parses hud.
    infos.clear();
    EXPECT_EQ(settings.Get("PLAY"), "Graj");
    EXPECT_EQ(play.Get("PLAY"), "Graj");
    EXPECT_EQ(dialog.Get("OK"), "Dobrze");
    EXPECT_EQ(kept, "Play") << "a text taken before the change keeps its language";
    EXPECT_EQ(play.Texts(), settings.Texts());
    EXPECT_EQ(infos,
              (std::vector<std::string>{"loading texts menu(" + std::to_string(menu->Identity()) + ")",
                                        "loading texts hud(" + std::to_string(hud->Identity()) + ")"}));
    Game::LANG = Game::EN;
}

TEST_F(LocalizedTextTest, SceneFilesNameTheAssetByItsPath) {
    engine::ComponentRegistry registry;
    RegisterLocalizationComponents(registry);
    auto built = engine::SceneLoader::LoadText(
        R"({"objects": [{"name": "Hud", "components": [{"type": "LocalizedText", "data": "text/texts.csv"}]},
                        {"name": "bare", "components": [{"type": "LocalizedText", "data": null}]}]})",
        "hud.json", registry);
    built->Start();
    LocalizedText* text = built->Root().FindRequired("Hud").GetComponentOptional<LocalizedText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->data, TextAsset::Load("text/texts.csv"));
    EXPECT_EQ(text->Get("OK"), "OK");
    EXPECT_EQ(built->Root().FindRequired("bare").GetComponentOptional<LocalizedText>()->Get("OK"), "???");

    // The asset is read while the scene is being built, so a bad path fails in LoadText, before
    // any Start.
    EXPECT_THROW(
        engine::SceneLoader::LoadText(
            R"({"objects": [{"name": "x", "components": [{"type": "LocalizedText", "data": "text/nope.csv"}]}]})",
            "broken.json", registry),
        engine::SceneError);
}
