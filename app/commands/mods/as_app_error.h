// Turning the installed-mods operations' error texts into the commands' AppError, unchanged.
// Pure; any thread.
#pragma once

#include <string>
#include <utility>

#include "app/bridge/error.h"
#include "core/result.h"

namespace tovrin::app {

template <class T>
Result<T, AppError> as_app_error(Result<T, std::string> result) {
    if (!result) return Err{AppError(std::move(result).error())};
    return std::move(result).value();
}

}  // namespace tovrin::app
