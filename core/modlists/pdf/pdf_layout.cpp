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

// Appends the line as a PDF literal string: WinAnsi bytes, with "\", "(" and ")" escaped.
void append_literal_string(std::string& out, std::u32string_view line) {
    out += '(';
    for (char32_t cp : line) {
        const char byte = to_win_ansi(cp);
        if (byte == '\\' || byte == '(' || byte == ')') out += '\\';
        out += byte;
    }
    out += ')';
}

std::u32string code_points(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    if (is_valid_utf8(text)) {
        for (std::size_t pos = 0; pos < text.size();) out += next_code_point(text, pos);
        return out;
    }
    const std::string valid = valid_utf8(text);
    for (std::size_t pos = 0; pos < valid.size();) out += next_code_point(valid, pos);
    return out;
}

// Calls `emit` with each output line of `text`, a view into it: split at line feeds, then words
// joined within the budget. Words are split at single spaces and joined by single spaces, so a
// line is the stretch of its input line from its first non-empty word to the end of its last
// word (empty words before the first non-empty one join nothing, as on an empty line).
template <typename Emit>
void for_each_wrapped_line(std::u32string_view text, std::size_t budget, Emit emit) {
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(U'\n', start);
        const bool last = end == std::u32string_view::npos;
        if (last) end = text.size();
        std::size_t input_end = end;
        if (!last && input_end > start && text[input_end - 1] == U'\r') --input_end;

        // Words are looked for within the input line only, so that a text of many lines without
        // spaces is not searched to its end once per line.
        const std::u32string_view input = text.substr(0, input_end);
        std::size_t line_begin = start, line_end = start;  // empty while nothing is on the line
        for (std::size_t word_start = start;;) {
            std::size_t word_end = input.find(U' ', word_start);
            if (word_end == std::u32string_view::npos) word_end = input_end;
            const std::size_t length = line_end - line_begin;
            const std::size_t word = word_end - word_start;
            if (length > 0 && length + 1 + word > budget) {
                emit(text.substr(line_begin, length));
                line_begin = word_start;
            } else if (length == 0) {
                line_begin = word_start;
            }
            line_end = word_end;
            if (word_end == input_end) break;
            word_start = word_end + 1;
        }
        emit(text.substr(line_begin, line_end - line_begin));
        if (last) break;
        start = end + 1;
    }
}

}  // namespace

void append_pdf_real(std::string& out, float value) {
    char digits[64];
    char* end =
        value == static_cast<float>(static_cast<long long>(value))
            ? fmt::format_to_n(digits, sizeof digits, "{}.0", static_cast<long long>(value)).out
            : fmt::format_to_n(digits, sizeof digits, "{}", value).out;
    out.append(digits, static_cast<std::size_t>(end - digits));
}

std::string pdf_real_text(float value) {
    std::string out;
    append_pdf_real(out, value);
    return out;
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
    // What every line of this text starts with, up to its baseline.
    std::string head = "BT\n";
    for (float component : {colour.r, colour.g, colour.b}) {
        append_pdf_real(head, component);
        head += ' ';
    }
    head += "rg\n/";
    head += font_resource(font);
    head += ' ';
    append_pdf_real(head, size);
    head += " Tf\n";
    append_pdf_real(head, kMargin);
    head += ' ';

    const std::u32string points = code_points(text);
    for_each_wrapped_line(points, budget, [&](std::u32string_view line) {
        if (layout.y - kLineStep * size < kMargin) {
            layout.pages.emplace_back();
            layout.y = kTopLine;
        }
        const float baseline = layout.y - size;
        PdfPage& page = layout.pages.back();
        page.operations += head;
        append_pdf_real(page.operations, baseline);
        page.operations += " Td\n";
        append_literal_string(page.operations, line);
        page.operations += " Tj\nET\n";
        if (link) {
            const float width = std::min(static_cast<float>(line.size()) * size * 0.5f, kLineWidth);
            page.links.push_back(
                PdfLink{kMargin, baseline - 2, kMargin + width, baseline + size, *link});
        }
        layout.y = baseline + size - kLineStep * size;
    });
}

}  // namespace tovrin::modlists
