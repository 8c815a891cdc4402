/*
 * Parses a table in one pass and indexes it as it goes: the vector keeps the row order, the map
 * turns an identifier into a position.
 */
#include "localization/LocalizationTable.h"

#include "engine/base/Log.h"

namespace Vexlo {

LocalizationTable LocalizationTable::parse(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != '\r') clean += c;

    LocalizationTable table;
    size_t start = 0;
    // The `<=` admits one last empty row: "a,1" plus a line feed has size 4, so start = 4 still
    // runs. The next start is 5, which ends the loop.
    while (start <= clean.size()) {
        size_t end = clean.find('\n', start);
        if (end == std::string::npos) end = clean.size();
        const std::string_view row = std::string_view(clean).substr(start, end - start);
        const size_t comma = row.find(',');
        if (comma == std::string_view::npos || comma == 0)
            engine::Log::info("[Localization::loadCSV] Possible Load CSV ERROR, each row must contain 2 values");
        else
            table.set(std::string(row.substr(0, comma)), std::string(row.substr(comma + 1)));
        start = end + 1;
    }
    return table;
}

const std::string* LocalizationTable::find(const std::string& identifier) const {
    auto it = _rowOf.find(identifier);
    // The pointer leads into `_rows`, so it must not outlive the table.
    return it == _rowOf.end() ? nullptr : &_rows[it->second].second;
}

void LocalizationTable::set(std::string identifier, std::string value) {
    // The current size is the index the new row will get. The map copies the identifier, leaving
    // the original to be moved into the row below.
    auto [it, added] = _rowOf.try_emplace(identifier, _rows.size());
    if (!added) {
        _rows[it->second].second = std::move(value);
        return;
    }
    _rows.emplace_back(std::move(identifier), std::move(value));
}

}  // namespace Vexlo
