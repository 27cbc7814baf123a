#pragma once
// The contents of config.dat, in file order: a marker byte (1), the consent identifier, the
// language, the two volumes, quality level, resolution, frame rate and the last nickname, in the
// shared value encoding. Game::LoadConfig and Game::SaveConfig drive it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "persistence/Settings.h"

class ConfigFile : public Settings {
public:
    std::uint8_t lang = 0;  ///< 0 = EN, 1 = PL (Game::LANG)

    ConfigFile() = default;
    ConfigFile(const Settings& settings, std::uint8_t language) : Settings(settings), lang(language) {}

    std::vector<std::uint8_t> Encode() const;
    /// Reads the values in file order, each into its field at once; on failure the fields read so far
    /// keep their new values, the others their old ones, and error says why.
    bool Decode(std::span<const std::uint8_t> bytes, std::string& error);
};
