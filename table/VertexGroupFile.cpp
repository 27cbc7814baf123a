/*
 * Parses a little-endian binary file of named vertex groups into a map. A header with a skippable
 * block leads to a group count, and each group holds a name, vertex indices and face indices,
 * every list preceded by its int16 length. A cursor refuses reads past the end, and the first
 * problem stops the parse with a message. Groups are added as they are read, so after a failure
 * the map may hold those before the fault.
 */
#include "table/VertexGroupFile.h"

#include <cstring>

#include "table/Endian.h"

namespace {

// Reads the file front to back; every read checks the bytes left first.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> file) : bytes(file) {}

    std::size_t Offset() const { return at; }
    // at never passes the end, so this subtraction cannot wrap.
    std::size_t Left() const { return bytes.size() - at; }

    // The comma expression converts the byte order only after a successful read; on a short file v
    // keeps its old value.
    bool Int16(std::int16_t& v) { return Take(&v, sizeof v) && (v = Endian::LittleToNative(v), true); }
    bool Int32(std::int32_t& v) { return Take(&v, sizeof v) && (v = Endian::LittleToNative(v), true); }
    bool Text(std::size_t length, std::string& text) {
        // Comparing with the bytes left, rather than adding length to at, keeps a huge length from
        // overflowing the sum.
        if (length > Left()) {
            return false;
        }
        text.assign(reinterpret_cast<const char*>(bytes.data() + at), length);
        at += length;
        return true;
    }
    bool Skip(std::size_t length) {
        if (length > Left()) {
            return false;
        }
        at += length;
        return true;
    }

private:
    bool Take(void* out, std::size_t size) {
        if (size > Left()) {
            return false;
        }
        // Copying avoids an unaligned access, since a name of odd length can put the following
        // numbers at odd offsets.
        std::memcpy(out, bytes.data() + at, size);
        at += size;
        return true;
    }

    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

bool EndsEarly(const Cursor& cursor, const std::string& what, std::string& error) {
    // A failed read does not advance, so the offset is where that read began: a 5-byte file gives
    // byte 2, as the version took two bytes and three are too few for the stamp.
    error = "ends early at byte " + std::to_string(cursor.Offset()) + " in " + what;
    return false;
}

bool Fault(const std::string& what, std::string& error) {
    // Returns false like EndsEarly, so a caller can store the message and leave in one statement.
    error = what;
    return false;
}

// V or F int16 indices; false on a short file or a negative index.
bool ReadIndices(Cursor& cursor, int count, const std::string& what, std::vector<std::int16_t>& out,
                 std::string& error) {
    // Checks the whole list at once, 600 bytes for 300 indices, before memory is sized from the
    // count. That is also why the results of the reads below can be ignored. Callers rule out a
    // negative count first, because the cast would make it enormous.
    if (static_cast<std::size_t>(count) * 2 > cursor.Left()) {
        return EndsEarly(cursor, what, error);
    }
    out.resize(static_cast<std::size_t>(count));
    for (std::int16_t& index : out) {
        cursor.Int16(index);
        if (index < 0) {
            return Fault(what + " has the negative index " + std::to_string(index), error);
        }
    }
    return true;
}

}  // namespace

bool VertexGroupFile::Parse(std::span<const std::uint8_t> bytes, VertexGroups::GroupMap& groups,
                            std::string& error) {
    if (bytes.size() > MAX_BYTES) {
        return Fault("is " + std::to_string(bytes.size()) + " bytes, more than " + std::to_string(MAX_BYTES),
                     error);
    }
    Cursor cursor(bytes);
    std::int16_t version = 0;
    std::int32_t stamp = 0;
    std::int16_t headerLength = 0;
    if (!cursor.Int16(version) || !cursor.Int32(stamp) || !cursor.Int16(headerLength)) {
        return EndsEarly(cursor, "the header", error);
    }
    // Tested before the cast to size_t, which would turn -1 into the largest possible length.
    if (headerLength < 0) {
        return Fault("has the negative header length " + std::to_string(headerLength), error);
    }
    std::int16_t count = 0;
    if (!cursor.Skip(static_cast<std::size_t>(headerLength)) || !cursor.Int16(count)) {
        return EndsEarly(cursor, "the header", error);
    }
    // The smallest file that passes has 10 bytes: 2 for the version, 4 for the stamp, 2 for a
    // header length of 0 and 2 for a count of 0.
    for (int g = 0; g < count; ++g) {
        const std::string record = "group record " + std::to_string(g);
        std::int16_t nameLength = 0;
        VertexGroups::VertexGroup group;
        if (!cursor.Int16(nameLength)) {
            return EndsEarly(cursor, record, error);
        }
        if (nameLength < 0) {
            return Fault(record + " has the negative name length " + std::to_string(nameLength), error);
        }
        if (!cursor.Text(static_cast<std::size_t>(nameLength), group.name)) {
            return EndsEarly(cursor, record, error);
        }
        // From here on messages use the group's name, which is easier to find than its record
        // number.
        const std::string named = "group \"" + group.name + "\"";
        std::int16_t vertexCount = 0;
        if (!cursor.Int16(vertexCount)) {
            return EndsEarly(cursor, named, error);
        }
        if (vertexCount < 0) {
            return Fault(named + " has the negative vertex count " + std::to_string(vertexCount), error);
        }
        if (!ReadIndices(cursor, vertexCount, named, group.vertices, error)) {
            return false;
        }
        std::int16_t faceCount = 0;
        if (!cursor.Int16(faceCount)) {
            return EndsEarly(cursor, named, error);
        }
        // Faces are stored as a flat list with three entries per triangle, so 12 entries are four
        // triangles and 10 are refused.
        if (faceCount < 0 || faceCount % 3 != 0) {
            return Fault(
                named + " has " + std::to_string(faceCount) + " face entries, not three per triangle", error);
        }
        if (!ReadIndices(cursor, faceCount, named, group.faces, error)) {
            return false;
        }
        // emplace would silently keep the earlier group. The map is not cleared at the start, so
        // names the caller left in it count as duplicates too.
        if (groups.contains(group.name)) {
            return Fault("has " + named + " twice", error);
        }
        // The key needs its own copy, because the group, name included, is moved in the same call.
        std::string name = group.name;
        groups.emplace(std::move(name), std::move(group));
    }
    // Leftover bytes suggest that a count or length was wrong, so the file is rejected even though
    // each group parsed.
    if (cursor.Left() > 0) {
        return Fault("has " + std::to_string(cursor.Left()) + " bytes after its last group", error);
    }
    return true;
}
