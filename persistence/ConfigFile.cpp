/*
 * Turns the settings into the bytes of the configuration file and back through the shared value
 * writer and reader. The format carries no field names, so Encode and Decode must handle the same
 * fields in the same order and types.
 */
#include "persistence/ConfigFile.h"

#include "persistence/ValueReader.h"
#include "persistence/ValueWriter.h"

std::vector<std::uint8_t> ConfigFile::Encode() const {
    ValueWriter writer;
    writer.WriteByte(1);
    writer.WriteString(deviceUID);
    writer.WriteByte(lang);
    writer.WriteInt32(musicVolume);
    writer.WriteInt32(sfxVolume);
    writer.WriteInt32(graphicsQualityLevel);
    writer.WriteInt32(graphicsResolution);
    writer.WriteInt32(graphicsFrameRate);
    writer.WriteString(userNick);
    return writer.Bytes();
}

bool ConfigFile::Decode(std::span<const std::uint8_t> bytes, std::string& error) {
    ValueReader reader(bytes);
    std::uint8_t marker = 0;  // written as 1, never required
    // The && chain reads from left to right and stops at the first failure, which leaves the later
    // fields untouched.
    bool read = reader.ReadByte(marker) && reader.ReadString(deviceUID) && reader.ReadByte(lang) &&
                reader.ReadInt32(musicVolume) && reader.ReadInt32(sfxVolume) &&
                reader.ReadInt32(graphicsQualityLevel) && reader.ReadInt32(graphicsResolution) &&
                reader.ReadInt32(graphicsFrameRate) && reader.ReadString(userNick);
    if (!read) {
        error = reader.Error();
    }
    return read;
}
