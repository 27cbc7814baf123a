#include "text/LocalizedText.h"

#include "TextTestFiles.h"
#include "game/Game.h"

using LocalizedTextTest = TextTestFiles;

TEST_F(LocalizedTextTest, ComponentsSharingAnAssetShareOneParsedTable) {
    auto asset = TextAsset::LoadFile(WriteCsv("menu.csv", "KEY,EN,PL\nPLAY,Play,Graj\n"));
    ASSERT_TRUE(asset);
    EXPECT_EQ(TextAsset::LoadFile((directory / "." / "menu.csv").string()), asset) << "one file, one asset";
    std::string id = std::to_string(asset->Identity());
    auto first = std::make_unique<LocalizedText>("menuButtonPlay", asset);
    auto second = std::make_unique<LocalizedText>("menuButtonSettings", asset);
    first->Start();
    second->Start();
    EXPECT_EQ(infos, std::vector<std::string>{"loading texts menu(" + id + ")"})
        << "the second load is a cache hit";
    EXPECT_EQ(first->Texts(), second->Texts());
    EXPECT_EQ(second->Get("PLAY"), "Play");

    first.reset();
    EXPECT_TRUE(LocalizedText::IsTextAssetUsed(asset->Identity()));
    EXPECT_EQ(infos.size(), 1u);
    second.reset();
    EXPECT_FALSE(LocalizedText::IsTextAssetUsed(asset->Identity()));
    EXPECT_EQ(infos.back(), "texts menu(" + id + ") removed");
    EXPECT_TRUE(errors.empty());
}

TEST_F(LocalizedTextTest, MissingTextsGiveQuestionMarksAndAnErrorLine) {
    struct Case {
        const char* csv;  // null: no asset at all
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"KEY,EN,PL\nPLAY,Play,Graj\n", {"No text for key NOPE in hud"}},
        {nullptr, {"No text asset loaded into hud", "No text asset loaded into hud"}},
        {"KEY,EN,PL", {"No header in CSV hud", "No text for key NOPE in hud"}},
        {"KEY,en,pl\nNOPE,x,y\n", {"No column selected from CSV hud", "No text for key NOPE in hud"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        errors.clear();
        auto asset =
            c.csv ? TextAsset::LoadFile(WriteCsv("case" + std::to_string(n++) + ".csv", c.csv)) : nullptr;
        LocalizedText text("hud", asset);
        text.Start();
        EXPECT_EQ(text.Get("NOPE"), "???");
        EXPECT_EQ(errors, c.errors) << (c.csv ? c.csv : "no asset");
    }
}

TEST_F(LocalizedTextTest, ADuplicateKeyStopsTheLoadButKeepsTheTextsBeforeIt) {
    auto asset = TextAsset::LoadFile(WriteCsv("dup.csv", "KEY,EN,PL\nA,a,b\nB,c,d\nA,e,f\nC,g,h\n"));
    LocalizedText text("game", asset);
    text.Start();
    EXPECT_EQ(errors, std::vector<std::string>{"Duplicate key A in CSV game"});
    EXPECT_EQ(text.Get("A"), "a");
    EXPECT_EQ(text.Get("B"), "c");
    EXPECT_EQ(text.Get("C"), "???");
}

TEST_F(LocalizedTextTest, AnUnregisteredComponentLoadsOnItsFirstGet) {
    auto asset = TextAsset::LoadFile(WriteCsv("lazy.csv", "KEY,EN,PL\nOK,OK,OK\n"));
    LocalizedText text("dialog", asset);
    EXPECT_EQ(text.Texts(), nullptr);
    EXPECT_EQ(text.Get("OK"), "OK");
    EXPECT_NE(text.Texts(), nullptr);
    EXPECT_FALSE(LocalizedText::IsTextAssetUsed(asset->Identity())) << "never registered";
}

TEST_F(LocalizedTextTest, ALanguageChangeReparsesEachAssetOnceInTheNewLanguage) {
    auto menu = TextAsset::LoadFile(WriteCsv("menu.csv", "KEY,EN,PL\nPLAY,Play,Graj\n"));
    auto hud = TextAsset::LoadFile(WriteCsv("hud.csv", "KEY,EN,PL\nOK,OK,Dobrze\n"));
    Game::LANG = Game::EN;
    LocalizedText play("menuButtonPlay", menu), settings("menuButtonSettings", menu), dialog("inputBox", hud);
    play.Start();
    settings.Start();
    dialog.Start();
    std::string kept = play.Get("PLAY");

    Game::LANG = Game::PL;
    LocalizedText::LanguageChanged();
    EXPECT_EQ(play.Texts(), nullptr);
    EXPECT_EQ(dialog.Texts(), nullptr);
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
