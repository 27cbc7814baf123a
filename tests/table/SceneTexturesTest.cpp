// The pictures the table scene's materials name are checked in and readable (a missing one would
// quietly sample white), a picture with clear parts is drawn blended, and each menu logo is painted
// art with clear surroundings rather than a filled box.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

const std::filesystem::path ASSETS = std::filesystem::path(KORVANE_SOURCE_DIR) / "assets";

nlohmann::json TableScene() {
    std::ifstream in(ASSETS / "scenes/table.json");
    return nlohmann::json::parse(in);
}

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    bool Loaded() const { return width > 0; }
    // Share of the pixels whose alpha lies in [lo, hi].
    double Share(int lo, int hi) const {
        std::size_t n = 0;
        for (std::size_t i = 3; i < rgba.size(); i += 4) {
            n += rgba[i] >= lo && rgba[i] <= hi;
        }
        return static_cast<double>(n) / (static_cast<double>(width) * height);
    }
};

Picture Load(const std::string& path) {
    Picture picture;
    int channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data(
        stbi_load((ASSETS / path).string().c_str(), &picture.width, &picture.height, &channels, 4),
        stbi_image_free);
    if (!data) {
        picture.width = picture.height = 0;
        return picture;
    }
    picture.rgba.assign(data.get(),
                        data.get() + static_cast<std::size_t>(picture.width) * picture.height * 4);
    return picture;
}

void CollectLogoMaterials(const nlohmann::json& node, std::vector<std::string>& out) {
    bool logo = false;
    std::string material;
    for (const auto& component : node.value("components", nlohmann::json::array())) {
        const std::string type = component.value("type", "");
        logo = logo || type == "MenuLogo";
        if (type == "MeshRenderer" && !component["materials"].empty()) {
            material = component["materials"][0].get<std::string>();
        }
    }
    if (logo) {
        out.push_back(material);
    }
    for (const auto& child : node.value("children", nlohmann::json::array())) {
        CollectLogoMaterials(child, out);
    }
}

TEST(SceneTexturesTest, EveryNamedPictureLoadsAndClearOnesAreBlended) {
    const nlohmann::json scene = TableScene();
    int textured = 0;
    for (const auto& [name, material] : scene["materials"].items()) {
        if (!material.contains("texture")) {
            continue;
        }
        ++textured;
        const std::string path = material["texture"].get<std::string>();
        const Picture picture = Load(path);
        ASSERT_TRUE(picture.Loaded()) << name << ": " << path << " is missing or unreadable";
        if (picture.Share(0, 254) > 0.0) {
            EXPECT_TRUE(material.value("transparent", false)) << name << ": " << path << " has clear parts";
        }
    }
    EXPECT_GE(textured, 5);  // playfield, backglass and the three logos at least
}

TEST(SceneTexturesTest, MenuLogosAreUnlitBlendedArtWithClearSurroundings) {
    const nlohmann::json scene = TableScene();
    std::vector<std::string> logos;
    for (const auto& root : scene["objects"]) {
        CollectLogoMaterials(root, logos);
    }
    ASSERT_EQ(logos.size(), 3u);
    for (const std::string& name : logos) {
        const nlohmann::json& material = scene["materials"][name];
        EXPECT_EQ(material.value("shader", ""), "unlit") << name;
        EXPECT_TRUE(material.value("transparent", false)) << name;
        ASSERT_TRUE(material.contains("texture")) << name << " shows no picture";
        const Picture picture = Load(material["texture"].get<std::string>());
        ASSERT_TRUE(picture.Loaded()) << name;
        EXPECT_GT(picture.Share(0, 0), 0.1) << name << ": too little clear surrounding";
        EXPECT_GT(picture.Share(255, 255), 0.15) << name << ": too little solid art";
        // The corners are clear, so a logo never shows as a box.
        for (const auto& [x, y] :
             {std::pair{0, 0}, std::pair{picture.width - 1, 0}, std::pair{0, picture.height - 1},
              std::pair{picture.width - 1, picture.height - 1}}) {
            EXPECT_EQ(picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4 + 3], 0) << name;
        }
    }
}

}  // namespace
