// ExportFormat: how a stored list is exported, as a JSON modlist file or as a modlist PDF. Read
// from "json" or "pdf", or from an object whose only key is one of them with the value null.
// Plain value; any thread.
#pragma once

#include "core/describe/describe.h"
#include "core/describe/json_enum_object.h"

namespace tovrin::app {

enum class ExportFormat { Json, Pdf };

}  // namespace tovrin::app

namespace tovrin {

template <>
inline constexpr auto describe<app::ExportFormat> =
    desc::enumeration("ExportFormat", desc::value(app::ExportFormat::Json, "json"),
                      desc::value(app::ExportFormat::Pdf, "pdf"));

template <>
inline constexpr bool reads_variant_object<app::ExportFormat> = true;

}  // namespace tovrin
