#include "persistence/SaveArchive.h"

template <class T, class Read, class Write>
void SaveArchive::Field(T& v, Read read, Write write) {
    switch (mode) {
        case Mode::WRITE:
            (writer->*write)(v);
            break;
        case Mode::CHECK: {
            T scratch = v;
            (reader->*read)(scratch);
            break;
        }
        case Mode::LOAD:
            (reader->*read)(v);
            break;
    }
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
