// The page layout of a modlist PDF: A4 pages, lines of standard Type 1 fonts wrapped by a simple
// character budget, a new page when the next line does not fit, and link rectangles over linked
// lines. The layout holds the pages' text operations; the renderer turns them into PDF objects.
//
// One PdfLayout belongs to one rendering; pure functions otherwise; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin::modlists {

inline constexpr float kPageWidth = 595;
inline constexpr float kPageHeight = 842;
inline constexpr float kMargin = 40;
inline constexpr float kTopLine = 802;
inline constexpr float kLineWidth = 515;

// The three standard fonts, shared by all pages as F1, F2 and F3.
enum class PdfFont { Regular, Bold, Oblique };

struct PdfColour {
    float r = 0, g = 0, b = 0;
};
inline constexpr PdfColour kBlack{0, 0, 0};
inline constexpr PdfColour kLinkBlue{0.13f, 0.45f, 0.8f};

struct PdfLink {
    float left = 0, bottom = 0, right = 0, top = 0;
    std::string address;
};

struct PdfPage {
    std::string operations;  // the content stream: one operation per line
    std::vector<PdfLink> links;
};

struct PdfLayout {
    std::vector<PdfPage> pages{PdfPage{}};
    float y = kTopLine;
};

// A number as the document writes reals: whole numbers with ".0", others in their shortest exact
// form ("40.0", "0.13", "765.6"); the second form appends it to `out`.
std::string pdf_real_text(float value);
void append_pdf_real(std::string& out, float value);

// The Windows-1252 byte that draws `cp`; "?" for characters the encoding lacks.
char to_win_ansi(char32_t cp);

// Wraps `text` (UTF-8) into lines within the budget of 515 / (0.5 × size) characters (at least
// 10): at line feeds (a carriage return before one dropped) and between words split at single
// spaces; a longer word stands alone. Each line moves down 1.3 × size, on a new page when it would
// end below the bottom margin, and with `link` gets a link rectangle over its estimated width.
void add_wrapped_text(PdfLayout& layout, std::string_view text, PdfFont font, float size,
                      PdfColour colour, const std::optional<std::string>& link);

}  // namespace tovrin::modlists
