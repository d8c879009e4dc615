// The PDF objects are built with qpdf; their content streams are our own text, compressed with
// Flate only where that makes them smaller (qpdf itself would compress every stream).

#include "core/modlists/pdf/pdf_render.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <fmt/format.h>
#include <zlib.h>

#include "core/json/json.h"
#include "core/modlists/format/modlist_text.h"
#include "core/modlists/pdf/pdf_layout.h"
#include "core/text/base64.h"
#include "core/text/utf8.h"
#include "core/text/white_space.h"

namespace tovrin::modlists {

namespace {

using Handle = QPDFObjectHandle;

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

// Flate at the default level, or none when that does not make the data smaller.
std::optional<std::string> deflated_if_smaller(const std::string& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    if (compress(reinterpret_cast<Bytef*>(out.data()), &size,
                 reinterpret_cast<const Bytef*>(data.data()),
                 static_cast<uLong>(data.size())) != Z_OK ||
        size >= data.size())
        return std::nullopt;
    out.resize(size);
    return out;
}

Handle new_stream(QPDF& pdf, const std::string& data) {
    Handle stream = Handle::newStream(&pdf);
    if (auto deflated = deflated_if_smaller(data))
        stream.replaceStreamData(*deflated, Handle::newName("/FlateDecode"), Handle::newNull());
    else
        stream.replaceStreamData(data, Handle::newNull(), Handle::newNull());
    return stream;
}

Handle real(float value) { return Handle::newReal(pdf_real_text(value)); }

Handle font(QPDF& pdf, const char* base_font) {
    Handle dict = Handle::newDictionary();
    dict.replaceKey("/Type", Handle::newName("/Font"));
    dict.replaceKey("/Subtype", Handle::newName("/Type1"));
    dict.replaceKey("/BaseFont", Handle::newName(base_font));
    dict.replaceKey("/Encoding", Handle::newName("/WinAnsiEncoding"));
    return pdf.makeIndirectObject(dict);
}

Handle link_annotation(QPDF& pdf, const PdfLink& link) {
    Handle action = Handle::newDictionary();
    action.replaceKey("/S", Handle::newName("/URI"));
    action.replaceKey("/URI", Handle::newString(link.address));
    Handle border = Handle::newArray();
    for (int i = 0; i < 3; ++i) border.appendItem(Handle::newInteger(0));
    Handle rect = Handle::newArray();
    for (float v : {link.left, link.bottom, link.right, link.top}) rect.appendItem(real(v));
    Handle annotation = Handle::newDictionary();
    annotation.replaceKey("/Type", Handle::newName("/Annot"));
    annotation.replaceKey("/Subtype", Handle::newName("/Link"));
    annotation.replaceKey("/Rect", rect);
    annotation.replaceKey("/Border", border);
    annotation.replaceKey("/A", action);
    return pdf.makeIndirectObject(annotation);
}

std::string list_payload(const Modlist& list) {
    return encode_base64(json::write_compact(modlist_json(list, false)));
}

std::string config_payload(const std::vector<ModlistConfig>& configs) {
    json::Json entries = json::Json::array();
    for (const ModlistConfig& config : configs) entries.push_back(config_entry_json(config));
    json::Json object = json::Json::object();
    object["configurations"] = std::move(entries);
    return encode_base64(json::write_compact(object));
}

Handle info_dictionary(QPDF& pdf, const PdfExportInput& input) {
    const Modlist& list = input.list;
    Handle info = Handle::newDictionary();
    info.replaceKey("/Title",
                    Handle::newString(pdf_text_string(trimmed_or(list.name, "Installed Mods"))));
    info.replaceKey("/Author",
                    Handle::newString(pdf_text_string(trimmed_or(list.uploader, "Unknown"))));
    info.replaceKey("/Subject",
                    Handle::newString(std::string(kModlistMarker) + list_payload(list)));
    const bool has_configs = input.configs && !input.configs->empty();
    info.replaceKey("/Keywords", Handle::newString(std::string(kConfigMarker) +
                                                   (has_configs ? config_payload(*input.configs)
                                                                : std::string("NONE"))));
    info.replaceKey("/Creator", Handle::newString("Tovrin"));
    info.replaceKey("/Producer", Handle::newString("Tovrin"));
    return pdf.makeIndirectObject(info);
}

std::string build_document(const PdfExportInput& input, const PdfLayout& layout) {
    QPDF pdf;
    pdf.emptyPDF();

    Handle fonts = Handle::newDictionary();
    fonts.replaceKey("/F1", font(pdf, "/Helvetica"));
    fonts.replaceKey("/F2", font(pdf, "/Helvetica-Bold"));
    fonts.replaceKey("/F3", font(pdf, "/Helvetica-Oblique"));
    Handle resources = Handle::newDictionary();
    resources.replaceKey("/Font", fonts);
    resources = pdf.makeIndirectObject(resources);

    Handle tree = pdf.getRoot().getKey("/Pages");
    Handle kids = Handle::newArray();
    for (const PdfPage& page : layout.pages) {
        Handle media_box = Handle::newArray();
        media_box.appendItem(Handle::newInteger(0));
        media_box.appendItem(Handle::newInteger(0));
        media_box.appendItem(real(kPageWidth));
        media_box.appendItem(real(kPageHeight));
        Handle dict = Handle::newDictionary();
        dict.replaceKey("/Type", Handle::newName("/Page"));
        dict.replaceKey("/Parent", tree);
        dict.replaceKey("/Contents", new_stream(pdf, page.operations));
        dict.replaceKey("/Resources", resources);
        dict.replaceKey("/MediaBox", media_box);
        if (!page.links.empty()) {
            Handle annotations = Handle::newArray();
            for (const PdfLink& link : page.links)
                annotations.appendItem(link_annotation(pdf, link));
            dict.replaceKey("/Annots", annotations);
        }
        kids.appendItem(pdf.makeIndirectObject(dict));
    }
    tree.replaceKey("/Kids", kids);
    tree.replaceKey("/Count", Handle::newInteger(static_cast<long long>(layout.pages.size())));
    pdf.getTrailer().replaceKey("/Info", info_dictionary(pdf, input));

    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.setCompressStreams(false);
    writer.setDecodeLevel(qpdf_dl_none);
    writer.setObjectStreamMode(qpdf_o_disable);
    writer.forcePDFVersion("1.5");
    writer.setDeterministicID(true);
    writer.write();
    const std::shared_ptr<Buffer> bytes = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(bytes->getBuffer()), bytes->getSize());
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
    return build_document(input, lay_out(input));
}

}  // namespace tovrin::modlists
