// The pictures the table scene's materials name are checked in and readable (a missing one would
// quietly sample white), a picture with clear parts is drawn blended, and each menu logo and HUD icon
// is painted art with clear surroundings rather than a filled box.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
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

struct WidgetArt {
    std::string material;
    float width = 0;  // of its quad, units
};

// The material and quad width of every object carrying a component of class kind.
void CollectWidgets(const nlohmann::json& node, const std::string& kind, std::vector<WidgetArt>& out) {
    bool found = false;
    WidgetArt art;
    for (const auto& component : node.value("components", nlohmann::json::array())) {
        const std::string type = component.value("type", "");
        found = found || type == kind;
        if (type == "MeshRenderer" && !component["materials"].empty()) {
            art.material = component["materials"][0].get<std::string>();
        }
        if (type == "MeshFilter" && component["shape"].contains("positions")) {
            for (const auto& p : component["shape"]["positions"]) {
                art.width = std::max(art.width, 2.0f * std::abs(p[0].get<float>()));
            }
        }
    }
    if (found) {
        out.push_back(art);
    }
    for (const auto& child : node.value("children", nlohmann::json::array())) {
        CollectWidgets(child, kind, out);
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

// The logos and the icons of the back buttons, the plus and minus buttons and the balls left: painted
// art with clear surroundings, never a filled box, with at least as many pixels to the unit as the
// HUD shows on a 1080-pixel-wide phone, so the mipmaps only ever scale it down.
TEST(SceneTexturesTest, HudLogosAndIconsAreUnlitBlendedArtWithClearSurroundings) {
    const nlohmann::json scene = TableScene();
    float viewHalfWidth = 0;
    for (const auto& root : scene["objects"]) {
        for (const auto& component : root.value("components", nlohmann::json::array())) {
            if (component.value("type", "") == "Hud") {
                viewHalfWidth = component["viewHalfWidth"].get<float>();
            }
        }
    }
    ASSERT_GT(viewHalfWidth, 0.0f);
    const float pixelsPerUnit = 1080.0f / (2.0f * viewHalfWidth);
    const std::pair<const char*, std::size_t> kinds[] = {
        {"MenuLogo", 3}, {"BackButton", 10}, {"RoundButton", 10}, {"BallIcon", 4}};
    for (const auto& [kind, count] : kinds) {
        std::vector<WidgetArt> widgets;
        for (const auto& root : scene["objects"]) {
            CollectWidgets(root, kind, widgets);
        }
        ASSERT_EQ(widgets.size(), count) << kind;
        for (const WidgetArt& widget : widgets) {
            const std::string& name = widget.material;
            const nlohmann::json& material = scene["materials"][name];
            EXPECT_EQ(material.value("shader", ""), "unlit") << kind << " " << name;
            EXPECT_TRUE(material.value("transparent", false)) << kind << " " << name;
            ASSERT_TRUE(material.contains("texture")) << kind << " " << name << " shows no picture";
            const Picture picture = Load(material["texture"].get<std::string>());
            ASSERT_TRUE(picture.Loaded()) << name;
            EXPECT_GT(picture.Share(0, 0), 0.1) << name << ": too little clear surrounding";
            EXPECT_GT(picture.Share(255, 255), 0.15) << name << ": too little solid art";
            EXPECT_GE(static_cast<float>(picture.width), widget.width * pixelsPerUnit)
                << name << ": too coarse";
            // The corners are clear, so the widget never shows as a box.
            for (const auto& [x, y] :
                 {std::pair{0, 0}, std::pair{picture.width - 1, 0}, std::pair{0, picture.height - 1},
                  std::pair{picture.width - 1, picture.height - 1}}) {
                EXPECT_EQ(picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4 + 3], 0) << name;
            }
        }
    }
}

}  // namespace
