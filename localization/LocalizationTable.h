#pragma once
// The table format of localization files: UTF-8 text, one row per line feed, carriage returns
// removed; each row is "identifier,text" split at the first comma, so the text may hold further
// commas. There is no quoting or escaping and no header row (stored tables rely on that).

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Vexlo {

class LocalizationTable {
public:
    /// Rows in first-appearance order; a later row with the same identifier replaces the text of
    /// the earlier one in its place. Rows without a comma, or starting with one, are skipped
    /// with a log line (an empty row, such as the one after a final line feed, is such a row).
    static LocalizationTable parse(std::string_view text);

    [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& rows() const { return _rows; }
    /// Null when no row has the identifier.
    [[nodiscard]] const std::string* find(const std::string& identifier) const;
    [[nodiscard]] bool empty() const { return _rows.empty(); }

private:
    void set(std::string identifier, std::string value);
    std::vector<std::pair<std::string, std::string>> _rows;
    /// Where each identifier's row is in `_rows`: tables reach hundreds of thousands of rows.
    std::unordered_map<std::string, size_t> _rowOf;
};

}  // namespace Vexlo
