/*
 * Reads the test table of parameters from a CSV file into one ParameterRow per data row. Blank
 * lines and lines starting with # are skipped, and the first line left over is treated as the
 * header. Cells are split at commas outside double quotes, and rows with fewer than nine cells are
 * dropped.
 */
#pragma once

// Reads the hand-written table of the 344 parameters (tests/data/parameters.csv).

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orvana::test
{
struct ParameterRow
{
    int hostIndex = -1;
    std::string id, name, kind; // kind: float, int or bool
    double minimum = 0, maximum = 1, interval = 0, skew = 1, defaultValue = 0;
};

inline double parseDefault (const std::string& text)
{
    // Any other text goes to strtod, which returns 0 for text that holds no number.
    if (text == "on" || text == "true") return 1.0;
    if (text == "off" || text == "false") return 0.0;
    return std::strtod (text.c_str(), nullptr);
}

inline std::vector<ParameterRow> loadParameterFixture (const std::string& path)
{
    std::vector<ParameterRow> rows;
    // A file that cannot be opened yields no lines, and so an empty vector.
    std::ifstream in (path);
    std::string line;
    bool header = true;
    while (std::getline (in, line))
    {
        if (! line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (header) { header = false; continue; }

        std::vector<std::string> cells;
        std::string cell;
        bool quoted = false;
        for (char c : line)
        {
            // A quote only toggles quoting and is itself dropped, so a quoted "a,b" stays one cell
            // holding a,b.
            if (c == '"') { quoted = ! quoted; continue; }
            if (c == ',' && ! quoted) { cells.push_back (cell); cell.clear(); continue; }
            cell += c;
        }
        cells.push_back (cell);
        if (cells.size() < 9)
            continue;

        ParameterRow r;
        r.hostIndex = std::atoi (cells[0].c_str());
        r.id = cells[1];
        r.name = cells[2];
        r.kind = cells[3];
        if (r.kind == "switch") r.kind = "bool";
        if (r.kind == "integer") r.kind = "int";
        // Rows of kind bool keep the defaults of range 0 to 1, step 0 and skew 1.
        if (r.kind != "bool")
        {
            r.minimum = std::strtod (cells[4].c_str(), nullptr);
            r.maximum = std::strtod (cells[5].c_str(), nullptr);
            r.interval = std::strtod (cells[6].c_str(), nullptr);
            r.skew = std::strtod (cells[7].c_str(), nullptr);
        }
        r.defaultValue = parseDefault (cells[8]);
        rows.push_back (r);
    }
    return rows;
}
} // namespace orvana::test
