#include "core/modlists/pdf/pdf_info.h"

#include <exception>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QUtil.hh>

#include <fmt/format.h>

#include "core/modlists/pdf/pdf_decode_budget.h"
#include "core/text/utf8.h"

namespace tovrin::modlists {

namespace {

// UTF-16BE after its FE FF mark, strictly: an unpaired surrogate or an odd length does not decode.
std::optional<std::string> utf16be_to_utf8(const std::string& bytes, std::size_t start) {
    if ((bytes.size() - start) % 2 != 0) return std::nullopt;
    auto unit_at = [&](std::size_t i) -> char32_t {
        return static_cast<char32_t>(static_cast<unsigned char>(bytes[i]) << 8 |
                                     static_cast<unsigned char>(bytes[i + 1]));
    };
    std::string out;
    for (std::size_t i = start; i < bytes.size(); i += 2) {
        char32_t unit = unit_at(i);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 3 >= bytes.size()) return std::nullopt;
            const char32_t low = unit_at(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return std::nullopt;
        }
        append_utf8(out, unit);
    }
    return out;
}

// Whether PDFDocEncoding gives every byte its own ASCII character: it does for all of ASCII but
// 24 to 31 (accents) and 127 (undefined). A payload of Base64 is such a text, and megabytes long.
bool pdf_doc_is_ascii(const std::string& bytes) {
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x7F || (c >= 24 && c <= 31)) return false;
    }
    return true;
}

std::optional<std::string> text_string(QPDFObjectHandle value) {
    if (!value.isString()) return std::nullopt;
    std::string bytes = value.getStringValue();
    if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF')
        return utf16be_to_utf8(bytes, 2);
    if (pdf_doc_is_ascii(bytes)) return bytes;
    return QUtil::pdf_doc_to_utf8(bytes);
}

std::string could_not_read(const std::string& why) {
    return std::string("The PDF could not be read: ") + why;
}

}  // namespace

Result<PdfInfoTexts, std::string> read_pdf_info(std::string_view bytes,
                                                const std::string& file_name) {
    PdfDecodeBudget budget;
    // qpdf goes on past a stream it could not decode (it warns and takes the stream as it is), so
    // an exceeded budget is looked at whatever the outcome.
    auto over_budget = [&] {
        return could_not_read(fmt::format("its compressed data unpacks to more than {} MiB",
                                          kMaxPdfDecodedBytes >> 20));
    };
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile(file_name.c_str(), bytes.data(), bytes.size());
        PdfInfoTexts texts;
        QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
        if (info.isDictionary()) {
            texts.has_info = true;
            texts.subject = text_string(info.getKey("/Subject"));
            texts.keywords = text_string(info.getKey("/Keywords"));
        }
        if (budget.exceeded()) return Err{over_budget()};
        return texts;
    } catch (const std::exception& error) {
        return Err{budget.exceeded() ? over_budget() : could_not_read(error.what())};
    } catch (...) {
        return Err{budget.exceeded() ? over_budget() : could_not_read("unknown error")};
    }
}

}  // namespace tovrin::modlists
