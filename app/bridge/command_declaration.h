// The one declaration of a command. From it come the dispatcher's wrapper, the registry record
// (with the argument and result types registered in the type collection) and the page's
// binding:
//
//     Command set_data_directory_command() {
//         return command("set_data_directory", set_data_directory_doc, Runs::task,
//                        log::Level::Info, state_param, arg<std::optional<std::string>>("path"),
//                        &set_data_directory);
//     }
//     Result<DetectedEnvironment, AppError> set_data_directory(AppState& state,
//                                                              std::optional<std::string> path);
//
// Parameters, in the order the body takes them:
//   arg<T>("snake_name")  a named argument, read from the call's JSON under its lower camel case
//                         key (app/bridge/command_arguments.h); a std::optional T may be null or
//                         absent.
//   path_arg<T>("name")   the same for a text that names a file or folder: one holding a NUL
//                         character is refused (nul_in_path_reason).
//   state_param           the shared AppState: the body takes `AppState&` or
//                         `std::shared_ptr<AppState>`.
//   app_param             the application handle: `AppHandle&` or `std::shared_ptr<AppHandle>`
//                         (or its const forms).
// Injected parameters appear neither in the registry nor in the page's bindings.
//
// The body's return type says what the page gets:
//   void                     nothing: the page receives null (result kind None);
//   Result<T, AppError>      T as JSON (Ok as null), or the AppError's {"message": …} object
//                            through into_ipc_error (kind ValueOrError);
// A T marked json_text_preferred (a long list) is sent as JSON text written straight; one that
// declares sent_as (core/describe/describe.h) is named in the bindings as that type.
//   any other T              T as JSON; the command cannot fail (kind Value).
//
// The wrapper decodes the arguments in declaration order; the first that fails answers the call
// with its text and the body does not run. An exception that escapes answers the call with an
// error (app/bridge/command_failure.h). Any thread; the wrapper holds no lock of its own.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "app/bridge/command.h"
#include "app/bridge/command_arguments.h"
#include "app/bridge/command_call.h"
#include "app/bridge/command_context.h"
#include "app/bridge/command_failure.h"
#include "app/bridge/error.h"
#include "core/describe/json.h"
#include "core/describe/json_text.h"
#include "core/describe/naming.h"
#include "core/describe/register.h"
#include "core/result.h"

namespace tovrin::app {

template <class T>
struct Arg {
    std::string name;  // snake_case, as the registry lists it
    std::string key;   // lower camel case, as the page sends it
    bool is_path = false;
};

template <class T>
Arg<T> arg(std::string_view name) {
    return Arg<T>{std::string(name), lower_camel_case(name)};
}

// A text argument that names a file or folder. The system would cut it at a NUL character and
// act on another path, so a text holding one is refused as an argument error.
template <class T>
Arg<T> path_arg(std::string_view name) {
    static_assert(std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>,
                  "a path argument is a text");
    Arg<T> declared = arg<T>(name);
    declared.is_path = true;
    return declared;
}

struct StateParam {};
struct AppParam {};
inline constexpr StateParam state_param{};
inline constexpr AppParam app_param{};

// The injected state as the body takes it.
class StateRef {
public:
    explicit StateRef(std::shared_ptr<AppState> state) : state_(std::move(state)) {}
    operator AppState&() const { return *state_; }
    operator std::shared_ptr<AppState>() const { return state_; }

private:
    std::shared_ptr<AppState> state_;
};

// The injected application handle as the body takes it.
class AppRef {
public:
    explicit AppRef(std::shared_ptr<AppHandle> app) : app_(std::move(app)) {}
    operator AppHandle&() const { return *app_; }
    operator std::shared_ptr<AppHandle>() const { return app_; }
    operator std::shared_ptr<const AppHandle>() const { return app_; }

private:
    std::shared_ptr<AppHandle> app_;
};

namespace command_detail {

template <class P>
struct Param;
template <class T>
struct Param<Arg<T>> {
    using value_type = T;
};
template <>
struct Param<StateParam> {
    using value_type = StateRef;
};
template <>
struct Param<AppParam> {
    using value_type = AppRef;
};
template <class P>
using param_value_t = typename Param<P>::value_type;

template <class R>
struct ResultShape {
    static constexpr CommandResultKind kind = CommandResultKind::Value;
    using value_type = R;
};
template <>
struct ResultShape<void> {
    static constexpr CommandResultKind kind = CommandResultKind::None;
    using value_type = void;
};
template <class T>
struct ResultShape<Result<T, AppError>> {
    static constexpr CommandResultKind kind = CommandResultKind::ValueOrError;
    using value_type = T;
};

// --- decoding one parameter: the value, or the text that rejects the call ---

inline bool holds_nul(const std::string& text) { return text.find('\0') != std::string::npos; }
inline bool holds_nul(const std::optional<std::string>& text) { return text && holds_nul(*text); }
template <class T>
bool holds_nul(const T&) {
    return false;
}

template <class T>
Result<T, std::string> decode(const Arg<T>& arg, const CommandCall& call) {
    if (std::holds_alternative<RawBytes>(call.args)) {
        return Err{invalid_args_text(arg.key, call.name, bytes_payload_reason(call.name, arg.key))};
    }
    const auto* member = argument_member(std::get<nlohmann::ordered_json>(call.args), arg.key);
    if constexpr (shape::is_optional_v<T>) {
        if (member == nullptr || member->is_null()) return T{};
    } else if (member == nullptr) {
        return Err{invalid_args_text(arg.key, call.name, missing_key_reason(call.name, arg.key))};
    }
    auto value = from_json<T>(*member);
    if (!value.ok()) return Err{invalid_args_text(arg.key, call.name, value.error())};
    if (arg.is_path && holds_nul(*value))
        return Err{invalid_args_text(arg.key, call.name, nul_in_path_reason)};
    return std::move(value).value();
}

inline Result<StateRef, std::string> decode(StateParam, const CommandCall& call) {
    if (!call.source || !call.source->state) return Err{state_never_registered_text(call.name)};
    return StateRef{call.source->state};
}

inline Result<AppRef, std::string> decode(AppParam, const CommandCall& call) {
    return AppRef{call.source->app};
}

// --- the registry's view of parameters and results ---

template <class T>
void add_argument(const Arg<T>& arg, TypeCollection& types, CommandBinding& binding) {
    binding.arguments.emplace_back(arg.name, data_type_of<T>(types));
}
inline void add_argument(StateParam, TypeCollection&, CommandBinding&) {}
inline void add_argument(AppParam, TypeCollection&, CommandBinding&) {}

template <class T>
DataType value_data_type(TypeCollection& types) {
    static_assert(std::is_same_v<sent_as_t<T>, T> || json_text_preferred<T>,
                  "a reply sent as another type writes its own JSON text");
    if constexpr (std::is_same_v<T, Ok>)
        return unit_type();
    else
        return data_type_of<sent_as_t<T>>(types);
}

template <class R>
void set_result(TypeCollection& types, CommandBinding& binding) {
    using Shape = ResultShape<R>;
    binding.result = Shape::kind;
    if constexpr (Shape::kind == CommandResultKind::Value) {
        binding.value = value_data_type<typename Shape::value_type>(types);
    } else if constexpr (Shape::kind == CommandResultKind::ValueOrError) {
        binding.value = value_data_type<typename Shape::value_type>(types);
        binding.error = data_type_of<AppError>(types);
    }
}

// --- answering ---

template <class T>
nlohmann::ordered_json value_json(const T& value) {
    if constexpr (std::is_same_v<T, Ok>)
        return nullptr;
    else
        return to_json(value);
}

// Long values go out as text written straight; others as a tree.
template <class T>
void resolve_with(Responder& responder, const T& value) {
    if constexpr (json_text_preferred<T>)
        responder.resolve_text(to_json_text(value));
    else
        responder.resolve(value_json(value));
}

template <class Run>
void run_and_answer(Responder& responder, Run&& run) {
    using R = decltype(run());
    using Shape = ResultShape<R>;
    if constexpr (Shape::kind == CommandResultKind::None) {
        run();
        responder.resolve(nullptr);
    } else if constexpr (Shape::kind == CommandResultKind::ValueOrError) {
        R result = run();
        if (result.ok())
            resolve_with(responder, result.value());
        else
            responder.reject(into_ipc_error(std::move(result).error()));
    } else {
        resolve_with(responder, run());
    }
}

// Decodes the parameters in order into `values`; the text of the first that fails, if any.
template <class Params, class Values, std::size_t... I>
std::optional<std::string> decode_all(const Params& params, const CommandCall& call, Values& values,
                                      std::index_sequence<I...>) {
    std::optional<std::string> failure;
    [[maybe_unused]] auto decode_one = [&](const auto& param, auto& slot) {
        if (failure) return;
        auto value = decode(param, call);
        if (value.ok())
            slot.emplace(std::move(value).value());
        else
            failure = std::move(value).error();
    };
    (decode_one(std::get<I>(params), std::get<I>(values)), ...);
    return failure;
}

template <class Body, class... Params>
void decode_run_and_answer(const Body& body, const std::tuple<Params...>& params,
                           CommandCall& call) {
    std::tuple<std::optional<param_value_t<Params>>...> values;
    const auto failure = decode_all(params, call, values, std::index_sequence_for<Params...>{});
    if (failure) {
        call.responder.reject(*failure);
        return;
    }
    run_and_answer(call.responder, [&]() -> decltype(auto) {
        return std::apply([&](auto&... value) { return std::invoke(body, std::move(*value)...); },
                          values);
    });
}

// No exception ends the manager: one that escapes the decoding, the body or the answer becomes
// this call's error answer.
template <class Body, class... Params>
void run_call(const Body& body, const std::tuple<Params...>& params, CommandCall call) {
    try {
        decode_run_and_answer(body, params, call);
    } catch (...) {
        answer_escaped_exception(call);
    }
}

template <class Body, class... Params>
Command make_command(std::string_view name, std::string_view doc, Runs runs, log::Level level,
                     std::tuple<Params...> params, Body body) {
    static_assert(std::is_invocable_v<const Body&, param_value_t<Params>...>,
                  "the body must take the declared parameters in their order");
    using R = std::invoke_result_t<const Body&, param_value_t<Params>...>;

    Command command;
    command.name = std::string(name);
    command.doc = std::string(doc);
    command.runs = runs;
    command.log_level = level;
    command.record = [name = command.name, doc = command.doc, runs, params](TypeCollection& types) {
        CommandRecord record;
        record.binding.name = name;
        record.binding.doc = doc;
        std::apply([&](const auto&... param) { (add_argument(param, types, record.binding), ...); },
                   params);
        set_result<R>(types, record.binding);
        record.asynchronous = runs == Runs::task;
        return record;
    };
    command.run = [params = std::move(params), body = std::move(body)](CommandCall call) {
        run_call(body, params, std::move(call));
    };
    return command;
}

template <class Tuple, std::size_t... I>
auto first_elements(Tuple&& tuple, std::index_sequence<I...>) {
    return std::make_tuple(std::get<I>(std::forward<Tuple>(tuple))...);
}

}  // namespace command_detail

// command(name, doc, runs, log level, parameters..., body): see the top of this file.
template <class... Parts>
Command command(std::string_view name, std::string_view doc, Runs runs, log::Level level,
                Parts... parts) {
    static_assert(sizeof...(Parts) >= 1, "a command needs a body");
    constexpr std::size_t parameter_count = sizeof...(Parts) - 1;
    auto all = std::make_tuple(std::move(parts)...);
    auto body = std::get<parameter_count>(std::move(all));
    auto params =
        command_detail::first_elements(std::move(all), std::make_index_sequence<parameter_count>{});
    return command_detail::make_command(name, doc, runs, level, std::move(params), std::move(body));
}

}  // namespace tovrin::app
