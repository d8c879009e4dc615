/*
 * Builds a PDF by appending to one string. begin_object notes the current length of that string as
 * the object's offset, so an object must be ended before the next one begins, and finish turns the
 * noted offsets into the cross-reference table. Streams share one deflate state and one scratch
 * buffer, which the destructor and the next call rely on. finish has to come last, because it
 * moves the string out of the writer.
 */
#include "core/modlists/pdf/pdf_writer.h"

#include <fmt/format.h>
#include <sodium.h>

namespace tovrin::modlists {

namespace {

bool printable(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

bool literal_control(unsigned char c) {
    return c == '\n' || c == '\r' || c == '\t' || c == '\b' || c == '\f';
}

// Line breaks, tabs, backspaces and form feeds count towards the readable run, as they have short
// escapes. The UTF-16BE text FE FF 00 41 has three unprintable bytes of four, and 15 > 4 selects
// hexadecimal. An empty string gives 0 > 0 and stays literal, "()".
bool wants_hex(std::string_view bytes) {
    std::size_t unprintable = 0;
    int run = 0;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == 0 || !(printable(c) || literal_control(c))) {
            ++unprintable;
            run = 0;
        } else if (++run > 5) {
            return false;  // a readable stretch: the string is text
        }
    }
    return 5 * unprintable > bytes.size();
}

void append_number(std::string& out, std::size_t value) {
    // A 64-bit value has at most 20 digits. format_to_n adds no terminating zero, so the length is
    // taken from the end pointer it returns.
    char digits[24];
    const char* end = fmt::format_to_n(digits, sizeof digits, "{}", value).out;
    out.append(digits, static_cast<std::size_t>(end - digits));
}

}  // namespace

void append_reference(std::string& out, int number) {
    append_number(out, static_cast<std::size_t>(number));
    out += " 0 R";
}

void append_pdf_string(std::string& out, std::string_view bytes) {
    if (wants_hex(bytes)) {
        static constexpr char hex[] = "0123456789abcdef";
        out += '<';
        for (const char ch : bytes) {
            const auto c = static_cast<unsigned char>(ch);
            out += hex[c >> 4];
            out += hex[c & 15];
        }
        out += '>';
        return;
    }
    out += '(';
    // Unescaped bytes are copied a run at a time. For "a(b" the loop stops at index 1, appends "a"
    // and the escape, and moves plain to 2; the append after the loop adds "b", giving "(a\(b)".
    std::size_t plain = 0;  // start of the run of bytes that need no escape
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (printable(c) && c != '(' && c != ')' && c != '\\') continue;
        out.append(bytes.substr(plain, i - plain));
        plain = i + 1;
        // The escapes with a character of their own; any other byte is written in octal.
        static constexpr std::string_view kNamed = "\n\r\t\b\f()\\";
        // Matches kNamed position by position, so a character added to one string needs its
        // partner at the same index in the other.
        static constexpr std::string_view kNamedAs = "nrtbf()\\";
        const std::size_t named = kNamed.find(static_cast<char>(c));
        if (named != std::string_view::npos) {
            const char escape[] = {'\\', kNamedAs[named]};
            out.append(escape, sizeof escape);
        } else {
            // All three digits are written even for small values, so that a digit following in the
            // text is not read as part of the escape. Byte E9 splits into 3, 5 and 1 and becomes
            // \351.
            const char octal[] = {'\\', static_cast<char>('0' + (c >> 6)),
                                  static_cast<char>('0' + (c >> 3 & 7)),
                                  static_cast<char>('0' + (c & 7))};
            out.append(octal, sizeof octal);
        }
    }
    out.append(bytes.substr(plain));
    out += ')';
}

PdfWriter::PdfWriter(std::size_t expected_bytes) {
    out_.reserve(expected_bytes);
    // The comment of bytes above 127 tells transfer programs that the file is binary.
    out_ += "%PDF-1.5\n%\xBF\xF7\xA2\xFE\n";
}

PdfWriter::~PdfWriter() {
    // deflateEnd may only run on a state that deflateInit has set up.
    if (deflate_ready_) deflateEnd(&deflate_);
}

void PdfWriter::begin_object() {
    // The offset is stored before the number is written, so the new size of offsets_ is the
    // object's number: the first object gets 1.
    offsets_.push_back(out_.size());
    append_number(out_, offsets_.size());
    out_ += " 0 obj\n";
}

void PdfWriter::end_object() { out_ += "\nendobj\n"; }

void PdfWriter::object(std::string_view body) {
    begin_object();
    out_ += body;
    end_object();
}

void PdfWriter::stream(std::string_view data) {
    // One deflate state for every stream of the document, reset between them: the output is
    // what zlib's compress() gives, without setting up its tables for each page.
    if (!deflate_ready_) {
        // When the setup fails the flag stays false: this stream is written uncompressed and the
        // next call tries the setup again.
        deflate_ready_ = deflateInit(&deflate_, Z_DEFAULT_COMPRESSION) == Z_OK;
    } else {
        deflateReset(&deflate_);
    }
    bool deflated = false;
    if (deflate_ready_) {
        // With room for deflateBound bytes, a single deflate call with Z_FINISH can complete the
        // stream.
        deflated_.resize(deflateBound(&deflate_, static_cast<uLong>(data.size())));
        deflate_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        deflate_.avail_in = static_cast<uInt>(data.size());
        deflate_.next_out = reinterpret_cast<Bytef*>(deflated_.data());
        deflate_.avail_out = static_cast<uInt>(deflated_.size());
        // Output that is not smaller is dropped in favour of the raw data. Empty data takes this
        // path too, since the zlib frame alone is longer than nothing.
        deflated = deflate(&deflate_, Z_FINISH) == Z_STREAM_END && deflate_.total_out < data.size();
        if (deflated) deflated_.resize(deflate_.total_out);
    }
    const std::string_view bytes = deflated ? std::string_view(deflated_) : data;
    begin_object();
    out_ += deflated ? "<< /Filter /FlateDecode /Length " : "<< /Length ";
    // The length stands ahead of the data, which is why compression is finished before the object
    // begins. It leaves out the line break before "endstream".
    append_number(out_, bytes.size());
    out_ += " >>\nstream\n";
    out_ += bytes;
    out_ += "\nendstream";
    end_object();
}

std::string PdfWriter::finish(int root, int info) {
    // The file identifier: a hash of everything written so far, so one document always gets the
    // same one.
    unsigned char hash[16];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(out_.data()),
                       out_.size(), nullptr, 0);
    std::string id;
    for (unsigned char c : hash) id += fmt::format("{:02x}", c);

    // This position is what startxref reports at the end, so it must be taken before "xref" is
    // appended.
    const std::size_t xref = out_.size();
    out_.reserve(out_.size() + 20 * (offsets_.size() + 1) + 200);
    out_ += "xref\n0 ";
    append_number(out_, offsets_.size() + 1);
    // Entry 0 is the head of the free list and belongs to no object, hence the + 1 in the counts
    // here and in /Size.
    out_ += "\n0000000000 65535 f \n";
    char entry[24];
    for (std::size_t offset : offsets_) {
        // An entry must be exactly 20 bytes, including the blank before the line break, because
        // readers find entry n by multiplication. The first object follows the 15 header bytes, so
        // its entry is "0000000015 00000 n ".
        const char* end = fmt::format_to_n(entry, sizeof entry, "{:010} 00000 n \n", offset).out;
        out_.append(entry, static_cast<std::size_t>(end - entry));
    }
    out_ += "trailer << /Info ";
    append_reference(out_, info);
    out_ += " /Root ";
    append_reference(out_, root);
    out_ += " /Size ";
    append_number(out_, offsets_.size() + 1);
    out_ += fmt::format(" /ID [<{0}><{0}>] >>\nstartxref\n{1}\n%%EOF\n", id, xref);
    return std::move(out_);
}

}  // namespace tovrin::modlists
