#pragma once
// A loaded text asset (a CSV file under assets/text/): its name, its text as UTF-16 code units and
// a 32-bit identity that is unique among all loaded text assets. Scenes name it by its path under
// assets/ ("text/texts.csv"); loading the same file again yields the same asset, so components that
// point to one file share one identity and one cached table.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TextAsset {
public:
    /// The asset at relativePath under the engine's asset directory (for example "text/texts.csv");
    /// null when the file cannot be read (the error log says why).
    static std::shared_ptr<const TextAsset> Load(const std::string& relativePath);
    /// The asset at an absolute or working-directory path; null when it cannot be read.
    static std::shared_ptr<const TextAsset> LoadFile(const std::string& path);

    /// Unique among loaded text assets; stays the same for the life of the process.
    std::int32_t Identity() const { return identity; }
    /// The file name without its folder and extension ("texts" for "text/texts.csv").
    const std::string& Name() const { return name; }
    /// The whole text as UTF-16 code units (a leading byte-order mark removed).
    std::u16string_view Text() const { return text; }

    TextAsset(std::int32_t identityIn, std::string nameIn, std::u16string textIn)
        : identity(identityIn), name(std::move(nameIn)), text(std::move(textIn)) {}

private:
    std::int32_t identity;
    std::string name;
    std::u16string text;
};
