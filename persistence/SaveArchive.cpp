/*
 * Lets one sequence of Value calls write a save, check it or load it, so the field order is the
 * same in all three modes. Field and Ranged choose by mode between the writer and the reader, and
 * the Value overloads supply the matching pair of methods. Checking consumes the same data as
 * loading but leaves the caller's values alone.
 */
#include "persistence/SaveArchive.h"

#include "engine/math/Euler.h"

template <class T, class Read, class Write>
void SaveArchive::Field(T& v, Read read, Write write) {
    switch (mode) {
        case Mode::WRITE:
            (writer->*write)(v);
            break;
        case Mode::CHECK: {
            // Reading into a copy moves the reader past the field without changing v.
            T scratch = v;
            (reader->*read)(scratch);
            break;
        }
        case Mode::LOAD:
            (reader->*read)(v);
            break;
    }
}

// The limits are inclusive and tested only when reading, so the caller must keep v within them
// before writing. With limits 1 to 3, a stored 5 is refused in both reading modes and v keeps its
// value.
template <class T, class Read, class Write>
void SaveArchive::Ranged(T& v, T low, T high, const char* name, Read read, Write write) {
    if (mode == Mode::WRITE) {
        (writer->*write)(v);
        return;
    }
    T value = v;
    if (!(reader->*read)(value)) {
        return;
    }
    if (value < low || value > high) {
        Refuse(std::string(name) + " out of range (" + std::to_string(value) + ")");
        return;
    }
    if (mode == Mode::LOAD) {
        v = value;
    }
}

// Does nothing while writing, when there is no input to refuse.
void SaveArchive::Refuse(const std::string& why) {
    if (mode != Mode::WRITE) {
        reader->Refuse(why);
    }
}

void SaveArchive::Value(std::uint8_t& v, std::uint8_t low, std::uint8_t high, const char* name) {
    Ranged(v, low, high, name, &ValueReader::ReadByte, &ValueWriter::WriteByte);
}

void SaveArchive::Value(std::int16_t& v, std::int16_t low, std::int16_t high, const char* name) {
    Ranged(v, low, high, name, &ValueReader::ReadInt16, &ValueWriter::WriteInt16);
}

void SaveArchive::Value(std::int32_t& v, std::int32_t low, std::int32_t high, const char* name) {
    Ranged(v, low, high, name, &ValueReader::ReadInt32, &ValueWriter::WriteInt32);
}

void SaveArchive::Value(bool& v) {
    Field(v, &ValueReader::ReadBool, &ValueWriter::WriteBool);
}

void SaveArchive::Value(std::uint8_t& v) {
    Field(v, &ValueReader::ReadByte, &ValueWriter::WriteByte);
}

void SaveArchive::Value(std::int16_t& v) {
    Field(v, &ValueReader::ReadInt16, &ValueWriter::WriteInt16);
}

void SaveArchive::Value(std::int32_t& v) {
    Field(v, &ValueReader::ReadInt32, &ValueWriter::WriteInt32);
}

void SaveArchive::Value(std::int64_t& v) {
    Field(v, &ValueReader::ReadInt64, &ValueWriter::WriteInt64);
}

void SaveArchive::Value(float& v) {
    Field(v, &ValueReader::ReadFloat, &ValueWriter::WriteFloat);
}

void SaveArchive::Value(std::string& v) {
    if (mode == Mode::WRITE) {
        writer->WriteString(v);
        return;
    }
    std::string read;
    reader->ReadString(read);
    if (mode == Mode::LOAD) {
        v = std::move(read);
    }
}

void SaveArchive::Value(engine::Vector3& v) {
    Value(v.x);
    Value(v.y);
    Value(v.z);
}

void SaveArchive::Value(engine::Color& v) {
    Value(v.r);
    Value(v.g);
    Value(v.b);
}

// Stored as three Euler angles instead of the quaternion. They pass through a local vector, so
// checking and writing leave rotation as it was.
void SaveArchive::Rotation(engine::Quaternion& rotation) {
    engine::Vector3 degrees = engine::Euler::FromQuaternion(rotation);
    Value(degrees);
    if (Loading()) {
        rotation = engine::Euler::ToQuaternion(degrees);
    }
}
