/*
 * Checks the PDF form of a modlist, from single text lines up to a full round trip. The layout
 * tests look straight into page operators and link boxes. The render tests write a document to a
 * temporary directory, question it with command-line PDF tools and read it back into a Modlist.
 * The reading tests feed in files that are foreign, cut short, oversized or costly to unpack, and
 * mostly compare the error text. The programs pdfinfo, pdftotext and qpdf have to be runnable,
 * since their output or files are what several tests judge.
 */
#include <fstream>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "command_line_tool.h"
#include "core/modlists/format/modlist_file.h"
#include "core/modlists/format/modlist_text.h"
#include "core/modlists/pdf/pdf_decode_budget.h"
#include "core/modlists/pdf/pdf_layout.h"
#include "core/modlists/pdf/pdf_read.h"
#include "core/modlists/pdf/pdf_render.h"
#include "core/text/base64.h"
#include "support/limited_child.h"
#include "support/temp_dir.h"

namespace tovrin::modlists {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// The stream is a temporary, so it is flushed and closed when the statement ends, and a tool or
// reader started afterwards finds the complete file. Binary mode keeps the bytes as given.
void write_bytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The number in each id and version tells how many rows came before it, so the row that opens a
// page shows where the page broke. Odd rows carry a link, even ones have none. The list and the
// rows are filled in step because the rows are printed while the list is what reading back must
// return.
PdfExportInput sixty_rows() {
    PdfExportInput input;
    input.list.name = "Sixty";
    // The vector is optional and has to exist before the loop pushes through the arrow operator.
    input.list.mods.emplace();
    for (int i = 1; i <= 60; ++i) {
        const std::string id = "mod" + std::to_string(i);
        input.list.mods->push_back(ModlistMod{id, "1." + std::to_string(i), true, {}, {}});
        input.rows.push_back(PdfModRow{
            id, "1." + std::to_string(i),
            i % 2 ? std::optional<std::string>("https://mods.example/" + id) : std::nullopt});
    }
    return input;
}

// A PDF whose Info holds the given Subject and Keywords, made without our renderer.
std::string pdf_with_info(const std::string& subject, const std::optional<std::string>& keywords,
                          bool direct_info = false, bool object_streams = false) {
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
    info.replaceKey("/Subject", QPDFObjectHandle::newString(subject));
    if (keywords) info.replaceKey("/Keywords", QPDFObjectHandle::newString(*keywords));
    // With direct_info the dictionary is written inside the trailer itself; otherwise the trailer
    // holds a reference to a numbered object. Readers have to accept both.
    pdf.getTrailer().replaceKey("/Info", direct_info ? info : pdf.makeIndirectObject(info));
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    // Objects packed into Flate-compressed object streams, found through an xref stream.
    if (object_streams) writer.setObjectStreamMode(qpdf_o_generate);
    // The output mode and object stream mode must be set before this call, and the memory buffer
    // can be fetched only after it.
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    // The size is passed explicitly because compressed streams may contain NUL bytes, which would
    // end a C string early.
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

// Folds both results of a read into one string, so a test can compare it in a single step.
// "(read)" stands for success and doesn't resemble the messages, which start with "Could not
// parse" for a file that was opened but refused.
std::string read_error(const fs::path& path) {
    const auto list = read_modlist_file(path);
    if (list.ok()) return "(read)";
    return display_core_error(list.error());
}

TEST(AddWrappedText, WrapsByTheCharacterBudget) {
    PdfLayout layout;
    // 104 characters fit on one line at size 10. The next text is 60 + 1 + 60 = 121 characters
    // long, so it has to break at its space.
    add_wrapped_text(layout, std::string(104, 'w'), PdfFont::Regular, 10, kBlack, std::nullopt);
    add_wrapped_text(layout, std::string(60, 'a') + " " + std::string(60, 'b'), PdfFont::Regular,
                     10, kBlack, std::nullopt);
    add_wrapped_text(layout, "one\r\ntwo\n", PdfFont::Regular, 10, kBlack, std::nullopt);
    add_wrapped_text(layout, "", PdfFont::Regular, 10, kBlack, std::nullopt);
    const std::string& ops = layout.pages[0].operations;
    EXPECT_NE(ops.find("(" + std::string(104, 'w') + ") Tj"), std::string::npos);
    EXPECT_NE(ops.find("(" + std::string(60, 'a') + ") Tj"), std::string::npos);
    EXPECT_NE(ops.find("(" + std::string(60, 'b') + ") Tj"), std::string::npos);
    EXPECT_NE(ops.find("(one) Tj"), std::string::npos);
    std::size_t lines = 0;
    for (std::size_t at = ops.find(" Tj"); at != std::string::npos; at = ops.find(" Tj", at + 1))
        ++lines;
    // One line for the 104 characters, two for the broken pair, three for "one", "two" and the
    // empty line after the last line feed, and one for the empty text. Empty lines still emit a
    // text operator, so they take up room on the page.
    EXPECT_EQ(lines, 1u + 2u + 3u + 1u);
    // The first baseline is the page height less the margin and the font size: 842 - 40 - 10 =
    // 792.
    EXPECT_NE(ops.find("BT\n0.0 0.0 0.0 rg\n/F1 10.0 Tf\n40.0 792.0 Td\n"), std::string::npos);

    PdfLayout title;
    add_wrapped_text(title, "Title words " + std::string(30, 't') + " and more words to wrap here",
                     PdfFont::Bold, 28, kBlack, std::nullopt);
    std::size_t at = 0;
    // Measures the text between each "(" and the following ") Tj". The larger size leaves a budget
    // of 36 characters, and "Title words " plus the 30 letters is 42, so the long word must move
    // to a new line. Jumping to the end of the match keeps the search moving forward.
    while ((at = title.pages[0].operations.find('(', at)) != std::string::npos) {
        const std::size_t end = title.pages[0].operations.find(") Tj", at);
        EXPECT_LE(end - at - 1, 36u);
        at = end;
    }
}

TEST(AddWrappedText, LinksAndPagesFollowTheGeometry) {
    PdfLayout layout;
    add_wrapped_text(layout, std::string(20, 'x'), PdfFont::Regular, 10, kLinkBlue,
                     std::string("https://a"));
    add_wrapped_text(layout, std::string(150, 'y'), PdfFont::Regular, 10, kLinkBlue,
                     std::string("https://b"));
    // Two links from two calls also show that the 150-character word stays on one line: a word
    // without spaces is not split, even over the budget.
    ASSERT_EQ(layout.pages[0].links.size(), 2u);
    const PdfLink& first = layout.pages[0].links[0];
    // The box is estimated from the character count at half the font size each: 20 * 5 = 100, so
    // it runs from 40 to 140. Vertically it spans the baseline 792 from 2 below to 10 above, the
    // font size.
    EXPECT_FLOAT_EQ(first.left, 40);
    EXPECT_FLOAT_EQ(first.bottom, 790);
    EXPECT_FLOAT_EQ(first.right, 140);
    EXPECT_FLOAT_EQ(first.top, 802);
    // Uncapped, 150 characters would reach 40 + 750 = 790, beyond the page; the limit is the page
    // width less the margin, 595 - 40 = 555.
    EXPECT_FLOAT_EQ(layout.pages[0].links[1].right, 555);  // capped at the line width
    EXPECT_NE(layout.pages[0].operations.find("0.13 0.45 0.8 rg"), std::string::npos);
}

TEST(ToWinAnsi, MapsTheWindows1252ExtrasAndQuestionMarksTheRest) {
    EXPECT_EQ(to_win_ansi(U'A'), 'A');
    EXPECT_EQ(to_win_ansi(U'é'), '\xE9');
    EXPECT_EQ(to_win_ansi(U'\u20AC'), '\x80');
    EXPECT_EQ(to_win_ansi(U'\u201C'), '\x93');
    EXPECT_EQ(to_win_ansi(U'\u2013'), '\x96');
    EXPECT_EQ(to_win_ansi(U'\t'), '?');
    // Code point 0x85 is a control character in Unicode, while byte 0x85 is an ellipsis in
    // Windows-1252. Passing the number through unchanged would print a character that the text
    // never had.
    EXPECT_EQ(to_win_ansi(0x85), '?');
    EXPECT_EQ(to_win_ansi(U'中'), '?');
}

TEST(RenderModlistPdf, PopplerReadsOurDocument) {
    TempDir dir;
    PdfExportInput input;
    input.list.name = "Meine “Liste” 中文";
    input.list.version = "2.0";
    input.list.uploader = "Zoë";
    input.list.description = "Costs 5 € – (really) \\ nothing";
    input.rows = {{"Carry On", "1.2", "https://mods.vintagestory.at/carryon"},
                  {"中文模组", {}, {}}};
    write_bytes(dir / "ours.pdf", render_modlist_pdf(input));
    const std::string info = testing::run_command_line(dir, "pdfinfo -enc UTF-8 ours.pdf");
    EXPECT_NE(info.find("Title:           Meine “Liste” 中文"), std::string::npos) << info;
    EXPECT_NE(info.find("Author:          Zoë"), std::string::npos) << info;
    EXPECT_NE(info.find("Creator:         Tovrin"), std::string::npos) << info;
    EXPECT_NE(info.find("Producer:        Tovrin"), std::string::npos) << info;
    EXPECT_NE(info.find("PDF version:     1.5"), std::string::npos) << info;
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       595 x 842 pts (A4)"), std::string::npos) << info;
    const std::string text = testing::run_command_line(dir, "pdftotext -enc UTF-8 ours.pdf -");
    for (const char* line :
         {"Meine “Liste” ??", "Version: 2.0", "as a modlist: https://mods.vintagestory.at/tovrin",
          "Made for VS version Unknown", "Modlist by Zoë", "Costs 5 € – (really) \\ nothing",
          "Mods in this list:", "Carry On 1.2", "????"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST(RenderModlistPdf, SixtyRowsFillTwoPagesAndReadBack) {
    TempDir dir;
    PdfExportInput input = sixty_rows();
    input.configs =
        std::vector<ModlistConfig>{{"mod1", "mod1.json", "mod1/mod1.json", "{\"a\": 1}"}};
    write_bytes(dir / "sixty.pdf", render_modlist_pdf(input));
    const std::string info = testing::run_command_line(dir, "pdfinfo sixty.pdf");
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    const std::string second = testing::run_command_line(dir, "pdftotext -f 2 sixty.pdf -");
    // The second page opening with row 49 means that the header and 48 rows filled the first.
    EXPECT_TRUE(second.starts_with("mod49 1.49")) << second;

    // The configs travel apart from the list in the input but come back inside it, so the expected
    // value has to join them.
    Modlist expected = input.list;
    expected.configurations = input.configs;
    EXPECT_EQ(read_modlist_file(dir / "sixty.pdf").value(), expected);

    // Re-saved by another program with object streams, the Info sits inside one.
    testing::run_command_line(dir, "qpdf --object-streams=generate sixty.pdf resaved.pdf");
    EXPECT_EQ(read_modlist_file(dir / "resaved.pdf").value(), expected);
    // An upper-case extension must still select the PDF reader; otherwise the bytes would be taken
    // for JSON.
    fs::copy_file(dir / "sixty.pdf", dir / "LIST.PDF");
    EXPECT_EQ(read_modlist_file(dir / "LIST.PDF").value(), expected);
}

TEST(RenderModlistPdf, NamelessListsKeepNoNameAndNoConfigsSayNone) {
    TempDir dir;
    PdfExportInput input;
    // An empty vector is a list with no mods, which differs from the optional being absent.
    input.list.mods = std::vector<ModlistMod>{};
    write_bytes(dir / "nameless.pdf", render_modlist_pdf(input));
    const std::string info = testing::run_command_line(dir, "pdfinfo nameless.pdf");
    // The fallback title and author are for display. The name must not return as "Installed Mods"
    // when the file is read, as the check further down shows.
    EXPECT_NE(info.find("Title:           Installed Mods"), std::string::npos);
    EXPECT_NE(info.find("Author:          Unknown"), std::string::npos);
    // A list without configs says so with an explicit marker, which reads back as an absent value,
    // not as an empty list.
    EXPECT_NE(info.find("Keywords:        TOVRIN:CONFIG:NONE"), std::string::npos);
    const Modlist read = read_modlist_file(dir / "nameless.pdf").value();
    EXPECT_EQ(read.name, std::nullopt);  // no stem for PDFs
    EXPECT_EQ(read.configurations, std::nullopt);
}

TEST(ReadModlistFile, RefusesPdfsThatAreNotOursOrDamaged) {
    TempDir dir;
    testing::run_command_line(dir, "qpdf --empty empty.pdf");
    EXPECT_TRUE(read_error(dir / "empty.pdf")
                    .ends_with(": This PDF wasn't made by Tovrin (it has no modlist data)."));

    const std::string ours = render_modlist_pdf(sixty_rows());
    // A third of the file keeps the header but loses the end, where the cross-reference data sits.
    // The exact message is left open; what matters is that the read does not succeed.
    write_bytes(dir / "truncated.pdf", ours.substr(0, ours.size() / 3));
    EXPECT_NE(read_error(dir / "truncated.pdf"), "(read)");
    write_bytes(dir / "garbage.pdf", "%PDF-1.5\nnothing else");
    // qpdf's description names the file that was read.
    EXPECT_NE(read_error(dir / "garbage.pdf")
                  .find(": The PDF could not be read: " + (dir / "garbage.pdf").string()),
              std::string::npos)
        << read_error(dir / "garbage.pdf");

    // One byte above the limit of 67,108,864. Growing the existing file avoids writing that much
    // data, and the different message shows that the size is judged before the content is parsed.
    fs::resize_file(dir / "garbage.pdf", (64u << 20) + 1);
    EXPECT_EQ(read_error(dir / "garbage.pdf"),
              "Could not parse " + (dir / "garbage.pdf").string() +
                  ": The PDF could not be read: the file is larger than 64 MiB");
    // A file that can't be opened is an I/O error, kept apart from the parse errors above so that
    // callers can tell them apart.
    EXPECT_TRUE(read_modlist_file(dir / "missing.pdf").error().is_io());
    // What is not a regular file is refused at once: a device would be read without end and a
    // named pipe would block the reader for ever.
    fs::create_symlink("/dev/zero", dir / "zero.pdf");
    // Asserted, because without the pipe the loop below would merely test a missing file.
    ASSERT_EQ(::mkfifo((dir / "pipe.pdf").c_str(), 0600), 0);
    for (const char* name : {"zero.pdf", "pipe.pdf"}) {
        const auto read = read_modlist_file(dir / name);
        ASSERT_FALSE(read) << name;
        EXPECT_TRUE(read.error().is_io()) << name;
        EXPECT_NE(read.error().text().find("not a regular file"), std::string::npos) << name;
    }
}

TEST(ReadModlistFile, RefusesAJsonListOverTheCapWithoutReadingItWhole) {
    TempDir dir;
    const fs::path sparse = dir / "huge.json";
    write_bytes(sparse, "{}");
    // Eight GiB, computed in a 64-bit type because the shift would overflow an int. Extending the
    // file leaves a hole on file systems that support it, so little disk space is used.
    fs::resize_file(sparse, std::uintmax_t{8} << 30);
    EXPECT_EQ(read_error(sparse),
              "Could not parse " + sparse.string() + ": The file is larger than 64 MiB.");
    // The byte E9 followed by a quote is not valid UTF-8. This is reported as an I/O error, not as
    // a damaged modlist.
    write_bytes(dir / "latin1.json", "{\"name\": \"caf\xE9\"}");
    EXPECT_TRUE(read_modlist_file(dir / "latin1.json").error().is_io());
}

TEST(ReadModlistFile, BoundsWhatTheObjectStreamsOfOneFileMayUnpack) {
    TempDir dir;
    const std::string list_json = R"({"name": "Packed", "mods": [{"modId": "a"}]})";
    const std::string packed =
        pdf_with_info("TOVRIN:MODLIST:" + list_json, std::nullopt, false, true);
    // Checks the fixture itself: if the key were visible in the raw bytes, the Info would not be
    // compressed and the rest would prove nothing about object streams.
    ASSERT_EQ(packed.find("/Subject"), std::string::npos) << "the Info sits in an object stream";
    write_bytes(dir / "packed.pdf", packed);
    const auto read = read_modlist_file(dir / "packed.pdf");
    ASSERT_TRUE(read.ok()) << display_core_error(read.error());
    EXPECT_EQ(read->name, "Packed");
    {
        // The xref stream (PNG predictor) and the object stream decode through the bounded
        // filters without qpdf falling back on its recovery.
        PdfDecodeBudget budget;
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile("packed.pdf", packed.data(), packed.size());
        // qpdf resolves objects lazily, so it is this lookup that unpacks the object stream. The
        // warning and budget checks have to come after it. Suppressing warnings stops them being
        // printed, but anyWarnings still reports them.
        EXPECT_TRUE(pdf.getTrailer().getKey("/Info").getKey("/Subject").isString());
        EXPECT_FALSE(pdf.anyWarnings());
        EXPECT_FALSE(budget.exceeded());
    }

    // A small file whose metadata unpacks to 20 MiB.
    const std::string heavy = pdf_with_info(
        "TOVRIN:MODLIST:" + std::string(20u << 20, ' ') + list_json, std::nullopt, false, true);
    // The packed size is far below the 64 MiB file limit, so the refusal can come only from the
    // amount unpacked.
    EXPECT_LT(heavy.size(), 1u << 20);
    write_bytes(dir / "heavy.pdf", heavy);
    EXPECT_EQ(read_error(dir / "heavy.pdf"),
              "Could not parse " + (dir / "heavy.pdf").string() +
                  ": The PDF could not be read: its compressed data unpacks to more than 16 MiB");
}

// A PDF whose Info dictionary sits in an object stream that asks for a PNG predictor with rows
// of 512 MiB (16,777,216 columns of 16 colours at 16 bits each) before a byte of it is decoded;
// an uncompressed xref stream finds it.
std::string predictor_row_bomb() {
    std::string pdf = "%PDF-1.5\n";
    // Indexed by object number; entry 0 stays unused because object 0 is the head of the free
    // list.
    std::vector<std::size_t> offsets(6, 0);
    auto object = [&](int n, const std::string& body) {
        // The position is recorded before anything is appended, since the table must point at the
        // object's number.
        offsets[n] = pdf.size();
        pdf += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
    };
    object(1, "<</Type/Catalog/Pages 2 0 R>>");
    object(2, "<</Type/Pages/Kids[]/Count 0>>");
    // "4 0 " is the stream's index: object 4 starts at offset 0 after it. Its four characters are
    // the /First value, so the two must change together.
    const std::string packed = "4 0 <</Subject(TOVRIN:MODLIST:{})>>";
    object(3,
           "<</Type/ObjStm/N 1/First 4/Filter/FlateDecode/DecodeParms<</Predictor 12"
           "/Columns 16777216/Colors 16/BitsPerComponent 16>>/Length " +
               std::to_string(packed.size()) + ">>\nstream\n" + packed + "\nendstream");
    // The table also lists itself, so its own position must be known before its rows are built.
    offsets[5] = pdf.size();
    std::string rows;  // W [1 4 2]: type, offset or stream number, generation or index
    auto row = [&](int type, std::uint32_t second, std::uint16_t third) {
        rows += static_cast<char>(type);
        // Numbers are stored with the high byte first: offset 300 becomes 0, 0, 1, 44. A row takes
        // 1 + 4 + 2 = 7 bytes, matching /W.
        for (int shift = 24; shift >= 0; shift -= 8) rows += static_cast<char>(second >> shift);
        rows += static_cast<char>(third >> 8);
        rows += static_cast<char>(third);
    };
    // Rows carry no object number; their order gives it. They must run from 0 to 5, as /Size 6
    // says.
    row(0, 0, 65535);
    for (int n = 1; n <= 3; ++n) row(1, static_cast<std::uint32_t>(offsets[n]), 0);
    row(2, 3, 0);  // object 4: the first in object stream 3
    row(1, static_cast<std::uint32_t>(offsets[5]), 0);
    pdf += "5 0 obj\n<</Type/XRef/Size 6/W[1 4 2]/Root 1 0 R/Info 4 0 R/Length " +
           std::to_string(rows.size()) + ">>\nstream\n" + rows + "\nendstream\nendobj\n";
    pdf += "startxref\n" + std::to_string(offsets[5]) + "\n%%EOF\n";
    return pdf;
}

TEST(ReadModlistFile, RefusesPredictorRowsLargerThanTheDecodeBudget) {
    TempDir dir;
    const std::string bomb = predictor_row_bomb();
    EXPECT_LT(bomb.size(), 1024u);
    const fs::path path = dir / "rows.pdf";
    write_bytes(path, bomb);
    // The read runs in a child process because the memory limit would otherwise bind the tests
    // that follow. One predictor row needs 512 MiB, as much as the whole allowance, so allocating
    // it would fail. If the limit can't be set, the empty result fails the comparison below
    // instead of passing unnoticed.
    const auto run = testing::run_in_child([&] {
        if (!testing::limit_address_space_growth(std::uint64_t{512} << 20)) return std::string();
        return read_error(path);
    });
    ASSERT_TRUE(run.exited) << "exit code " << run.exit_code << ", signal " << run.signal << ": "
                            << run.text;
    // The Info object can't be unpacked, so the file counts as one without modlist data.
    EXPECT_EQ(run.text, "Could not parse " + path.string() +
                            ": This PDF wasn't made by Tovrin (it has no modlist data).");
}

TEST(ReadModlistFile, ReadsEveryFormOfPayload) {
    TempDir dir;
    const std::string list_json = R"({"name": "Raw", "mods": [{"modId": "a"}]})";
    // Four entries of which one is counted: the second repeats the first, the third has a blank
    // modId and the fourth lacks content.
    const std::string configs_json =
        R"({"configurations": [{"modId": "a", "fileName": "a.json", "content": "1"},
                               {"modId": "a", "fileName": "a.json", "content": "1"},
                               {"modId": " ", "fileName": "b.json", "content": "2"},
                               {"modId": "c", "fileName": "c.json"}]})";
    std::string wrapped = encode_base64(list_json);
    // Breaks and blanks inside the Base64 text imitate a program that rewraps long metadata.
    wrapped.insert(8, "\r\n ");
    wrapped.insert(20, "\n");
    struct Case {
        std::string subject;
        std::optional<std::string> keywords;
        std::string outcome;  // the error's message, or the name and config count
    };
    // The prefixes are matched by case, and so is the NONE marker: blanks around it are ignored,
    // but "none" is taken as data and found damaged. Keywords without the prefix count as no
    // configs. A list payload that is blank or not UTF-8 is damaged, while valid JSON of the wrong
    // shape gets a message of its own.
    const Case cases[] = {
        {"TOVRIN:MODLIST:" + list_json, std::nullopt, "Raw/-"},
        {"  TOVRIN:MODLIST:" + wrapped + "  ", "TOVRIN:CONFIG: NONE ", "Raw/-"},
        {"TOVRIN:MODLIST:" + encode_base64(list_json),
         "TOVRIN:CONFIG:" + encode_base64(configs_json), "Raw/1"},
        {"TOVRIN:MODLIST:" + list_json, "TOVRIN:CONFIG:none",
         "The config data in this PDF is damaged."},
        {"TOVRIN:MODLIST:" + list_json, "other keywords", "Raw/-"},
        {"TOVRIN:MODLIST:" + list_json, "TOVRIN:CONFIG:{\"configurations\": 3}",
         "The config list is damaged: invalid type: integer `3`, expected a sequence"},
        {"TOVRIN:MODLIST:" + encode_base64("caf\xE9"), std::nullopt,
         "The modlist data in this PDF is damaged."},
        {"TOVRIN:MODLIST:   ", std::nullopt, "The modlist data in this PDF is damaged."},
        {"TOVRIN:MODLIST:[1]", std::nullopt, "The file is not a modlist."},
        {"tovrin:modlist:" + list_json, std::nullopt,
         "This PDF wasn't made by Tovrin (it has no modlist data)."},
    };
    for (const Case& c : cases) {
        write_bytes(dir / "p.pdf", pdf_with_info(c.subject, c.keywords));
        const auto list = read_modlist_file(dir / "p.pdf");
        std::string outcome;
        if (list.ok()) {
            // "-" marks configs that are absent, so that they can't be confused with an empty
            // list, which would give 0.
            outcome = list->name.value_or("?") + "/" +
                      (list->configurations ? std::to_string(list->configurations->size()) : "-");
        } else {
            const std::string text = display_core_error(list.error());
            // Drops the leading "Could not parse" and path; 6 is the length of ".pdf: ".
            outcome = text.substr(text.find(".pdf: ") + 6);
        }
        EXPECT_EQ(outcome, c.outcome) << c.subject;
    }
    write_bytes(dir / "direct.pdf",
                pdf_with_info("TOVRIN:MODLIST:" + list_json, std::nullopt, true));
    EXPECT_EQ(read_modlist_file(dir / "direct.pdf")->name, "Raw");
}

}  // namespace
}  // namespace tovrin::modlists
