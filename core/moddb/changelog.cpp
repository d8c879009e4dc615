// The changelog conversion: a walk over the HTML that appends text with white space collapsed and
// turns the few block tags into line breaks and bullets, then a line-by-line clean-up.
#include <string>
#include <vector>

#include "core/moddb/html_text.h"
#include "core/text/ascii.h"
#include "core/text/utf8.h"
#include "core/text/white_space.h"

namespace tovrin::moddb {

namespace {

constexpr std::string_view bullets[] = {"\u2022", "\u25E6", "\u25AA", "\u25AB"};

std::string_view bullet_for(int depth) {
    if (depth <= 1) return bullets[0];
    return bullets[depth >= 4 ? 3 : depth - 1];
}

bool ascii_alnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::size_t find_ignoring_ascii_case(std::string_view text, std::string_view needle,
                                     std::size_t from) {
    for (std::size_t at = from; at + needle.size() <= text.size(); ++at)
        if (equals_ignoring_ascii_case(text.substr(at, needle.size()), needle)) return at;
    return std::string_view::npos;
}

class TextWriter {
public:
    std::string& text() { return out_; }

    void ensure_breaks(int n) {
        while (!out_.empty() && out_.back() == ' ') out_.pop_back();
        int have = 0;
        for (auto it = out_.rbegin(); it != out_.rend() && *it == '\n'; ++it) ++have;
        if (out_.empty()) have = 0;
        for (; have < n; ++have) out_ += '\n';
    }

    void append_collapsed(std::string_view run) {
        const std::string decoded = decode_html_entities(run);
        const std::string_view text = decoded;
        std::size_t pos = 0;
        bool in_space = false;
        while (pos < text.size()) {
            const std::size_t at = pos;
            const char32_t cp = next_code_point(text, pos);
            if (cp == 0xA0) {
                out_ += ' ';
                in_space = false;
            } else if (is_white_space(cp)) {
                if (!in_space && !out_.empty() && out_.back() != ' ' && out_.back() != '\n')
                    out_ += ' ';
                in_space = true;
            } else {
                out_.append(text.substr(at, pos - at));
                in_space = false;
            }
        }
    }

private:
    std::string out_;
};

struct Tag {
    bool closing = false;
    std::string name;
};

Tag read_tag(std::string_view inside) {
    Tag tag;
    tag.closing = !inside.empty() && inside.front() == '/';
    while (!inside.empty() && inside.front() == '/') inside.remove_prefix(1);
    std::size_t length = 0;
    while (length < inside.size() && ascii_alnum(inside[length])) ++length;
    tag.name = ascii_lowercase(inside.substr(0, length));
    return tag;
}

bool is_block(const std::string& name) {
    static constexpr std::string_view blocks[] = {"p",  "pre", "div", "h1", "h2", "h3",
                                                  "h4", "h5",  "h6",  "blockquote"};
    for (auto block : blocks)
        if (name == block) return true;
    return false;
}

std::string finish(const std::string& raw) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const auto end = raw.find('\n', start);
        std::string_view line = std::string_view(raw).substr(
            start, end == std::string::npos ? std::string::npos : end - start);
        const auto full_trim = trim_white_space(line);
        // Trailing white space goes; what is left before the body is the indentation.
        line = line.substr(0, full_trim.empty() ? 0 : full_trim.data() + full_trim.size() - line.data());
        if (full_trim.empty()) {
            if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
        } else {
            const std::string_view indent = line.substr(0, full_trim.data() - line.data());
            std::string_view body = full_trim;
            std::string kept;
            for (auto bullet : bullets) {
                if (body.size() > bullet.size() && body.substr(0, bullet.size()) == bullet &&
                    body[bullet.size()] == ' ') {
                    kept = std::string(indent) + std::string(bullet) + " " +
                           std::string(trim_white_space(body.substr(bullet.size() + 1)));
                    break;
                }
            }
            lines.push_back(kept.empty() ? std::string(body) : kept);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    return out;
}

}  // namespace

std::optional<std::string> html_to_text(std::string_view html) {
    const std::string valid = valid_utf8(trim_white_space(html));
    const std::string_view text = valid;
    if (text.empty()) return std::nullopt;

    TextWriter out;
    int depth = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text.compare(pos, 4, "<!--") == 0) {
            const auto end = text.find("-->", pos + 4);
            if (end == std::string_view::npos) break;
            pos = end + 3;
            continue;
        }
        if (text[pos] != '<') {
            const auto next = text.find('<', pos);
            out.append_collapsed(text.substr(pos, next == std::string_view::npos ? text.npos : next - pos));
            pos = next == std::string_view::npos ? text.size() : next;
            continue;
        }
        const auto close = text.find('>', pos + 1);
        if (close == std::string_view::npos) {
            out.append_collapsed(text.substr(pos));
            break;
        }
        const Tag tag = read_tag(text.substr(pos + 1, close - pos - 1));
        pos = close + 1;
        if (tag.name == "br") {
            out.ensure_breaks(1);
        } else if (is_block(tag.name)) {
            if (tag.closing || (depth == 0 && !out.text().empty())) out.ensure_breaks(2);
        } else if (tag.name == "section" || tag.name == "article") {
            if (tag.closing) out.ensure_breaks(2);
        } else if (tag.name == "ul" || tag.name == "ol") {
            if (tag.closing) {
                depth = depth > 0 ? depth - 1 : 0;
                out.ensure_breaks(1);
            } else {
                out.ensure_breaks(1);
                ++depth;
            }
        } else if (tag.name == "li") {
            if (!tag.closing) {
                out.ensure_breaks(1);
                if (depth > 1) out.text().append(static_cast<std::size_t>(2 * (depth - 1)), ' ');
                out.text().append(bullet_for(depth));
                out.text() += ' ';
            }
        } else if ((tag.name == "style" || tag.name == "script") && !tag.closing) {
            const auto end = find_ignoring_ascii_case(text, "</" + tag.name, pos);
            if (end == std::string_view::npos) break;
            pos = end;
        }
    }
    std::string result = finish(out.text());
    if (result.empty()) return std::nullopt;
    return result;
}

}  // namespace tovrin::moddb
