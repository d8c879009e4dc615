// libFuzzer target for the modlist readers: the modlist text reader and the modlist PDF reader.
//
// On any bytes, neither may crash, hang, trip a sanitizer or let an exception out (the PDF reader
// wraps qpdf, which throws), and what the text reader reads must hold together: a list read
// writes to text that reads again, and writing that list gives the same text (the writer's form
// is a fixed point). The bytes also go through the payload decoder and the config-list reader of
// the PDF code. A broken rule aborts, which libFuzzer reports as a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/modlists/format/modlist_text.h"
#include "core/modlists/pdf/pdf_read.h"

namespace {

namespace modlists = tovrin::modlists;

void require(bool condition) {
    if (!condition) std::abort();
}

void check_text_reader(std::string_view text) {
    const auto list = modlists::parse_modlist_text(text);
    if (!list.ok()) {
        require(!list.error().empty());
        return;
    }
    const std::string written = modlists::write_modlist_json(*list);
    const auto again = modlists::parse_modlist_text(written);
    require(again.ok());
    require(modlists::write_modlist_json(*again) == written);
}

void check_pdf_reader(std::string_view bytes) {
    const auto list = modlists::read_modlist_pdf(bytes, "fuzz.pdf");
    if (!list.ok()) require(!list.error().empty());

    if (const auto payload = modlists::decode_pdf_payload(bytes)) {
        const auto configs = modlists::parse_config_list(*payload);
        if (configs.ok()) {
            modlists::Modlist merged;
            modlists::merge_config_list(merged, *configs);
            require(merged.configurations.has_value());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check_text_reader(bytes);
    check_pdf_reader(bytes);
    return 0;
}
