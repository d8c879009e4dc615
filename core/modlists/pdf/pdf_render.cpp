// The document is written straight into one buffer by PdfWriter, object by object, in the order
// of its numbers: the catalog, the document information, the page tree, the shared resources and
// fonts, then each page followed by its link annotations and its content stream. A page's text
// operations are dropped once its stream is written, so the layout and the document are not both
// held whole.

#include "core/modlists/pdf/pdf_render.h"

#include <fmt/format.h>

#include "core/json/json.h"
#include "core/modlists/format/modlist_text.h"
#include "core/modlists/pdf/pdf_layout.h"
#include "core/modlists/pdf/pdf_writer.h"
#include "core/text/base64.h"
#include "core/text/utf8.h"
#include "core/text/white_space.h"

namespace tovrin::modlists {

namespace {

std::string trimmed_or(const std::optional<std::string>& text, std::string_view fallback) {
    if (text) {
        const std::string_view trimmed = trim_white_space(*text);
        if (!trimmed.empty()) return std::string(trimmed);
    }
    return std::string(fallback);
}

std::optional<std::string> trimmed_present(const std::optional<std::string>& text) {
    if (!text || is_blank(*text)) return std::nullopt;
    return std::string(trim_white_space(*text));
}

PdfLayout lay_out(const PdfExportInput& input) {
    const Modlist& list = input.list;
    PdfLayout layout;
    add_wrapped_text(layout, trimmed_or(list.name, "Installed Mods"), PdfFont::Bold, 28, kBlack,
                     std::nullopt);
    if (auto version = trimmed_present(list.version))
        add_wrapped_text(layout, "Version: " + *version, PdfFont::Oblique, 12, kBlack,
                         std::nullopt);
    layout.y -= 4;
    add_wrapped_text(layout,
                     "Generated with Tovrin. Get it from the Vintage Story Mod DB to load this PDF",
                     PdfFont::Regular, 10, kBlack, std::nullopt);
    add_wrapped_text(layout, fmt::format("as a modlist: {}", kManagerModDbPage), PdfFont::Regular,
                     10, kLinkBlue, std::string(kManagerModDbPage));
    layout.y -= 6;
    add_wrapped_text(layout, "Made for VS version " + trimmed_or(list.gameVersion, "Unknown"),
                     PdfFont::Regular, 14, kBlack, std::nullopt);
    add_wrapped_text(layout, "Modlist by " + trimmed_or(list.uploader, "Unknown"), PdfFont::Regular,
                     14, kBlack, std::nullopt);
    if (auto description = trimmed_present(list.description)) {
        layout.y -= 4;
        add_wrapped_text(layout, *description, PdfFont::Oblique, 10, kBlack, std::nullopt);
    }
    layout.y -= 8;
    add_wrapped_text(layout, "Mods in this list:", PdfFont::Bold, 12, kBlack, std::nullopt);
    for (const PdfModRow& row : input.rows) {
        std::string text(trim_white_space(row.text));
        if (auto version = trimmed_present(row.version)) text += " " + *version;
        add_wrapped_text(layout, text, PdfFont::Regular, 10, row.url ? kLinkBlue : kBlack, row.url);
    }
    return layout;
}

// Object numbers: the fixed objects first, then per page its dictionary, its annotations and its
// content stream.
constexpr int kCatalog = 1, kInfo = 2, kPageTree = 3, kResources = 4, kFirstFont = 5;
constexpr int kFirstPage = kFirstFont + 3;

// The payloads as compact JSON; the writer puts their Base64 into the document.
struct InfoPayloads {
    std::string list;
    std::optional<std::string> configs;  // none: "NONE"
};

InfoPayloads info_payloads(const PdfExportInput& input) {
    InfoPayloads payloads;
    payloads.list = json::write_compact(modlist_json(input.list, false));
    if (input.configs && !input.configs->empty()) {
        json::Json entries = json::Json::array();
        for (const ModlistConfig& config : *input.configs)
            entries.push_back(config_entry_json(config));
        json::Json object = json::Json::object();
        object["configurations"] = std::move(entries);
        payloads.configs = json::write_compact(object);
    }
    return payloads;
}

// A marker and the Base64 of a payload as a literal string: neither holds a character that a
// literal string escapes.
void append_payload_string(std::string& out, std::string_view marker, std::string_view payload) {
    out += '(';
    out += marker;
    append_base64(out, payload);
    out += ')';
}

void append_info_dictionary(std::string& out, const Modlist& list, const InfoPayloads& payloads) {
    out += "<< /Title ";
    append_pdf_string(out, pdf_text_string(trimmed_or(list.name, "Installed Mods")));
    out += " /Author ";
    append_pdf_string(out, pdf_text_string(trimmed_or(list.uploader, "Unknown")));
    out += " /Subject ";
    append_payload_string(out, kModlistMarker, payloads.list);
    out += " /Keywords ";
    if (payloads.configs)
        append_payload_string(out, kConfigMarker, *payloads.configs);
    else
        append_pdf_string(out, std::string(kConfigMarker) + "NONE");
    out += " /Creator (Tovrin) /Producer (Tovrin) >>";
}

void append_rect(std::string& out, const PdfLink& link) {
    out += '[';
    for (float v : {link.left, link.bottom, link.right, link.top}) {
        out += ' ';
        append_pdf_real(out, v);
    }
    out += " ]";
}

void write_link(PdfWriter& writer, const PdfLink& link) {
    writer.begin_object();
    std::string& out = writer.out();
    out += "<< /A << /S /URI /URI ";
    append_pdf_string(out, link.address);
    out += " >> /Border [ 0 0 0 ] /Rect ";
    append_rect(out, link);
    out += " /Subtype /Link /Type /Annot >>";
    writer.end_object();
}

void write_page(PdfWriter& writer, const PdfPage& page, int number) {
    writer.begin_object();
    std::string& out = writer.out();
    out += "<< ";
    if (!page.links.empty()) {
        out += "/Annots [";
        for (std::size_t i = 0; i < page.links.size(); ++i) {
            out += ' ';
            append_reference(out, number + 1 + static_cast<int>(i));
        }
        out += " ] ";
    }
    out += "/Contents ";
    append_reference(out, number + 1 + static_cast<int>(page.links.size()));
    out += " /MediaBox [ 0 0 ";
    append_pdf_real(out, kPageWidth);
    out += ' ';
    append_pdf_real(out, kPageHeight);
    out += " ] /Parent ";
    append_reference(out, kPageTree);
    out += " /Resources ";
    append_reference(out, kResources);
    out += " /Type /Page >>";
    writer.end_object();
}

// What the document will take, so that its buffer is allocated once: the information as it is,
// the text operations at about a third once compressed, and the objects around them.
std::size_t expected_size(const InfoPayloads& payloads, const PdfLayout& layout) {
    std::size_t bytes =
        (payloads.list.size() + (payloads.configs ? payloads.configs->size() : 0)) / 3 * 4 + 4096;
    for (const PdfPage& page : layout.pages) {
        bytes += page.operations.size() / 3 + 256;
        for (const PdfLink& link : page.links) bytes += link.address.size() + 160;
    }
    return bytes;
}

std::string build_document(const PdfExportInput& input, const InfoPayloads& payloads,
                           PdfLayout layout) {
    PdfWriter writer(expected_size(payloads, layout));

    std::vector<int> page_numbers;
    page_numbers.reserve(layout.pages.size());
    int next = kFirstPage;
    for (const PdfPage& page : layout.pages) {
        page_numbers.push_back(next);
        next += 2 + static_cast<int>(page.links.size());
    }

    writer.object(fmt::format("<< /Pages {} 0 R /Type /Catalog >>", kPageTree));
    writer.begin_object();
    append_info_dictionary(writer.out(), input.list, payloads);
    writer.end_object();
    writer.begin_object();
    std::string& tree = writer.out();
    tree += "<< /Count ";
    tree += std::to_string(layout.pages.size());
    tree += " /Kids [";
    for (int number : page_numbers) {
        tree += ' ';
        append_reference(tree, number);
    }
    tree += " ] /Type /Pages >>";
    writer.end_object();
    writer.object(fmt::format("<< /Font << /F1 {} 0 R /F2 {} 0 R /F3 {} 0 R >> >>", kFirstFont,
                              kFirstFont + 1, kFirstFont + 2));
    for (const char* base_font : {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique"})
        writer.object(fmt::format(
            "<< /BaseFont /{} /Encoding /WinAnsiEncoding /Subtype /Type1 /Type /Font >>",
            base_font));

    for (std::size_t i = 0; i < layout.pages.size(); ++i) {
        PdfPage& page = layout.pages[i];
        write_page(writer, page, page_numbers[i]);
        for (const PdfLink& link : page.links) write_link(writer, link);
        writer.stream(page.operations);
        page = PdfPage{};
    }
    return writer.finish(kCatalog, kInfo);
}

}  // namespace

std::string pdf_text_string(std::string_view utf8) {
    const std::string valid = valid_utf8(utf8);
    bool ascii = true;
    for (char c : valid) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return valid;
    std::string out = "\xFE\xFF";
    auto unit = [&](unsigned value) {
        out += static_cast<char>(value >> 8);
        out += static_cast<char>(value & 0xFF);
    };
    for (std::size_t pos = 0; pos < valid.size();) {
        const char32_t cp = next_code_point(valid, pos);
        if (cp < 0x10000) {
            unit(cp);
        } else {
            const char32_t v = cp - 0x10000;
            unit(0xD800 + (v >> 10));
            unit(0xDC00 + (v & 0x3FF));
        }
    }
    return out;
}

std::string render_modlist_pdf(const PdfExportInput& input) {
    // The payloads first: the JSON they are written from is at its largest while they are made,
    // and the layout is not there yet.
    const InfoPayloads payloads = info_payloads(input);
    return build_document(input, payloads, lay_out(input));
}

}  // namespace tovrin::modlists
