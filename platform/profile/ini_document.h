// An INI text file held in memory: its lines exactly as read, plus an index of
// sections and keys. Reading follows the Windows profile functions:
//  - lines are split at "\n"; a "\r" before it belongs to the line ending (CRLF
//    files stay CRLF, new lines follow the first line's ending);
//  - a line whose first non-blank character is '[' and that holds a ']' starts a
//    section named by the trimmed text between them; a '[' line without ']' is ignored;
//  - a line starting with ';' is a comment;
//  - in a section, a line with '=' is a key: trimmed text before the first '=' is
//    the name, trimmed text after it the value (one pair of matching surrounding
//    quotes removed); other lines, and keys before the first section, are ignored;
//  - names match without regard to (ASCII) case; with duplicate sections or keys the
//    first one in the file wins, later ones are kept but never read;
//  - names and values are C strings: a NUL byte ends one; other bytes pass through.
// Editing keeps every other line, its order and its comments untouched.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniDocument {
public:
    static IniDocument Parse(std::string_view text);

    // The value of the first matching key of the first matching section.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;
    std::vector<std::string_view> SectionNames() const;
    // Key names of the first matching section; empty when there is none.
    std::vector<std::string_view> KeyNames(std::string_view section) const;

    // Sets a key, creating the section and key as needed. Returns false for names
    // or values that cannot be stored on one line; line breaks in a value cut it.
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    // Remove the first matching key, or the first matching section with its lines.
    void RemoveKey(std::string_view section, std::string_view key);
    void RemoveSection(std::string_view section);

    std::string Serialize() const;

private:
    struct Entry {
        std::string name;
        std::string value;
        std::size_t line;
    };
    struct Section {
        std::string name;
        std::size_t headerLine;
        std::size_t endLine;  // one past the section's last line
        std::vector<Entry> entries;
    };

    void Reindex();
    std::string NewLine(std::string_view text) const;
    const Section* FindSection(std::string_view name) const;

    std::vector<std::string> m_lines;
    std::vector<Section> m_sections;
    bool m_crlf = false;
    bool m_finalEol = true;
};

// ASCII case-blind equality, as the profile functions compare names.
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace platform
