// The texts of a PDF's document information that a modlist PDF carries: the trailer's Info
// dictionary found directly, by reference or inside an object stream, its Subject and Keywords
// decoded as PDF text strings (UTF-16BE after FE FF, else PDFDocEncoding).
//
// The one place that reads PDFs with qpdf; qpdf's exceptions never leave it. Kept to C++17 so
// that the fuzzing build (clang with this system's standard library) can compile qpdf's headers.
// Pure; any thread (each call has its own qpdf document).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"

namespace tovrin::modlists {

struct PdfInfoTexts {
    bool has_info = false;               // the trailer has an Info dictionary
    std::optional<std::string> subject;  // none when missing or not a decodable text string
    std::optional<std::string> keywords;
};

// The texts, or "The PDF could not be read: {}" with qpdf's description, which names the file as
// `file_name`. What qpdf may decode is bounded by a PdfDecodeBudget (pdf_decode_budget.h); past
// it the description is "its compressed data unpacks to more than 16 MiB".
Result<PdfInfoTexts, std::string> read_pdf_info(std::string_view bytes,
                                                const std::string& file_name);

}  // namespace tovrin::modlists
