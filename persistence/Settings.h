#pragma once
// The player's settings that config.dat keeps, with their construction defaults. Game holds them as
// its own fields (it derives from Settings) and ConfigFile is their file record, so the list of
// settings is written once.

#include <cstdint>
#include <string>

struct Settings {
    std::string deviceUID;                  ///< privacy-policy consent: the device identifier, or empty
    std::int32_t musicVolume = 85;          ///< percent
    std::int32_t sfxVolume = 100;           ///< percent
    std::int32_t graphicsQualityLevel = 2;  ///< index of the engine's quality levels
    std::int32_t graphicsResolution = 100;  ///< off-screen image size, percent of the screen
    std::int32_t graphicsFrameRate = 30;    ///< target frames per second
    std::string userNick;                   ///< the last nickname accepted
};
