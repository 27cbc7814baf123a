#pragma once
// One language's texts of one text asset: key -> text, both UTF-8. Built by CsvTextParser, shared
// through LocalizedText's process-wide cache.

#include <string>
#include <unordered_map>

using TextTable = std::unordered_map<std::string, std::string>;
