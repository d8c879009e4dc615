// What the PDF reader may decode for one file. A PDF of a megabyte can hold an object stream or
// an xref stream that inflates to gigabytes (compressed streams nested in filter chains multiply
// that); qpdf decodes such streams whole while it looks for the document information.
//
// While a PdfDecodeBudget lives on a thread, the Flate and RunLength streams qpdf decodes on that
// thread count their decoded bytes against it; the decoding that would pass it fails, and the
// budget remembers that it was exceeded. The two row buffers of a predictor count too, and a
// stream whose rows could not fit in what is left is not decoded at all (qpdf then goes on as
// for any stream it cannot decode). On threads without a budget the replacement filters decode
// like qpdf's own, with rows bounded by kMaxPdfDecodedBytes. LZW streams are no longer decoded by
// this process at all: a modlist PDF never holds one, and their output cannot be bounded without an
// LZW decoder of our own.
//
// The filters are registered with qpdf once per process, on the first budget. Kept to C++17, like
// the rest of the PDF reader.
#pragma once

#include <cstddef>

namespace tovrin::modlists {

// Decoded bytes one PDF may produce: a modlist PDF's document information is a few hundred KiB.
inline constexpr std::size_t kMaxPdfDecodedBytes = 16u << 20;

class PdfDecodeBudget {
public:
    explicit PdfDecodeBudget(std::size_t bytes = kMaxPdfDecodedBytes);
    ~PdfDecodeBudget();
    PdfDecodeBudget(const PdfDecodeBudget&) = delete;
    PdfDecodeBudget& operator=(const PdfDecodeBudget&) = delete;

    bool exceeded() const { return exceeded_; }
    // What may still be taken.
    std::size_t left() const { return exceeded_ ? 0 : left_; }

    // The budget of this thread, or null; for the filters.
    static PdfDecodeBudget* current();
    // Takes `bytes` from the budget; false (and exceeded from then on) when they do not fit.
    bool take(std::size_t bytes);

private:
    std::size_t left_;
    bool exceeded_ = false;
    PdfDecodeBudget* previous_;
};

}  // namespace tovrin::modlists
