#pragma once
// The contents of config.dat, in file order: a marker byte (1), the consent identifier, the
// language, the two volumes, quality level, resolution, frame rate and the last nickname, in the
// shared value encoding. Game::LoadConfig and Game::SaveConfig drive it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class ConfigFile {
public:
    std::string deviceUID;                  ///< consent: the device identifier, or empty
    std::uint8_t lang = 0;                  ///< 0 = EN, 1 = PL
    std::int32_t musicVolume = 0;           ///< percent
    std::int32_t sfxVolume = 0;             ///< percent
    std::int32_t graphicsQualityLevel = 0;  ///< index of the engine's quality levels
    std::int32_t graphicsResolution = 0;    ///< percent of the screen
    std::int32_t graphicsFrameRate = 0;     ///< frames per second
    std::string userNick;

    std::vector<std::uint8_t> Encode() const;
    /// Reads the values in file order, each into its field at once; on failure the fields read so far
    /// keep their new values, the others their old ones, and error says why.
    bool Decode(std::span<const std::uint8_t> bytes, std::string& error);
};
