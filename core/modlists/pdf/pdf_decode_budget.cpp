/*
 * Replaces the filters qpdf uses for Flate and RunLength streams with ones that charge decoded
 * bytes to a budget held per thread, and refuses LZW streams. Creating a budget registers the
 * filters and makes it current; destroying it brings back the one before. For a Flate stream the
 * parameters are checked first and the pipelines built next: the inflater writes into a counter,
 * which feeds the predictor, if there is one, and then qpdf's own target. A charge that does not
 * fit throws, which ends the decoding.
 */
#include "core/modlists/pdf/pdf_decode_budget.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <qpdf/Pipeline.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_RunLength.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFStreamFilter.hh>
#include <stdexcept>
#include <string>
#include <vector>

namespace tovrin::modlists {

namespace {

thread_local PdfDecodeBudget* current_budget = nullptr;

// Passes the decoded bytes on, taking them from the thread's budget first.
class CountedPipeline final : public Pipeline {
public:
    explicit CountedPipeline(Pipeline* next) : Pipeline("decode budget", next) {}
    void write(unsigned char const* data, size_t len) override {
        PdfDecodeBudget* budget = PdfDecodeBudget::current();
        // The charge comes before the bytes are passed on, so nothing past the limit reaches the
        // next pipeline.
        if (budget && !budget->take(len))
            throw std::runtime_error("the decoded data is larger than the reader allows");
        getNext()->write(data, len);
    }
    void finish() override { getNext()->finish(); }
};

// The PNG predictors (types None, Sub, Up, Average and Paeth chosen per row) and the TIFF
// predictor 2 for 8-bit components, undone row by row as qpdf's own filter does; an incomplete
// last row is completed with zeros.
class PredictorPipeline final : public Pipeline {
public:
    // A PNG row carries its type in an extra leading byte. The previous row starts as zeros, from
    // which the first row is predicted.
    PredictorPipeline(Pipeline* next, bool png, std::size_t row_bytes, std::size_t pixel_bytes)
        : Pipeline("predictor", next),
          png_(png),
          pixel_bytes_(pixel_bytes),
          row_(row_bytes + (png ? 1 : 0)),
          previous_(row_bytes) {}

    void write(unsigned char const* data, size_t len) override {
        for (std::size_t i = 0; i < len; ++i) {
            row_[filled_++] = data[i];
            if (filled_ == row_.size()) emit_row();
        }
    }
    void finish() override {
        if (filled_ > 0) {
            // Clears what the row before left in the buffer, which would otherwise be decoded as
            // data.
            std::fill(row_.begin() + static_cast<std::ptrdiff_t>(filled_), row_.end(), 0);
            emit_row();
        }
        getNext()->finish();
    }

private:
    void emit_row() {
        unsigned char* cur = row_.data() + (png_ ? 1 : 0);
        const std::size_t n = previous_.size();
        const int type = png_ ? row_[0] : -1;
        // The row is restored in place and in ascending order, because `left` must be a byte
        // already restored, while `previous_` must still hold the row above.
        for (std::size_t i = 0; i < n; ++i) {
            const int left = i >= pixel_bytes_ ? cur[i - pixel_bytes_] : 0;
            const int up = previous_[i];
            const int up_left = i >= pixel_bytes_ ? previous_[i - pixel_bytes_] : 0;
            int add = 0;
            switch (type) {
                case -1:  // TIFF: the same component of the pixel before
                case 1:
                    add = left;
                    break;
                case 0:
                    break;
                case 2:
                    add = up;
                    break;
                case 3:
                    add = (left + up) / 2;
                    break;
                case 4: {
                    // Paeth picks the neighbour closest to p, ties going to left, then up. With
                    // left 10, up 20 and up_left 12, p is 18, the distances are 8, 2 and 6, and up
                    // is added.
                    const int p = left + up - up_left;
                    const int pa = std::abs(p - left), pb = std::abs(p - up),
                              pc = std::abs(p - up_left);
                    add = pa <= pb && pa <= pc ? left : pb <= pc ? up : up_left;
                    break;
                }
                default:
                    throw std::runtime_error("invalid PNG predictor in the stream");
            }
            // The sum wraps at 256: 250 plus 10 gives 4.
            cur[i] = static_cast<unsigned char>(cur[i] + add);
        }
        std::copy(cur, cur + n, previous_.begin());
        getNext()->write(cur, n);
        filled_ = 0;
    }

    const bool png_;
    const std::size_t pixel_bytes_;
    std::vector<unsigned char> row_;
    std::vector<unsigned char> previous_;
    std::size_t filled_ = 0;
};

// /FlateDecode with its predictors, the inflated bytes counted.
class BoundedFlate final : public QPDFStreamFilter {
public:
    // Returning false tells qpdf that the stream cannot be decoded. Without parameters the
    // inflated bytes pass on unpredicted.
    bool setDecodeParms(QPDFObjectHandle parms) override {
        if (parms.isNull()) return true;
        if (!parms.isDictionary()) return false;
        auto integer = [&](const char* key, long long fallback, long long& out) {
            QPDFObjectHandle value = parms.getKey(key);
            if (value.isNull()) {
                out = fallback;
                return true;
            }
            if (!value.isInteger()) return false;
            out = value.getIntValue();
            return true;
        };
        long long predictor = 1, colors = 1, bits = 8, columns = 1;
        if (!integer("/Predictor", 1, predictor) || !integer("/Colors", 1, colors) ||
            !integer("/BitsPerComponent", 8, bits) || !integer("/Columns", 1, columns))
            return false;
        if (predictor == 1) return true;
        const bool bits_ok = bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16;
        // These limits also keep the product below within range: 2^24 columns, 256 colors and 16
        // bits make 2^36.
        if (!bits_ok || colors < 1 || colors > 256 || columns < 1 || columns > (1 << 24))
            return false;
        if (predictor == 2 && bits != 8) return false;  // other TIFF depths: not read here
        if (predictor != 2 && (predictor < 10 || predictor > 15)) return false;
        // Values 10 to 15 are treated alike, because each PNG row names its own type.
        png_ = predictor >= 10;
        predicted_ = true;
        // Rounded up to whole bytes: 5 columns of one 4-bit color are 20 bits and take 3 bytes.
        row_bytes_ = static_cast<std::size_t>((columns * colors * bits + 7) / 8);
        pixel_bytes_ = static_cast<std::size_t>(std::max(1LL, (colors * bits + 7) / 8));
        if (!png_) pixel_bytes_ = static_cast<std::size_t>(colors);
        // The parameters alone can ask for rows of gigabytes, held before a byte is decoded: a
        // stream whose row buffers could not fit in what may still be decoded is not decoded.
        return row_buffer_bytes() <= decodable_bytes_left();
    }

    // The chain is built from its end, as each pipeline needs the next one. The filter owns these
    // pipelines and must outlive the returned pointer.
    Pipeline* getDecodePipeline(Pipeline* next) override {
        if (predicted_) {
            // The two row buffers count like decoded bytes.
            PdfDecodeBudget* budget = PdfDecodeBudget::current();
            // The parameter check only compared sizes; here the bytes are taken, before the
            // buffers are allocated. Rows of 1000 bytes cost 2001.
            if (budget && !budget->take(row_buffer_bytes()))
                throw std::runtime_error("the decoded data is larger than the reader allows");
            predictor_ = std::make_unique<PredictorPipeline>(next, png_, row_bytes_, pixel_bytes_);
            next = predictor_.get();
        }
        // Counting happens ahead of the predictor, which writes no more than it reads, apart from
        // a last row filled up with zeros.
        counted_ = std::make_unique<CountedPipeline>(next);
        inflate_ = std::make_unique<Pl_Flate>("inflate", counted_.get(), Pl_Flate::a_inflate);
        return inflate_.get();
    }

private:
    // The current row (with its PNG type byte) and the previous one.
    std::size_t row_buffer_bytes() const { return 2 * row_bytes_ + 1; }

    static std::size_t decodable_bytes_left() {
        const PdfDecodeBudget* budget = PdfDecodeBudget::current();
        return budget ? budget->left() : kMaxPdfDecodedBytes;
    }

    bool predicted_ = false;
    bool png_ = false;
    std::size_t row_bytes_ = 0;
    std::size_t pixel_bytes_ = 1;
    std::unique_ptr<PredictorPipeline> predictor_;
    std::unique_ptr<CountedPipeline> counted_;
    std::unique_ptr<Pl_Flate> inflate_;
};

// /RunLengthDecode, which turns two bytes into up to 128: its output counted.
class BoundedRunLength final : public QPDFStreamFilter {
public:
    Pipeline* getDecodePipeline(Pipeline* next) override {
        counted_ = std::make_unique<CountedPipeline>(next);
        decode_ =
            std::make_unique<Pl_RunLength>("run length", counted_.get(), Pl_RunLength::a_decode);
        return decode_.get();
    }
    bool isSpecializedCompression() override { return true; }

private:
    std::unique_ptr<CountedPipeline> counted_;
    std::unique_ptr<Pl_RunLength> decode_;
};

// /LZWDecode: never decoded.
class RefusedLzw final : public QPDFStreamFilter {
public:
    bool setDecodeParms(QPDFObjectHandle) override { return false; }
    Pipeline* getDecodePipeline(Pipeline*) override {
        throw std::runtime_error("LZW streams are not read");
    }
};

// The registration is process-wide. The factories give out a new filter each time, since a filter
// keeps the parameters and pipelines of one stream.
void register_bounded_filters() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        QPDF::registerStreamFilter("/FlateDecode", [] { return std::make_shared<BoundedFlate>(); });
        QPDF::registerStreamFilter("/RunLengthDecode",
                                   [] { return std::make_shared<BoundedRunLength>(); });
        QPDF::registerStreamFilter("/LZWDecode", [] { return std::make_shared<RefusedLzw>(); });
    });
}

}  // namespace

// Keeping the previous budget allows nesting, so budgets on a thread must end in reverse order.
// Bytes taken from an inner budget are not charged to the outer one.
PdfDecodeBudget::PdfDecodeBudget(std::size_t bytes) : left_(bytes), previous_(current_budget) {
    // Done before the thread's pointer is changed, so a throw here cannot leave it at an object
    // that was never constructed.
    register_bounded_filters();
    current_budget = this;
}

PdfDecodeBudget::~PdfDecodeBudget() { current_budget = previous_; }

PdfDecodeBudget* PdfDecodeBudget::current() { return current_budget; }

// A refused request takes nothing but blocks all later ones: from 100 bytes, taking 60 leaves 40,
// then 50 is refused, and after that even 10.
bool PdfDecodeBudget::take(std::size_t bytes) {
    if (exceeded_ || bytes > left_) {
        exceeded_ = true;
        return false;
    }
    left_ -= bytes;
    return true;
}

}  // namespace tovrin::modlists
