#include "profile/StoredObject.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "profile/StoredNumber.h"

namespace pp {

namespace {

using nlohmann::json;

bool highSurrogate(unsigned v) { return v >= 0xD800 && v <= 0xDBFF; }
bool lowSurrogate(unsigned v) { return v >= 0xDC00 && v <= 0xDFFF; }

// The \uXXXX escape at text[i] ("\u" and four hex digits), or -1.
int escapeAt(const std::string& text, size_t i) {
    if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u') return -1;
    unsigned v = 0;
    for (size_t k = i + 2; k < i + 6; ++k) {
        char c = text[k];
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0) return -1;
        v = v * 16 + unsigned(d);
    }
    return int(v);
}

// Escaped surrogates without their other half (a JavaScript string may hold them; JSON readers
// refuse them) become U+FFFD, so the text they stand in keeps the rest of its letters.
std::string pairSurrogates(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] != 'u') {  // another escape, kept whole
            out += text.substr(i, 2);
            ++i;
            continue;
        }
        int v = escapeAt(text, i);
        if (v < 0 || (!highSurrogate(unsigned(v)) && !lowSurrogate(unsigned(v)))) {
            out += text[i];
            continue;
        }
        int next = escapeAt(text, i + 6);
        if (highSurrogate(unsigned(v)) && next >= 0 && lowSurrogate(unsigned(next))) {
            out += text.substr(i, 12);
            i += 11;
        } else {
            out += "\\ufffd";
            i += 5;
        }
    }
    return out;
}

// The members of a JSON object's text, each as its own text, split at the commas between them
// (strings and nested values skipped whole); none when the text is no object.
std::vector<std::string> memberTexts(const std::string& text) {
    std::vector<std::string> members;
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos || text[start] != '{') return members;
    int depth = 0;
    bool inString = false;
    size_t from = start + 1;
    for (size_t i = start; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') inString = true;
        if (c == '{' || c == '[') ++depth;
        if (c == '}' || c == ']') --depth;
        if ((c == ',' && depth == 1) || depth == 0) {
            members.push_back(text.substr(from, i - from));
            from = i + 1;
        }
        if (depth == 0) break;
    }
    if (depth != 0) members.push_back(text.substr(from));  // cut short: what is there
    return members;
}

void take(StoredObject& out, const std::string& key, const json& value) {
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        if (auto n = numberInText(key, text)) {
            ++out.adjusted;
            out.values[key] = *n;
        } else {
            out.values[key] = text;
        }
    } else if (value.is_number_unsigned()) {
        unsigned long long n = value.get<unsigned long long>();
        int read = n > (unsigned long long)INT_MAX ? INT_MAX : int(n);
        if ((unsigned long long)read != n) ++out.adjusted;
        out.values[key] = read;
    } else if (value.is_number_integer()) {
        long long n = value.get<long long>();
        int read = clampToInt(n);
        if (read != n) ++out.adjusted;
        out.values[key] = read;
    } else if (value.is_number_float()) {
        double d = value.get<double>();
        int read = clampToInt(d);
        if (double(read) != d) ++out.adjusted;
        out.values[key] = read;
    } else {
        ++out.lost;  // true, null, a list or an object: no value of the store
    }
}

}  // namespace

StoredObject readStoredObject(const std::string& raw) {
    StoredObject out;
    std::string text = pairSurrogates(raw);
    json doc = json::parse(text, nullptr, false);
    if (doc.is_object()) {
        out.object = true;
        for (auto& [key, value] : doc.items()) take(out, key, value);
        return out;
    }
    for (const std::string& member : memberTexts(text)) {
        if (member.find_first_not_of(" \t\r\n") == std::string::npos) continue;
        json one = json::parse("{" + member + "}", nullptr, false);
        if (!one.is_object() || one.size() != 1) {
            ++out.lost;
            continue;
        }
        out.object = true;
        take(out, one.begin().key(), one.begin().value());
    }
    return out;
}

}  // namespace pp
