// The PDF writer of the modlist PDF: the document's bytes built in one buffer, object by object,
// then the cross-reference table and the trailer. The caller numbers the objects 1, 2, 3, ... and
// writes them in that order (a reference may point forward to a number not written yet); the
// writer records where each one starts. Bodies are PDF syntax the caller composes with the
// helpers below; the writer itself knows only objects, streams, strings and the file's frame.
//
// One PdfWriter belongs to one rendering; any thread. Nothing here fails.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

namespace tovrin::modlists {

class PdfWriter {
public:
    // The header "%PDF-1.5" and its binary comment; `expected_bytes` is reserved up front.
    explicit PdfWriter(std::size_t expected_bytes);
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    // The next object, numbered one past the previous one: `body` is its dictionary or value.
    void object(std::string_view body);
    // The next object as a stream of `data`, Flate-compressed when that makes it smaller; `data`
    // is not kept.
    void stream(std::string_view data);

    // The cross-reference table and a trailer with `root`, `info` and an ID derived from the
    // document's contents; the writer is spent afterwards.
    std::string finish(int root, int info);

    // The buffer of the object being composed, for a caller that builds a body in place: call
    // begin_object, append to out(), then end_object.
    void begin_object();
    std::string& out() { return out_; }
    void end_object();

private:
    std::string out_;
    std::vector<std::size_t> offsets_;  // of objects 1, 2, ...
    z_stream deflate_{};
    bool deflate_ready_ = false;
    std::string deflated_;  // reused for every stream
};

// Appends the reference "n 0 R".
void append_reference(std::string& out, int number);

// Appends `bytes` as a PDF string: a literal string with the usual escapes, or a hexadecimal one
// when more than a fifth of a string without a run of six printable characters is not printable
// ASCII (binary data, a UTF-16BE text string).
void append_pdf_string(std::string& out, std::string_view bytes);

}  // namespace tovrin::modlists
