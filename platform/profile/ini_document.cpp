/*
 * Keeps an INI file as its original lines and rebuilds an index of sections and key=value entries
 * from them after every edit. Unchanged lines, comments and line endings are therefore written
 * back as read. Lookups compare names without regard to ASCII case and take the first match. Set,
 * RemoveKey and RemoveSection change m_lines and then call Reindex, because the indexed line
 * numbers shift. Serialize joins the lines with newlines, dropping the last one when the input had
 * none.
 */
#include "platform/profile/ini_document.h"

#include <algorithm>

namespace platform {
namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(kBlanks);
    // All-blank input gives an empty view; the set includes "\r", so CRLF lines trim like LF ones.
    return s.substr(first, last - first + 1);
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Values are C strings for the callers; a NUL byte ends one.
std::string_view CutAtNul(std::string_view s) {
    return s.substr(0, s.find('\0'));
}

std::string_view Unquote(std::string_view v) {
    // Quotes come off only when both ends carry the same quote, so 'x' gives x but "a"b is kept as
    // it is.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

IniDocument IniDocument::Parse(std::string_view text) {
    IniDocument doc;
    // Empty text counts as ending in a newline; "a" gives one line with no final newline, and
    // "a\n" gives one line with it.
    doc.m_finalEol = text.empty() || text.back() == '\n';
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        // A line keeps its own "\r", so CRLF and mixed files are written back as read.
        doc.m_lines.emplace_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    // New lines follow the file's first line ending.
    doc.m_crlf = !doc.m_lines.empty() && !doc.m_lines.front().empty() && doc.m_lines.front().back() == '\r';
    doc.Reindex();
    return doc;
}

std::string IniDocument::NewLine(std::string_view text) const {
    std::string line(text);
    if (m_crlf) line += '\r';
    return line;
}

void IniDocument::Reindex() {
    m_sections.clear();
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const std::string_view line = Trim(m_lines[i]);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            // A line starting with '[' but without ']' is dropped entirely, as neither header nor
            // key; text after ']' is ignored.
            if (close == std::string_view::npos) continue;
            // A section runs from its header up to the next header, so blank lines and comments
            // before that header belong to it; the last section runs to the end.
            if (!m_sections.empty()) m_sections.back().endLine = i;
            m_sections.push_back(
                Section{std::string(CutAtNul(Trim(line.substr(1, close - 1)))), i, m_lines.size(), {}});
            continue;
        }
        const auto eq = line.find('=');
        // Keys before the first header, and lines without '=', are ignored.
        if (eq == std::string_view::npos || m_sections.empty()) continue;
        const std::string_view name = CutAtNul(Trim(line.substr(0, eq)));
        const std::string_view value = Unquote(CutAtNul(Trim(line.substr(eq + 1))));
        m_sections.back().entries.push_back(Entry{std::string(name), std::string(value), i});
    }
}

const IniDocument::Section* IniDocument::FindSection(std::string_view name) const {
    for (const Section& s : m_sections)
        if (EqualsNoCase(s.name, name)) return &s;
    return nullptr;
}

std::optional<std::string_view> IniDocument::Find(std::string_view section, std::string_view key) const {
    const Section* s = FindSection(section);
    if (s == nullptr) return std::nullopt;
    for (const Entry& e : s->entries)
        if (EqualsNoCase(e.name, key)) return std::string_view(e.value);
    return std::nullopt;
}

std::vector<std::string_view> IniDocument::SectionNames() const {
    std::vector<std::string_view> names;
    for (const Section& s : m_sections) {
        const bool seen = std::any_of(names.begin(), names.end(),
                                      [&](std::string_view n) { return EqualsNoCase(n, s.name); });
        // Repeated sections are listed once, under the spelling of the first.
        if (!seen) names.emplace_back(s.name);
    }
    return names;
}

std::vector<std::string_view> IniDocument::KeyNames(std::string_view section) const {
    std::vector<std::string_view> names;
    const Section* s = FindSection(section);
    if (s == nullptr) return names;
    for (const Entry& e : s->entries) {
        const bool seen = std::any_of(names.begin(), names.end(),
                                      [&](std::string_view n) { return EqualsNoCase(n, e.name); });
        if (!seen) names.emplace_back(e.name);
    }
    return names;
}

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    // A name that would not read back as itself (or would start new lines) is refused.
    constexpr std::string_view kBreaks("\r\n\0", 3);
    if (Trim(section) != section || Trim(key) != key || section.empty() || key.empty()) return false;
    if (section.find_first_of(kBreaks) != std::string_view::npos ||
        section.find(']') != std::string_view::npos)
        return false;
    if (key.find_first_of(kBreaks) != std::string_view::npos || key.find('=') != std::string_view::npos ||
        key.front() == '[' || key.front() == ';')
        return false;
    // A line break in a value would inject keys or sections into the file.
    value = value.substr(0, value.find_first_of(kBreaks));

    const Section* s = FindSection(section);
    if (s == nullptr) {
        // A blank line separates the new section from a non-blank last line.
        if (!m_lines.empty() && !Trim(m_lines.back()).empty()) m_lines.push_back(NewLine(""));
        m_lines.push_back(NewLine("[" + std::string(section) + "]"));
        m_lines.push_back(NewLine(std::string(key) + "=" + std::string(value)));
        // Set so that the appended last line ends with a newline.
        m_finalEol = true;
    } else {
        const auto it = std::find_if(s->entries.begin(), s->entries.end(),
                                     [&](const Entry& e) { return EqualsNoCase(e.name, key); });
        if (it != s->entries.end()) {
            std::string& line = m_lines[it->line];
            const bool cr = !line.empty() && line.back() == '\r';
            // The existing key keeps its stored spelling and its "\r"; spacing around '=' and any
            // quotes are not kept.
            line = it->name + "=" + std::string(value) + (cr ? "\r" : "");
        } else {
            // After the section's last key, so blank lines and comments before the
            // next section stay where they are.
            const std::size_t at = s->entries.empty() ? s->headerLine + 1 : s->entries.back().line + 1;
            m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at),
                           NewLine(std::string(key) + "=" + std::string(value)));
        }
    }
    // Needed because insertions shift line numbers, and s points into the old index.
    Reindex();
    return true;
}

void IniDocument::RemoveKey(std::string_view section, std::string_view key) {
    const Section* s = FindSection(section);
    if (s == nullptr) return;
    // Only the first matching line is removed; a repeated key stays.
    for (const Entry& e : s->entries) {
        if (EqualsNoCase(e.name, key)) {
            m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(e.line));
            Reindex();
            // Returns at once because Reindex rebuilt the entries this loop walks.
            return;
        }
    }
}

void IniDocument::RemoveSection(std::string_view section) {
    const Section* s = FindSection(section);
    if (s == nullptr) return;
    // Erases from the header up to endLine, taking the trailing blank lines and comments with it.
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(s->headerLine),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(s->endLine));
    Reindex();
}

std::string IniDocument::Serialize() const {
    std::size_t total = 0;
    for (const std::string& l : m_lines) total += l.size() + 1;
    std::string out;
    out.reserve(total);
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        out += m_lines[i];
        // Every line but the last gets a newline; the last gets one only when m_finalEol is set.
        if (i + 1 < m_lines.size() || m_finalEol) out += '\n';
    }
    return out;
}

}  // namespace platform
