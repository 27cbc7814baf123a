#pragma once
// One walk over the fields of a saved game serves three passes: writing them, checking that a file
// holds every one of them (reading into scratch values, nothing changes), and loading them into the
// fields. The saved-game layout is written once, as a sequence of Value calls (Game::SaveRecords and
// the SaveRecord of the camera and of each table element it calls); a load runs the check pass first,
// so a short or damaged file changes nothing.

#include <cstdint>
#include <string>

#include "engine/math/Types.h"
#include "persistence/ValueReader.h"
#include "persistence/ValueWriter.h"

class SaveArchive {
public:
    enum class Mode { WRITE, CHECK, LOAD };

    explicit SaveArchive(ValueWriter& to) : mode(Mode::WRITE), writer(&to) {}
    SaveArchive(ValueReader& from, Mode pass) : mode(pass), reader(&from) {}

    /// Whether this pass puts the values it reads into the fields.
    bool Loading() const { return mode == Mode::LOAD; }

    void Value(bool& v);
    void Value(std::uint8_t& v);
    void Value(std::int16_t& v);
    void Value(std::int32_t& v);
    void Value(std::int64_t& v);
    void Value(float& v);
    void Value(std::string& v);
    /// A value the game switches on or indexes with: one outside [low, high] fails the read as a
    /// damaged file (name says which field in the error).
    void Value(std::uint8_t& v, std::uint8_t low, std::uint8_t high, const char* name);
    void Value(std::int16_t& v, std::int16_t low, std::int16_t high, const char* name);
    void Value(std::int32_t& v, std::int32_t low, std::int32_t high, const char* name);
    /// Fails a reading pass as a damaged file; nothing in a writing pass.
    void Refuse(const std::string& why);
    /// Three floats x, y, z.
    void Value(engine::Vector3& v);
    /// Three floats red, green, blue; the alpha is not in the file and stays.
    void Value(engine::Color& v);
    /// A rotation as three floats of Euler degrees; loading rebuilds the rotation from them.
    void Rotation(engine::Quaternion& rotation);

private:
    template <class T, class Read, class Write>
    void Field(T& v, Read read, Write write);
    template <class T, class Read, class Write>
    void Ranged(T& v, T low, T high, const char* name, Read read, Write write);

    Mode mode;
    ValueWriter* writer = nullptr;
    ValueReader* reader = nullptr;
};
