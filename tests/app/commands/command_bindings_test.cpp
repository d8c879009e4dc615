// The shape of `commandBindings` as the command registry will feed it: one function per command,
// in the order given, named and keyed in lower camel case, with the three kinds of result.
#include <string>

#include <gtest/gtest.h>

#include "app/commands/bindings_export.h"
#include "core/describe/register.h"
#include "core/environment/detected_path.h"

namespace tovrin::app {
namespace {

// The four commands cover the three result kinds: a plain value, a value or an error (once with a
// real value, once with the unit type), and nothing. They also take zero, one or two parameters.
// Adding or reordering a command here changes the text that the first test expects.
BindingsSource sample_source() {
    BindingsSource source;
    // Asking for the type also hands over source.types, which is how the definition of
    // DetectedPath reaches the end of the rendered text. AppError is built by hand as a bare
    // reference, enough for signatures to name it.
    const DataType path = data_type_of<DetectedPath>(source.types);
    const DataType error{ReferenceType{"AppError", type_id_for("AppError")}};

    CommandBinding info{"app_info",
                        " App name and version.",
                        {},
                        CommandResultKind::Value,
                        data_type_of<std::string>(source.types),
                        {}};
    // The newline makes this a two-line description, expected as a block with one starred line
    // each, while the single line of app_info stays on one line. The parameter mod_ids must come
    // out as modIds.
    CommandBinding set_dir{"set_data_directory",
                           " Sets (or with `null`, clears) the data folder.\n Second line.",
                           {{"path", data_type_of<std::optional<std::string>>(source.types)},
                            {"mod_ids", data_type_of<std::vector<std::string>>(source.types)}},
                           CommandResultKind::ValueOrError,
                           path,
                           error};
    // An empty description must leave no comment above the function, and the unit type must be
    // written as null.
    CommandBinding reveal{"reveal_mod",
                          "",
                          {{"key", data_type_of<std::string>(source.types)}},
                          CommandResultKind::ValueOrError,
                          unit_type(),
                          error};
    CommandBinding cancel{"cancel_launch", "", {}, CommandResultKind::None, {}, {}};
    source.commands = {info, set_dir, reveal, cancel};
    return source;
}

TEST(CommandBindings, OneFunctionPerCommandInOrder) {
    const std::string text = render_bindings(sample_source());
    // The invoked name keeps its underscores while the function and the argument keys are in camel
    // case. Only commands with an error type get the try block, where a thrown Error passes
    // through and other values become the error result.
    const std::string expected =
        "import { desktopShell } from \"./shell/desktopShell\";\n"
        "\n"
        "/** What the binding of a command that can fail resolves to: its value, or its error. */\n"
        "export type CommandResult<T, E> = { status: \"ok\"; data: T } | { status: \"error\"; "
        "error: E };\n"
        "\n"
        "export const commandBindings = {\n"
        "    /** App name and version. */\n"
        "    async appInfo(): Promise<string> {\n"
        "        return (await desktopShell().invoke(\"app_info\", {})) as string;\n"
        "    },\n"
        "    /**\n"
        "     * Sets (or with `null`, clears) the data folder.\n"
        "     * Second line.\n"
        "     */\n"
        "    async setDataDirectory(path: string | null, modIds: string[]): "
        "Promise<CommandResult<DetectedPath, AppError>> {\n"
        "        try {\n"
        "            const data = (await desktopShell().invoke(\"set_data_directory\", "
        "{ path, modIds })) as DetectedPath;\n"
        "            return { status: \"ok\", data };\n"
        "        } catch (e) {\n"
        "            if (e instanceof Error) throw e;\n"
        "            return { status: \"error\", error: e as AppError };\n"
        "        }\n"
        "    },\n"
        "    async revealMod(key: string): Promise<CommandResult<null, AppError>> {\n"
        "        try {\n"
        "            const data = (await desktopShell().invoke(\"reveal_mod\", { key })) as null;\n"
        "            return { status: \"ok\", data };\n"
        "        } catch (e) {\n"
        "            if (e instanceof Error) throw e;\n"
        "            return { status: \"error\", error: e as AppError };\n"
        "        }\n"
        "    },\n"
        "    async cancelLaunch(): Promise<void> {\n"
        "        await desktopShell().invoke(\"cancel_launch\", {});\n"
        "    },\n"
        "};\n"
        "\n"
        "/** A folder as detected. */\n"
        "export type DetectedPath = {\n";
    // Text ahead of the import is skipped, and the comparison covers just the length of the
    // expected text, so it ends at the opening line of DetectedPath and leaves its fields out.
    const std::size_t start = text.find("import ");
    ASSERT_NE(start, std::string::npos) << text;
    EXPECT_EQ(text.substr(start, expected.size()), expected);
}

TEST(CommandBindings, WithoutCommandsNothingIsImported) {
    BindingsSource source;
    // The result is dropped because the call matters for what it registers: the source then has a
    // type to render but no commands.
    data_type_of<DetectedPath>(source.types);
    const std::string text = render_bindings(source);
    EXPECT_EQ(text.find("import"), std::string::npos);
    EXPECT_EQ(text.find("commandBindings"), std::string::npos);
}

}  // namespace
}  // namespace tovrin::app
