// The PDF writer, the line wrapping and the payload reading, checked where qpdf, as a strict
// reader, or the text itself would show a fault: strings that read back as written, a document
// whose cross-reference table qpdf takes without recovering, lines split as the wrapping rule says.
#include "core/modlists/pdf/pdf_writer.h"

#include <fstream>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <gtest/gtest.h>

#include "core/modlists/format/modlist_file.h"
#include "core/modlists/pdf/pdf_layout.h"
#include "core/modlists/pdf/pdf_read.h"
#include "core/modlists/pdf/pdf_render.h"
#include "core/text/base64.h"
#include "support/temp_dir.h"

namespace tovrin::modlists {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

TEST(PdfWriter, StringsReadBackAsWritten) {
    struct Case {
        std::string bytes;
        char form;  // '(' literal, '<' hexadecimal
    };
    const Case cases[] = {
        {"Tovrin", '('},
        {"", '('},
        {"(nested) \\ back\nslash\r\t\b\f", '('},
        {"caf\xE9 and more text", '('},                 // a byte above 127 escaped in octal
        {std::string("a\0b", 3) + "cdefgh", '('},       // NUL in readable text
        {"\xFE\xFF\x00Z\x00o\x00\xEB", '<'},            // a UTF-16BE text string
        {std::string("\x01\x02\x03\x04\x05", 5), '<'},  // binary
    };
    for (const Case& c : cases) {
        std::string out;
        append_pdf_string(out, c.bytes);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.front(), c.form) << out;
        QPDFObjectHandle parsed = QPDFObjectHandle::parse(out);
        ASSERT_TRUE(parsed.isString()) << out;
        EXPECT_EQ(parsed.getStringValue(), c.bytes) << out;
    }
}

// `rows` rows, every third one linked, across many pages.
PdfExportInput many_rows(int rows) {
    PdfExportInput input;
    input.list.name = "Many (rows) \\ list";
    input.list.uploader = "Zoë";
    input.list.mods.emplace();
    for (int i = 0; i < rows; ++i) {
        const std::string id = "mod" + std::to_string(i);
        input.list.mods->push_back(
            ModlistMod{id, "1." + std::to_string(i % 7), i % 5 != 0, {}, {}});
        input.rows.push_back(PdfModRow{
            "Mod " + std::to_string(i), "1." + std::to_string(i % 7),
            i % 3 == 0 ? std::optional<std::string>("https://mods.example/" + id) : std::nullopt});
    }
    input.configs =
        std::vector<ModlistConfig>{{"mod1", "mod1.json", "mod1/mod1.json", "{\"a\": [1, 2]}\n"}};
    return input;
}

TEST(PdfWriter, ALongListIsAWellFormedDocumentThatReadsBack) {
    const PdfExportInput input = many_rows(3000);
    const std::string bytes = render_modlist_pdf(input);
    ASSERT_TRUE(bytes.starts_with("%PDF-1.5\n"));

    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile("many.pdf", bytes.data(), bytes.size());
    // A wrong offset anywhere in the cross-reference table makes qpdf rebuild it, with a warning.
    std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
    EXPECT_FALSE(pdf.anyWarnings());
    // The header and 48 rows on the first page, 58 rows on each further one.
    ASSERT_EQ(pages.size(), 1u + (3000u - 48u + 57u) / 58u);
    std::size_t links = 0;
    for (QPDFObjectHandle& page : pages) {
        EXPECT_EQ(page.getKey("/Resources").getObjGen(), pages[0].getKey("/Resources").getObjGen());
        QPDFObjectHandle annots = page.getKey("/Annots");
        if (annots.isArray()) links += static_cast<std::size_t>(annots.getArrayNItems());
        EXPECT_TRUE(page.getKey("/Contents").getStreamData(qpdf_dl_generalized).get() != nullptr);
    }
    EXPECT_EQ(links, 1u + 1000u);  // the note's link and every third row
    QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
    EXPECT_EQ(info.getKey("/Title").getUTF8Value(), "Many (rows) \\ list");
    EXPECT_EQ(info.getKey("/Author").getUTF8Value(), "Zoë");
    EXPECT_FALSE(pdf.anyWarnings());

    TempDir dir;
    std::ofstream(dir / "many.pdf", std::ios::binary) << bytes;
    Modlist expected = input.list;
    expected.configurations = input.configs;
    EXPECT_EQ(read_modlist_file(dir / "many.pdf").value(), expected);
}

// The lines of one wrapped text, at a size whose budget is 10 characters.
std::vector<std::string> wrapped(std::string_view text) {
    PdfLayout layout;
    add_wrapped_text(layout, text, PdfFont::Regular, 200, kBlack, std::nullopt);
    std::vector<std::string> lines;
    for (const PdfPage& page : layout.pages) {
        const std::string& ops = page.operations;
        for (std::size_t at = ops.find("Td\n("); at != std::string::npos;
             at = ops.find("Td\n(", at + 1))
            lines.push_back(ops.substr(at + 4, ops.find(") Tj", at) - at - 4));
    }
    return lines;
}

TEST(AddWrappedText, KeepsSpacesAsTheWordsJoinThem) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {" a", {"a"}},  // an empty first word joins nothing
        {"a  b", {"a  b"}},
        {"  ", {""}},
        {"aaaaaaaaa  b", {"aaaaaaaaa ", "b"}},  // the empty word still fit
        {"aaaaaaaaa   bb", {"aaaaaaaaa ", "bb"}},
        {"aaaaaaaaaaaa  b", {"aaaaaaaaaaaa", "b"}},
        {"aaaaa aaaa b", {"aaaaa aaaa", "b"}},
        {"x\r\n y", {"x", "y"}},
        {"x\r", {"x?"}},  // a carriage return not before a line feed stays
    };
    for (const Case& c : cases) EXPECT_EQ(wrapped(c.text), c.lines) << c.text;
}

TEST(DecodePdfPayload, DropsWhiteSpaceAndNulsOnEveryPath) {
    const std::string json = R"({"name": "x"})";
    const std::string base64 = encode_base64(json);
    struct Case {
        std::string text;
        std::optional<std::string> decoded;
    };
    const Case cases[] = {
        {base64, json},
        {std::string("\0 ", 2) + base64.substr(0, 5) + std::string("\0\t\v", 3) + base64.substr(5) +
             "\f\r\n",
         json},
        {std::string(" \0", 2) + json + "\n", json},  // raw JSON after a NUL
        {"\xE3\x80\x80" + base64.substr(0, 4) + "\xC2\xA0" + base64.substr(4), json},
        {base64 + "\xC3", std::nullopt},  // not Base64
        {std::string("\0\0", 2), std::nullopt},
        {encode_base64(" \n"), std::nullopt},  // blank once decoded
    };
    for (const Case& c : cases) EXPECT_EQ(decode_pdf_payload(c.text), c.decoded) << c.text;
}

// A Subject in PDFDocEncoding outside ASCII's letters: the bytes 24 to 31 are accents there.
TEST(ReadModlistFile, DecodesPdfDocEncodingOfTheInfo) {
    TempDir dir;
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
    info.replaceKey("/Subject",
                    QPDFObjectHandle::newString("TOVRIN:MODLIST:{\"name\": \"a\x18\x7F\xA0z\"}"));
    pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));
    const std::string path = (dir / "doc.pdf").string();
    QPDFWriter writer(pdf, path.c_str());
    writer.write();
    EXPECT_EQ(read_modlist_file(dir / "doc.pdf").value().name, "a\u02D8\uFFFD\u20ACz");
}

}  // namespace
}  // namespace tovrin::modlists
