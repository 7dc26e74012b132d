/*
 * Reads and rewrites single key=value entries of an INI file held as a list of lines. Each line is
 * judged by its trimmed text as a section header, a pair or neither. A write reads the whole file,
 * changes or adds one line, and writes all lines back with CR LF under one process-wide mutex.
 */
#include "app/ini_file.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string_view>
#include <vector>

namespace yz {
namespace {

// Trims spaces, tabs, CR and LF from both ends; text that is all blanks gives empty.
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// A missing or unreadable file gives no lines, so a read finds nothing and a write starts a new
// file. A trailing CR is dropped so that CR LF files split cleanly.
std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// "[name]" gives name; any other line gives nothing.
bool SectionName(const std::string& line, std::string* name) {
    const std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
    *name = Trim(std::string_view(t).substr(1, t.size() - 2));
    return true;
}

// "key=value" gives both; comments and lines without "=" give nothing.
bool KeyValue(const std::string& line, std::string* key, std::string* value) {
    const std::string t = Trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '#') return false;
    const auto eq = t.find('=');
    if (eq == std::string::npos) return false;
    *key = Trim(std::string_view(t).substr(0, eq));
    *value = Trim(std::string_view(t).substr(eq + 1));
    return true;
}

}  // namespace

// Returns the first match of the key under any header with the section's name. A missing file,
// section or key gives empty, the same as an empty value.
std::string ReadIniValue(const std::string& path, const std::string& section,
                         const std::string& key) {
    std::string name, k, v;
    bool inSection = false;
    for (const auto& line : ReadLines(path)) {
        if (SectionName(line, &name)) {
            inSection = name == section;
        } else if (inSection && KeyValue(line, &k, &v) && k == key) {
            return v;
        }
    }
    return {};
}

bool WriteIniValue(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value) {
    // Two sign-ins may write at once; each read-change-write must see the other's result and
    // not share the temporary file with it.
    static std::mutex writeMutex;
    std::lock_guard lock(writeMutex);
    std::vector<std::string> lines = ReadLines(path);
    const std::string entry = key + "=" + value;
    std::string name, k, v;
    bool inSection = false, done = false;
    size_t sectionEnd = std::string::npos;  // index after the last line of the section
    for (size_t i = 0; i < lines.size() && !done; ++i) {
        if (SectionName(lines[i], &name)) {
            // Only the first section with this name is searched; the next header ends it.
            if (inSection) break;
            inSection = name == section;
            if (inSection) sectionEnd = i + 1;
        } else if (inSection) {
            if (KeyValue(lines[i], &k, &v) && k == key) {
                lines[i] = entry;
                done = true;
            } else if (!Trim(lines[i]).empty()) {
                // sectionEnd follows the last non-blank line. With "[a]", "x=1", "", "[b]", a new
                // key y for a goes in at index 2, before the blank line.
                sectionEnd = i + 1;
            }
        }
    }
    if (!done) {
        if (sectionEnd == std::string::npos) {
            // A new section is parted from the text before it by one blank line.
            if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
            lines.push_back("[" + section + "]");
            lines.push_back(entry);
        } else {
            lines.insert(lines.begin() + static_cast<long>(sectionEnd), entry);
        }
    }
    // Writing to a temporary file and then renaming leaves the old file whole if the writing
    // fails.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        for (const auto& line : lines) out << line << "\r\n";
        if (!out.flush()) return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace yz
