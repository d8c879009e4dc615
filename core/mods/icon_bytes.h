// The bytes of a mod's icon file. A scan result, the zip scan cache and the icon store all hold
// the same bytes: `SharedIcon` shares one immutable copy, so copying it never copies the bytes and
// each icon is held once however many holders it has. It compares by content, like the bytes it
// holds. Any thread; the bytes never change once shared.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tovrin::mods {

// Raw bytes of an icon file.
using IconBytes = std::vector<std::uint8_t>;

// An icon's bytes in shared ownership, or none.
class SharedIcon {
public:
    SharedIcon() = default;
    SharedIcon(std::nullopt_t) {}
    SharedIcon(IconBytes bytes) : bytes_(std::make_shared<const IconBytes>(std::move(bytes))) {}
    SharedIcon(std::optional<IconBytes> bytes) {
        if (bytes) bytes_ = std::make_shared<const IconBytes>(std::move(*bytes));
    }

    bool has_value() const { return bytes_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    const IconBytes& operator*() const { return *bytes_; }
    const IconBytes* operator->() const { return bytes_.get(); }
    // The bytes for a holder that keeps them alive on its own (the icon protocol); null for none.
    const std::shared_ptr<const IconBytes>& shared() const { return bytes_; }

    friend bool operator==(const SharedIcon& a, const SharedIcon& b) {
        if (a.bytes_ == b.bytes_) return true;
        return a.bytes_ && b.bytes_ && *a.bytes_ == *b.bytes_;
    }
    friend bool operator==(const SharedIcon& icon, const IconBytes& bytes) {
        return icon.bytes_ && *icon.bytes_ == bytes;
    }
    friend bool operator==(const SharedIcon& icon, std::nullopt_t) { return !icon.bytes_; }

private:
    std::shared_ptr<const IconBytes> bytes_;
};

}  // namespace tovrin::mods
