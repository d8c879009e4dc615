#include "core/modlists/pdf/pdf_info.h"

#include <exception>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QUtil.hh>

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

std::optional<std::string> text_string(QPDFObjectHandle value) {
    if (!value.isString()) return std::nullopt;
    const std::string bytes = value.getStringValue();
    if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF')
        return utf16be_to_utf8(bytes, 2);
    return QUtil::pdf_doc_to_utf8(bytes);
}

std::string could_not_read(const char* why) {
    return std::string("The PDF could not be read: ") + why;
}

}  // namespace

Result<PdfInfoTexts, std::string> read_pdf_info(std::string_view bytes) {
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile("modlist.pdf", bytes.data(), bytes.size());
        PdfInfoTexts texts;
        QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
        if (!info.isDictionary()) return texts;
        texts.has_info = true;
        texts.subject = text_string(info.getKey("/Subject"));
        texts.keywords = text_string(info.getKey("/Keywords"));
        return texts;
    } catch (const std::exception& error) {
        return Err{could_not_read(error.what())};
    } catch (...) {
        return Err{could_not_read("unknown error")};
    }
}

}  // namespace tovrin::modlists
