#pragma once
// One language's texts of one text asset: key -> text, both UTF-8. Built by CsvTextParser, shared
// through LocalizedText's process-wide cache. Lookups by string_view allocate nothing.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

struct TextKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

using TextTable = std::unordered_map<std::string, std::string, TextKeyHash, std::equal_to<>>;
