#include "core/modlists/pdf/pdf_layout.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/text/utf8.h"

namespace tovrin::modlists {

namespace {

constexpr float kLineStep = 1.3f;

const char* font_resource(PdfFont font) {
    switch (font) {
        case PdfFont::Bold:
            return "F2";
        case PdfFont::Oblique:
            return "F3";
        case PdfFont::Regular:
            break;
    }
    return "F1";
}

// The line as a PDF literal string: WinAnsi bytes, with "\", "(" and ")" escaped.
std::string literal_string(const std::u32string& line) {
    std::string out = "(";
    for (char32_t cp : line) {
        const char byte = to_win_ansi(cp);
        if (byte == '\\' || byte == '(' || byte == ')') out += '\\';
        out += byte;
    }
    out += ')';
    return out;
}

std::u32string code_points(std::string_view text) {
    const std::string valid = valid_utf8(text);
    std::u32string out;
    for (std::size_t pos = 0; pos < valid.size();) out += next_code_point(valid, pos);
    return out;
}

// The output lines of one text: split at line feeds, then words joined within the budget.
std::vector<std::u32string> wrap_lines(const std::u32string& text, std::size_t budget) {
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(U'\n', start);
        const bool last = end == std::u32string::npos;
        if (last) end = text.size();
        std::u32string input = text.substr(start, end - start);
        if (!last && !input.empty() && input.back() == U'\r') input.pop_back();

        std::u32string current;
        std::size_t word_start = 0;
        for (;;) {
            std::size_t word_end = input.find(U' ', word_start);
            const bool last_word = word_end == std::u32string::npos;
            if (last_word) word_end = input.size();
            const std::u32string word = input.substr(word_start, word_end - word_start);
            if (!current.empty() && current.size() + 1 + word.size() > budget) {
                lines.push_back(std::move(current));
                current.clear();
                current = word;
            } else {
                if (!current.empty()) current += U' ';
                current += word;
            }
            if (last_word) break;
            word_start = word_end + 1;
        }
        lines.push_back(std::move(current));
        if (last) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::string pdf_real_text(float value) {
    if (value == static_cast<float>(static_cast<long long>(value)))
        return fmt::format("{}.0", static_cast<long long>(value));
    return fmt::format("{}", value);
}

char to_win_ansi(char32_t cp) {
    if ((cp >= 32 && cp <= 126) || (cp >= 160 && cp <= 255)) return static_cast<char>(cp);
    switch (cp) {
        case 0x2013:
            return '\x96';
        case 0x2014:
            return '\x97';
        case 0x2018:
            return '\x91';
        case 0x2019:
            return '\x92';
        case 0x201A:
            return '\x82';
        case 0x201C:
            return '\x93';
        case 0x201D:
            return '\x94';
        case 0x201E:
            return '\x84';
        case 0x2022:
            return '\x95';
        case 0x2026:
            return '\x85';
        case 0x20AC:
            return '\x80';
        case 0x2122:
            return '\x99';
        default:
            return '?';
    }
}

void add_wrapped_text(PdfLayout& layout, std::string_view text, PdfFont font, float size,
                      PdfColour colour, const std::optional<std::string>& link) {
    const auto budget = static_cast<std::size_t>(std::max(10.0f, kLineWidth / (0.5f * size)));
    for (const std::u32string& line : wrap_lines(code_points(text), budget)) {
        if (layout.y - kLineStep * size < kMargin) {
            layout.pages.emplace_back();
            layout.y = kTopLine;
        }
        const float baseline = layout.y - size;
        PdfPage& page = layout.pages.back();
        page.operations +=
            fmt::format("BT\n{} {} {} rg\n/{} {} Tf\n{} {} Td\n{} Tj\nET\n",
                        pdf_real_text(colour.r), pdf_real_text(colour.g), pdf_real_text(colour.b),
                        font_resource(font), pdf_real_text(size), pdf_real_text(kMargin),
                        pdf_real_text(baseline), literal_string(line));
        if (link) {
            const float width = std::min(static_cast<float>(line.size()) * size * 0.5f, kLineWidth);
            page.links.push_back(
                PdfLink{kMargin, baseline - 2, kMargin + width, baseline + size, *link});
        }
        layout.y = baseline + size - kLineStep * size;
    }
}

}  // namespace tovrin::modlists
