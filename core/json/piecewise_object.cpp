#include "core/json/piecewise_object.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <tbb/parallel_for.h>
#include <unistd.h>

#include "core/fsutil/owned_fd.h"

namespace tovrin::json {

namespace {

constexpr std::size_t block_bytes = std::size_t{1} << 20;

// The text, whole in memory or read from a file in blocks, by absolute position. Bytes before the
// position given to release_before may be dropped; a slice is valid until the next byte() call.
class Source {
public:
    explicit Source(std::string_view text) : window_(text) {}
    explicit Source(int fd) : fd_(fd) {}

    // The byte at `pos`, or -1 past the end (or after a read error).
    int byte(std::size_t pos) {
        while (pos >= base_ + window_.size())
            if (!read_block()) return -1;
        return static_cast<unsigned char>(window_[pos - base_]);
    }
    // The bytes from `pos` to the end of what is read, reading more when none are left; empty at
    // the end of the text.
    std::string_view ahead(std::size_t pos) {
        while (pos >= base_ + window_.size())
            if (!read_block()) return {};
        return window_.substr(pos - base_);
    }
    std::string_view slice(std::size_t from, std::size_t to) const {
        return window_.substr(from - base_, to - from);
    }
    void release_before(std::size_t pos) { keep_from_ = std::max(keep_from_, pos); }
    bool failed() const { return failed_; }

private:
    bool read_block() {
        if (fd_ < 0 || at_end_) return false;
        buffer_.erase(0, keep_from_ - base_);
        base_ = keep_from_;
        const std::size_t kept = buffer_.size();
        buffer_.resize(kept + block_bytes);
        ssize_t got = 0;
        do {
            got = ::read(fd_, buffer_.data() + kept, block_bytes);
        } while (got < 0 && errno == EINTR);
        if (got <= 0) {
            failed_ = got < 0;
            at_end_ = true;
            got = 0;
        }
        buffer_.resize(kept + static_cast<std::size_t>(got));
        window_ = buffer_;
        return got > 0;
    }

    int fd_ = -1;
    std::string buffer_;
    std::string_view window_;
    std::size_t base_ = 0;  // the position of window_[0]
    std::size_t keep_from_ = 0;
    bool at_end_ = false;
    bool failed_ = false;
};

bool is_blank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The bytes that open or close a value, or part one from the next.
bool is_structural(char c) {
    return c == '"' || c == '[' || c == ']' || c == '{' || c == '}' || c == ',';
}

bool all_blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return is_blank(c); });
}

// One piece read between `wrap` brackets, so that it has the nesting depth it has in the whole
// text, and the value inside the outermost bracket (the piece itself when not wrapped).
struct Piece {
    Document document;
    Value value;
};

std::string wrapped(std::string_view body, int wrap) {
    std::string text;
    text.reserve(body.size() + 2 * static_cast<std::size_t>(wrap));
    text.append(static_cast<std::size_t>(wrap), '[');
    text.append(body);
    text.append(static_cast<std::size_t>(wrap), ']');
    return text;
}

std::optional<Piece> read_wrapped(std::string_view text, int wrap,
                                  DuplicateKeys duplicates) {
    auto document = Document::parse(text, duplicates);
    if (!document) return std::nullopt;
    Value value = document->root();
    if (wrap > 0) {
        if (value.size() != 1) return std::nullopt;
        value = value.at(0);
    }
    return Piece{std::move(document).value(), value};
}

std::optional<Piece> read_piece(std::string_view body, int wrap, DuplicateKeys duplicates) {
    return read_wrapped(wrapped(body, wrap), wrap, duplicates);
}

class Cutter {
public:
    Cutter(Source& source, const PiecewiseVisitor& visitor) : source_(source), visitor_(visitor) {}

    PiecewiseOutcome run() {
        skip_blanks();
        if (peek() != '{') return PiecewiseOutcome::NotRead;
        ++pos_;
        skip_blanks();
        if (peek() == '}') return finish();
        std::vector<std::string> keys;
        for (;;) {
            auto key = read_key();
            if (!key || std::find(keys.begin(), keys.end(), *key) != keys.end())
                return PiecewiseOutcome::NotRead;
            keys.push_back(*key);
            skip_blanks();
            if (peek() != ':') return PiecewiseOutcome::NotRead;
            ++pos_;
            skip_blanks();
            source_.release_before(pos_);
            const auto outcome = *key == visitor_.array_key && peek() == '[' ? read_array()
                                                                             : read_member(*key);
            if (outcome) return *outcome;
            const int next = peek();
            if (next == '}') return finish();
            if (next != ',') return PiecewiseOutcome::NotRead;
            ++pos_;
            skip_blanks();
        }
    }

private:
    int peek() { return source_.byte(pos_); }

    void skip_blanks() {
        while (is_blank(peek())) ++pos_;
    }

    // Moves past the string that starts at the current position; false when it does not close.
    bool skip_string() {
        ++pos_;
        for (;;) {
            const std::string_view bytes = source_.ahead(pos_);
            if (bytes.empty()) return false;
            std::size_t i = 0;
            while (i < bytes.size() && bytes[i] != '"' && bytes[i] != '\\') ++i;
            pos_ += i;
            if (i == bytes.size()) continue;
            ++pos_;
            if (bytes[i] == '"') return true;
            if (peek() < 0) return false;  // the escaped byte
            ++pos_;
        }
    }

    // Moves to the end of the value that starts here: the first "," or closing bracket outside
    // any bracket the value opens. That byte, or -1 at the end of the text.
    int skip_value() {
        std::size_t depth = 0;
        for (;;) {
            const std::string_view bytes = source_.ahead(pos_);
            if (bytes.empty()) return -1;
            std::size_t i = 0;
            for (; i < bytes.size(); ++i) {
                const char c = bytes[i];
                if (!is_structural(c)) continue;
                if (c == '"') break;
                if (c == '[' || c == '{') {
                    ++depth;
                } else if (c == ',' && depth > 0) {
                    continue;
                } else if (c == ',' || depth == 0) {
                    pos_ += i;
                    return static_cast<unsigned char>(c);
                } else {
                    --depth;
                }
            }
            pos_ += i;
            if (i < bytes.size() && !skip_string()) return -1;
        }
    }

    std::optional<std::string> read_key() {
        if (peek() != '"') return std::nullopt;
        const std::size_t start = pos_;
        if (!skip_string()) return std::nullopt;
        auto piece = read_piece(source_.slice(start, pos_), 0, visitor_.duplicates);
        if (!piece || !piece->value.is_string()) return std::nullopt;
        return std::string(piece->value.get_string());
    }

    // A member other than the long array; nothing when the read goes on.
    std::optional<PiecewiseOutcome> read_member(const std::string& key) {
        const std::size_t start = pos_;
        const int end = skip_value();
        if (end != ',' && end != '}') return PiecewiseOutcome::NotRead;
        auto piece = read_piece(source_.slice(start, pos_), 1, visitor_.duplicates);
        if (!piece) return PiecewiseOutcome::NotRead;
        if (!visitor_.member(key, piece->value)) return PiecewiseOutcome::Stopped;
        return std::nullopt;
    }

    // The long array, in runs of whole elements; nothing when the read goes on.
    std::optional<PiecewiseOutcome> read_array() {
        ++pos_;
        skip_blanks();
        if (peek() == ']') {
            batch_.push_back(Run{"[[]]", 0});
            if (auto outcome = read_batch()) return outcome;
        } else {
            std::size_t run_start = pos_;
            for (;;) {
                const int end = skip_value();
                if (end != ',' && end != ']') return PiecewiseOutcome::NotRead;
                if (end == ']' || pos_ - run_start >= visitor_.run_bytes) {
                    const auto run = source_.slice(run_start, pos_);
                    // An empty last run would read as no element where the text has a stray comma.
                    if (all_blank(run)) return PiecewiseOutcome::NotRead;
                    batch_.push_back(Run{wrapped(run, 2), run.size()});
                    run_start = pos_ + 1;
                    source_.release_before(run_start);
                    if (end == ']' || batch_.size() >= visitor_.runs_at_once)
                        if (auto outcome = read_batch()) return outcome;
                }
                if (end == ']') break;
                ++pos_;
            }
        }
        ++pos_;
        skip_blanks();
        return std::nullopt;
    }

    // The runs of the batch, side by side when there are several; nothing when the read goes on.
    std::optional<PiecewiseOutcome> read_batch() {
        enum State : char { Done, Unread, Refused };
        std::vector<State> states(batch_.size(), Done);
        const auto read_run = [&](std::size_t slot) {
            const auto piece = read_wrapped(batch_[slot].text, 2, visitor_.duplicates);
            if (!piece)
                states[slot] = Unread;
            else if (!visitor_.elements(slot, piece->value, batch_[slot].body_bytes))
                states[slot] = Refused;
        };
        if (batch_.size() == 1)
            read_run(0);
        else
            tbb::parallel_for(std::size_t{0}, batch_.size(), read_run);
        const std::size_t count = batch_.size();
        batch_.clear();
        if (std::find(states.begin(), states.end(), Unread) != states.end())
            return PiecewiseOutcome::NotRead;
        if (std::find(states.begin(), states.end(), Refused) != states.end() ||
            !visitor_.runs_done(count))
            return PiecewiseOutcome::Stopped;
        return std::nullopt;
    }

    // At the closing brace of the root: only blanks may follow.
    PiecewiseOutcome finish() {
        ++pos_;
        skip_blanks();
        if (peek() >= 0 || source_.failed()) return PiecewiseOutcome::NotRead;
        return PiecewiseOutcome::Read;
    }

    struct Run {
        std::string text;  // between two brackets
        std::size_t body_bytes = 0;
    };

    Source& source_;
    const PiecewiseVisitor& visitor_;
    std::size_t pos_ = 0;
    std::vector<Run> batch_;
};

}  // namespace

PiecewiseOutcome read_piecewise(std::string_view text, const PiecewiseVisitor& visitor) {
    Source source(text);
    return Cutter(source, visitor).run();
}

PiecewiseOutcome read_file_piecewise(const std::filesystem::path& path,
                                     const PiecewiseVisitor& visitor) {
    OwnedFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!fd) return PiecewiseOutcome::NotRead;
    Source source(fd.get());
    return Cutter(source, visitor).run();
}

}  // namespace tovrin::json
