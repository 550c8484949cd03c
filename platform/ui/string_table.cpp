/*
 * Builds a map from id to text from the compiled-in string source on first use and serves lookups
 * from it. ParseStringTable walks the source line by line and hands each line that is not a
 * comment to ParseLine. ParseLine reads the id and leaves the quoted text to ReadQuoted.
 */
#include "platform/ui/string_table.h"

#include "data/strings/string_source.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

namespace platform {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Reads a quoted text starting at line[pos] == '"'; pos ends after the closing quote.
std::optional<std::string> ReadQuoted(std::string_view line, size_t& pos, std::string& error) {
    std::string text;
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return text;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        if (++pos == line.size()) break;
        switch (line[pos]) {
            case 'n':
                text += '\n';
                break;
            case 't':
                text += '\t';
                break;
            case '"':
                text += '"';
                break;
            case '\\':
                text += '\\';
                break;
            default:
                error = std::string("unknown escape \\") + line[pos];
                return std::nullopt;
        }
    }
    error = "text not closed by a double quote";
    return std::nullopt;
}

std::optional<std::pair<unsigned, std::string>> ParseLine(std::string_view line, std::string& error) {
    size_t pos = 0;
    unsigned long id = 0;
    size_t digits = 0;
    while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9') {
        id = id * 10 + static_cast<unsigned>(line[pos++] - '0');
        // With at most nine digits the id stays below 10^9, so the arithmetic never overflows and
        // the value fits the unsigned result; a tenth digit is an error.
        if (++digits > 9) {
            error = "id too long";
            return std::nullopt;
        }
    }
    // The id must be followed by at least one blank, so an id directly followed by a quote is
    // rejected.
    if (digits == 0 || pos == line.size() || !IsBlank(line[pos])) {
        error = "expected an id and a blank";
        return std::nullopt;
    }
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    if (pos == line.size() || line[pos] != '"') {
        error = "expected a text in double quotes";
        return std::nullopt;
    }
    auto text = ReadQuoted(line, pos, error);
    if (!text) return std::nullopt;
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    // Only blanks may follow the closing quote; in 13 "ok" trailing, the word after the text makes
    // the line an error.
    if (pos != line.size()) {
        error = "unexpected characters after the text";
        return std::nullopt;
    }
    return std::make_pair(static_cast<unsigned>(id), std::move(*text));
}

const std::map<unsigned, std::string>& Table() {
    // The table is built once, on the first call, under the language's thread-safe static
    // initialisation. Errors in the shipped source go to stderr that one time, and the lines they
    // name are simply absent.
    static const std::map<unsigned, std::string> table = [] {
        std::vector<std::string> errors;
        auto parsed = ParseStringTable(data::ZemtuvoStringSource(), errors);
        for (const auto& error : errors) std::fprintf(stderr, "string table: %s\n", error.c_str());
        return parsed;
    }();
    return table;
}

}  // namespace

std::map<unsigned, std::string> ParseStringTable(std::string_view source, std::vector<std::string>& errors) {
    std::map<unsigned, std::string> table;
    size_t lineNo = 0;
    while (!source.empty()) {
        size_t end = source.find('\n');
        std::string_view line = source.substr(0, end);
        // A last line without '\n' consumes the rest of the source; a trailing '\n' empties it, so
        // no extra empty line is counted.
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
        // Every line is counted, comments and blank ones included, so error messages match the
        // line numbers of the source.
        ++lineNo;
        size_t first = 0;
        while (first < line.size() && IsBlank(line[first])) ++first;
        line.remove_prefix(first);
        if (line.empty() || line.front() == '#') continue;
        std::string error;
        auto entry = ParseLine(line, error);
        if (!entry) {
            errors.push_back("line " + std::to_string(lineNo) + ": " + error);
        } else if (!table.emplace(entry->first, std::move(entry->second)).second) {
            errors.push_back("line " + std::to_string(lineNo) + ": id " + std::to_string(entry->first) +
                             " given twice");
        }
    }
    return table;
}

std::string LoadString(unsigned id) {
    const auto& table = Table();
    auto it = table.find(id);
    return it == table.end() ? std::string() : it->second;
}

int LoadStringA(unsigned id, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    const auto& table = Table();
    auto it = table.find(id);
    // At most size-1 bytes are copied so the terminator always fits; a 10-character text copied
    // into a 5-byte buffer yields 4 characters.
    size_t count = it == table.end() ? 0 : std::min(it->second.size(), static_cast<size_t>(size - 1));
    if (count != 0) std::memcpy(buffer, it->second.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

}  // namespace platform
